/*
 * Sets show to 1 or 0 on the bill layout's tFieldShow rows titled by the four unit captions, in
 * one update.
 */
#include "app/BillUnitColumns.h"

void SetBillUnitColumnsShown(const Database& db, bool shown)
{
    ExecSql(db, QStringLiteral("update tFieldShow set show = ? where tablename = ? and \"name\" in (?, ?, ?, ?)"),
        { shown ? 1 : 0, QStringLiteral("bill"), QStringLiteral("大单位"), QStringLiteral("转换率"),
            QStringLiteral("大数量"), QStringLiteral("小数量") });
}
