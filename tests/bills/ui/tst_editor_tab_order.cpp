/*
 * Checks the Tab order of the bill editor and four other editors. Each dialog is opened through
 * the command registry or WindowHost. Its focus chain is walked and filtered the way Tab filters
 * it, and the object names are compared with an expected list for each data row. Every test gets a
 * fresh TestDb with the global Session pointed at it, plus one depot, one employee, one partner
 * and one goods item; cleanup releases them in reverse order. One more test presses Tab for real,
 * to confirm that the computed chain matches the keyboard.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/WindowHost.h"
#include "bills/TdmInOut.h"
#include "bills/ui/TFrmAddBill.h"
#include "masterdata/ui/TFrmAddCust.h"
#include "masterdata/ui/TFrmAddGoods.h"
#include "money/ui/TFrmAddCost.h"
#include "money/ui/TfrmAddPay.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Called once in initTestCase, before any CommandRegistry::run, so that the command names used by
// open() resolve.
void RegisterBillCommands();

// The tab chains of the editors: the boxes in the order the eye reads the form, read-only boxes
// passed over.

namespace {
using WindowTest::closeAll;

// The widgets Tab visits in `window`, from its first: what QWidget::focusNextChild accepts (a
// widget that takes focus by Tab, shown, enabled, not reached through a focus proxy).
QStringList tabChain(QWidget* window)
{
    QStringList out;
    // The focus chain is circular, so the walk starts after the window and stops when it comes
    // back to it; without the `w != window` check the loop would never end.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        // Skips widgets outside this window's subtree, widgets with a focus proxy (Tab stops on
        // the proxy, which is listed in its own right), widgets whose policy lacks Tab, and hidden
        // or disabled widgets.
        if (!window->isAncestorOf(w) || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window)
            || !w->isEnabled())
            continue;
        // An unnamed widget is listed by its class name rather than as an empty string, so an
        // unexpected anonymous stop shows up readably in a failed comparison.
        out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    return out;
}
} // namespace

class TestEditorTabOrder : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Holds the Config.ini that Session::current().config points at; cleanup clears that pointer
    // before resetting this.
    std::unique_ptr<IniFile> m_ini;
    // Answers message boxes from a script; any prompt it was not given an answer for is collected
    // in `unexpected`.
    std::unique_ptr<ScriptedPrompter> m_p;

    const Database& db() const { return m_t->db(); }

    // Opens the window named by `which` and returns the dialog WindowHost opened last. The dialog
    // that was last before the call is remembered, so an older dialog is never taken for the new
    // one. If nothing new opened, the run stops with qFatal.
    QDialog* open(const QString& which)
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        if (which == u"purchase receipt")
            CommandRegistry::run(QStringLiteral("AddStockBill"), nullptr);
        else if (which == u"stock count")
            CommandRegistry::run(QStringLiteral("AddPandian"), nullptr);
        else if (which == u"un-audited purchase receipt") {
            // Builds an audited receipt first, then presses the editor's BtnCheck on it; the
            // expected chain matches the saved-bill chain.
            QDialog* d = open(QStringLiteral("audited purchase receipt"));
            d->findChild<QPushButton*>(QStringLiteral("BtnCheck"))->click();
            return d;
        } else if (which == u"audited purchase receipt" || which == u"saved purchase receipt") {
            // Saved and audited receipts are made through the UI: a new receipt, filled with the
            // depot, partner and person seeded in init(), with goods G1 added by code.
            auto* e = qobject_cast<TFrmAddBill*>(open(QStringLiteral("purchase receipt")));
            e->findChild<QComboBox*>(QStringLiteral("ComboDepot"))->setCurrentText(QStringLiteral("总仓"));
            e->findChild<QComboBox*>(QStringLiteral("ComboCust"))->setCurrentText(QStringLiteral("供应商甲"));
            e->findChild<QComboBox*>(QStringLiteral("ComboUser"))->setCurrentText(QStringLiteral("张三"));
            e->AddLineByCode(QStringLiteral("G1"));
            // Scripts No as the answer to a prompt raised during saving.
            m_p->answer(QMessageBox::No);
            e->SaveExecute();
            // Closes the new-bill editor, so that the edit window opened next is the one
            // lastOpened returns.
            closeAll();
            // Only one bill has been saved in this test, so the single billcode read from tBill is
            // that bill.
            const QString saved = ScalarSql(db(), QStringLiteral("select billcode from tBill")).toString();
            // The audited case audits through TdmInOut directly rather than through the editor,
            // and aborts the run if the audit does not complete.
            if (which.startsWith(u"audited") && !TdmInOut(db()).Audit(saved).done)
                qFatal("not audited");
            // EditStockBill opens the bill set here as the current command target.
            CommandTarget::set(CommandTarget::Bill, saved);
            CommandRegistry::run(QStringLiteral("EditStockBill"), nullptr);
        } else if (which == u"goods")
            WindowHost::open(new TFrmAddGoods(db(), TFrmAddGoods::Mode::Add, nullptr));
        else if (which == u"partner")
            WindowHost::open(new TFrmAddCust(db(), nullptr, {}, 0));
        else if (which == u"receipt")
            WindowHost::open(new TfrmAddPay(db(), -1, QString()));
        else if (which == u"adjustment")
            WindowHost::open(new TFrmAddCost(db(), QString()));
        // Every branch but the un-audited one falls through to this check; that one returns the
        // dialog from its own recursive call.
        QDialog* d = WindowHost::lastOpened();
        if (!d || d == before)
            qFatal("%s did not open", qPrintable(which));
        return d;
    }

private slots:
    void initTestCase()
    {
        // Windows open without a modal loop, so a test can go on driving a dialog after open
        // returns.
        WindowHost::setNonBlocking(true);
        RegisterBillCommands();
    }

    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        // Editors take the database, config, user and money visibility from the global session, so
        // the session is set before any editor opens.
        Session::current().db = m_t->db();
        Session::current().config = m_ini.get();
        Session::current().userName = QStringLiteral("admin");
        Session::current().showMoney = true;
        m_p = std::make_unique<ScriptedPrompter>();
        // Seeds exactly the names open() types into the depot, partner and person combos, and the
        // goods code it adds.
        for (const auto& [type, code, name] : { std::tuple { "depot", "01", "总仓" }, { "employee", "01", "张三" } })
            ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values (?, ?, ?)"),
                { QString::fromUtf8(type), QString::fromUtf8(code), QString::fromUtf8(name) });
        ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname) values ('001', '供应商甲')"));
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, units, inprice, outprice, goodscategory) "
                           "values ('G1', '螺丝', '个', 3, 5, '原材料')"));
    }

    void cleanup()
    {
        // Fails the test with the text of every prompt that came without a scripted answer.
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        // Windows close before the database and config they use are released, and the session
        // drops its pointers before those objects go away.
        closeAll();
        m_p.reset();
        Session::current().config = nullptr;
        Session::current().db = Database();
        m_ini.reset();
        m_t.reset();
    }

    void chains_data()
    {
        // Each row names a window understood by open() and the object names Tab should visit in
        // it, in order.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("chain");
        // Number (a label), date, partner (and its picker), depot, person in charge, remark; the
        // payment box without its two computed amounts; the grid. The maker is read-only.
        QTest::newRow("bill editor, new purchase receipt")
            << "purchase receipt"
            << QStringList { "PanRQ", "ComboCust", "BtnSelectCust", "ComboDepot", "ComboUser", "EditMemo", "EditDisamt",
                   "EditPaidamt", "cbbAccount", "DBGridEh1" };
        // A saved bill shows its payment read-only.
        QTest::newRow("bill editor, saved purchase receipt")
            << "saved purchase receipt"
            << QStringList { "PanRQ", "ComboCust", "BtnSelectCust", "ComboDepot", "ComboUser", "EditMemo",
                   "DBGridEh1" };
        // An audited bill takes no edits: only the grid to read.
        QTest::newRow("bill editor, audited purchase receipt")
            << "audited purchase receipt" << QStringList { "DBGridEh1" };
        // Un-audited, its boxes are met again where they stand.
        QTest::newRow("bill editor, un-audited purchase receipt")
            << "un-audited purchase receipt"
            << QStringList { "PanRQ", "ComboCust", "BtnSelectCust", "ComboDepot", "ComboUser", "EditMemo",
                   "DBGridEh1" };
        // A stock count has no partner and no payment box, so ComboCust, BtnSelectCust and the
        // payment fields drop out.
        QTest::newRow("bill editor, stock count (no partner, no payment)")
            << "stock count" << QStringList { "PanRQ", "ComboDepot", "ComboUser", "EditMemo", "DBGridEh1" };
        // Two boxes a row, left first; big unit and conversion are off without the option; maker
        // and modifier are read-only.
        QTest::newRow("goods") << "goods"
                               << QStringList { "qt_tabwidget_tabbar", "EditGoodsCode", "EditBarcode", "EditGoodsName",
                                      "EditPY", "EditGoodsUnit", "ComboGoodsCategory", "EditGoodsType", "ComboUnits",
                                      "EditDepotUp", "EditDepotDown", "EditInPrice", "EditOutPrice", "EditInPriceLimit",
                                      "EditOutPriceLimit", "EditPrice1", "EditPrice2", "EditMemo", "Save", "Cancel" };
        // The first page of the partner editor; its other pages are reached through the tab bar.
        QTest::newRow("partner") << "partner"
                                 << QStringList { "qt_tabwidget_tabbar", "EditCode", "EditPY", "EditName",
                                        "EditCustType", "BtnCustType", "ComboZone", "EditZip", "EditFR", "EditTel",
                                        "EditMobile", "EditFax", "EditContact", "EditWebsite", "EditEmail",
                                        "EditAddress", "EditCarriageAddress", "Save", "Cancel" };
        // The maker is read-only.
        QTest::newRow("receipt") << "receipt"
                                 << QStringList { "PanRQ", "ComboCust", "SelectCust", "ComboCashType", "ComboAccount",
                                        "ComboUser", "edtMemo", "DBGrid1" };
        // The number is read-only.
        QTest::newRow("adjustment") << "adjustment"
                                    << QStringList { "DateTimePicker1", "EditCust", "SelectCust", "EditFK", "EditSK",
                                           "ComboUser", "EditMemo", "Save", "CloseFrm" };
    }
    void chains()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, chain);
        QDialog* d = open(window);
        // The dialog must be shown, because tabChain drops every widget that is not visible to the
        // window.
        QVERIFY(d->isVisible());
        QCOMPARE(tabChain(d), chain);
    }

    // Tab itself walks the bill header in that order.
    void tabKeyWalksTheBillHeader()
    {
        QDialog* d = open(QStringLiteral("purchase receipt"));
        // Key clicks move focus only in the active window, so the test activates the window and
        // waits for it before pressing Tab.
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->findChild<QWidget*>(QStringLiteral("PanRQ"))->setFocus();
        QStringList visited { QStringLiteral("PanRQ") };
        // Nine presses starting from PanRQ should visit the nine remaining entries of the
        // new-receipt chain, the last one landing in the grid.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            // Focus can land on an unnamed inner widget of a named one, so the walk climbs to the
            // nearest ancestor that has a name.
            while (f && f->objectName().isEmpty())
                f = f->parentWidget();
            // An empty string marks a focus widget with no named ancestor; it can only fail the
            // comparison.
            visited << (f ? f->objectName() : QString());
        }
        QCOMPARE(visited,
            (QStringList { "PanRQ", "ComboCust", "BtnSelectCust", "ComboDepot", "ComboUser", "EditMemo", "EditDisamt",
                "EditPaidamt", "cbbAccount", "DBGridEh1" }));
    }
};

// QTEST_MAIN creates the QApplication that the widgets and key events need.
QTEST_MAIN(TestEditorTabOrder)
#include "tst_editor_tab_order.moc"
