#pragma once

#include "app/Money.h"
#include "app/Sql.h"
#include "bills/JournalRow.h"
#include "bills/StockValue.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

// Stock posting: the journal tInOut and the running stock tDepot it keeps, audit and un-audit.
// Stock changes only here: every movement is appended to the journal and applied at once to the
// goods' row in its depot, inside the caller's transaction (audit and un-audit open their own).
//
// Two workstations posting the same goods and depot at the same time keep both movements: the
// tDepot rows a posting touches are locked first (PostgreSQL: created when missing, then
// "select ... for update", in one fixed order so two audits cannot deadlock); on SQLite the
// transaction takes the database's write lock and so queues the second posting behind the
// first. A posting that still meets a deadlock is run again whole (RetryTransaction). The lines'
// costs, the journal rows and the stock rows are each written in one statement.
class TdmInOut {
public:
    explicit TdmInOut(const Database& db)
        : m_db(db)
    {
    }

    // The moving-average rule: the stock after a movement of qty at unit cost `cost` in direction
    // `flag`, from the current stock (none when the goods has no row in the depot yet):
    //   no row, in:   qty at cost          no row, out: -qty at 0
    //   row, in:  (Q×P + q×c) ÷ (Q + q), 0 when Q + q = 0
    //   row, out: (Q×P − q×c) ÷ (Q − q), 0 when Q = q
    // The cost is computed in extended precision and rounded half to even to 4 places;
    // quantities are kept as the decimals they show with 15 significant digits.
    // Where the stock is not positive before or after the movement, the average would divide by
    // a small or negative quantity: there a receipt takes its own cost and an issue keeps the
    // cost (what reaches exactly 0 still goes to 0 at 0).
    static StockValue ApplyRule(const std::optional<StockValue>& current, double qty, const Money& cost, int flag);
    // The stock a journal leaves, by depot and goods, replayed row by row through ApplyRule from
    // nothing: what tDepot must hold when every movement went through the journal.
    static QMap<QPair<QString, QString>, StockValue> Replay(const QList<JournalRow>& journal);

    // Appends the row to the journal and applies it to tDepot (the row is created the first time
    // the goods enters or leaves the depot). Runs in the caller's transaction, which must be open.
    // Returns the stock after it.
    StockValue ApplyJournalRow(const JournalRow& row) const;

    // The journal, in the order its rows were applied; one bill's rows when billcode is given.
    QList<JournalRow> Journal(const QString& billcode = QString()) const;

    struct Result {
        bool done = false;
        QString message; // why nothing was done, titled "提示"
    };
    // Audits a bill in one transaction: marks it, fixes each goods line's cost (its own price for
    // kinds that bring goods in, the depot's average cost otherwise) and, unless the kind moves no
    // stock, posts one movement per line in the bill's depot; a production bill also takes each
    // material out of its own depot at its recorded cost; a transfer also puts each line into the
    // receiving depot (the bill's partner). Refused when the bill is already audited or missing.
    // Throws DbError on failure (nothing changed; AuditFailedMessage).
    Result Audit(const QString& billcode) const;
    // Un-audits a bill in one transaction: refused when any receipt or payment line names it
    // ("该单据有收付款记录,不能反审！") or it is not audited; else unmarks it and posts the
    // reversing movements with the costs audit fixed. Throws DbError on failure
    // (UnAuditFailedMessage).
    Result UnAudit(const QString& billcode) const;

    struct Failure {
        QString billcode;
        QString reason;
    };
    struct BatchResult {
        int posted = 0;
        QList<Failure> failures;
        bool stopped = false; // the progress asked to stop: the caller rolls back
    };
    // Told after each bill of a batch: how many of how many are done; false stops the batch.
    using BatchProgress = std::function<bool(int done, int total)>;
    // Audits the bills in the order given, inside the caller's open transaction, leaving what
    // Audit leaves when run on each in turn, but reading and writing a few hundred bills per
    // statement. A bill that cannot post (missing, already audited, a cost beyond any amount) is
    // left as it was and reported, and the rest goes on. Throws DbError when the database fails.
    BatchResult AuditBatch(const QStringList& codes, const BatchProgress& progress = {}) const;

    static QString AuditFailedMessage() { return QStringLiteral("审核过程出现问题，请检出数据并联系管理员！"); }
    static QString UnAuditFailedMessage() { return QStringLiteral("反审过程出现问题，请检出数据并联系管理员！"); }
    // Asked after a successful audit.
    static QString PrintQuestion() { return QStringLiteral("审核成功，是否打印单据？"); }

private:
    class Posting;
    Result post(Transaction& tr, const QString& billcode, bool audit) const;
    // One chunk of AuditBatch in a savepoint; false when the database refused a statement (the
    // savepoint is rolled back, the chunk is to be posted bill by bill).
    bool auditChunk(const QStringList& codes, BatchResult& result) const;

    Database m_db;
};
