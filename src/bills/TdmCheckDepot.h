#pragma once

#include "app/Sql.h"

#include <QString>
#include <QStringList>
#include <functional>

// Stock repair: rebuilds the journal, the stock and every line's cost from the bills by posting
// every bill again, in one transaction. A failure of the whole or a cancel leaves the stock as it
// was; a bill whose own posting fails is left unaudited and reported, and the rest goes on.
// Manual cost adjustments are not replayed: costs come from the bills alone.
class TdmCheckDepot {
public:
    struct Failure {
        QString billcode;
        QString reason;
    };
    struct Report {
        int bills = 0; // bills posted again
        QList<Failure> failures;
        bool cancelled = false; // nothing changed
    };
    // Told after each bill: how many are done of how many; false cancels the repair.
    using Progress = std::function<bool(int done, int total)>;

    explicit TdmCheckDepot(const Database& db)
        : m_db(db)
    {
    }

    // Only the user named "admin" may repair.
    static bool MayRepair(const QString& userName) { return userName == QLatin1String("admin"); }
    static QString NotAdminMessage() { return QStringLiteral("只有admin用户才能进行库存修正！"); }
    static QString DoneMessage() { return QStringLiteral("库存修改完成!"); }
    // Said before a repair when stock cost adjustments exist.
    static QString AdjustmentsWarning()
    {
        return QStringLiteral(
            "已有调整成本价单，库存修正将按单据重新计算成本价，手工调整的成本价将不再保留。是否继续？");
    }

    int BillCount() const;
    bool HasCostAdjustments() const;

    // Clears tInOut and tDepot, marks every bill unaudited and audits every bill again by date,
    // then number (the same posting as an audit). Throws DbError when `userName` is not "admin" or
    // the database fails (nothing changed then).
    Report Repair(const QString& userName, const Progress& progress = {}) const;

private:
    Database m_db;
};
