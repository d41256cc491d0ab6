#pragma once

#include "app/Money.h"
#include "app/Sql.h"

#include <QString>
#include <optional>

// One money account (a row of tAccount). Names may repeat, so a row is known by its id.
struct AccountRecord {
    qint64 id = 0; // 0: not stored yet
    QString name;
    QString account;
    std::optional<Money> startMoney; // opening balance; none when the box was left empty
    QString bankname;
    QString memo;
};

// Money accounts: the list, the record, deletion.
class TdmAccount {
public:
    explicit TdmAccount(const Database& db)
        : m_db(db)
    {
    }

    // Every account, in the order entered.
    QSqlQuery openList() const;
    int count() const;
    std::optional<AccountRecord> load(qint64 id) const;
    // Stores the record (insert when its id is 0, else update) in one transaction and returns its
    // id. Texts are trimmed. Throws DbError for an empty name or when the database refuses.
    qint64 save(const AccountRecord& record) const;
    // Deletes an account in one transaction. An account that receipts and payments or other
    // income and expense name is refused with RecordInUse saying where (unless another account of
    // the same name remains); nothing is deleted then.
    void remove(qint64 id) const;
    // The statement that tells where the account of one id is used (tests read its plan); its
    // values are the name for each "?" but the last, then the id.
    static QString inUseSql();

    // The opening balance typed in the editor: empty gives none; a text that is no number
    // (a minus sign, digits and one point) throws DbError.
    static std::optional<Money> amountFromText(const QString& text);
    // The balance as the editor shows it: two decimals, more only when the value has them.
    static QString amountText(const std::optional<Money>& amount);

private:
    Database m_db;
};
