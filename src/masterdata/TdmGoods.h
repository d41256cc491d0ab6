#pragma once

#include "app/Sql.h"
#include "masterdata/GoodsInput.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "app/Money.h"

#include <QSqlRecord>
#include <optional>

// The goods records: the list of the goods window, loading and saving one goods with the
// editor's checks, automatic codes, deletion and the batch change of category. The look-ups
// the bills need join this module when bills are built.
class TdmGoods {
public:
    explicit TdmGoods(const Database& db)
        : m_db(db)
    {
    }

    // One column the list is sorted by.
    struct SortKey {
        QString field;
        bool descending = false;
        bool operator==(const SortKey&) const = default;
    };

    // What narrows the goods list: a search text in one column and a category with everything
    // below it; and the order of the rows (entry order unless columns are given).
    struct ListFilter {
        QString searchField; // a column of tGoods; empty or unknown: no search
        QString searchText; // matched anywhere in the column, letter case ignored; empty: no search
        bool byCategory = false;
        QString typeCode; // the category's code: its own goods and those of every category below
        QList<SortKey> order; // columns of tGoods; unknown ones are passed over

        bool operator==(const ListFilter&) const = default;
    };

    // The goods list (qryGoods), every column, in the order asked for, else in the order goods were
    // entered.
    QSqlQuery openList(const ListFilter& filter) const;
    // How many goods the list holds.
    int countList(const ListFilter& filter) const;
    // The SQL and values of the list, for whoever must show it (tests and the benchmark).
    QString listSql(const ListFilter& filter, QVariantList* params, bool count = false) const;

    // The captions the search column chooser offers: the titles of the "goods" layout.
    QStringList searchCaptions() const;
    // The column behind a caption; empty when the caption has none or names no column of tGoods.
    QString searchField(const QString& caption) const;

    // One goods as the editor shows it. Throws DbError when it no longer exists.
    GoodsInput load(qint64 id) const;
    // The id of the goods with this code; 0 when there is none.
    qint64 idOfCode(const QString& code) const;

    // The result of the checks the editor runs before it saves.
    struct Check {
        enum class Field { None, Code, Name, Limits };
        Field field = Field::None; // the box at fault; None: the record may be saved
        QString title;
        QString message;
        bool clearField = false; // the box is emptied (a code already taken)
        bool ok() const { return field == Field::None; }
    };
    // The checks in their order: code, name, stock limits, duplicate code. `loadedCode` is the
    // code the record had when it was loaded (empty for a new record).
    Check check(const GoodsInput& input, const QString& loadedCode) const;
    // True when another goods than `ownCode` already has `code`.
    bool GoodsCodeTaken(const QString& code, const QString& ownCode) const;

    // Writes a new goods (id 0) or the goods `id` in one transaction and returns its id. Texts
    // are trimmed; the editor is `userName`. Throws DbError when a number box holds no number or
    // the database refuses; nothing is written then.
    qint64 save(const GoodsInput& input, qint64 id, const QString& userName) const;

    // The code proposed for a new goods: the prefix and the next four-digit sequence after the
    // highest in use, skipping codes taken once the sequence has wrapped. Empty when no code is
    // left under the prefix.
    QString nextGoodsCode(const QString& prefix) const;

    // True when the goods is the product of a bill of materials.
    bool hasBom(const QString& goodsCode) const;
    // Deletes the goods of `ids` in one transaction and returns how many were deleted (ids no
    // longer there are passed over). A goods that has a bill of materials, or that bills, stock
    // rows, cost adjustments or another product's materials name, is refused with RecordInUse
    // before anything is deleted; with several goods the refusal names the goods.
    int deleteGoods(const QList<qint64>& ids) const;
    // The statement that tells, for `count` goods ids, where each is used (tests read its plan).
    static QString inUseSql(int count);

    // Puts every goods of `goodsCodes` into the category (code and name), in one transaction.
    // Throws DbError when the name is empty.
    void changeCategory(const QStringList& goodsCodes, const QString& typeCode, const QString& typeName) const;

    // Number texts as the editor shows them ("12.5", "0").
    static QString numberText(const QVariant& value);
    static QString moneyText(const QVariant& value);

private:
    QStringList goodsColumns() const;
    QString searchColumnSql(const QString& field) const;

    Database m_db;
    mutable QStringList m_columns;
    mutable QStringList m_textColumns;

public:
    // ---- look-ups of the bills ----

    // The goods record, every column of tGoods; none when no goods has the code.
    std::optional<QSqlRecord> OpenGoods(const QString& code) const;
    // Unit cost and quantity of the goods' running stock (tDepot) in a depot; 0 without a row.
    Money StockPrice(const QString& code, const QString& depot) const;
    double StockQty(const QString& code, const QString& depot) const;
};
