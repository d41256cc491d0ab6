/*
 * Builds, loads and saves stock cost adjustment documents; saving one rewrites tDepot.price for
 * each listed goods in the document's depot. lineFor makes a line from the goods record and the
 * depot's stock row. load reads the stored lines and then calls refresh, so the old cost and stock
 * show the depot as it is now, not as it was at saving. save runs every check before any write,
 * then writes the master, the detail rows and the costs inside RetryTransaction, and announces the
 * changed tables only after that returns.
 */
#include "bills/TdmChangDepotPrice.h"

#include "app/ChangeNotifier.h"
#include "app/ColumnSizes.h"
#include "app/DbError.h"
#include "app/ListFilter.h"
#include "app/Numbering.h"
#include "app/ValueChecks.h"

#include <QSet>

using ListFilter::dateParam;

QString TdmChangDepotPrice::newNumber(QDate day) const
{
    // The prefix "TJ" and the billcode column of tPriceMaster are fixed here; the day defaults to
    // today.
    return NewDocNumber(m_db, QStringLiteral("TJ"), QStringLiteral("tPriceMaster"), QStringLiteral("billcode"), day);
}

bool TdmChangDepotPrice::numberTaken(const QString& billcode) const
{
    // The number is trimmed before the count, so surrounding spaces do not hide a stored document.
    return ScalarSql(
               m_db, QStringLiteral("select count(*) from tPriceMaster where billcode = ?"), { billcode.trimmed() }, 0)
               .toLongLong()
        > 0;
}

std::optional<PriceLine> TdmChangDepotPrice::lineFor(const QString& goodscode, const QString& depot) const
{
    // Only the goods code is trimmed; name, unit and units are kept exactly as stored.
    QSqlQuery g
        = OpenSql(m_db, QStringLiteral("select goodscode, goodsname, goodsunit, units from tGoods where goodscode = ?"),
            { goodscode.trimmed() });
    // With no goods for the code the caller gets no line and can refuse the entry.
    if (!g.next())
        return std::nullopt;
    PriceLine line;
    line.goodscode = g.value(0).toString().trimmed();
    line.goodsname = g.value(1).toString();
    line.goodsunit = g.value(2).toString();
    line.units = g.value(3).toString();
    QSqlQuery d = OpenSql(m_db, QStringLiteral("select price, qty from tDepot where goodscode = ? and depotname = ?"),
        { line.goodscode, depot.trimmed() });
    // Without a stock row in the depot, oldprice stays Money() and depotqty stays 0.
    if (d.next()) {
        line.oldprice = Money(d.value(0));
        line.depotqty = d.value(1).toDouble();
    }
    // The new cost starts equal to the current one, so a line saved unchanged writes the same cost
    // back.
    line.newprice = line.oldprice;
    return line;
}

void TdmChangDepotPrice::refresh(PriceDoc& doc) const
{
    // Each line is reset before its lookup, so a goods with no stock row in the newly chosen depot
    // shows 0 instead of the previous depot's cost and stock.
    for (PriceLine& line : doc.lines) {
        line.oldprice = Money();
        line.depotqty = 0;
        QSqlQuery d
            = OpenSql(m_db, QStringLiteral("select price, qty from tDepot where goodscode = ? and depotname = ?"),
                { line.goodscode, doc.depotname.trimmed() });
        if (d.next()) {
            line.oldprice = Money(d.value(0));
            line.depotqty = d.value(1).toDouble();
        }
    }
}

std::optional<PriceDoc> TdmChangDepotPrice::load(const QString& billcode) const
{
    QSqlQuery m = OpenSql(m_db,
        QStringLiteral("select billcode, adddate, depotname, maker, username, \"memo\" from tPriceMaster "
                       "where billcode = ?"),
        { billcode.trimmed() });
    if (!m.next())
        return std::nullopt;
    PriceDoc doc;
    doc.billcode = m.value(0).toString().trimmed();
    doc.adddate = DateValue(m.value(1));
    doc.depotname = m.value(2).toString().trimmed();
    doc.maker = m.value(3).toString().trimmed();
    doc.username = m.value(4).toString().trimmed();
    doc.memo = m.value(5).toString();
    // The left join keeps a detail line even when its goods record is gone, with empty name, unit
    // and units. Ordering by id keeps the lines in the order they were inserted.
    QSqlQuery d = OpenSql(m_db,
        QStringLiteral("select p.goodscode, g.goodsname, g.goodsunit, g.units, p.newprice, p.detailnote "
                       "from tPriceDetail p left join tGoods g on g.goodscode = p.goodscode "
                       "where p.billcode = ? order by p.id"),
        { doc.billcode });
    while (d.next()) {
        PriceLine line;
        line.goodscode = d.value(0).toString().trimmed();
        line.goodsname = d.value(1).toString();
        line.goodsunit = d.value(2).toString();
        line.units = d.value(3).toString();
        line.newprice = Money(d.value(4));
        line.detailnote = d.value(5).toString();
        doc.lines << line;
    }
    // Stored lines hold only the new cost; refresh supplies the old cost and the stock from the
    // depot's current rows.
    refresh(doc);
    return doc;
}

QString TdmChangDepotPrice::addProblem(const PriceDoc& doc, const QString& goodscode)
{
    // Both codes are trimmed, so codes that differ only by surrounding spaces count as the same
    // goods.
    for (const PriceLine& line : doc.lines)
        if (line.goodscode.trimmed() == goodscode.trimmed())
            return QStringLiteral("该货品已经录入，请不要重复录入！");
    return {};
}

TdmChangDepotPrice::Check TdmChangDepotPrice::check(const PriceDoc& doc)
{
    // The order decides the message: an empty document with no depot reports NoLines, not NoDepot.
    if (doc.lines.isEmpty())
        return Check::NoLines;
    if (doc.depotname.trimmed().isEmpty())
        return Check::NoDepot;
    if (doc.username.trimmed().isEmpty())
        return Check::NoUser;
    return Check::Ok;
}

QString TdmChangDepotPrice::checkMessage(Check check)
{
    switch (check) {
    case Check::Ok:
        return {};
    case Check::NoLines:
        return QStringLiteral("没有明细数据，不能保存!");
    case Check::NoDepot:
        return QStringLiteral("请填写仓库!");
    case Check::NoUser:
        return QStringLiteral("请填写经办人!");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString TdmChangDepotPrice::save(const PriceDoc& doc, bool isNew) const
{
    // Every check runs before the transaction opens, so a refused document writes nothing.
    const Check c = check(doc);
    if (c != Check::Ok)
        throw DbError(checkMessage(c));
    QSet<QString> seen;
    for (int i = 0; i < doc.lines.size(); ++i) {
        const PriceLine& line = doc.lines.at(i);
        // Row numbers in messages count from 1: the third line gives "第3行".
        const QString prefix = QStringLiteral("第%1行").arg(i + 1);
        if (line.goodscode.trimmed().isEmpty())
            throw DbError(prefix + QStringLiteral("没有货品"));
        // A duplicate is found on trimmed codes, and its message carries no row prefix.
        if (seen.contains(line.goodscode.trimmed()))
            throw DbError(QStringLiteral("该货品已经录入，请不要重复录入！"));
        seen.insert(line.goodscode.trimmed());
        if (!line.newprice.storable())
            throw DbError(ValueChecks::RangeMessage(prefix + QStringLiteral("新成本价")));
        ValueChecks::CheckRow(QStringLiteral("tPriceDetail"),
            { QStringLiteral("goodscode"), QStringLiteral("newprice"), QStringLiteral("detailnote") },
            { line.goodscode.trimmed(), line.newprice.toVariant(), line.detailnote.trimmed() }, prefix);
    }
    const QString depot = doc.depotname.trimmed();
    // A document without a valid date is stored under today's date. The same list serves both the
    // insert and the update, and billcode is appended last to match the final placeholder of each
    // statement.
    const QVariantList values { dateParam(doc.adddate.isValid() ? doc.adddate : QDate::currentDate()), depot, BillType,
        doc.maker.trimmed(), doc.username.trimmed(), doc.memo.trimmed() };
    ValueChecks::CheckRow(QStringLiteral("tPriceMaster"),
        { QStringLiteral("adddate"), QStringLiteral("depotname"), QStringLiteral("billtype"), QStringLiteral("maker"),
            QStringLiteral("username"), QStringLiteral("memo") },
        values);
    QString code = doc.billcode.trimmed();
    // The number must fit its column before the transaction starts; the column's caption names it
    // in the message.
    ValueChecks::CheckText(QStringLiteral("tPriceMaster"), QStringLiteral("billcode"), code,
        ColumnSizes::Caption(QStringLiteral("tPriceMaster"), QStringLiteral("billcode")));
    const QString saved = RetryTransaction(m_db, [&](Transaction& tr) {
        // Each run of the lambda starts from the trimmed number; insertNumbered may replace it
        // with the number actually used.
        QString number = code;
        if (isNew)
            insertNumbered(number, values);
        else {
            // An update that changes no row means the document was deleted meanwhile. Throwing
            // here leaves the transaction uncommitted.
            const int changed = ExecSql(m_db,
                QStringLiteral("update tPriceMaster set adddate = ?, depotname = ?, billtype = ?, maker = ?, "
                               "username = ?, \"memo\" = ? where billcode = ?"),
                values + QVariantList { number });
            if (changed < 1)
                throw DbError(QStringLiteral("调整单 %1 已被删除，不能保存修改").arg(number));
            // All stored lines are deleted and the document's lines inserted again, so lines
            // removed in the window disappear.
            ExecSql(m_db, QStringLiteral("delete from tPriceDetail where billcode = ?"), { number });
        }
        // Both statements are prepared once per run and reused for every line.
        PreparedSql insert(m_db,
            QStringLiteral("insert into tPriceDetail (billcode, goodscode, newprice, detailnote) values (?, ?, ?, ?)"));
        PreparedSql price(m_db, QStringLiteral("update tDepot set price = ? where depotname = ? and goodscode = ?"));
        for (const PriceLine& line : doc.lines) {
            insert.run({ number, line.goodscode.trimmed(), line.newprice.toVariant(), line.detailnote.trimmed() });
            // A goods without a stock row in the depot has no cost to change.
            price.run({ line.newprice.toVariant(), depot, line.goodscode.trimmed() });
        }
        // The commit comes before the number is returned; any throw above skips it.
        tr.commit();
        return number;
    });
    // Listeners are told only after the commit. tDepot is announced with the depot name.
    ChangeNotifier::announce(QStringLiteral("tPriceMaster"), saved);
    ChangeNotifier::announce(QStringLiteral("tDepot"), depot);
    return saved;
}

void TdmChangDepotPrice::insertNumbered(QString& code, const QVariantList& values) const
{
    // Per the header, a taken number is replaced by newNumber's result. code ends up holding the
    // number the insert used, and save returns it.
    InsertNumberedDoc(
        m_db, QStringLiteral("tPriceMaster"), QStringLiteral("billcode"), code, [&] { return newNumber(); },
        [&](const QString& number) {
            ExecSql(m_db,
                QStringLiteral("insert into tPriceMaster (adddate, depotname, billtype, maker, username, \"memo\", "
                               "billcode) values (?, ?, ?, ?, ?, ?, ?)"),
                values + QVariantList { number });
        });
}
