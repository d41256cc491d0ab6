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
    if (!MayRepair(userName))
        throw DbError(NotAdminMessage());
    Report report;
    {
        Transaction tr(m_db);
        ExecSql(m_db, QStringLiteral("update tBill set \"check\" = 0"));
        ExecSql(m_db, QStringLiteral("delete from tInOut"));
        ExecSql(m_db, QStringLiteral("delete from tDepot"));
        // A stable order: moving-average costs depend on it.
        QStringList codes;
        for (QSqlQuery q = OpenSql(m_db, QStringLiteral("select billcode from tBill order by adddate, billcode"));
             q.next();)
            codes << q.value(0).toString();
        const TdmInOut posting(m_db);
        const int total = int(codes.size());
        for (int i = 0; i < total; ++i) {
            // Each bill posts in a savepoint of its own: a failing bill is undone alone.
            try {
                const TdmInOut::Result r = posting.Audit(codes.at(i));
                if (r.done)
                    ++report.bills;
                else
                    report.failures << Failure { codes.at(i).trimmed(), r.message };
            } catch (const DbConflict&) {
                throw;
            } catch (const DbError& e) {
                report.failures << Failure { codes.at(i).trimmed(), e.message() };
            }
            if (progress && !progress(i + 1, total)) {
                report.cancelled = true;
                report.bills = 0;
                report.failures.clear();
                return report; // the transaction rolls back
            }
        }
        tr.commit();
    }
    ChangeNotifier::announce(QStringLiteral("tBill"));
    ChangeNotifier::announce(QStringLiteral("tDepot"));
    return report;
}
