#pragma once

#include "reports/TdmRGoods.h"

class FilterBar;

// The filters of the per-goods period reports: goods code with the goods picker, name, model,
// depot, the two dates and 查询.
void AddGoodsPeriodFilters(FilterBar* bar);
GoodsReportFilter GoodsPeriodFilter(const FilterBar* bar);
