/*
 * Covers the Rights helpers, DateRange captions and the switch for the bill unit columns.
 * HasRight, ActionStates and DateRange are pure and driven by data rows. Catalogue, UserRightsText
 * and SetBillUnitColumnsShown read or change tAuthority, tUser and tFieldShow in a fresh TestDb
 * per test. ActionStates combines an action list, the catalogue of authority names and one user's
 * rights text into a state per action.
 */
#include "TestDb.h"
#include "app/BillUnitColumns.h"
#include "app/DateRange.h"
#include "app/Rights.h"

#include <QtTest>

// Lets Rights::State serve as a column type in actionStates_data.
Q_DECLARE_METATYPE(Rights::State)

class TestRights : public QObject {
    Q_OBJECT

    static void addRight(const Database& db, const QString& code, const QString& name, const QVariant& authority)
    {
        // The authority is a QVariant, so a test can store a null as well as text.
        ExecSql(db, QStringLiteral("insert into tAuthority (code, \"name\", authority) values (?, ?, ?)"),
            { code, name, authority });
    }

private slots:
    void rightsTest_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("authority");
        QTest::addColumn<bool>("granted");
        // HasRight is case-sensitive, and as the substring row shows, it finds the authority
        // anywhere in the rights text: Depot inside |SetDepot counts.
        QTest::newRow("first") << "|AddStockBill|RDepot"
                               << "AddStockBill" << true;
        QTest::newRow("last") << "|AddStockBill|RDepot"
                              << "RDepot" << true;
        QTest::newRow("absent") << "|AddStockBill|RDepot"
                                << "AddSaleBill" << false;
        QTest::newRow("letter case counts") << "|AddStockBill|RDepot"
                                            << "rdepot" << false;
        QTest::newRow("substring is enough") << "|SetDepot"
                                             << "Depot" << true;
        QTest::newRow("no rights") << ""
                                   << "RDepot" << false;
        // An empty authority is refused even when rights are present.
        QTest::newRow("empty authority never") << "|RDepot"
                                               << "" << false;
    }

    void rightsTest()
    {
        QFETCH(QString, rights);
        QFETCH(QString, authority);
        QFETCH(bool, granted);
        QCOMPARE(Rights::HasRight(rights, authority), granted);
    }

    void catalogueSkipsHeadingsInCodeOrder()
    {
        TestDb t;
        // The catalogue keeps only rows with a non-empty authority, in code order. Heading 01
        // (null) and heading 02 (empty) are skipped, and the rest come out as 0101, 0102, 0201
        // whatever the insertion order.
        ExecSql(t.db(), QStringLiteral("delete from tAuthority"));
        addRight(t.db(), "0102", "销售出库", "AddSaleBill");
        addRight(t.db(), "02", "报表", "");
        addRight(t.db(), "01", "单据", QVariant(QMetaType(QMetaType::QString)));
        addRight(t.db(), "0101", "采购入库", "AddStockBill");
        addRight(t.db(), "0201", "库存报表", "RDepot");
        QCOMPARE(Rights::Catalogue(t.db()), QStringList({ "AddStockBill", "AddSaleBill", "RDepot" }));
    }

    void userRightsTextIsReadByName()
    {
        TestDb t;
        const QString sql = QStringLiteral("insert into tUser (username, authority) values (?, ?)");
        ExecSql(t.db(), sql, { QStringLiteral("张三"), QStringLiteral("|AddStockBill|RDepot") });
        // A name with an apostrophe must be found too; an unknown name gives a null QString.
        ExecSql(t.db(), sql, { QStringLiteral("o'neil"), QStringLiteral("|RDepot") });
        QCOMPARE(Rights::UserRightsText(t.db(), QStringLiteral("张三")), QStringLiteral("|AddStockBill|RDepot"));
        QCOMPARE(Rights::UserRightsText(t.db(), QStringLiteral("o'neil")), QStringLiteral("|RDepot"));
        QCOMPARE(Rights::UserRightsText(t.db(), QStringLiteral("nobody")), QString());
    }

    void actionStates_data()
    {
        QTest::addColumn<QStringList>("catalogue");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("action");
        QTest::addColumn<Rights::State>("state");
        // Catalogue rows as written: one in lower case, and one that names none of the actions
        // tested.
        const QStringList cat = { "AddStockBill", "rdepot", "NoSuchAction", "AddSaleBill" };
        QTest::newRow("granted") << cat << "|AddStockBill"
                                 << "AddStockBill" << Rights::State::Enabled;
        QTest::newRow("not granted") << cat << "|AddStockBill"
                                     << "AddSaleBill" << Rights::State::Disabled;
        // A catalogue row matches an action without regard to case, but the right is looked up
        // with the row's own spelling. So rdepot matches action RDepot, and it is granted by
        // |rdepot but not by |RDepot.
        QTest::newRow("row names action in other case") << cat << "|rdepot"
                                                        << "RDepot" << Rights::State::Enabled;
        QTest::newRow("test uses the row's spelling") << cat << "|RDepot"
                                                      << "RDepot" << Rights::State::Disabled;
        QTest::newRow("not in catalogue") << cat << ""
                                          << "SetGoods" << Rights::State::Untouched;
        QTest::newRow("no rights at all") << cat << ""
                                          << "AddStockBill" << Rights::State::Disabled;
        // When two rows name the same action, the later row sets its state. rdepot is not in
        // |RDepot, so RDepot ends Disabled even though the first row granted it.
        QTest::newRow("last row decides") << QStringList { "RDepot", "rdepot" } << "|RDepot"
                                          << "RDepot" << Rights::State::Disabled;
    }

    void actionStates()
    {
        QFETCH(QStringList, catalogue);
        QFETCH(QString, rights);
        QFETCH(QString, action);
        QFETCH(Rights::State, state);
        const QStringList actions = { "AddStockBill", "RDepot", "AddSaleBill", "SetGoods" };
        // The size check holds for every row, including catalogues that match only some actions,
        // so every action gets an entry, Untouched ones included.
        const auto states = Rights::ActionStates(actions, catalogue, rights);
        QCOMPARE(states.size(), actions.size()); // a row naming no action adds nothing
        QCOMPARE(states.value(action), state);
    }

    void dateRanges_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate mid(2024, 3, 15);
        QTest::newRow("today") << mid << "今天" << mid << mid;
        QTest::newRow("yesterday over a leap day")
            << QDate(2024, 3, 1) << "昨天" << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("day before over new year")
            << QDate(2024, 1, 1) << "前天" << QDate(2023, 12, 30) << QDate(2023, 12, 30);
        // Both ends count. Last 7 days from 2024-03-15 starts on 03-08, eight days in all, and
        // last 30 days goes back over the 29-day February to 02-14.
        QTest::newRow("last 7 days: eight days") << mid << "最近7天" << QDate(2024, 3, 8) << mid;
        QTest::newRow("last 30 days: thirty-one days") << mid << "最近30天" << QDate(2024, 2, 14) << mid;
        QTest::newRow("this month") << QDate(2024, 2, 10) << "本月" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("this month on its last day")
            << QDate(2023, 2, 28) << "本月" << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("this month in December")
            << QDate(2024, 12, 31) << "本月" << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        QTest::newRow("last month on the first")
            << QDate(2024, 3, 1) << "上月" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("last month in January")
            << QDate(2024, 1, 1) << "上月" << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        // Last month, taken from March 31, is the whole of February 2024, ending on the 29th, with
        // no spill from the 31st.
        QTest::newRow("last month on a 31st")
            << QDate(2024, 3, 31) << "上月" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // An unknown caption gives invalid dates at both ends.
        QTest::newRow("unknown entry") << mid << "明天" << QDate() << QDate();
    }

    void dateRanges()
    {
        QFETCH(QDate, today);
        QFETCH(QString, entry);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const DateRange r = DateRange::ForCaption(entry, today);
        QCOMPARE(r.from, from);
        QCOMPARE(r.to, to);
        // For the unknown caption indexOf gives -1, so ForEntry must also answer an out-of-range
        // index with an invalid start.
        const int index = static_cast<int>(DateRange::Captions().indexOf(entry));
        QCOMPARE(DateRange::ForEntry(index, today).from, from);
    }

    void billUnitColumnsFollowTheOption()
    {
        TestDb t;
        const Database& db = t.db();
        // Only the bill and other rows are replaced. The option switches just the four unit
        // columns of bill, so the bill price column and the other table's unit column stay hidden:
        // the counts are 4 and 0, not 5 and 1.
        ExecSql(db, QStringLiteral("delete from tFieldShow where tablename in ('bill', 'other')"));
        const QString ins
            = QStringLiteral("insert into tFieldShow (tablename, field, \"name\", show) values (?, ?, ?, ?)");
        const QStringList units = { "大单位", "转换率", "大数量", "小数量" };
        for (const QString& n : units)
            ExecSql(db, ins, { QStringLiteral("bill"), n, n, 0 });
        ExecSql(db, ins, { QStringLiteral("bill"), QStringLiteral("price"), QStringLiteral("单价"), 0 });
        ExecSql(db, ins, { QStringLiteral("other"), QStringLiteral("bigunit"), QStringLiteral("大单位"), 0 });
        auto shown = [&](const QString& table) {
            return ScalarSql(
                db, QStringLiteral("select count(*) from tFieldShow where tablename = ? and show = 1"), { table })
                .toInt();
        };
        SetBillUnitColumnsShown(db, true);
        QCOMPARE(shown("bill"), 4);
        QCOMPARE(shown("other"), 0);
        SetBillUnitColumnsShown(db, false);
        QCOMPARE(shown("bill"), 0);
    }
};

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
