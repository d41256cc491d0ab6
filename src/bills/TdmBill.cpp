#include "bills/TdmBill.h"

#include "app/DbError.h"
#include "app/Numbering.h"
#include "bills/BillValues.h"
#include "masterdata/TdmGoods.h"
#include "money/TdmPay.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

namespace {

constexpr int kSaveAttempts = 10;

// A text to bind: never NULL, so that comparisons with stored empty texts hold.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

double dbl(const QVariant& v, double nullValue = 0)
{
    return v.isNull() ? nullValue : v.toDouble();
}

// A money value as the messages show it: no trailing zeros ("12.5", "3").
QString plainMoney(const Money& m)
{
    QString s = m.toString(Money::Places);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

bool plainNumberChars(const QString& t)
{
    for (const QChar c : t)
        if (c != u'-' && c != u'.' && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

BillHeader headerOf(const QSqlQuery& q)
{
    const QSqlRecord r = q.record();
    BillHeader h;
    h.id = r.value(QStringLiteral("id")).toLongLong();
    h.billcode = r.value(QStringLiteral("billcode")).toString().trimmed();
    h.adddate = DateValue(r.value(QStringLiteral("adddate")));
    h.custname = r.value(QStringLiteral("custname")).toString();
    h.depotname = r.value(QStringLiteral("depotname")).toString();
    h.maker = r.value(QStringLiteral("maker")).toString();
    h.user = r.value(QStringLiteral("user")).toString();
    h.memo = r.value(QStringLiteral("memo")).toString();
    h.billtype = r.value(QStringLiteral("billtype")).toString().trimmed();
    h.sign = r.value(QStringLiteral("sign")).toInt();
    h.relationbill = r.value(QStringLiteral("relationbill")).toString();
    h.check = r.value(QStringLiteral("check")).toInt();
    return h;
}

const QString kLineSelect = QStringLiteral(
    "select d.id, d.billcode, d.goodscode, d.price, d.\"number\", d.discount, d.\"money\", d.smallnumber, "
    "d.bignumber, d.detailnote, d.inprice, d.depotnum, g.goodsname, g.goodsunit, g.units, g.bigunits, "
    "g.conversion "
    "from tBillDetail d left join tGoods g on g.goodscode = d.goodscode ");

const QString kMaterialSelect = QStringLiteral(
    "select p.id, p.billcode, p.productcode, p.goodscode, p.price, p.\"number\", p.discount, p.detailnote, "
    "p.inprice, p.depotname, p.basenumber, p.depotnum, g.goodsname, g.goodsunit, g.units "
    "from tProductDetail p left join tGoods g on g.goodscode = p.goodscode ");

BillLine lineOf(const QSqlQuery& q)
{
    BillLine l;
    l.id = q.value(0).toLongLong();
    l.billcode = q.value(1).toString().trimmed();
    l.goodscode = q.value(2).toString().trimmed();
    l.price = Money(q.value(3));
    l.number = dbl(q.value(4));
    l.discount = dbl(q.value(5), 1);
    l.money = Money(q.value(6));
    l.smallnumber = dbl(q.value(7));
    l.bignumber = dbl(q.value(8));
    l.detailnote = q.value(9).toString();
    l.inprice = Money(q.value(10));
    l.depotnum = dbl(q.value(11));
    l.goodsname = q.value(12).toString();
    l.goodsunit = q.value(13).toString();
    l.units = q.value(14).toString();
    l.bigunits = q.value(15).toString();
    l.conversion = dbl(q.value(16));
    return l;
}

MaterialLine materialOf(const QSqlQuery& q)
{
    MaterialLine m;
    m.id = q.value(0).toLongLong();
    m.billcode = q.value(1).toString().trimmed();
    m.productcode = q.value(2).toString().trimmed();
    m.goodscode = q.value(3).toString().trimmed();
    m.price = Money(q.value(4));
    m.number = dbl(q.value(5));
    m.discount = dbl(q.value(6));
    m.detailnote = q.value(7).toString();
    m.inprice = Money(q.value(8));
    m.depotname = q.value(9).toString().trimmed();
    m.basenumber = dbl(q.value(10));
    m.depotnum = dbl(q.value(11));
    m.goodsname = q.value(12).toString();
    m.goodsunit = q.value(13).toString();
    m.units = q.value(14).toString();
    return m;
}

qint64 insertReturningId(const Database& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = OpenSql(db, sql + QStringLiteral(" returning id"), params);
    if (!q.next())
        throw DbError(QStringLiteral("新记录没有编号：") + sql);
    return q.value(0).toLongLong();
}

const QString kNumberTakenNotice = QStringLiteral("单号重复，请重新保存！");

} // namespace

// ---- reading ----

std::optional<BillHeader> TdmBill::Header(const QString& billcode) const
{
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select * from tBill where billcode = ?"), { billcode.trimmed() });
    if (!q.next())
        return std::nullopt;
    return headerOf(q);
}

Bill TdmBill::LoadBill(const QString& billcode) const
{
    const std::optional<BillHeader> h = Header(billcode);
    if (!h)
        throw DbError(QStringLiteral("单据%1不存在").arg(billcode));
    Bill b;
    b.header = *h;
    b.lines = Lines(h->billcode);
    b.materials = Materials(h->billcode);
    return b;
}

QList<BillLine> TdmBill::Lines(const QString& billcode) const
{
    QSqlQuery q
        = OpenSql(m_db, kLineSelect + QStringLiteral("where d.billcode = ? order by d.id"), { billcode.trimmed() });
    QList<BillLine> out;
    while (q.next())
        out << lineOf(q);
    return out;
}

QList<MaterialLine> TdmBill::Materials(const QString& billcode) const
{
    QSqlQuery q
        = OpenSql(m_db, kMaterialSelect + QStringLiteral("where p.billcode = ? order by p.id"), { billcode.trimmed() });
    QList<MaterialLine> out;
    while (q.next())
        out << materialOf(q);
    return out;
}

// ---- numbers ----

QString TdmBill::NewBillNumber(const BillKind& kind, QDate day) const
{
    return NewDocNumber(m_db, kind.logo, QStringLiteral("tBill"), QStringLiteral("billcode"), day);
}

bool TdmBill::NumberTaken(const QString& billcode) const
{
    return OpenSql(m_db, QStringLiteral("select billcode from tBill where billcode = ?"), { billcode.trimmed() })
        .next();
}

QString TdmBill::RelationBillOfLabel(const QString& label)
{
    static const QString prefix = QStringLiteral("相关单据：");
    QStringEncoder gbk("GBK");
    if (!gbk.isValid())
        throw DbError(QStringLiteral("系统不支持 GBK 编码"));
    const QByteArray bytes = gbk.encode(label);
    if (bytes.size() <= 10)
        return {};
    // The label is built as the prefix and the number; cutting 14 bytes from a label of another
    // form could split a character, so the prefix is taken off when it is there.
    if (label.startsWith(prefix))
        return label.mid(prefix.size()).trimmed();
    QStringDecoder fromGbk("GBK");
    return QString(fromGbk.decode(bytes.right(14))).trimmed();
}

// ---- line values ----

double TdmBill::NumberOfText(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty() || !plainNumberChars(s))
        return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    return ok && std::isfinite(v) ? v : 0;
}

Money TdmBill::MoneyOfText(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty() || !plainNumberChars(s))
        return Money();
    bool ok = false;
    const Money m = Money::parse(s, &ok);
    return ok ? m : Money();
}

QString TdmBill::NumberText(double v)
{
    if (v == 0 || !std::isfinite(v))
        return std::isfinite(v) ? QStringLiteral("0") : QString::number(v);
    const double a = std::fabs(v);
    // Plain decimals between 0.00001 and 10^15, scientific notation outside, as the grid writes a
    // number with 15 significant digits.
    if (a < 0.00001 || a >= 1e15)
        return QString::number(v, 'E', 14);
    const int intDigits = int(std::floor(std::log10(a))) + 1;
    QString s = QString::number(v, 'f', qMax(0, 15 - intDigits));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

void TdmBill::RecalcLine(BillLine& line)
{
    for (double* v : { &line.bignumber, &line.conversion, &line.smallnumber, &line.number, &line.discount })
        *v = NumberOfText(NumberText(*v));
    // One rounding only: the factor discount × number is taken as the decimal it shows, and the
    // product with the price is rounded half to even to 4 places.
    line.money = line.price.times(line.discount * line.number);
}

Money TdmBill::BillAmount(const QList<BillLine>& lines)
{
    Money sum;
    for (const BillLine& l : lines)
        sum += l.money;
    return sum;
}

void TdmBill::ScaleMaterials(QList<MaterialLine>& materials, const BillLine& product)
{
    for (MaterialLine& m : materials)
        if (m.productcode == product.goodscode)
            m.number = RoundQuantity(m.basenumber * product.number);
}

std::optional<TdmBill::GoodsStock> TdmBill::GoodsWithStock(const QString& goodscode, const QString& depot) const
{
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral(
            "select g.goodscode, g.goodsname, g.goodsunit, g.units, g.bigunits, g.barcode, g.py, g.goodscategory, "
            "g.conversion, g.inprice, g.outprice, s.qty, s.stockvalue "
            "from tGoods g left join ("
            "select goodscode, sum(\"number\" * \"sign\") as qty, sum(\"number\" * inprice * \"sign\") as stockvalue "
            "from vCount where goodscode = ? and depotname = ? group by goodscode) s on s.goodscode = g.goodscode "
            "where g.goodscode = ?"),
        { goodscode.trimmed(), text(depot.trimmed()), goodscode.trimmed() });
    if (!q.next())
        return std::nullopt;
    GoodsStock g;
    g.goodscode = q.value(0).toString().trimmed();
    g.goodsname = q.value(1).toString();
    g.goodsunit = q.value(2).toString();
    g.units = q.value(3).toString();
    g.bigunits = q.value(4).toString();
    g.barcode = q.value(5).toString();
    g.py = q.value(6).toString();
    g.goodscategory = q.value(7).toString();
    g.conversion = dbl(q.value(8));
    g.inprice = Money(q.value(9));
    g.outprice = Money(q.value(10));
    g.depotnum = RoundQuantity(dbl(q.value(11)));
    g.avgprice = g.depotnum == 0 ? Money() : Money(dbl(q.value(12)) / g.depotnum);
    return g;
}

void TdmBill::fillLine(
    BillLine& line, const GoodsStock& g, const BillKind& kind, const QString& partner, bool memoryPrice) const
{
    line.goodscode = g.goodscode;
    line.goodsname = g.goodsname;
    line.goodsunit = g.goodsunit;
    line.units = g.units;
    line.bigunits = g.bigunits;
    line.conversion = g.conversion;
    std::optional<Money> price;
    if (memoryPrice)
        price = MemoryPrice(kind.name, partner, g.goodscode);
    if (!price) {
        const QString column = kind.defaultPrice.trimmed().toLower();
        price = column == u"inprice" ? g.inprice
            : column == u"outprice"  ? g.outprice
            : column == u"avgprice"  ? g.avgprice
                                     : Money();
    }
    line.price = *price;
    line.bignumber = 0;
    line.smallnumber = 1;
    line.number = 1;
    line.discount = 1;
    line.inprice = g.avgprice;
    line.depotnum = g.depotnum;
    RecalcLine(line);
}

std::optional<BillLine> TdmBill::LineByCode(const QString& goodscode, const QString& depot, const BillKind& kind,
    const QString& partner, bool memoryPrice, const QString& billcode) const
{
    const std::optional<GoodsStock> g = GoodsWithStock(goodscode, depot);
    if (!g)
        return std::nullopt;
    BillLine line;
    line.billcode = billcode;
    fillLine(line, *g, kind, partner, memoryPrice);
    return line;
}

bool TdmBill::RefreshLine(
    BillLine& line, const QString& depot, const BillKind& kind, const QString& partner, bool memoryPrice) const
{
    const std::optional<GoodsStock> g = GoodsWithStock(line.goodscode, depot);
    if (!g)
        return false;
    fillLine(line, *g, kind, partner, memoryPrice);
    return true;
}

QString TdmBill::GoodsCodeOfBarcode(const QString& t) const
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return {};
    return ScalarSql(
        m_db, QStringLiteral("select goodscode from tGoods where barcode = ? or goodscode = ? order by id"), { s, s })
        .toString()
        .trimmed();
}

// ---- price memory ----

std::optional<Money> TdmBill::MemoryPrice(
    const QString& kindName, const QString& partner, const QString& goodscode) const
{
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select price from tMemoryPrice where billtype = ? and goodscode = ? and custname = ?"),
        { text(kindName.trimmed()), text(goodscode.trimmed()), text(partner.trimmed()) });
    if (!q.next())
        return std::nullopt;
    return Money(q.value(0));
}

void TdmBill::RememberPrice(
    const QString& kindName, const QString& partner, const QString& goodscode, const Money& price) const
{
    // One row per kind, partner and goods (a unique index): the insert turns into an update when
    // the row exists, also when another workstation adds it at the same moment.
    ExecSql(m_db,
        QStringLiteral("insert into tMemoryPrice (billtype, custname, goodscode, price) values (?, ?, ?, ?) "
                       "on conflict (billtype, custname, goodscode) do update set price = excluded.price"),
        { text(kindName.trimmed()), text(partner.trimmed()), text(goodscode.trimmed()), price.toVariant() });
}

// ---- stock valuations ----

StockValue TdmBill::RunningStock(const QString& goodscode, const QString& depot) const
{
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select qty, price from tDepot where goodscode = ? and depotname = ?"),
        { goodscode.trimmed(), text(depot.trimmed()) });
    if (!q.next())
        return {};
    return { dbl(q.value(0)), Money(q.value(1)) };
}

StockValue TdmBill::BillStock(const QString& goodscode, const QString& depot) const
{
    QString sql = QStringLiteral(
        "select sum(\"number\" * \"sign\"), sum(\"number\" * inprice * \"sign\") from vCount where goodscode = ?");
    QVariantList params { goodscode.trimmed() };
    if (!depot.trimmed().isEmpty()) {
        sql += QStringLiteral(" and depotname = ?");
        params << depot.trimmed();
    }
    QSqlQuery q = OpenSql(m_db, sql, params);
    StockValue v;
    if (q.next()) {
        v.qty = RoundQuantity(dbl(q.value(0)));
        if (v.qty != 0)
            v.price = Money(dbl(q.value(1)) / v.qty);
    }
    return v;
}

// ---- saving ----

QString TdmBill::StockShortage(const Bill& bill, const BillKind& kind, bool fuchuku)
{
    if (fuchuku || kind.sign != -1)
        return {};
    QString message;
    for (const BillLine& l : bill.lines)
        if (l.depotnum < l.number)
            message += QStringLiteral("货品") + l.goodsname + u'(' + l.goodscode + QStringLiteral(")库存数量不足！")
                + QStringLiteral("该货品库存数量为") + NumberText(l.depotnum) + QStringLiteral(",您所要求的出库数量为")
                + NumberText(l.number) + u'\n';
    return message;
}

QString TdmBill::MaterialShortage(const Bill& bill, const BillKind& kind, bool fuchuku)
{
    if (fuchuku || !kind.isProduction())
        return {};
    for (const MaterialLine& m : bill.materials)
        if (m.depotnum < m.number)
            return QStringLiteral("原材料") + m.goodsname + u'(' + m.goodscode + QStringLiteral(")库存数量不足！")
                + u'\n' + QStringLiteral("该货品库存数量为") + NumberText(m.depotnum)
                + QStringLiteral(",您所要求的出库数量为") + NumberText(m.number);
    return {};
}

TdmBill::PreCheck TdmBill::CheckBeforeSave(Bill& bill, const BillKind& kind, bool isNew, bool fuchuku) const
{
    PreCheck c;
    if (isNew) {
        if (NumberTaken(bill.header.billcode)) {
            c.notices << kNumberTakenNotice;
            bill.setBillcode(NewBillNumber(kind));
        }
        c.message = StockShortage(bill, kind, fuchuku);
        if (!c.message.isEmpty()) {
            c.title = QStringLiteral("错误");
            return c;
        }
        c.message = MaterialShortage(bill, kind, fuchuku);
        if (!c.message.isEmpty())
            c.title = QStringLiteral("提示");
        return c;
    }
    const int check = bill.header.id > 0
        ? ScalarSql(m_db, QStringLiteral("select \"check\" from tBill where id = ?"), { bill.header.id }, 0).toInt()
        : ScalarSql(m_db, QStringLiteral("select \"check\" from tBill where billcode = ?"),
            { bill.header.billcode.trimmed() }, 0)
              .toInt();
    if (check == 1) {
        c.title = QStringLiteral("提示");
        c.message = QStringLiteral("此单据已经审核，不允许修改！");
    }
    return c;
}

QString TdmBill::PriceLimitMessage(const Bill& bill, const BillKind& kind) const
{
    if (!kind.isPurchase() && !kind.isSale())
        return {};
    QStringList codes;
    for (const BillLine& l : bill.lines)
        if (!codes.contains(l.goodscode))
            codes << l.goodscode;
    if (codes.isEmpty())
        return {};
    struct Limits {
        QString name;
        Money in, out;
    };
    QHash<QString, Limits> limits;
    QVariantList params;
    for (const QString& c : codes)
        params << c;
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < codes.size(); ++i)
        marks += QStringLiteral(", ?");
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select goodscode, goodsname, inpricelimit, outpricelimit from tGoods where goodscode in (%1)")
            .arg(marks),
        params);
    while (q.next())
        limits.insert(q.value(0).toString().trimmed(), { q.value(1).toString(), Money(q.value(2)), Money(q.value(3)) });
    for (const BillLine& l : bill.lines) {
        const Limits lim = limits.value(l.goodscode);
        if (kind.isPurchase() && !lim.in.isZero() && lim.in < l.price)
            return lim.name + u'(' + l.goodscode + QStringLiteral(")采购价格") + plainMoney(l.price)
                + QStringLiteral("大于采购限价") + plainMoney(lim.in) + u'!' + u'\n'
                + QStringLiteral("请重新输入采购价格，再保存单据！");
        if (kind.isSale() && !lim.out.isZero() && lim.out > l.price)
            return lim.name + u'(' + l.goodscode + QStringLiteral(")销售价格") + plainMoney(l.price)
                + QStringLiteral("小于销售限价") + plainMoney(lim.out) + u'!' + u'\n'
                + QStringLiteral("请重新输入销售价格，再保存单据！");
    }
    return {};
}

void TdmBill::insertLine(BillLine& l) const
{
    l.id = insertReturningId(m_db,
        QStringLiteral(
            "insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\", "
            "smallnumber, bignumber, detailnote, inprice, depotnum) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { text(l.billcode), text(l.goodscode), l.price.toVariant(), l.number, l.discount, l.money.toVariant(),
            l.smallnumber, l.bignumber, text(l.detailnote), l.inprice.toVariant(), l.depotnum });
}

void TdmBill::insertMaterial(MaterialLine& m) const
{
    m.id = insertReturningId(m_db,
        QStringLiteral("insert into tProductDetail (billcode, productcode, goodscode, price, \"number\", discount, "
                       "detailnote, inprice, depotname, basenumber, depotnum) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { text(m.billcode), text(m.productcode), text(m.goodscode), m.price.toVariant(), m.number, m.discount,
            text(m.detailnote), m.inprice.toVariant(), text(m.depotname), m.basenumber, m.depotnum });
}

void TdmBill::writeNew(Bill& bill, const BillKind& kind) const
{
    for (BillLine& l : bill.lines)
        insertLine(l);
    for (MaterialLine& m : bill.materials)
        insertMaterial(m);
    BillHeader& h = bill.header;
    h.billtype = kind.name;
    h.sign = kind.sign;
    h.check = 0;
    // The unique index on the number decides: a number another workstation stored after the
    // check inserts nothing (instead of failing the transaction), and the save starts again.
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, maker, \"user\", \"memo\", "
                       "billtype, \"sign\", relationbill, \"check\") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0) "
                       "on conflict (billcode) do nothing returning id"),
        { text(h.billcode.trimmed()), h.adddate, text(h.custname.trimmed()), text(h.depotname.trimmed()),
            text(h.maker.trimmed()), text(h.user.trimmed()), text(h.memo.trimmed()), text(kind.name), kind.sign,
            h.relationbill.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                               : QVariant(h.relationbill.trimmed()) });
    if (!q.next())
        throw DbError(QStringLiteral("单号%1已被占用").arg(h.billcode));
    h.id = q.value(0).toLongLong();
}

bool TdmBill::writeChanges(Bill& bill, const BillKind& kind) const
{
    BillHeader& h = bill.header;
    const QString where = h.id > 0 ? QStringLiteral("id = ?") : QStringLiteral("billcode = ?");
    const QVariant key = h.id > 0 ? QVariant(h.id) : QVariant(h.billcode.trimmed());
    // Written first, and only while the bill is not audited: an audit by another workstation in
    // the meantime refuses the change instead of altering an audited bill.
    const int n = ExecSql(m_db,
        QStringLiteral("update tBill set adddate = ?, billcode = ?, custname = ?, depotname = ?, maker = ?, "
                       "\"user\" = ?, \"memo\" = ?, billtype = ?, \"sign\" = ?, relationbill = ? "
                       "where %1 and coalesce(\"check\", 0) <> 1")
            .arg(where),
        { h.adddate, text(h.billcode.trimmed()), text(h.custname.trimmed()), text(h.depotname.trimmed()),
            text(h.maker.trimmed()), text(h.user.trimmed()), text(h.memo.trimmed()), text(kind.name), kind.sign,
            h.relationbill.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                               : QVariant(h.relationbill.trimmed()),
            key });
    if (n != 1)
        return false;
    h.billtype = kind.name;
    h.sign = kind.sign;

    // Lines as they are now: kept ones updated, new ones added, dropped ones deleted.
    QSet<qint64> stored;
    for (QSqlQuery q = OpenSql(m_db, QStringLiteral("select id from tBillDetail where billcode = ?"), { h.billcode });
         q.next();)
        stored.insert(q.value(0).toLongLong());
    QSet<qint64> kept;
    for (BillLine& l : bill.lines) {
        l.billcode = h.billcode;
        if (l.id > 0 && stored.contains(l.id) && !kept.contains(l.id)) {
            ExecSql(m_db,
                QStringLiteral("update tBillDetail set billcode = ?, goodscode = ?, price = ?, \"number\" = ?, "
                               "discount = ?, \"money\" = ?, smallnumber = ?, bignumber = ?, detailnote = ?, "
                               "inprice = ?, depotnum = ? where id = ?"),
                { text(l.billcode), text(l.goodscode), l.price.toVariant(), l.number, l.discount, l.money.toVariant(),
                    l.smallnumber, l.bignumber, text(l.detailnote), l.inprice.toVariant(), l.depotnum, l.id });
            kept.insert(l.id);
        } else {
            insertLine(l);
        }
    }
    for (qint64 id : stored)
        if (!kept.contains(id))
            ExecSql(m_db, QStringLiteral("delete from tBillDetail where id = ?"), { id });

    QSet<qint64> storedM;
    for (QSqlQuery q
         = OpenSql(m_db, QStringLiteral("select id from tProductDetail where billcode = ?"), { h.billcode });
         q.next();)
        storedM.insert(q.value(0).toLongLong());
    QSet<qint64> keptM;
    for (MaterialLine& m : bill.materials) {
        m.billcode = h.billcode;
        if (m.id > 0 && storedM.contains(m.id) && !keptM.contains(m.id)) {
            ExecSql(m_db,
                QStringLiteral("update tProductDetail set billcode = ?, productcode = ?, goodscode = ?, price = ?, "
                               "\"number\" = ?, discount = ?, detailnote = ?, inprice = ?, depotname = ?, "
                               "basenumber = ?, depotnum = ? where id = ?"),
                { text(m.billcode), text(m.productcode), text(m.goodscode), m.price.toVariant(), m.number, m.discount,
                    text(m.detailnote), m.inprice.toVariant(), text(m.depotname), m.basenumber, m.depotnum, m.id });
            keptM.insert(m.id);
        } else {
            insertMaterial(m);
        }
    }
    for (qint64 id : storedM)
        if (!keptM.contains(id))
            ExecSql(m_db, QStringLiteral("delete from tProductDetail where id = ?"), { id });
    return true;
}

TdmBill::SaveResult TdmBill::SaveBill(Bill& bill, const BillKind& kind, bool isNew, const PaymentBox& payment) const
{
    CheckBillValues(bill, payment);
    SaveResult r;
    r.message = PriceLimitMessage(bill, kind);
    if (!r.message.isEmpty()) {
        r.status = SaveResult::Status::PriceRefused;
        return r;
    }
    for (int attempt = 1;; ++attempt) {
        Bill work = bill; // ids and numbers reach the caller only when the save holds
        try {
            Transaction tr(m_db);
            if (!isNew && !writeChanges(work, kind)) {
                r.status = SaveResult::Status::Audited;
                r.message = QStringLiteral("此单据已经审核，不允许修改！");
                return r;
            }
            for (const BillLine& l : work.lines)
                RememberPrice(kind.name, work.header.custname, l.goodscode, l.price);
            QString paymentCode;
            if (isNew && payment.record) {
                BillPayment p;
                p.billcode = work.header.billcode.trimmed();
                p.billtype = kind.name;
                p.custname = work.header.custname;
                p.account = payment.account;
                p.user = work.header.user;
                p.maker = work.header.maker;
                p.paid = payment.paid;
                p.free = payment.discount;
                paymentCode = TdmPay(m_db).RecordBillPayment(p);
            }
            if (isNew)
                writeNew(work, kind);
            tr.commit();
            bill = work;
            r.paymentCode = paymentCode;
            r.status = SaveResult::Status::Saved;
            return r;
        } catch (const DbError&) {
            // The unique index refused the number: another workstation saved a bill under it after
            // the check. Take the next number and save again; anything else is a failure.
            if (!isNew || attempt >= kSaveAttempts || !NumberTaken(bill.header.billcode))
                throw;
        }
        bill.setBillcode(NewBillNumber(kind));
        r.notices << kNumberTakenNotice;
    }
}

// ---- deleting ----

TdmBill::DeleteResult TdmBill::DeleteBill(const QString& billcode) const
{
    const QString code = billcode.trimmed();
    Transaction tr(m_db);
    // The header goes first and only while unaudited, so an audit running at the same moment
    // either finds no bill or keeps its bill.
    if (ExecSql(m_db, QStringLiteral("delete from tBill where billcode = ? and coalesce(\"check\", 0) <> 1"), { code })
        == 0) {
        return NumberTaken(code) ? DeleteResult::Audited : DeleteResult::Missing;
    }
    ExecSql(m_db, QStringLiteral("delete from tBillDetail where billcode = ?"), { code });
    ExecSql(m_db, QStringLiteral("delete from tProductDetail where billcode = ?"), { code });
    tr.commit();
    return DeleteResult::Deleted;
}
