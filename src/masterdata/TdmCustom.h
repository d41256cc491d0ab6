#pragma once

#include "app/Money.h"
#include "app/Sql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One trading partner (a row of tCustom).
struct CustomRecord {
    qint64 id = 0; // 0: not stored yet
    QString custcode;
    QString custname;
    QString zone;
    QString py;
    QString custtype;
    QString typecode;
    QString zip;
    QString fr;
    QString tel;
    QString mobile;
    QString fax;
    QString contact;
    QString website;
    QString email;
    QString address;
    QString carriageaddress;
    QString accountname;
    QString companycode;
    QString bankname;
    QString account;
    QString taxcode;
    QString memo;
    Money startmoneys; // opening receivable
    Money startmoneyf; // opening payable
    QString maker;
    QString editor;
};

// What the partner list shows: an optional search in one column and an optional category.
struct CustomFilter {
    QString searchField; // a column of tCustom; empty: no search
    QString searchText; // matched anywhere in the column, letter case ignored; empty: no search
    QString typeCode; // the category and everything below it; empty: all categories
};

// Trading partners: the list, the partner record with its checks, codes and deletion, and the
// batch change of category.
class TdmCustom {
public:
    // The outcome of the checks a save runs before it writes, in the order they run.
    enum class Check { Ok, EmptyCode, EmptyName, CodeTaken, NameTaken };

    explicit TdmCustom(const Database& db)
        : m_db(db)
    {
    }

    // The partners with a name that pass the filter, in id order (every column).
    QSqlQuery openList(const CustomFilter& filter) const;
    int count(const CustomFilter& filter) const;
    // The titles offered for the search column: the "cust" layout's rows in display order.
    QStringList searchTitles() const;
    // The column behind a title of the "cust" layout; empty when there is none.
    QString searchField(const QString& title) const;

    // The next automatic code after the prefix (NewMasterCode on tCustom.custcode).
    QString newCode(const QString& prefix) const;
    // True when another partner (not the one with exceptId) has the code / the name.
    // Both are compared trimmed.
    bool codeTaken(const QString& code, qint64 exceptId = 0) const;
    bool nameTaken(const QString& name, qint64 exceptId = 0) const;
    // The checks of a save, in order: code, name, duplicate code, duplicate name.
    // A duplicate name is refused because every business record refers to a partner by name.
    Check check(const CustomRecord& record) const;

    std::optional<CustomRecord> load(qint64 id) const;
    // Stores the record (insert when its id is 0, else update) in one transaction and returns
    // its id. Texts are trimmed, the memo is stored as typed. Throws DbError when a check
    // fails or the database refuses; nothing is written then.
    qint64 save(const CustomRecord& record) const;
    // Deletes a partner in one transaction. A partner that bills, receipts and payments,
    // adjustments or invoices name, or whose opening balance is not 0, is refused with
    // RecordInUse saying where it is used; nothing is deleted then.
    void remove(qint64 id) const;
    // The statement that tells where the partner of one id is used (tests read its plan); its
    // values are the name for each "?" but the last, then the id.
    static QString inUseSql();
    // Puts the partners of those names into a category (code and name). One transaction.
    // Returns the number of rows changed.
    int changeCategory(const QStringList& custNames, const QString& typeCode, const QString& typeName) const;

    // An opening amount typed in the editor: digits with at most one point, 0 or more.
    // Throws DbError for an empty box, a text that is no number or a negative amount.
    static Money amountFromText(const QString& text, const QString& label);
    // The message of a failed check.
    static QString checkMessage(Check check);

private:
    QString listSql(const CustomFilter& filter, QVariantList* params) const;

    Database m_db;
};
