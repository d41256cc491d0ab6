/*
 * Lays out the filter bar of the per-goods period reports and reads its boxes back into a
 * GoodsReportFilter by their object names, so AddGoodsPeriodFilters must have built the bar first.
 */
#include "reports/ui/GoodsPeriodFilters.h"

#include "app/ui/FilterBar.h"

void AddGoodsPeriodFilters(FilterBar* bar)
{
    bar->addGoods();
    bar->addDepot();
    bar->newLine();
    bar->addDateRange();
    bar->addSearch();
    bar->addStretch();
}

GoodsReportFilter GoodsPeriodFilter(const FilterBar* bar)
{
    GoodsReportFilter f;
    f.from = bar->from();
    f.to = bar->to();
    f.goodsCode = bar->text("EditGoodsCode");
    f.goodsName = bar->text("EditGoodsName");
    f.model = bar->text("EditStandard");
    f.depot = bar->text("ComboDepot");
    return f;
}
