/*
 * Dialog that either backs the database up into a folder or restores it from a backup file there,
 * depending on the mode. The left tree lists folders only, and the right list shows the chosen
 * folder's files that match the mask TdmMaintenance gives. setFolder keeps m_folder, the label,
 * the tree selection and the file list in step. Button1 calls run, which hands the work to
 * TdmMaintenance with progress as its callback.
 */
#include "maintenance/ui/TFrmBackup.h"

#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/Prompter.h"
#include "maintenance/TdmMaintenance.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

TFrmBackup::TFrmBackup(
    const Database& db, const ConnectionSettings& settings, IniFile* config, int backupMode, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_settings(settings)
    , m_mode(backupMode)
{
    setObjectName(QStringLiteral("FrmBackup"));
    const bool isBackup = backupMode == 1;
    setWindowTitle(isBackup ? QStringLiteral("数据备份") : QStringLiteral("数据还原"));
    // Drops the context-help button and asks for a fixed-size frame.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    resize(640, 420);

    auto* top = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("文件夹："), this));
    m_dirs = new QFileSystemModel(this);
    m_dirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // An empty root path makes the model start from the top of the file system; folders below are
    // read as the tree asks for them.
    m_dirs->setRootPath(QString());
    m_dirView = new QTreeView(this);
    m_dirView->setObjectName(QStringLiteral("DirectoryList"));
    m_dirView->setModel(m_dirs);
    // Only the name column stays; the size, type and date columns are hidden.
    for (int c = 1; c < m_dirs->columnCount(); ++c)
        m_dirView->hideColumn(c);
    m_dirView->header()->hide();
    left->addWidget(m_dirView, 1);
    lists->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    const QString mask = TdmMaintenance(db, settings).fileMask();
    right->addWidget(new QLabel(QStringLiteral("备份文件（%1）：").arg(mask), this));
    m_files = new QFileSystemModel(this);
    m_files->setFilter(QDir::Files);
    m_files->setNameFilters({ mask });
    // Files that don't match the mask are hidden rather than shown greyed out.
    m_files->setNameFilterDisables(false);
    m_fileView = new QListView(this);
    m_fileView->setObjectName(QStringLiteral("FileList"));
    m_fileView->setModel(m_files);
    right->addWidget(m_fileView, 1);
    lists->addLayout(right, 2);
    top->addLayout(lists, 1);

    m_folderLabel = new QLabel(this);
    m_folderLabel->setObjectName(QStringLiteral("lblFolder"));
    top->addWidget(m_folderLabel);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->hide();
    top->addWidget(m_progress);

    auto* buttons = new QHBoxLayout;
    auto* btnOpen = new QPushButton(QStringLiteral("打开备份文件夹"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setAutoDefault(false);
    buttons->addWidget(btnOpen);
    buttons->addStretch(1);
    Button1 = new QPushButton(isBackup ? QStringLiteral("备份") : QStringLiteral("还原"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    top->addLayout(buttons);

    // The folder model reads folders in the background: show the chosen one once its parents are in.
    connect(m_dirs, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        // Only a loaded folder that is a prefix of m_folder can bring it into the model. The index
        // check below still rejects a mere text prefix, such as C:/Data for C:/Database, until the
        // folder itself is known.
        if (!m_folder.startsWith(loaded))
            return;
        const QModelIndex index = m_dirs->index(m_folder);
        if (!index.isValid())
            return;
        // Blocking the selection model keeps this programmatic selection from going through
        // currentChanged back into setFolder.
        const QSignalBlocker block(m_dirView->selectionModel());
        m_dirView->setCurrentIndex(index);
        m_dirView->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
    connect(m_dirView->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& index) { setFolder(m_dirs->filePath(index)); });
    connect(Button1, &QPushButton::clicked, this, &TFrmBackup::run);
    connect(Button2, &QPushButton::clicked, this, &TFrmBackup::reject);
    connect(btnOpen, &QPushButton::clicked, this, &TFrmBackup::openFolder);

    const QString start = TdmMaintenance::defaultBackupFolder(config);
    // The default folder is created first so both models can list it. setFolder runs after the
    // connections, so a later directoryLoaded can still select it in the tree.
    QDir().mkpath(start);
    setFolder(start);
    ArrangeTabOrder(this);
}

void TFrmBackup::setFolder(const QString& folder)
{
    m_folder = QDir::cleanPath(folder);
    m_folderLabel->setText(QStringLiteral("备份文件夹：") + QDir::toNativeSeparators(m_folder));
    const QModelIndex dirIndex = m_dirs->index(m_folder);
    // The index is invalid while the tree hasn't read this folder yet, and the directoryLoaded
    // handler selects it then. The comparison skips reselecting when the call came from the tree
    // itself.
    if (dirIndex.isValid() && m_dirView->currentIndex() != dirIndex) {
        const QSignalBlocker block(m_dirView->selectionModel());
        m_dirView->setCurrentIndex(dirIndex);
        m_dirView->scrollTo(dirIndex, QAbstractItemView::PositionAtCenter);
    }
    // setRootPath returns the folder's index in the file model, which becomes the list's root so
    // only that folder's files show.
    m_fileView->setRootIndex(m_files->setRootPath(m_folder));
}

bool TFrmBackup::selectFile(const QString& fileName)
{
    const QModelIndex index = m_files->index(QDir(m_folder).filePath(fileName));
    if (!index.isValid())
        return false;
    m_fileView->setCurrentIndex(index);
    return true;
}

QString TFrmBackup::selectedFile() const
{
    const QModelIndex index = m_fileView->currentIndex();
    // Returns empty when nothing is chosen or the current entry is a folder, and restore treats
    // that as no choice.
    if (!index.isValid() || m_files->isDir(index))
        return QString();
    return m_files->filePath(index);
}

bool TFrmBackup::progress(int percent)
{
    // A negative percent switches the bar to its busy animation (range 0..0); otherwise the bar
    // runs from 0 to 100.
    if (percent < 0)
        m_progress->setRange(0, 0);
    else {
        m_progress->setRange(0, 100);
        m_progress->setValue(percent);
    }
    // Repaints without handling clicks or keys, so the buttons and views can't act mid-operation.
    // It returns true on every call.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void TFrmBackup::run()
{
    // Any mode other than 1 restores.
    if (m_mode == 1)
        backup();
    else
        restore();
}

void TFrmBackup::backup()
{
    // The database kind only changes the message wording, and whether a failure shows as an error
    // or a warning.
    const bool server = m_db.isPostgres();
    m_progress->show();
    Button1->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Writes the backup into m_folder and returns the path of the written file.
        const QString path = TdmMaintenance(m_db, m_settings).backup(m_folder, [this](int p) { return progress(p); });
        QApplication::restoreOverrideCursor();
        m_progress->hide();
        Button1->setEnabled(true);
        Prompter::instance().inform(this,
            (server ? QStringLiteral("数据库备份成功！文件备份在") : QStringLiteral("备份成功,文件备份在:"))
                + QDir::toNativeSeparators(path),
            QStringLiteral("成功"));
        // Tries to select the new file; when the model has no entry for it, the selection stays as
        // it was.
        selectFile(QFileInfo(path).fileName());
    } catch (const DbError& e) {
        // Same cleanup as on success, so the cursor, bar and button are back to normal before the
        // message box opens.
        QApplication::restoreOverrideCursor();
        m_progress->hide();
        Button1->setEnabled(true);
        if (server)
            Prompter::instance().error(this, QStringLiteral("备份失败！\n") + e.message(), QStringLiteral("错误"));
        else
            Prompter::instance().warn(this, QStringLiteral("备份失败!\n") + e.message(), QStringLiteral("警告"));
    }
}

void TFrmBackup::restore()
{
    const QString file = selectedFile();
    if (file.isEmpty()) {
        Prompter::instance().inform(this, QStringLiteral("请选择一个恢复的数据库！"));
        return;
    }
    // Answering No returns before anything is shown or changed.
    if (!Prompter::instance().askYesNo(this, QStringLiteral("注意,执行此操作会导致数据丢失,建议您先做好数据的备份!"),
            QStringLiteral("警告"), Prompter::Icon::Warning))
        return;
    m_progress->show();
    Button1->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString message;
    try {
        // Returns where the replaced database has been kept.
        const QString kept = TdmMaintenance(m_db, m_settings).restore(file, [this](int p) { return progress(p); });
        message = QStringLiteral("数据恢复成功!\n原来的数据库已保存为：") + QDir::toNativeSeparators(kept);
    } catch (const DbError& e) {
        message = QStringLiteral("数据恢复失败!\n") + e.message();
    }
    // Cleanup runs once after both outcomes, and success and failure alike are shown in a warning
    // box.
    QApplication::restoreOverrideCursor();
    m_progress->hide();
    Button1->setEnabled(true);
    Prompter::instance().warn(this, message, QStringLiteral("警告"));
}

void TFrmBackup::openFolder()
{
    // A folder that doesn't exist is ignored without a message; only a failing open is reported.
    if (!QDir(m_folder).exists())
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder)))
        Prompter::instance().error(this, QStringLiteral("打开文件夹失败！"));
}
