/*
 * Tests the category tree in tTree, where each level adds two digits to the code, so 0302 sits
 * under 03. It covers TdmTree's code arithmetic and lookups and TMyTree's add, rename, delete,
 * load and caption helpers. init builds a fresh TestDb for each case and seeds a "cust" tree whose
 * codes overlap the goods codes. Each case therefore also checks that work on the goods tree
 * neither sees nor changes those rows. A refused edit throws TreeRefusal and must leave the rows
 * as they were.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "masterdata/TMyTree.h"
#include "masterdata/TdmTree.h"
#include "masterdata/TreeRefusal.h"

#include <QtTest>
#include <memory>

namespace {
// Each row is named "分类" followed by its code, which refusals and renameWithinKind compare
// against.
void addRows(const Database& db, const QString& kind, const QStringList& codes)
{
    for (const QString& code : codes)
        ExecSql(db, QStringLiteral("insert into tTree (code, \"name\", \"type\") values (?, ?, ?)"),
            { code, QStringLiteral("分类") + code, kind });
}

// Sorted, so comparisons do not depend on the order rows come back in.
QStringList codes(const Database& db, const QString& kind)
{
    QStringList out;
    QSqlQuery q = OpenSql(db, QStringLiteral("select code from tTree where \"type\" = ?"), { kind });
    while (q.next())
        out << q.value(0).toString();
    out.sort();
    return out;
}

// A code of `levels` levels: 01, 0102, 010203, …
QString deepCode(int levels)
{
    // Two digits per level: deepCode(3) is "010203", and deepCode(15) is 30 characters long.
    QString code;
    for (int i = 1; i <= levels; ++i)
        code += QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return code;
}
} // namespace

class TestTree : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

private slots:
    // A new database for each case, so rows never carry over between cases.
    void init()
    {
        m_t = std::make_unique<TestDb>();
        // The partner tree holds equal codes: none of the goods tree's edits may see them.
        addRows(m_t->db(), QStringLiteral("cust"), { "01", "02", "03", "0301", "0399", "99" });
    }
    void cleanup() { m_t.reset(); }

    void increment_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("next");
        // Increment adds one to the digit string and keeps its width: "00" gives "01", and "0000"
        // gives "0001".
        QTest::newRow("first") << "00"
                               << "01";
        QTest::newRow("carry") << "09"
                               << "10";
        QTest::newRow("child") << "0309"
                               << "0310";
        QTest::newRow("keeps width") << "0000"
                                     << "0001";
        // Thirty digits: far beyond 64-bit integers.
        QTest::newRow("30 digits") << "123456789012345678901234567899"
                                   << "123456789012345678901234567900";
        // The carry runs through four 9s into the 13 before them.
        QTest::newRow("30 digits, deep carry") << "010203040506070809101112139999"
                                               << "010203040506070809101112140000";
    }
    void increment()
    {
        QFETCH(QString, code);
        QFETCH(QString, next);
        QCOMPARE(TdmTree::Increment(code), next);
    }

    // A code with a non-digit throws DbError instead of producing a next code.
    void incrementRefusesNonDigits() { QVERIFY_THROWS_EXCEPTION(DbError, TdmTree::Increment(QStringLiteral("0A"))); }

    void newCodes_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<bool>("child");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("expected");
        // An empty selection stands for the root, so the first top category is "01".
        QTest::newRow("first top category") << QStringList() << true << ""
                                            << "01";
        // A null QString is handled like the empty one.
        QTest::newRow("root as a null code") << QStringList { "01" } << true << QString() << "02";
        QTest::newRow("next top category") << QStringList { "01", "0101" } << true << ""
                                           << "02";
        QTest::newRow("first child") << QStringList { "03" } << true << "03"
                                     << "0301";
        QTest::newRow("next child") << QStringList { "03", "0301", "0302" } << true << "03"
                                    << "0303";
        QTest::newRow("after 09 comes 10")
            << QStringList { "01", "02", "03", "04", "05", "06", "07", "08", "09" } << true << ""
            << "10";
        // Only codes exactly two digits longer than the parent count as children, so the
        // grandchild 030105 leaves 0301 as the highest and 0302 comes next.
        QTest::newRow("grandchildren do not count") << QStringList { "03", "0301", "030105" } << true << "03"
                                                    << "0302";
        // Codes of odd length (031, 03019) are ignored, so 03 has no children and gets 0301.
        QTest::newRow("odd codes do not count") << QStringList { "03", "031", "03019" } << true << "03"
                                                << "0301";
        // The next sibling follows the highest one, 0305, and gaps such as 0304 are not reused.
        QTest::newRow("sibling after gaps") << QStringList { "03", "0302", "0303", "0305" } << false << "0302"
                                            << "0306";
        // The siblings of 01 are the top categories, whose highest is 02, so the new one is 03.
        QTest::newRow("sibling of a top category") << QStringList { "01", "02", "0201" } << false << "01"
                                                   << "03";
        // A child of the 28-digit level-14 code gets 30 digits; the highest child ends in 07, so
        // the new one ends in 08.
        QTest::newRow("level 15") << QStringList { deepCode(14), deepCode(14) + "07" } << true << deepCode(14)
                                  << deepCode(14) + "08";
        // Siblings of deepCode(15) are the 30-digit children of deepCode(14); the highest, ending
        // in 98, gives one ending in 99.
        QTest::newRow("sibling at level 15") << QStringList { deepCode(14), deepCode(15), deepCode(14) + "98" } << false
                                             << deepCode(15) << deepCode(14) + "99";
    }
    void newCodes()
    {
        QFETCH(QStringList, existing);
        QFETCH(bool, child);
        QFETCH(QString, selected);
        QFETCH(QString, expected);
        const Database& db = m_t->db();
        addRows(db, QStringLiteral("goods"), existing);
        TMyTree tree(db, QStringLiteral("goods"), QStringLiteral("货品分类"));
        // The name is passed with surrounding spaces to check that it is stored trimmed.
        const QString code = child ? tree.AddChild(selected, QStringLiteral("  新分类 "))
                                   : tree.AddSibling(selected, QStringLiteral("  新分类 "));
        QCOMPARE(code, expected);
        QCOMPARE(TdmTree(db).name(expected, QStringLiteral("goods")), QStringLiteral("新分类")); // stored trimmed
        // Exactly one goods row is added, and the six cust rows stay as they were.
        QCOMPARE(codes(db, QStringLiteral("goods")).size(), existing.size() + 1);
        QCOMPARE(codes(db, QStringLiteral("cust")).size(), 6);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("message");
        QTest::newRow("sibling of the root") << QStringList { "01" } << "sibling"
                                             << ""
                                             << "此节点不允许增加同级，请增加子级！";
        QTest::newRow("rename the root") << QStringList { "01" } << "rename"
                                         << ""
                                         << "总类不允许编辑！";
        QTest::newRow("delete the root") << QStringList { "01" } << "delete"
                                         << ""
                                         << "总类不允许删除！";
        // 0399 uses up the last two-digit step under 03, so neither a child nor a sibling at that
        // level fits.
        QTest::newRow("child after 99") << QStringList { "03", "0301", "0399" } << "child"
                                        << "03"
                                        << "此级分类的编号已用到99，不能再增加！";
        QTest::newRow("sibling after 99") << QStringList { "03", "0301", "0399" } << "sibling"
                                          << "0301"
                                          << "此级分类的编号已用到99，不能再增加！";
        QTest::newRow("top category after 99") << QStringList { "01", "99" } << "child"
                                               << ""
                                               << "此级分类的编号已用到99，不能再增加！";
        // deepCode(15) is already level 15, so a child would be level 16.
        QTest::newRow("no level 16") << QStringList { deepCode(14), deepCode(15) } << "child" << deepCode(15)
                                     << "分类最多15级，此节点不能再增加子级！";
    }
    void refusals()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, operation);
        QFETCH(QString, selected);
        QFETCH(QString, message);
        const Database& db = m_t->db();
        addRows(db, QStringLiteral("goods"), existing);
        TMyTree tree(db, QStringLiteral("goods"), QStringLiteral("货品分类"));
        try {
            if (operation == QLatin1String("sibling"))
                tree.AddSibling(selected, QStringLiteral("x"));
            else if (operation == QLatin1String("child"))
                tree.AddChild(selected, QStringLiteral("x"));
            else if (operation == QLatin1String("rename"))
                tree.RenameNode(selected, QStringLiteral("x"));
            else
                tree.DeleteNode(selected);
            // Reached only when the operation did not throw.
            QFAIL("not refused");
        } catch (const TreeRefusal& e) {
            QCOMPARE(e.message(), message);
        }
        // The goods rows must be unchanged and the first one must keep its seeded name, so a
        // refused rename wrote nothing.
        existing.sort();
        QCOMPARE(codes(db, QStringLiteral("goods")), existing);
        QCOMPARE(
            TdmTree(db).name(existing.first(), QStringLiteral("goods")), QStringLiteral("分类") + existing.first());
    }

    void codeExistsWithinKind()
    {
        const Database& db = m_t->db();
        addRows(db, QStringLiteral("goods"), { "05" });
        TdmTree dm(db);
        // CodeExists only finds a code among rows of the given type.
        QVERIFY(dm.CodeExists(QStringLiteral("05"), QStringLiteral("goods")));
        QVERIFY(!dm.CodeExists(QStringLiteral("05"), QStringLiteral("cust")));
        QVERIFY(dm.CodeExists(QStringLiteral("0301"), QStringLiteral("cust")));
        QVERIFY(!dm.CodeExists(QStringLiteral("0301"), QStringLiteral("goods")));
        // Going by these asserts, NextCode returns the highest child code of the parent within the
        // type, or "00" when there is none. The top code 99 of the cust tree is not seen.
        QCOMPARE(dm.NextCode(QString(), QStringLiteral("goods")), QStringLiteral("05"));
        QCOMPARE(dm.NextCode(QStringLiteral("05"), QStringLiteral("goods")), QStringLiteral("00"));
    }

    void deleteSubtreeOfOneKind()
    {
        const Database& db = m_t->db();
        // 031 has an odd length and starts with 03; the expected result shows it is deleted with
        // 03.
        addRows(db, QStringLiteral("goods"), { "02", "0203", "03", "0301", "0302", "030201", "031", "04", "0403" });
        TMyTree tree(db, QStringLiteral("goods"), QStringLiteral("货品分类"));
        // Only 03 has rows below it; a leaf and the root both report none.
        QVERIFY(tree.HasDescendants(QStringLiteral("03")));
        QVERIFY(!tree.HasDescendants(QStringLiteral("0301")));
        QVERIFY(!tree.HasDescendants(QString()));
        // Removes 03 with 0301, 0302, 030201 and 031, leaving the cust rows 03 and 0301 in place.
        tree.DeleteNode(QStringLiteral("03"));
        QCOMPARE(codes(db, QStringLiteral("goods")), QStringList({ "02", "0203", "04", "0403" }));
        QCOMPARE(codes(db, QStringLiteral("cust")), QStringList({ "01", "02", "03", "0301", "0399", "99" }));
        tree.DeleteNode(QStringLiteral("0403")); // a leaf alone
        QCOMPARE(codes(db, QStringLiteral("goods")), QStringList({ "02", "0203", "04" }));
    }

    void renameWithinKind()
    {
        const Database& db = m_t->db();
        addRows(db, QStringLiteral("goods"), { "03" });
        TMyTree tree(db, QStringLiteral("goods"), QStringLiteral("货品分类"));
        // The name keeps its inner dash and loses the surrounding spaces.
        tree.RenameNode(QStringLiteral("03"), QStringLiteral(" 螺丝-M6 "));
        TdmTree dm(db);
        QCOMPARE(dm.name(QStringLiteral("03"), QStringLiteral("goods")), QStringLiteral("螺丝-M6"));
        // The cust row with the same code keeps its seeded name.
        QCOMPARE(dm.name(QStringLiteral("03"), QStringLiteral("cust")), QStringLiteral("分类03"));
    }

    // Rows come in code order with their levels; codes without a level are not shown.
    void loadTree()
    {
        const Database& db = m_t->db();
        // Odd-length codes (031, "1") and the 32-digit child of deepCode(15) have no valid level
        // and are not returned.
        addRows(db, QStringLiteral("goods"), { "0302", "03", "031", "030201", "1", deepCode(15), deepCode(15) + "01" });
        ExecSql(db, QStringLiteral("insert into tTree (code, \"name\", \"type\") values (?, ?, ?)"),
            { QStringLiteral("04"), QStringLiteral(" 紧固件 "), QStringLiteral("goods") });
        const QList<TreeRow> rows = TMyTree(db, QStringLiteral("goods"), QStringLiteral("货品分类")).LoadTree();
        QStringList shown;
        QList<int> levels;
        for (const TreeRow& r : rows) {
            shown << r.code;
            levels << r.level;
        }
        // In code order deepCode(15), which starts "01", comes before "03". Each level is the code
        // length divided by two.
        QCOMPARE(shown, QStringList({ deepCode(15), "03", "0302", "030201", "04" }));
        QCOMPARE(levels, QList<int>({ 15, 1, 2, 3, 1 }));
        // The name inserted with spaces comes back trimmed.
        QCOMPARE(rows.last().name, QStringLiteral("紧固件"));
    }

    void captions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        // A caption is code, dash, name; the split happens at the first dash, so a name may itself
        // contain dashes.
        QTest::newRow("node") << "0302-螺丝"
                              << "0302"
                              << "螺丝";
        QTest::newRow("name with a dash") << "0302-螺丝-M6"
                                          << "0302"
                                          << "螺丝-M6";
        // The root's caption is the tree title given to TMyTree; it yields an empty code and an
        // empty name.
        QTest::newRow("root") << "货品分类"
                              << ""
                              << "";
    }
    void captions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(TMyTree::CodeOf(caption), code);
        QCOMPARE(TMyTree::NameOf(caption), name);
        // The root is skipped because no code and name produce the title.
        if (!code.isEmpty())
            QCOMPARE(TMyTree::Caption(code, name), caption);
        // ParentCode drops the last two digits, and a top-level code gives a null QString.
        QCOMPARE(TMyTree::ParentCode(QStringLiteral("030201")), QStringLiteral("0302"));
        QCOMPARE(TMyTree::ParentCode(QStringLiteral("03")), QString());
    }
};

// Runs the cases without a GUI application; the moc include is needed because Q_OBJECT is declared
// in this file.
QTEST_GUILESS_MAIN(TestTree)
#include "tst_tree.moc"
