/*
 * Loads and saves the program settings kept in a tSoftInfo row as a SoftOptions. load reads the
 * columns named in kColumns in that order, trimming texts and turning flag columns into bools.
 * save passes the text fields to ValueChecks::CheckRow, then updates the table inside a
 * Transaction and commits only when exactly one row changed.
 */
#include "app/TDMSoftinfo.h"

#include "app/DbError.h"
#include "app/ValueChecks.h"

#include <QSqlQuery>

namespace {
// The order of these names is the order load reads the values in; version and dbversion are read
// but save writes neither.
const char* const kColumns = "softname, version, dbversion, dotprice, dotnumber, dotmoney, goodscodecheck, goodscode, "
                             "custcodecheck, custcode, defaultmeterialdepot, defaultdepot, defaultdepart, "
                             "defaultsupply, defaultcust, fuchuku, memoryprice, bigunit";
}

SoftOptions TDMSoftinfo::load() const
{
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select %1 from tSoftInfo").arg(QLatin1String(kColumns)));
    SoftOptions o;
    if (!q.next())
        throw DbError(QStringLiteral("数据库中缺少系统设置 (tSoftInfo)"));
    int i = 0;
    auto text = [&] { return q.value(i++).toString().trimmed(); };
    auto num = [&] { return q.value(i++).toInt(); };
    o.softName = text();
    o.version = text();
    o.dbVersion = text();
    o.dotPrice = num();
    o.dotNumber = num();
    o.dotMoney = num();
    // A flag is true only for the value 1, so 2 or a null column reads as false.
    o.goodsCodeCheck = num() == 1;
    o.goodsCode = text();
    o.custCodeCheck = num() == 1;
    o.custCode = text();
    o.defaultMeterialDepot = text();
    o.defaultDepot = text();
    o.defaultDepart = text();
    o.defaultSupply = text();
    o.defaultCust = text();
    o.fuchuku = num() == 1;
    o.memoryPrice = num() == 1;
    o.bigUnit = num() == 1;
    return o;
}

void TDMSoftinfo::save(const SoftOptions& o) const
{
    ValueChecks::CheckRow(QStringLiteral("tSoftInfo"),
        { QStringLiteral("softname"), QStringLiteral("goodscode"), QStringLiteral("custcode"),
            QStringLiteral("defaultmeterialdepot"), QStringLiteral("defaultdepot"), QStringLiteral("defaultdepart"),
            QStringLiteral("defaultsupply"), QStringLiteral("defaultcust") },
        { o.softName, o.goodsCode, o.custCode, o.defaultMeterialDepot, o.defaultDepot, o.defaultDepart, o.defaultSupply,
            o.defaultCust });
    Transaction tr(m_db);
    // The update has no where clause, so it changes every row; flags are written as 1 or 0, the
    // values load reads as true and false.
    const int n = ExecSql(m_db,
        QStringLiteral("update tSoftInfo set softname=?, dotprice=?, dotnumber=?, dotmoney=?, "
                       "goodscodecheck=?, goodscode=?, custcodecheck=?, custcode=?, "
                       "defaultmeterialdepot=?, defaultdepot=?, defaultdepart=?, defaultsupply=?, "
                       "defaultcust=?, fuchuku=?, memoryprice=?, bigunit=?"),
        { o.softName, o.dotPrice, o.dotNumber, o.dotMoney, o.goodsCodeCheck ? 1 : 0, o.goodsCode,
            o.custCodeCheck ? 1 : 0, o.custCode, o.defaultMeterialDepot, o.defaultDepot, o.defaultDepart,
            o.defaultSupply, o.defaultCust, o.fuchuku ? 1 : 0, o.memoryPrice ? 1 : 0, o.bigUnit ? 1 : 0 });
    // Two rows give n = 2 and none gives n = 0; either way the throw skips commit and the
    // Transaction's destructor rolls the update back.
    if (n != 1)
        throw DbError(QStringLiteral("系统设置行不存在或不唯一"));
    tr.commit();
}
