/*
 * Checks how the bill editor works with the goods picker, the order import, the list of one kind's
 * bills and the bill query, all reached through registered commands or editor actions. opened<W>
 * runs an action and returns the window it newly opened if it is a W, so each step can check that
 * the right window appeared. save writes bills straight through TdmBill, so the windows have data
 * to list without going through the editor. init gives each test a fresh database with two depots,
 * an employee, a partner and three goods packed 12 to a big unit; cleanup requires that every
 * scripted answer was used and no unscripted message came.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/WindowHost.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"
#include "bills/ui/TFrmAddBill.h"
#include "bills/ui/TFrmAllBill.h"
#include "bills/ui/TFrmChooseBill.h"
#include "bills/ui/TFrmScanBill.h"
#include "bills/ui/TFrmSelectGoods.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Both registries are filled in initTestCase; the editor and the bill query reach the other
// windows and each kind's Edit and Del actions through them.
void RegisterBillCommands();
void RegisterBillBrowseCommands();

// The picker, the order import, the bill list of a kind and the bill query working with the bill
// editor and the bill commands, through the hooks the commands set.

namespace {
using WindowTest::closeAll;

// Goods codes of the editor's bill lines, in line order.
QStringList lineCodes(const TFrmAddBill* e)
{
    QStringList out;
    for (const BillLine& l : e->bill().lines)
        out << l.goodscode;
    return out;
}

// First row whose field, with surrounding spaces dropped, equals value, or -1 when none does.
int rowOf(const DataGrid* g, const QString& field, const QString& value)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, field).toString().trimmed() == value)
            return r;
    return -1;
}
} // namespace

class TestBillPickEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<ScriptedPrompter> m_p;

    const Database& db() const { return m_t->db(); }

    // Returns null when the action opened no new window or opened one of another type;
    // qobject_cast of a null pointer also yields null.
    template <typename W> W* opened(std::function<void()> action)
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        action();
        auto* w = qobject_cast<W*>(WindowHost::lastOpened());
        return w == before ? nullptr : w;
    }
    // Bills are dated yesterday and go to the second depot; each line is priced 2 and has its
    // derived fields worked out by RecalcLine before saving, and relation links a bill to an
    // order. A failed save stops the whole run.
    QString save(
        const QString& kindName, const QList<std::pair<QString, double>>& lines, const QString& relation = QString())
    {
        const BillKind kind = *TdmBillType(db()).KindByName(kindName);
        TdmBill bills(db());
        Bill b;
        // The number is taken for the same date the bill carries.
        b.header.billcode = bills.NewBillNumber(kind, QDate::currentDate().addDays(-1));
        b.header.adddate = QDate::currentDate().addDays(-1);
        b.header.custname = QStringLiteral("供应商甲");
        b.header.depotname = QStringLiteral("分仓");
        b.header.maker = QStringLiteral("admin");
        b.header.user = QStringLiteral("张三");
        b.header.billtype = kind.name;
        b.header.relationbill = relation;
        for (const auto& [code, qty] : lines) {
            BillLine l;
            l.goodscode = code;
            l.price = Money(2);
            l.number = qty;
            TdmBill::RecalcLine(l);
            b.lines << l;
        }
        b.setBillcode(b.header.billcode);
        if (!bills.SaveBill(b, kind, true, {}).saved())
            qFatal("not saved");
        return b.header.billcode;
    }

private slots:
    void initTestCase()
    {
        WindowHost::setNonBlocking(true);
        RegisterBillCommands();
        RegisterBillBrowseCommands();
    }

    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        Session::current().db = m_t->db();
        Session::current().config = m_ini.get();
        Session::current().userName = QStringLiteral("admin");
        Session::current().showMoney = true;
        m_p = std::make_unique<ScriptedPrompter>();
        CommandTarget::set(CommandTarget::Bill, QString());
        for (const auto& [type, code, name] :
            { std::tuple { "depot", "01", "总仓" }, { "depot", "02", "分仓" }, { "employee", "01", "张三" } })
            ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values (?, ?, ?)"),
                { QString::fromUtf8(type), QString::fromUtf8(code), QString::fromUtf8(name) });
        ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname) values ('001', '供应商甲')"));
        // Conversion 12 splits a quantity into big and small units, e.g. 30 becomes 2 big (24) and
        // 6 small.
        for (const char* g : { "G1", "G2", "G3" })
            ExecSql(db(),
                QStringLiteral(
                    "insert into tGoods (goodscode, goodsname, goodscategory, conversion, inprice, outprice) "
                    "values (?, ?, '原材料', 12, 3, 5)"),
                { QString::fromUtf8(g), QStringLiteral("货品") + QString::fromUtf8(g) });
    }

    void cleanup()
    {
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        // Every queued answer must have been consumed, so an expected question that never came
        // fails here.
        QCOMPARE(m_p->pendingAnswers(), 0);
        closeAll();
        m_p.reset();
        Session::current().config = nullptr;
        Session::current().db = Database();
        m_ini.reset();
        m_t.reset();
    }

    // F2 opens the picker for the editor's kind and depot; picks become lines; the same goods twice
    // is refused.
    void pickerFillsTheBill()
    {
        auto* e = opened<TFrmAddBill>([] { CommandRegistry::run(QStringLiteral("AddStockBill"), nullptr); });
        QVERIFY(e);
        child<QComboBox>(e, "ComboDepot")->setCurrentText(QStringLiteral("总仓"));
        child<QComboBox>(e, "ComboCust")->setCurrentText(QStringLiteral("供应商甲"));
        // addgoodsExecute is the editor's add-goods action; the picker must carry the editor's
        // kind in its title and its depot in its filter.
        auto* p = opened<TFrmSelectGoods>([e] { e->addgoodsExecute(); });
        QVERIFY2(p, qPrintable(m_p->texts().join(u'|')));
        QCOMPARE(p->windowTitle(), QStringLiteral("选择商品-采购入库单"));
        QCOMPARE(p->filter().depot, QStringLiteral("总仓"));
        p->grid()->setCurrentRow(rowOf(p->grid(), "goodscode", "G2"));
        child<QPushButton>(p, "Button2")->click();
        p->grid()->setCurrentRow(rowOf(p->grid(), "goodscode", "G1"));
        child<QPushButton>(p, "Button2")->click();
        // Lines follow pick order, and each picked goods leaves the list, leaving only G3.
        QCOMPARE(lineCodes(e), (QStringList { "G2", "G1" }));
        QCOMPARE(p->listedCodes(), QStringList { "G3" });
        // Reloading lists G1 again, so the next pick reaches the refusal of a goods already on the
        // bill.
        p->reload();
        p->grid()->setCurrentRow(rowOf(p->grid(), "goodscode", "G1"));
        child<QPushButton>(p, "Button2")->click();
        QCOMPARE(m_p->texts(), QStringList { "该商品已选择！" });
        QCOMPARE(lineCodes(e), (QStringList { "G2", "G1" }));
    }

    // "选择单据" lists the open purchase orders; double-clicking one starts a new bill from it.
    void orderImportStartsABill()
    {
        // The order asks for 30 of G1 and 5 of G2; the receipt against it brings all 5 of G2, so
        // only G1 remains open and the order is still listed once.
        const QString order = save(QStringLiteral("采购订单"), { { "G1", 30 }, { "G2", 5 } });
        save(QStringLiteral("采购入库"), { { "G2", 5 } }, order);
        auto* e = opened<TFrmAddBill>([] { CommandRegistry::run(QStringLiteral("AddStockBill"), nullptr); });
        QVERIFY(e);
        const QString number = e->billcode();
        auto* c = opened<TFrmChooseBill>([e] { child<QPushButton>(e, "BtnRelation")->click(); });
        QVERIFY(c);
        QCOMPARE(c->orderCount(), 1);
        // Double-clicking row 0 imports the order's open part into the editor.
        emit c->orders()->rowDoubleClicked(0);
        QCOMPARE(lineCodes(e), QStringList { "G1" });
        const BillLine& l = e->bill().lines.first();
        QCOMPARE(l.number, 30.0);
        // 30 pieces at 12 per big unit: 2 big and 6 small.
        QCOMPARE(l.bignumber, 2.0);
        QCOMPARE(l.smallnumber, 6.0);
        // Imported lines take the editor's own bill number, not the order's.
        QCOMPARE(l.billcode, e->billcode());
        // The header comes from the order: its depot and its partner.
        QCOMPARE(e->depot(), QStringLiteral("分仓"));
        QCOMPARE(e->partner(), QStringLiteral("供应商甲"));
        QCOMPARE(child<QLabel>(e, "lblRelationBill")->text(), QStringLiteral("相关单据：") + order);
        QVERIFY(e->isNew());
        // The import keeps the number the editor got when it opened, and the bill stays new.
        QCOMPARE(e->billcode(), number);
    }

    // "查看单据" lists the kind's bills; choosing one opens it in the editor, closing without a
    // choice leaves a fresh new bill.
    void scanListLoadsABill()
    {
        // The order must not be listed, since the list shows only the editor's kind.
        const QString cg = save(QStringLiteral("采购入库"), { { "G3", 2 } });
        save(QStringLiteral("采购订单"), { { "G1", 1 } });
        auto* e = opened<TFrmAddBill>([] { CommandRegistry::run(QStringLiteral("AddStockBill"), nullptr); });
        QVERIFY(e);
        auto* s = opened<TFrmScanBill>([e] { e->actQueryExecute(); });
        QVERIFY(s);
        QCOMPARE(s->billCount(), 1);
        // Closing the list without a choice leaves the editor's new bill as it was.
        s->reject();
        QVERIFY(e->isNew());
        s = opened<TFrmScanBill>([e] { e->actQueryExecute(); });
        // BtnEdit loads the current row, the only receipt, into the editor, which is then no
        // longer new.
        child<QPushButton>(s, "BtnEdit")->click();
        QVERIFY(!e->isNew());
        QCOMPARE(e->billcode(), cg);
        QCOMPARE(lineCodes(e), QStringList { "G3" });
    }

    // The bill query opens a bill in the editor through its kind's Edit action and deletes through
    // its Del action, with that command's question and refusal.
    void billQueryRoutes()
    {
        const QString audited = save(QStringLiteral("采购入库"), { { "G1", 2 } });
        const QString open = save(QStringLiteral("采购入库"), { { "G2", 1 } });
        // One bill audited and one open, to reach both the refused and the allowed delete.
        QVERIFY(TdmInOut(db()).Audit(audited).done);
        auto* w = opened<TFrmAllBill>([] { CommandRegistry::run(QStringLiteral("AllBill"), nullptr); });
        QVERIFY(w);
        QCOMPARE(w->billCount(), 2);
        w->bills()->setCurrentRow(rowOf(w->bills(), "billcode", open));
        auto* e = opened<TFrmAddBill>([w] { child<QPushButton>(w, "BtnEdit")->click(); });
        QVERIFY(e);
        QVERIFY(!e->isNew());
        QCOMPARE(e->billcode(), open);
        e->reject();

        w->bills()->setCurrentRow(rowOf(w->bills(), "billcode", audited));
        child<QPushButton>(w, "BtnDel")->click();
        // The audited bill is refused with TdmBill's message and stays in the database.
        QCOMPARE(m_p->lastText(), TdmBill::AuditedDeleteMessage());
        QVERIFY(TdmBill(db()).Header(audited));
        w->bills()->setCurrentRow(rowOf(w->bills(), "billcode", open));
        // The answer is queued first because Del asks its question during the click.
        m_p->answer(QMessageBox::Yes);
        child<QPushButton>(w, "BtnDel")->click();
        QVERIFY(!TdmBill(db()).Header(open));
        // The list is read again after the delete, leaving only the audited bill.
        QCOMPARE(w->billCount(), 1);
    }
};

QTEST_MAIN(TestBillPickEditor)
#include "tst_billpick_editor.moc"
