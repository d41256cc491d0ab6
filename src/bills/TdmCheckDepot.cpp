/*
 * Counts bills and cost adjustments for the repair prompt, and repairs stock by clearing the
 * journal and stock and then posting every bill again through TdmInOut::AuditBatch, all in one
 * transaction.
 */
#include "bills/TdmCheckDepot.h"

#include "app/ChangeNotifier.h"
#include "app/DbError.h"
#include "bills/TdmInOut.h"

int TdmCheckDepot::BillCount() const
{
    return ScalarSql(m_db, QStringLiteral("select count(*) from tBill"), {}, 0).toInt();
}

bool TdmCheckDepot::HasCostAdjustments() const
{
    return ScalarSql(m_db, QStringLiteral("select count(*) from tPriceMaster"), {}, 0).toInt() > 0;
}

TdmCheckDepot::Report TdmCheckDepot::Repair(const QString& userName, const Progress& progress) const
{
    // The user check comes before any write.
    if (!MayRepair(userName))
        throw DbError(NotAdminMessage());
    Report report;
    {
        Transaction tr(m_db);
        // Every bill is marked unaudited first, so the batch posts each one again.
        ExecSql(m_db, QStringLiteral("update tBill set \"check\" = 0"));
        ExecSql(m_db, QStringLiteral("delete from tInOut"));
        ExecSql(m_db, QStringLiteral("delete from tDepot"));
        // A stable order: moving-average costs depend on it.
        QStringList codes;
        for (QSqlQuery q = OpenSql(m_db, QStringLiteral("select billcode from tBill order by adddate, billcode"));
             q.next();)
            codes << q.value(0).toString();
        const TdmInOut::BatchResult r = TdmInOut(m_db).AuditBatch(codes, progress);
        if (r.stopped) {
            report.cancelled = true;
            return report; // the transaction rolls back
        }
        report.bills = r.posted;
        // Failed bills stay unaudited, but the commit still goes ahead for the rest.
        for (const TdmInOut::Failure& f : r.failures)
            report.failures << Failure { f.billcode, f.reason };
        tr.commit();
    }
    // Reached only after the commit; a cancel returns before these announcements.
    ChangeNotifier::announce(QStringLiteral("tBill"));
    ChangeNotifier::announce(QStringLiteral("tDepot"));
    return report;
}
