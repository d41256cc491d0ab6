/*
 * Checks Schema::AddMissingSeedRows on the tFieldShow seed rows. It must return how many rows it
 * added, restore a dropped layout exactly, and add nothing the second time. init gives each test
 * function a fresh TestDb and cleanup destroys it. rows() renders a layout as one text line per
 * row so whole layouts compare as lists, and drop() deletes a layout so there is something to
 * restore.
 */
#include "TestDb.h"
#include "app/Schema.h"

#include <QtTest>
#include <atomic>
#include <latch>
#include <memory>
#include <thread>

// A database made before a layout was delivered gets the layout's rows on opening: the rows a new
// database carries, once, also when two workstations open it at the same moment.
class TestLayoutSeed : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }
    // "field name show showid width sumfield dotsize showmoney" of each row, by showid.
    QStringList rows(const QString& layout) const
    {
        // Ordering by showid, then field, keeps the rendering stable, so restored rows compare
        // equal to the originals.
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
    static const Schema::SeededTable& layouts()
    {
        // Rows of tFieldShow are identified by tablename plus field. The function-local static is
        // initialised once and thread-safely, which matters because both worker threads call
        // layouts().
        static const Schema::SeededTable t { QStringLiteral("tFieldShow"),
            { QStringLiteral("tablename"), QStringLiteral("field") } };
        return t;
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
        for (const char* l : { "skcashcount", "fkcashcount", "raccount", "accountdetail", "cash", "价格调整" })
            QTest::newRow(l) << QString::fromUtf8(l);
    }
    void addsTheDeliveredRows()
    {
        QFETCH(QString, layout);
        const QStringList delivered = rows(layout);
        QVERIFY(!delivered.isEmpty());
        // A fresh database already has every delivered row, so nothing is added before the drop.
        QCOMPARE(Schema::AddMissingSeedRows(db(), layouts()), 0);
        drop(layout);
        QCOMPARE(Schema::AddMissingSeedRows(db(), layouts()), int(delivered.size()));
        QCOMPARE(rows(layout), delivered);
        QCOMPARE(Schema::AddMissingSeedRows(db(), layouts()), 0);
        QCOMPARE(rows(layout), delivered);
    }

    // Two workstations open at once a database without the layout.
    void twoWorkstationsAtOnce()
    {
        const QString layout = QStringLiteral("accountdetail");
        const QStringList delivered = rows(layout);
        // Several rounds give the two workers more chances to collide.
        for (int round = 0; round < 5; ++round) {
            drop(layout);
            // The latch holds each thread until both have their connection open, so the two
            // AddMissingSeedRows calls overlap.
            std::latch start(2);
            std::atomic<int> added { 0 };
            QStringList errors[2];
            auto run = [&](int w) {
                // Qt connection names must be unique, so the round and the worker index are built
                // into each name.
                const QString name = QStringLiteral("layout_%1_%2").arg(round).arg(w);
                {
                    // Scoped so the connection object is destroyed before removeDatabase, which Qt
                    // expects once no handle to the connection remains.
                    const Database conn = m_t->openSecond(name);
                    start.arrive_and_wait();
                    try {
                        added += Schema::AddMissingSeedRows(conn, layouts());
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
            // The sum across both workers must equal the delivered row count: no row missed and
            // none duplicated.
            QCOMPARE(added.load(), int(delivered.size()));
            QCOMPARE(rows(layout), delivered);
        }
    }
};

QTEST_GUILESS_MAIN(TestLayoutSeed)
#include "tst_layout_seed.moc"
