/*
 * Runs the login dialog. Each time the program shows it, FormShow refills the user list from
 * TDMUser, preselects the entry remembered under Login/Username and emits shownAndFilled. OK
 * checks name and password through TDMUser::checkLogin, which receives a pointer to m_userName,
 * and reacts to each result. The flags m_typed and m_returnInName, fed by the combo's signals and
 * an event filter on its line edit, track whether the accepted name was picked from the list; only
 * a picked name's index is remembered, and a typed name stores -1.
 */
#include "app/ui/TFrmLogin.h"

#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/TDMUser.h"
#include "app/ui/Prompter.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
QPixmap loginPicture(const QString& programFolder)
{
    // The picture has been shipped as IMG/Login.jpg; file names are case-sensitive here.
    const QDir dir(programFolder);
    // The first of the three names that exists and loads is used; if none does, the result is a
    // null pixmap and the picture label is hidden.
    for (const QString& name :
        { QStringLiteral("IMG/Login.jpg"), QStringLiteral("img/Login.jpg"), QStringLiteral("img/login.jpg") }) {
        QPixmap p;
        if (QFileInfo::exists(dir.filePath(name)) && p.load(dir.filePath(name)))
            return p;
    }
    return QPixmap();
}
} // namespace

TFrmLogin::TFrmLogin(const Database& db, IniFile* config, const QString& programFolder, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_config(config)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("登录"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 12);
    top->setSizeConstraint(QLayout::SetFixedSize);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("ImgLogin"));
    const QPixmap pic = loginPicture(programFolder);
    if (pic.isNull())
        m_picture->hide();
    else
        m_picture->setPixmap(pic);
    top->addWidget(m_picture);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 12, 24, 0);
    body->setSpacing(10);
    auto* hint = new QLabel(QStringLiteral("请选择操作员姓名并输入相应密码"), this);
    hint->setObjectName(QStringLiteral("Label1"));
    auto* initial = new QLabel(QStringLiteral("初始用户为：“Admin” 初始密码为空"), this);
    initial->setObjectName(QStringLiteral("Label2"));
    initial->setStyleSheet(QStringLiteral("color: #0050a0"));
    body->addWidget(hint);
    body->addWidget(initial);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ComboUser = new QComboBox(this);
    ComboUser->setObjectName(QStringLiteral("ComboUser"));
    // The combo is editable so a name not in the list can be typed; NoInsert keeps typed names out
    // of the list.
    ComboUser->setEditable(true);
    ComboUser->setInsertPolicy(QComboBox::NoInsert);
    ComboUser->setMinimumWidth(200);
    EditPass = new QLineEdit(this);
    EditPass->setObjectName(QStringLiteral("EditPass"));
    EditPass->setEchoMode(QLineEdit::Password);
    EditPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    form->addRow(QStringLiteral("用户名称："), ComboUser);
    form->addRow(QStringLiteral("用户密码："), EditPass);
    body->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    body->addLayout(buttons);
    top->addLayout(body);

    connect(BtnOK, &QPushButton::clicked, this, &TFrmLogin::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a name from the list counts as picking it; typing makes it a typed name.
    connect(ComboUser, &QComboBox::activated, this, [this] {
        // activated also fires when Enter makes the combo match the typed text; m_returnInName,
        // set by the event filter, keeps such a name counted as typed.
        if (!m_returnInName)
            m_typed = false;
        EditPass->setFocus();
    });
    connect(ComboUser->lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    ComboUser->lineEdit()->installEventFilter(this);
}

bool TFrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the name box makes the combo box select an entry matching the typed text;
    // that is still a typed name, not one picked from the list.
    if (watched == ComboUser->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Every key press in the name box resets the flag, so it stays set only while Enter was
        // the latest key; BtnOKClick and FormShow clear it.
        m_returnInName = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised dialog,
    // and must not clear what the user entered.
    if (!event->spontaneous())
        FormShow();
}

void TFrmLogin::FormShow()
{
    setWindowTitle(QStringLiteral("登录"));
    EditPass->clear();
    ComboUser->clear();
    try {
        ComboUser->addItems(TDMUser(m_db).userNames());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    const int stored = m_config ? m_config->readInteger(QStringLiteral("Login"), QStringLiteral("Username"), -1) : -1;
    // A stored 2 with three names selects the third; with only two names, or a stored -1, nothing
    // is selected and the edit text is cleared.
    ComboUser->setCurrentIndex(stored >= 0 && stored < ComboUser->count() ? stored : -1);
    if (ComboUser->currentIndex() < 0)
        ComboUser->clearEditText();
    m_typed = false;
    m_returnInName = false;
    EditPass->setFocus();
    // StartUp connects to this signal for its timing report, so it is emitted after the list and
    // focus are in place.
    emit shownAndFilled();
}

void TFrmLogin::BtnOKClick()
{
    // Cleared so that an earlier Enter in the name box cannot affect a later pick from the list.
    m_returnInName = false;
    TDMUser::LoginResult result;
    try {
        result = TDMUser(m_db).checkLogin(ComboUser->currentText(), EditPass->text(), &m_userName);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    switch (result) {
    case TDMUser::LoginResult::NoSuchUser:
        Prompter::instance().inform(this, QStringLiteral("该用户不存在，请重新选择！"));
        // An unknown name empties the name box and counts as not typed, so the next pick from the
        // list is remembered.
        ComboUser->setCurrentIndex(-1);
        ComboUser->clearEditText();
        m_typed = false;
        ComboUser->setFocus();
        return;
    case TDMUser::LoginResult::WrongPassword:
        Prompter::instance().inform(this, QStringLiteral("用户名或密码不正确，请重新输入！"));
        EditPass->clear();
        EditPass->setFocus();
        return;
    case TDMUser::LoginResult::Ok:
        break;
    }
    // Storing -1 for a typed name means the next FormShow preselects nothing, rather than an entry
    // that happened to match the typed text.
    const int index = m_typed ? -1 : ComboUser->currentIndex();
    if (m_config) {
        try {
            m_config->writeInteger(QStringLiteral("Login"), QStringLiteral("Username"), index);
        } catch (const DbError& e) {
            // The last login is a convenience; a read-only Config.ini must not stop the login.
            qWarning("%s", qPrintable(e.message()));
        }
    }
    accept();
}
