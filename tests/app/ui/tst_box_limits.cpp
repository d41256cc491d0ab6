/*
 * Checks that the editor windows keep typed input within the limits their boxes set. For text
 * boxes, each row gives a window, a box name and an expected maxLength; the test then types past
 * that length to show the extra is dropped. For number boxes, each row gives the text typed key by
 * key and the exact text the box must end up showing. Before each row, init builds a fresh test
 * database, a scripted prompter and the bill-kind data module, and points the Session at them;
 * cleanup undoes this and fails the row if the prompter logged any unexpected prompt. open builds
 * the named window, and box finds the line edit inside it.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "app/Session.h"
#include "app/ui/TFrmCompany.h"
#include "app/ui/TFrmSetOption.h"
#include "app/ui/TFrmSetUser.h"
#include "bills/TdmBillType.h"
#include "bills/ui/TFrmSetBillType.h"
#include "masterdata/ui/TFrmAddAccount.h"
#include "masterdata/ui/TFrmAddCust.h"
#include "masterdata/ui/TFrmAddGoods.h"
#include "masterdata/ui/TFrmSetType.h"
#include "money/ui/TFrmAddCost.h"
#include "money/ui/TfrmAddPay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

// The boxes of the editors take no more than the database keeps: text boxes hold at most their
// column's characters, number boxes only plain numbers of at most 11 digits before the point and
// 4 after it.

namespace {

// Looks the child up by object name. For a combo box it returns the combo's own line edit, so one
// row format covers both kinds of box. A missing name or a widget of another kind ends the whole
// run through qFatal, not just the current row.
QLineEdit* box(QWidget* w, const char* name)
{
    QWidget* c = w->findChild<QWidget*>(QLatin1String(name));
    if (auto* combo = qobject_cast<QComboBox*>(c))
        return combo->lineEdit();
    auto* e = qobject_cast<QLineEdit*>(c);
    if (!e)
        qFatal("no box %s", name);
    return e;
}

} // namespace

class TestBoxLimits : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Scripted prompter for the window under test; cleanup fails the row if its unexpected list is
    // not empty.
    std::unique_ptr<ScriptedPrompter> m_p;
    // Bill-kind data module that the "bill kind" window is built on; it is created in init from
    // db(), so it is only valid between init and cleanup.
    std::unique_ptr<TdmBillType> m_kinds;

    // Valid only while m_t is set, that is, from init until cleanup resets it.
    const Database& db() const { return m_t->db(); }

    // Rebuilds the table of constructors on each call and runs only the one that is asked for. An
    // unknown window name makes map::at throw std::out_of_range. The returned pointer owns the
    // window, so it is destroyed when the test row ends.
    std::unique_ptr<QWidget> open(const QString& window)
    {
        const std::map<QString, std::function<QWidget*()>> windows = {
            { QStringLiteral("goods"), [&] { return new TFrmAddGoods(db(), TFrmAddGoods::Mode::Add, nullptr); } },
            { QStringLiteral("partner"), [&] { return new TFrmAddCust(db(), nullptr, {}, 0); } },
            { QStringLiteral("account"), [&] { return new TFrmAddAccount(db(), 0); } },
            { QStringLiteral("company"), [&] { return new TFrmCompany(db(), nullptr, false); } },
            { QStringLiteral("options"), [&] { return new TFrmSetOption(db()); } },
            { QStringLiteral("users"), [&] { return new TFrmSetUser(db()); } },
            { QStringLiteral("list"), [&] { return new TFrmSetType(db(), QStringLiteral("depot")); } },
            { QStringLiteral("bill kind"),
                [&] { return new TFrmSetBillType(m_kinds.get(), QStringLiteral("采购入库")); } },
            { QStringLiteral("adjustment"), [&] { return new TFrmAddCost(db(), QString()); } },
            { QStringLiteral("payment"), [&] { return new TfrmAddPay(db(), 1, QString()); } },
        };
        return std::unique_ptr<QWidget>(windows.at(window)());
    }

private slots:
    void init()
    {
        // The database comes first, because m_kinds and the Session are both built from db().
        m_t = std::make_unique<TestDb>();
        m_p = std::make_unique<ScriptedPrompter>();
        m_kinds = std::make_unique<TdmBillType>(db());
        Session::current().db = m_t->db();
        // The Session has to point at the test database with a user set, because the windows read
        // it while they are being built; showMoney is on here.
        Session::current().userName = QStringLiteral("admin");
        Session::current().showMoney = true;
    }
    void cleanup()
    {
        // The prompter is checked before anything is torn down, so the failure message can still
        // list the prompts nobody expected.
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        // Teardown runs in reverse order of setup: the module that uses the database goes first,
        // and the Session drops its handle before m_t, which owns the database, is destroyed.
        m_kinds.reset();
        m_p.reset();
        Session::current().db = Database();
        m_t.reset();
    }

    void textBoxes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maxLength");
        // One row per box: the window key used by open, the object name of the box, and the
        // maxLength it must report.
        const std::initializer_list<std::tuple<const char*, const char*, int>> rows = {
            { "goods", "EditGoodsCode", 50 },
            { "goods", "EditGoodsName", 100 },
            { "goods", "EditGoodsUnit", 100 },
            { "goods", "EditBarcode", 50 },
            { "goods", "EditPY", 50 },
            { "goods", "ComboUnits", 50 },
            { "partner", "EditCode", 50 },
            { "partner", "EditName", 50 },
            { "partner", "EditWebsite", 50 },
            { "partner", "EditCarriageAddress", 50 },
            { "partner", "EditBankName", 50 },
            { "account", "EditName", 50 },
            { "account", "EditMemo", 200 },
            { "company", "EditCompany", 200 },
            { "company", "EditContact", 20 },
            { "company", "EditZip", 6 },
            { "options", "EditSoftName", 100 },
            { "options", "EditGoodsCode", 50 },
            { "options", "EditDefaultCust", 100 },
            { "users", "EditUser", 20 },
            { "users", "EditMemo", 50 },
            { "list", "EditCode", 50 },
            { "list", "EditNote", 200 },
            { "bill kind", "EditCaption", 100 },
            { "bill kind", "EditLogo", 10 },
            { "adjustment", "EditMemo", 200 },
            { "adjustment", "EditCust", 100 },
            { "payment", "edtMemo", 200 },
            { "payment", "ComboCust", 100 },
            { "payment", "ComboCashType", 50 },
        };
        for (const auto& [window, name, maxLength] : rows)
            QTest::addRow("%s %s", window, name) << QString::fromUtf8(window) << QString::fromUtf8(name) << maxLength;
    }
    void textBoxes()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(int, maxLength);
        const std::unique_ptr<QWidget> w = open(window);
        QLineEdit* e = box(w.get(), qPrintable(name));
        // The declared limit is checked first, so boxes that cannot be typed into are still
        // covered.
        QCOMPARE(e->maxLength(), maxLength);
        if (!e->isEnabled() || e->isReadOnly())
            return; // a list window's boxes open locked until a row is edited
        e->clear();
        // Types five characters more than the limit. For EditZip, which has a limit of 6, eleven
        // 'x' are typed and only 6 must remain.
        QTest::keyClicks(e, QString(maxLength + 5, u'x'));
        QCOMPARE(e->text().size(), maxLength);
    }

    void numberBoxes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Each row expects what the box keeps, not what was typed. "1e20" keeps only "120";
        // "1,000.5" loses its comma; 21 digits are cut to 11; "12.34567" keeps 4 decimals.
        // EditStartMoney keeps a leading minus, while EditDepotDown and EditStartMoneyS drop it.
        const std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>> rows = {
            { "goods", "EditDepotUp", "1e20", "120" },
            { "goods", "EditDepotUp", "1,000.5", "1000.5" },
            { "goods", "EditDepotUp", "100000000000000000000", "10000000000" },
            { "goods", "EditDepotDown", "-5", "5" }, // the box's own rule: no sign
            { "goods", "EditInPrice", "12.34567", "12.3456" },
            { "goods", "EditPrice2", "99999999999.99999", "99999999999.9999" },
            { "partner", "EditStartMoneyS", "-1e20", "120" },
            { "account", "EditStartMoney", "-123456789012345", "-12345678901" },
            { "adjustment", "EditFK", "1e20", "120" },
        };
        for (const auto& [window, name, typed, shown] : rows)
            QTest::addRow("%s %s %s", window, name, typed) << QString::fromUtf8(window) << QString::fromUtf8(name)
                                                           << QString::fromUtf8(typed) << QString::fromUtf8(shown);
    }
    void numberBoxes()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const std::unique_ptr<QWidget> w = open(window);
        QLineEdit* e = box(w.get(), qPrintable(name));
        // Whatever the window filled in is cleared first, and keyClicks then sends one key at a
        // time, so the box filters each keystroke as it would for a user.
        e->clear();
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), shown);
    }
};

QTEST_MAIN(TestBoxLimits)
#include "tst_box_limits.moc"
