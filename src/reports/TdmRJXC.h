#pragma once

#include "app/Sql.h"
#include "reports/TdmRGoods.h"

// Per goods over the bill lines of a period, audited or not: net purchases against net sales
// ("进销存报表") and the sales ranking with cost and gross margin ("销售排行"). The goods code and the
// depot match whole, the goods name and the model anywhere.
class TdmRJXC {
public:
    explicit TdmRJXC(const Database& db)
        : m_db(db)
    {
    }

    // Every goods that passes the goods filters, by code: goodscode, goodsname, goodsunit, units,
    // innum and inmon (purchase kinds: receipts less returns), outnum and outmon (sales kinds:
    // deliveries less returns, positive for a net sale). Orders count nothing; the depot and the
    // dates limit the lines, never the goods list. `none`: the columns without rows.
    QSqlQuery openJXC(const GoodsReportFilter& filter, bool none = false) const;

    // The goods with lines of a sales kind in the period, the smallest net quantity sold first
    // (ties by code): goodscode, goodsname, goodsunit, units, tnum (net quantity sold), tmon (net
    // revenue), tinprice (the lines' cost of that quantity), tgain (tmon − tinprice) and rate
    // (tgain / tmon as a percentage with two decimals and "%"; "0%" when the revenue is 0).
    QSqlQuery openSaleTop(const GoodsReportFilter& filter, bool none = false) const;

private:
    Database m_db;
};
