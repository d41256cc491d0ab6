#include "TestDb.h"
#include "app/LayoutSeed.h"

#include <QtTest>
#include <atomic>
#include <latch>
#include <memory>
#include <thread>

// A database made before a layout was delivered gets the layout's rows when a window asks for it:
// the rows a new database carries, once, also when two workstations ask at the same moment, and
// never over rows the database has.
class TestLayoutSeed : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }
    // "field name show showid width sumfield dotsize showmoney" of each row, by showid.
    QStringList rows(const QString& layout) const
    {
        QSqlQuery q = OpenSql(db(),
            QStringLiteral("select field, \"name\", \"show\", showid, width, sumfield, dotsize, showmoney from "
                           "tFieldShow where tablename = ? order by showid, field"),
            { layout });
        QStringList out;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 8; ++i)
                r << q.value(i).toString();
            out << r.join(u' ');
        }
        return out;
    }
    void drop(const QString& layout) const
    {
        ExecSql(db(), QStringLiteral("delete from tFieldShow where tablename = ?"), { layout });
    }

private slots:
    void init() { m_t = std::make_unique<TestDb>(); }
    void cleanup() { m_t.reset(); }

    void addsTheDeliveredRows_data()
    {
        QTest::addColumn<QString>("layout");
        for (const char* l : { "skcashcount", "fkcashcount", "raccount", "accountdetail", "cash" })
            QTest::newRow(l) << QString::fromLatin1(l);
    }
    void addsTheDeliveredRows()
    {
        QFETCH(QString, layout);
        const QStringList delivered = rows(layout);
        QVERIFY(!delivered.isEmpty());
        QVERIFY(!AddMissingLayout(db(), layout));
        drop(layout);
        QVERIFY(AddMissingLayout(db(), layout));
        QCOMPARE(rows(layout), delivered);
        QVERIFY(!AddMissingLayout(db(), layout));
        QCOMPARE(rows(layout), delivered);
    }

    void keepsTheOperatorsRows()
    {
        ExecSql(db(), QStringLiteral("delete from tFieldShow where tablename = 'raccount' and field <> 'name'"));
        ExecSql(db(), QStringLiteral("update tFieldShow set width = 321 where tablename = 'raccount'"));
        QVERIFY(!AddMissingLayout(db(), QStringLiteral("raccount")));
        QCOMPARE(rows(QStringLiteral("raccount")), QStringList { QStringLiteral("name 账户名称 1 0 321 0 0 0") });
    }

    void unknownLayout() { QVERIFY(!AddMissingLayout(db(), QStringLiteral("nosuchlayout"))); }

    // Two workstations open the window at once on a database without the layout.
    void twoWorkstationsAtOnce()
    {
        const QString layout = QStringLiteral("accountdetail");
        const QStringList delivered = rows(layout);
        for (int round = 0; round < 5; ++round) {
            drop(layout);
            std::latch start(2);
            std::atomic<int> added { 0 };
            QStringList errors[2];
            auto run = [&](int w) {
                const QString name = QStringLiteral("layout_%1_%2").arg(round).arg(w);
                {
                    const Database conn = m_t->openSecond(name);
                    start.arrive_and_wait();
                    try {
                        if (AddMissingLayout(conn, layout))
                            ++added;
                    } catch (const DbError& e) {
                        errors[w] << e.message();
                    }
                }
                QSqlDatabase::removeDatabase(name);
            };
            std::thread a(run, 0);
            std::thread b(run, 1);
            a.join();
            b.join();
            QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable((errors[0] + errors[1]).join(u'\n')));
            QCOMPARE(added.load(), 1);
            QCOMPARE(rows(layout), delivered);
        }
    }
};

QTEST_GUILESS_MAIN(TestLayoutSeed)
#include "tst_layout_seed.moc"
