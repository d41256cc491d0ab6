/*
 * Edits the program's database connection: either the embedded file under the program folder or a
 * PostgreSQL server, with buttons to test it, to create an empty database and to save the choice
 * to Config.ini. The constructor builds and wires the widgets, then fills them through loadConfig.
 * updateKind enables only the controls of the chosen kind. Test, Create and Save each run
 * checkInput first, then pass settings(), the form read back into a ConnectionSettings, to
 * DatabaseSetup.
 */
#include "app/ui/TFrmVostrel.h"

#include "app/DatabaseSetup.h"
#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/PgPassFile.h"
#include "app/ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFrmVostrel::TFrmVostrel(const QString& programFolder, const QString& pgPassPath, QWidget* parent)
    : QDialog(parent)
    , m_folder(programFolder)
    , m_pgPass(pgPassPath.isEmpty() ? PgPassFile::DefaultPath() : pgPassPath)
{
    setObjectName(QStringLiteral("FrmVostrel"));
    setWindowTitle(QStringLiteral("数据库配置"));
    // Removes the context-help button that Qt dialogs can carry in their title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* top = new QVBoxLayout(this);

    auto* kind = new QGroupBox(QStringLiteral("数据库类型"), this);
    auto* kindLayout = new QVBoxLayout(kind);
    RadioSQLite = new QRadioButton(QStringLiteral("本机数据库文件（单机使用）"), kind);
    RadioSQLite->setObjectName(QStringLiteral("RadioSQLite"));
    LabelFile = new QLabel(kind);
    LabelFile->setObjectName(QStringLiteral("LabelFile"));
    LabelFile->setText(QStringLiteral("文件：%1")
                           .arg(QDir::toNativeSeparators(QDir(m_folder).filePath(QStringLiteral("DataBase/qozt.db")))));
    LabelFile->setIndent(22);
    LabelFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    RadioPostgreSQL = new QRadioButton(QStringLiteral("PostgreSQL 数据库服务器（多台电脑共用）"), kind);
    RadioPostgreSQL->setObjectName(QStringLiteral("RadioPostgreSQL"));
    kindLayout->addWidget(RadioSQLite);
    kindLayout->addWidget(LabelFile);
    kindLayout->addWidget(RadioPostgreSQL);
    top->addWidget(kind);

    GroupServer = new QGroupBox(QStringLiteral("服务器"), this);
    GroupServer->setObjectName(QStringLiteral("GroupServer"));
    auto* form = new QFormLayout(GroupServer);
    EditHost = new QLineEdit(GroupServer);
    EditHost->setObjectName(QStringLiteral("EditHost"));
    EditHost->setPlaceholderText(QStringLiteral("例如 192.168.1.10 或 localhost"));
    EditPort = new QSpinBox(GroupServer);
    EditPort->setObjectName(QStringLiteral("EditPort"));
    // The range is the TCP port range. 5432, PostgreSQL's usual port, stays only until loadConfig
    // reads a stored server address.
    EditPort->setRange(1, 65535);
    EditPort->setValue(5432);
    EditDatabase = new QLineEdit(GroupServer);
    EditDatabase->setObjectName(QStringLiteral("EditDatabase"));
    EditUser = new QLineEdit(GroupServer);
    EditUser->setObjectName(QStringLiteral("EditUser"));
    EditPassword = new QLineEdit(GroupServer);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditPassword->setEchoMode(QLineEdit::Password);
    EditPassword->setPlaceholderText(QStringLiteral("留空：使用已保存的密码"));
    form->addRow(QStringLiteral("服务器地址："), EditHost);
    form->addRow(QStringLiteral("端口："), EditPort);
    form->addRow(QStringLiteral("数据库："), EditDatabase);
    form->addRow(QStringLiteral("用户名："), EditUser);
    form->addRow(QStringLiteral("密码："), EditPassword);
    auto* note = new QLabel(QStringLiteral("密码保存在本机的 PostgreSQL 密码文件中，不写入 Config.ini。"), GroupServer);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #606060"));
    form->addRow(note);
    top->addWidget(GroupServer);

    LabelResult = new QLabel(this);
    LabelResult->setObjectName(QStringLiteral("LabelResult"));
    LabelResult->setWordWrap(true);
    LabelResult->setMinimumHeight(40);
    top->addWidget(LabelResult);

    auto* buttons = new QHBoxLayout;
    BtnTest = new QPushButton(QStringLiteral("测试连接"), this);
    BtnTest->setObjectName(QStringLiteral("BtnTest"));
    BtnCreate = new QPushButton(QStringLiteral("创建新数据库"), this);
    BtnCreate->setObjectName(QStringLiteral("BtnCreate"));
    BtnSave = new QPushButton(QStringLiteral("保存"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnSave->setDefault(true);
    BtnClose = new QPushButton(QStringLiteral("关闭"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    buttons->addWidget(BtnTest);
    buttons->addWidget(BtnCreate);
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnClose);
    top->addLayout(buttons);
    setMinimumWidth(460);

    // Both radio buttons share a parent, so they are auto-exclusive and change together.
    // Connecting RadioSQLite alone therefore covers a switch in either direction.
    connect(RadioSQLite, &QRadioButton::toggled, this, &TFrmVostrel::updateKind);
    connect(BtnTest, &QPushButton::clicked, this, &TFrmVostrel::BtnTestClick);
    connect(BtnCreate, &QPushButton::clicked, this, &TFrmVostrel::BtnCreateClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmVostrel::BtnSaveClick);
    // Close rejects the dialog without writing anything typed.
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);

    loadConfig();
}

void TFrmVostrel::loadConfig()
{
    const IniFile ini(QDir(m_folder).filePath(QStringLiteral("Config.ini")));
    const ConnectionSettings s = ConnectionSettings::fromConfig(ini, m_folder);
    // Any DataType other than exactly "PostgreSQL", including an empty one, selects the embedded
    // file.
    const bool server = s.dataType == QLatin1String("PostgreSQL");
    RadioSQLite->setChecked(!server);
    RadioPostgreSQL->setChecked(server);
    // With no stored server the host field stays empty and the port keeps its default.
    if (!s.server.isEmpty()) {
        // The stored text is split into host and port here. settings() rebuilds it from the two
        // fields with ServerText.
        const DatabaseSetup::ServerAddress a = DatabaseSetup::ParseServer(s.server);
        EditHost->setText(a.host);
        EditPort->setValue(a.port);
    }
    EditDatabase->setText(s.database);
    EditUser->setText(s.user);
    // An old configuration kept the password in Config.ini: offer it, so that saving moves it
    // into the password file.
    EditPassword->setText(s.password);
    // This explicit call is needed. When the stored kind is PostgreSQL, RadioSQLite stays
    // unchecked, so its toggled signal never fires and the groups would not be updated.
    updateKind();
}

void TFrmVostrel::updateKind()
{
    const bool server = RadioPostgreSQL->isChecked();
    GroupServer->setEnabled(server);
    LabelFile->setEnabled(!server);
    // Clearing the result line keeps a message about one kind from standing after a switch to the
    // other.
    LabelResult->clear();
}

ConnectionSettings TFrmVostrel::settings() const
{
    ConnectionSettings s;
    // sqliteFile is filled for both kinds. Only dataType tells which one applies.
    s.sqliteFile = QDir(m_folder).filePath(QStringLiteral("DataBase/qozt.db"));
    if (RadioSQLite->isChecked()) {
        s.dataType = QStringLiteral("SQLite");
        return s;
    }
    s.dataType = QStringLiteral("PostgreSQL");
    s.server = DatabaseSetup::ServerText(EditHost->text(), EditPort->value());
    s.database = EditDatabase->text().trimmed();
    s.user = EditUser->text().trimmed();
    // The password is taken exactly as typed, spaces included, unlike the trimmed database and
    // user.
    s.password = EditPassword->text();
    return s;
}

// Checks only what the server kind needs, host and database name; user and password may be empty.
// The first empty field gets a message and the focus, and the caller stops.
bool TFrmVostrel::checkInput()
{
    if (RadioSQLite->isChecked())
        return true;
    if (EditHost->text().trimmed().isEmpty()) {
        Prompter::instance().inform(this, QStringLiteral("请输入服务器地址"));
        EditHost->setFocus();
        return false;
    }
    if (EditDatabase->text().trimmed().isEmpty()) {
        Prompter::instance().inform(this, QStringLiteral("请输入数据库名称"));
        EditDatabase->setFocus();
        return false;
    }
    return true;
}

void TFrmVostrel::BtnTestClick()
{
    if (!checkInput())
        return;
    // TestConnection runs on the GUI thread and returns only when done. The wait cursor covers
    // that time and is restored before any message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DatabaseSetup::TestResult r = DatabaseSetup::TestConnection(settings());
    QApplication::restoreOverrideCursor();
    // The text is green only when the connection works and the schema exists. A connection without
    // the schema shows red text, yet the box still uses the information icon because connected is
    // true.
    LabelResult->setStyleSheet(
        r.connected && r.hasSchema ? QStringLiteral("color: #006000") : QStringLiteral("color: #b00000"));
    LabelResult->setText(r.message);
    Prompter::instance().show(this, QStringLiteral("测试连接"), r.message,
        r.connected ? Prompter::Icon::Information : Prompter::Icon::Warning);
}

void TFrmVostrel::BtnCreateClick()
{
    if (!checkInput())
        return;
    const ConnectionSettings s = settings();
    // One text names the target in both the question and the result line: the file's native path,
    // or the server and database.
    const QString where = s.dataType == QLatin1String("SQLite")
        ? QDir::toNativeSeparators(s.sqliteFile)
        : QStringLiteral("%1 上的数据库 %2").arg(s.server, s.database);
    if (!Prompter::instance().askOkCancel(this, QStringLiteral("在 %1 创建新的空数据库吗？").arg(where)))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A DbError restores the cursor before the message, and leaves the result line red with the
    // error text.
    try {
        DatabaseSetup::CreateNewDatabase(s);
    } catch (const DbError& e) {
        QApplication::restoreOverrideCursor();
        LabelResult->setStyleSheet(QStringLiteral("color: #b00000"));
        LabelResult->setText(e.message());
        Prompter::instance().error(this, e.message());
        return;
    }
    QApplication::restoreOverrideCursor();
    // Creating does not switch the configuration. The user still has to press Save to use the new
    // database.
    const QString done = QStringLiteral("新数据库已创建：%1\n请点击“保存”使用它。").arg(where);
    LabelResult->setStyleSheet(QStringLiteral("color: #006000"));
    LabelResult->setText(done);
    Prompter::instance().inform(this, done);
}

void TFrmVostrel::BtnSaveClick()
{
    if (!checkInput())
        return;
    DatabaseSetup::SaveResult r;
    try {
        // Config.ini and m_pgPass go to SaveConfig together. The returned flags add lines to the
        // message: one when the password went to the password file, one when the old plain-text
        // key was removed.
        r = DatabaseSetup::SaveConfig(QDir(m_folder).filePath(QStringLiteral("Config.ini")), settings(), m_pgPass);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    QString text = QStringLiteral("配置已保存到 Config.ini。");
    if (r.passwordStored)
        text += QStringLiteral("\n密码已保存到 %1（只有本用户可读）。").arg(QDir::toNativeSeparators(r.passwordFile));
    if (r.passwordKeyRemoved)
        text += QStringLiteral("\nConfig.ini 中原有的明文密码（[DBConn] Password）已删除。");
    Prompter::instance().inform(this, text);
    // The field is emptied only after a successful save. A failed save returns earlier and keeps
    // what was typed.
    EditPassword->clear();
}
