/*
 * Checks the master-data kind table through TdmType. Kind names are mapped to a stored lower-case
 * form with a caption, and an unknown kind throws DbError. New codes are derived per kind, and the
 * duplicate-code test takes account of the edited entry's old code. Saving, editing, listing and
 * deleting are checked against a fresh TestDb. QtTest runs init before and cleanup after each test
 * function and each data row, so rows added by one case never reach another.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "masterdata/RecordInUse.h"
#include "masterdata/TdmType.h"

#include <QtTest>
#include <memory>

namespace {
// Saves a new entry with id 0 and an empty note, and returns the id the database gave it. With a
// real id, as in saveAndEdit, the same save call updates that row instead.
qint64 addEntry(const Database& db, const QString& type, const QString& code, const QString& name)
{
    return TdmType(db).save(type, 0, code, name, QString());
}
} // namespace

class TestType : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

private slots:
    // Each case gets its own TestDb and gives it up in cleanup, so counts and next codes always
    // start from an empty table.
    void init() { m_t = std::make_unique<TestDb>(); }
    void cleanup() { m_t.reset(); }

    // Each row pairs a kind as a caller may spell it with the stored form and the window caption.
    // The Depot and EMPLOYEE rows show that any letter case maps to lower case.
    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        QTest::newRow("units") << "units"
                               << "units"
                               << "计量单位管理";
        QTest::newRow("department") << "department"
                                    << "department"
                                    << "部门管理";
        QTest::newRow("Depot, as the bill editor asks") << "Depot"
                                                        << "depot"
                                                        << "仓库管理";
        QTest::newRow("employee") << "EMPLOYEE"
                                  << "employee"
                                  << "员工管理";
        QTest::newRow("cashtype") << "cashtype"
                                  << "cashtype"
                                  << "支付方式管理";
        QTest::newRow("income") << "income"
                                << "income"
                                << "收入项目管理";
        QTest::newRow("expend") << "expend"
                                << "expend"
                                << "支出项目管理";
        QTest::newRow("zone") << "zone"
                              << "zone"
                              << "地区分类";
    }
    // Caption is asked with the caller's spelling, not the stored one, so it must accept mixed
    // case too. The stored form must also be one of Kinds().
    void kinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        QCOMPARE(TdmType::NormalKind(kind), stored);
        QCOMPARE(TdmType::Caption(kind), caption);
        QVERIFY(TdmType::Kinds().contains(stored));
    }

    // A kind outside Kinds() must throw DbError rather than fall back to some default kind.
    void unknownKindRefused() { QVERIFY_THROWS_EXCEPTION(DbError, TdmType::NormalKind(QStringLiteral("goods"))); }

    // New codes: the kind's highest code in text order, incremented; other kinds do not count.
    void nextCodes()
    {
        const Database& db = m_t->db();
        TdmType dm(db);
        // Traced: with no depot rows the result is 0001. Once 0001 is stored it is 0002. Adding
        // 0009 makes 0009 the text-order maximum, so the result is 0010.
        QCOMPARE(dm.nextCode(QStringLiteral("depot")), QStringLiteral("0001"));
        addEntry(db, QStringLiteral("depot"), dm.nextCode(QStringLiteral("depot")), QStringLiteral("总仓"));
        // Mixed-case Depot reaches the same rows as depot.
        QCOMPARE(dm.nextCode(QStringLiteral("Depot")), QStringLiteral("0002"));
        addEntry(db, QStringLiteral("depot"), QStringLiteral("0009"), QStringLiteral("分仓"));
        QCOMPARE(dm.nextCode(QStringLiteral("depot")), QStringLiteral("0010"));
        addEntry(db, QStringLiteral("units"), QStringLiteral("B"), QStringLiteral("箱"));
        // Units hold only the code B, and the expected next code is B with 1 appended.
        QCOMPARE(dm.nextCode(QStringLiteral("units")), QStringLiteral("B1"));
        // Zone still starts at 0001 although depot holds 0001 and 0009.
        QCOMPARE(dm.nextCode(QStringLiteral("zone")), QStringLiteral("0001"));
        // Two kinds may hold the same code.
        addEntry(db, QStringLiteral("zone"), QStringLiteral("0001"), QStringLiteral("华东"));
        // Zone 0001 was accepted beside depot 0001. The counts also show that count takes the kind
        // in any letter case.
        QCOMPARE(dm.count(QStringLiteral("zone")), 1);
        QCOMPARE(dm.count(QStringLiteral("DEPOT")), 2);
    }

    // Every row is run against depot 0001, depot 0002 and units 0001, which duplicateTest stores
    // first. taken says whether code collides within kind when the entry being edited had oldCode.
    void duplicateTest_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("oldCode");
        QTest::addColumn<bool>("taken");
        QTest::newRow("code of another entry") << "depot"
                                               << "0002"
                                               << "0001" << true;
        QTest::newRow("kind in other letters") << "DEPOT"
                                               << "0002"
                                               << "0001" << true;
        // Saving an edited entry with its own unchanged code must not count as a clash with
        // itself.
        QTest::newRow("editing keeps its code") << "depot"
                                                << "0001"
                                                << "0001" << false;
        QTest::newRow("new code") << "depot"
                                  << "0003"
                                  << "0003" << false;
        // oldCode 0003 is a new entry's proposed code. Typing 0001 over it hits the stored depot
        // 0001.
        QTest::newRow("typed over the proposed code") << "depot"
                                                      << "0001"
                                                      << "0003" << true;
        // Units hold only 0001, so 0002 is free there although depot uses it.
        QTest::newRow("same code in another kind") << "units"
                                                   << "0002"
                                                   << "0001" << false;
        // With no old code, every stored code of the kind counts, so 0001 is taken.
        QTest::newRow("no old code") << "depot"
                                     << "0001" << QString() << true;
        // The code is trimmed before the test, so " 0002 " matches the stored 0002.
        QTest::newRow("blanks around a code") << "depot"
                                              << " 0002 "
                                              << "0001" << true;
    }
    void duplicateTest()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, oldCode);
        QFETCH(bool, taken);
        const Database& db = m_t->db();
        addEntry(db, QStringLiteral("depot"), QStringLiteral("0001"), QStringLiteral("总仓"));
        addEntry(db, QStringLiteral("depot"), QStringLiteral("0002"), QStringLiteral("分仓"));
        addEntry(db, QStringLiteral("units"), QStringLiteral("0001"), QStringLiteral("个"));
        QCOMPARE(TdmType(db).codeTaken(kind, code, oldCode), taken);
    }

    // Code and name are trimmed on save while the note keeps its blanks, and the kind is stored in
    // lower case. A second save with the id updates in place: it returns the same id and the count
    // stays at 1.
    void saveAndEdit()
    {
        const Database& db = m_t->db();
        TdmType dm(db);
        const qint64 id = dm.save(
            QStringLiteral("Depot"), 0, QStringLiteral(" 0001 "), QStringLiteral(" 总仓 "), QStringLiteral(" 一楼 "));
        QVERIFY(id > 0);
        TypeRow r = dm.row(id);
        QCOMPARE(r.code, QStringLiteral("0001"));
        QCOMPARE(r.name, QStringLiteral("总仓"));
        QCOMPARE(r.note, QStringLiteral(" 一楼 "));
        QCOMPARE(r.type, QStringLiteral("depot")); // the drop-down lists ask for the lower-case kind
        QCOMPARE(dm.save(QStringLiteral("depot"), id, QStringLiteral("0005"), QStringLiteral("成品仓"), QString()), id);
        r = dm.row(id);
        QCOMPARE(r.code, QStringLiteral("0005"));
        QCOMPARE(r.name, QStringLiteral("成品仓"));
        QCOMPARE(dm.count(QStringLiteral("depot")), 1);
        // An id with no row gives a TypeRow whose id is 0, rather than throwing.
        QCOMPARE(dm.row(id + 100).id, 0);

        // openList takes the kind in upper case and yields just the one edited depot row, with its
        // new name.
        QSqlQuery q = dm.openList(QStringLiteral("DEPOT"));
        QVERIFY(q.next());
        QCOMPARE(q.value(QStringLiteral("name")).toString(), QStringLiteral("成品仓"));
        QVERIFY(!q.next());
    }

    // The unique index holds where the check before saving was passed by: nothing is stored.
    void duplicateCodeFailsAtTheDatabase()
    {
        const Database& db = m_t->db();
        addEntry(db, QStringLiteral("depot"), QStringLiteral("0001"), QStringLiteral("总仓"));
        // The second save reaches the database with a code already stored. The unique index
        // refuses it with DbError, and the count of 1 shows no row was left behind.
        QVERIFY_THROWS_EXCEPTION(
            DbError, addEntry(db, QStringLiteral("depot"), QStringLiteral("0001"), QStringLiteral("x")));
        QCOMPARE(TdmType(db).count(QStringLiteral("depot")), 1);
    }

    // A depot that bills name is not deleted; the other depot is.
    void deleteDepotInUse()
    {
        const Database& db = m_t->db();
        const qint64 id = addEntry(db, QStringLiteral("depot"), QStringLiteral("0001"), QStringLiteral("总仓"));
        const qint64 other = addEntry(db, QStringLiteral("depot"), QStringLiteral("0002"), QStringLiteral("分仓"));
        // Bills refer to a depot by name in depotname. This bill marks the first depot as in use
        // and leaves the second free.
        ExecSql(db, QStringLiteral("insert into tBill (billcode, depotname) values (?, ?)"),
            { QStringLiteral("CG201303050001"), QStringLiteral("总仓") });
        TdmType dm(db);
        // remove refuses the used depot with RecordInUse. row(id) afterwards shows it is still
        // stored with its name.
        QVERIFY_THROWS_EXCEPTION(RecordInUse, dm.remove(id));
        dm.remove(other);
        QCOMPARE(dm.count(QStringLiteral("depot")), 1);
        QCOMPARE(dm.row(id).name, QStringLiteral("总仓"));
    }
};

// No widgets are made here, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestType)
#include "tst_type.moc"
