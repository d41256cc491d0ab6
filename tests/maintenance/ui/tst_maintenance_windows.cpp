/*
 * Drives the maintenance windows the way an operator would: commands are run through
 * CommandRegistry, widgets are found by object name, and ScriptedPrompter records every message
 * box and supplies the answers to questions. initTestCase registers the commands once and makes
 * WindowHost non-blocking, so a command returns while its window stays open. init installs a fresh
 * TestDb in the Session; cleanup fails the test on any prompt it did not expect and deletes the
 * last window opened. Workbooks are built with libxlsxwriter so the import reads real files.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/WindowHost.h"
#include "maintenance/ui/TFrmBackup.h"
#include "maintenance/ui/TFrmClearData.h"
#include "maintenance/ui/TfrmExcel.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QWidget>
#include <QtTest>
#include <xlsxwriter.h>

void RegisterMaintenanceCommands();

namespace {
// SHA-256 of the whole file, used to show that an import does not change its source file.
QByteArray hashOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
} // namespace

// The import, backup, restore and reset windows and their commands, driven as an operator would.
class TestMaintenanceWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<ScriptedPrompter> m_p;
    // One folder for the whole class, so each test uses its own file names.
    QTemporaryDir m_dir;

    int count(const QString& sql) const { return ScalarSql(m_t->db(), sql).toInt(); }

    // Goods rows in the first sheet; a header-only second sheet; a third with other columns.
    QString workbook(const QString& name, int rows) const
    {
        const QString path = m_dir.filePath(name);
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* s = workbook_add_worksheet(wb, "货品");
        worksheet_write_string(s, 0, 0, "货品编码", nullptr);
        worksheet_write_string(s, 0, 1, "货品名称", nullptr);
        worksheet_write_string(s, 0, 2, "规格型号", nullptr);
        // Row 0 holds the headers; data row r gets code P followed by r in five digits (r = 1
        // gives P00001), a name, and r as a number in the third column.
        for (int r = 1; r <= rows; ++r) {
            worksheet_write_string(
                s, r, 0, QStringLiteral("P%1").arg(r, 5, 10, QChar(u'0')).toUtf8().constData(), nullptr);
            worksheet_write_string(s, r, 1, QStringLiteral("产品%1").arg(r).toUtf8().constData(), nullptr);
            worksheet_write_number(s, r, 2, r, nullptr);
        }
        lxw_worksheet* empty = workbook_add_worksheet(wb, "空表");
        worksheet_write_string(empty, 0, 0, "货品编码", nullptr);
        worksheet_write_string(empty, 0, 1, "货品名称", nullptr);
        lxw_worksheet* other = workbook_add_worksheet(wb, "其他");
        worksheet_write_string(other, 0, 0, "编号", nullptr);
        worksheet_write_string(other, 0, 1, "名字", nullptr);
        workbook_close(wb);
        return path;
    }

    // A command that refuses to open leaves the last opened window unchanged, so that case and any
    // other window type give null.
    TfrmExcel* openImport(const QString& command)
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        CommandRegistry::run(command, nullptr);
        auto* w = qobject_cast<TfrmExcel*>(WindowHost::lastOpened());
        return w && w != before ? w : nullptr;
    }

private slots:
    void initTestCase()
    {
        RegisterMaintenanceCommands();
        // Without this, running a command would block in the window's event loop.
        WindowHost::setNonBlocking(true);
    }
    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_p = std::make_unique<ScriptedPrompter>();
        Session::current().db = m_t->db();
        Session::current().userName = QStringLiteral("admin");
        Session::current().connection = nullptr;
    }
    void cleanup()
    {
        // Any message box the test did not script is an error.
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        if (QDialog* d = WindowHost::lastOpened())
            delete d;
        m_p.reset();
        m_t.reset();
    }

    void importGoodsThroughTheWindow()
    {
        TfrmExcel* w = openImport(QStringLiteral("ExcelToDBGoods"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("从Excel导入货品资料"));
        QCOMPARE(child<QLabel>(w, "lblTitle")->text(), QStringLiteral("从Excel导入货品资料"));
        QCOMPARE(child<QPushButton>(w, "btnImport")->text(), QStringLiteral("开始导入"));
        QVERIFY(!child<QWidget>(w, "pnlProgress")->isVisibleTo(w));
        auto* dg1 = child<QTableWidget>(w, "dg1");
        QCOMPARE(dg1->item(0, 0)->text(), QStringLiteral("货品编码"));
        // Row 0 of the mapping grid is the goods code, with a required mark in column 1.
        QCOMPARE(dg1->item(0, 1)->text(), QStringLiteral("√"));

        const QString path = workbook(QStringLiteral("goods.xlsx"), 6);
        const QByteArray hash = hashOf(path);
        // Dropping two files opens each in turn; the last stays.
        const QString first = workbook(QStringLiteral("first.xlsx"), 1);
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(first), QUrl::fromLocalFile(path) });
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Cast to QObject, where event is public, to deliver the drop directly.
        static_cast<QObject*>(w)->event(&drop); // what the platform delivers when files are dropped
        QCOMPARE(child<QLineEdit>(w, "edtPath")->text(), QDir::toNativeSeparators(path));
        auto* sheets = child<QComboBox>(w, "cbSheet");
        QCOMPARE(sheets->count(), 3);
        QCOMPARE(sheets->currentText(), QStringLiteral("货品"));

        // Another sheet reloads the columns but leaves the mapping alone until matched.
        child<QPushButton>(w, "btnAuto")->click();
        QCOMPARE(dg1->item(1, 3)->text(), QStringLiteral("货品名称"));
        QCOMPARE(dg1->item(2, 3)->text(), QStringLiteral("规格型号"));
        // The third sheet has other headers: the data grid shows them at once, but the mapping
        // keeps goodsname until Auto is pressed, which then finds no match and clears it.
        sheets->setCurrentIndex(2);
        QCOMPARE(child<QTableWidget>(w, "dg2")->horizontalHeaderItem(0)->text(), QStringLiteral("编号"));
        QCOMPARE(dg1->item(1, 3)->text(), QStringLiteral("货品名称"));
        child<QPushButton>(w, "btnAuto")->click();
        QCOMPARE(dg1->item(1, 3)->text(), QString());
        sheets->setCurrentIndex(0);
        child<QPushButton>(w, "btnAuto")->click();
        // Stores the matched mapping in tImport for the goods table.
        child<QPushButton>(w, "btnSaveMapping")->click();
        QCOMPARE(
            ScalarSql(m_t->db(), "select f_field from tImport where tablename = 'TGoods' and s_field = 'goodsname'")
                .toString(),
            QStringLiteral("货品名称"));

        // The preview: two rows deleted and one name changed, for this import only.
        child<QPushButton>(w, "btnPreview")->click();
        auto* dg2 = child<QTableWidget>(w, "dg2");
        QVERIFY(dg2->isVisibleTo(w));
        QCOMPARE(child<QLabel>(w, "lblCount")->text(), QStringLiteral("共有6条记录"));
        // Preview rows 0 to 5 hold P00001 to P00006; deleting row 1 removes P00002, after which
        // row 3 holds P00005, which is deleted next.
        dg2->setCurrentCell(1, 0);
        child<QPushButton>(w, "btnDelete")->click();
        dg2->setCurrentCell(3, 0);
        child<QPushButton>(w, "btnDelete")->click();
        QCOMPARE(child<QLabel>(w, "lblCount")->text(), QStringLiteral("共有4条记录"));
        // Changes the name of P00001 for this import only; the workbook's hash is checked
        // afterwards.
        dg2->item(0, 1)->setText(QStringLiteral("改过的名字"));
        child<QPushButton>(w, "btnClosePreview")->click();

        child<QPushButton>(w, "btnImport")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("成功导入4条，失败0条"));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(count("select count(*) from tGoods"), 4);
        QCOMPARE(count("select count(*) from tGoods where goodscode in ('P00002', 'P00005')"), 0);
        QCOMPARE(ScalarSql(m_t->db(), "select goodsname from tGoods where goodscode = 'P00001'").toString(),
            QStringLiteral("改过的名字"));
        QCOMPARE(hashOf(path), hash);
        QVERIFY(!child<QWidget>(w, "pnlProgress")->isVisibleTo(w));

        // Again: every row now fails as a duplicate, and the failures can be saved.
        child<QPushButton>(w, "btnImport")->click();
        QVERIFY(m_p->lastText().startsWith(QStringLiteral("成功导入0条，失败4条")));
        QVERIFY(child<QPushButton>(w, "btnSaveFailed")->isEnabled());
        const QString failed = m_dir.filePath(QStringLiteral("failed.csv"));
        w->saveFailures(failed);
        QFile f(failed);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("编码重复")));

        // A header-only sheet imports nothing and says nothing.
        const int messages = static_cast<int>(m_p->messages.size());
        sheets->setCurrentIndex(1);
        child<QPushButton>(w, "btnImport")->click();
        QCOMPARE(m_p->messages.size(), messages);
        QCOMPARE(count("select count(*) from tGoods"), 4);
    }

    void requiredMappingAndUnreadableFile()
    {
        // The customer import is given the goods workbook, so its required fields have no matching
        // column.
        TfrmExcel* w = openImport(QStringLiteral("ExcelToDBCust"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("从Excel导入往来单位资料"));
        const QString path = workbook(QStringLiteral("c.xlsx"), 2);
        QVERIFY(w->openFile(path));
        child<QPushButton>(w, "btnImport")->click(); // 单位编码 and 单位名称 have no column
        QCOMPARE(m_p->lastText(), QStringLiteral("必选项不能为空！"));
        QCOMPARE(count("select count(*) from tCustom"), 0);

        const QString bad = m_dir.filePath(QStringLiteral("bad.xlsx"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
        f.close();
        // The unreadable file is refused with a message naming it, and the path field keeps the
        // last good file.
        QVERIFY(!w->openFile(bad));
        QVERIFY(m_p->lastText().contains(QDir::toNativeSeparators(bad)));
        QCOMPARE(child<QLineEdit>(w, "edtPath")->text(), QDir::toNativeSeparators(path));
    }

    void openingImportRefusedOnceBillsExist()
    {
        TfrmExcel* w = openImport(QStringLiteral("ExcelToDBStart"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("从Excel导入期初货品资料"));
        // Deleted so the next attempt can be told apart from this window.
        delete w;
        ExecSql(m_t->db(), "insert into tBill (billcode, billtype) values ('B1', '采购入库')");
        // Once a bill exists the command opens no window and only shows its notice.
        QVERIFY(!openImport(QStringLiteral("ExcelToDBStart")));
        QCOMPARE(m_p->lastText(), QStringLiteral("软件已经录入了单据信息,请确保是在软件开始使用时进行期初导入！"));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
    }

    void backupAndRestoreWindows()
    {
        // DirectoryList in the Config section names the backup folder the window uses.
        IniFile ini(m_dir.filePath(QStringLiteral("Config.ini")));
        const QString folder = m_dir.filePath(QStringLiteral("备份"));
        ini.writeString(QStringLiteral("Config"), QStringLiteral("DirectoryList"), folder);
        ExecSql(m_t->db(), "insert into tGoods (goodscode, goodsname) values ('B1', '备份前')");
        {
            // The last argument picks the mode: 1 gives the backup window, 0 the restore window,
            // as their titles show.
            TFrmBackup w(m_t->db(), m_t->settings(), &ini, 1);
            QCOMPARE(w.windowTitle(), QStringLiteral("数据备份"));
            QCOMPARE(child<QPushButton>(&w, "Button1")->text(), QStringLiteral("备份"));
            QVERIFY(QDir(folder).exists()); // created at show
            QCOMPARE(w.folder(), QDir::cleanPath(folder));
            child<QPushButton>(&w, "Button1")->click();
            QCOMPARE(m_p->lastTitle(), QStringLiteral("成功"));
            // The success text differs between the two database kinds.
            QVERIFY(m_p->lastText().startsWith(db().isPostgres() ? QStringLiteral("数据库备份成功！文件备份在")
                                                                 : QStringLiteral("备份成功,文件备份在:")));
        }
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        ExecSql(m_t->db(), "delete from tGoods");
        {
            TFrmBackup w(m_t->db(), m_t->settings(), &ini, 0);
            QCOMPARE(w.windowTitle(), QStringLiteral("数据还原"));
            child<QPushButton>(&w, "Button1")->click();
            QCOMPARE(m_p->lastText(), QStringLiteral("请选择一个恢复的数据库！"));
            // Retries until selectFile returns true or the retry time runs out.
            QTRY_VERIFY(w.selectFile(files.first()));
            // Refusing the confirmation must leave the database untouched.
            m_p->answer(QMessageBox::No);
            child<QPushButton>(&w, "Button1")->click();
            QCOMPARE(count("select count(*) from tGoods"), 0);
            m_p->answer(QMessageBox::Yes);
            child<QPushButton>(&w, "Button1")->click();
            QVERIFY2(m_p->lastText().startsWith(QStringLiteral("数据恢复成功!")), qPrintable(m_p->lastText()));
            QCOMPARE(m_p->lastTitle(), QStringLiteral("警告"));
        }
        QCOMPARE(ScalarSql(m_t->db(), "select goodsname from tGoods where goodscode = 'B1'").toString(),
            QStringLiteral("备份前"));
    }

    void clearDataWindow()
    {
        ExecSql(m_t->db(), "insert into tGoods (goodscode, goodsname) values ('R1', 'r')");
        ExecSql(m_t->db(), "insert into tStart (goodscode, depotname, qty) values ('R1', 'D', 1)");
        TFrmClearData w(m_t->db(), m_t->settings());
        QCOMPARE(w.windowTitle(), QStringLiteral("数据初始化"));
        // Keeping basic information is the default choice.
        QVERIFY(child<QRadioButton>(&w, "RadioKeep")->isChecked());
        m_p->answer(QMessageBox::No);
        child<QPushButton>(&w, "Button2")->click();
        QCOMPARE(count("select count(*) from tStart"), 1);
        // Refusing shows the question and nothing else.
        QVERIFY(m_p->messages.size() == 1); // only the question
        m_p->answer(QMessageBox::Yes);
        child<QPushButton>(&w, "Button2")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("初始化成功！"));
        QCOMPARE(count("select count(*) from tStart"), 0);
        // With basic information kept, opening stock goes but goods stay; the next pass with
        // RadioAll removes the goods too.
        QCOMPARE(count("select count(*) from tGoods"), 1);
        child<QRadioButton>(&w, "RadioAll")->setChecked(true);
        m_p->answer(QMessageBox::Yes);
        child<QPushButton>(&w, "Button2")->click();
        QCOMPARE(count("select count(*) from tGoods"), 0);
    }

    void compactCommand()
    {
        QVERIFY(CommandRegistry::run(QStringLiteral("CompactDB"), nullptr));
        QCOMPARE(m_p->lastText(), QStringLiteral("压缩数据库成功！"));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        // Every maintenance command name must be registered.
        for (const char* c : { "Backup", "Restore", "ClearData", "ExcelToDBGoods", "ExcelToDBCust", "ExcelToDBStart" })
            QVERIFY2(CommandRegistry::has(QString::fromLatin1(c)), c);
    }

private:
    const Database& db() const { return m_t->db(); }
};

QTEST_MAIN(TestMaintenanceWindows)
#include "tst_maintenance_windows.moc"
