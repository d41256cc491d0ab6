/*
 * Operator-management dialog: a grid of users beside fields for name, password and memo, and a
 * checkable tree of rights built from the TDMUser catalogue. setMode switches between Browse, Add
 * and Edit, enabling either add/edit/delete or cancel/save, and it locks the grid while editing.
 * In Browse, each grid move calls showCurrentUser to copy the row into the fields and tick the
 * tree. SaveExecute reads the ticks back in catalogue order through m_nodes, builds the rights
 * text, adds or updates the user, and reloads the grid at that user's id.
 */
#include "app/ui/TFrmSetUser.h"

#include "app/DbError.h"
#include "app/Rights.h"
#include "app/ui/AppIcons.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/DataGrid.h"
#include "app/ui/GridLayout.h"
#include "app/ui/Prompter.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Shown in the password box only in Edit mode, where leaving the box untyped keeps the stored
// password.
const QString kPasswordUnchanged = QStringLiteral("（不修改请留空）");
}

TFrmSetUser::TFrmSetUser(const Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_users(db)
{
    setObjectName(QStringLiteral("FrmSetUser"));
    setWindowTitle(QStringLiteral("操作员管理"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(820, 520);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    auto action = [&](const QString& name, const QString& text, const QString& glyph, AppIcons::Group group) {
        auto* a = tools->addAction(AppIcons::tile(group, glyph), text);
        a->setObjectName(name);
        return a;
    };
    ActAdd = action(QStringLiteral("ActAdd"), QStringLiteral("新增"), QStringLiteral("新"), AppIcons::Group::Basic);
    ActEdit = action(QStringLiteral("ActEdit"), QStringLiteral("编辑"), QStringLiteral("编"), AppIcons::Group::Basic);
    ActDel = action(QStringLiteral("ActDel"), QStringLiteral("删除"), QStringLiteral("删"), AppIcons::Group::Sale);
    tools->addSeparator();
    ActCancel
        = action(QStringLiteral("ActCancel"), QStringLiteral("取消"), QStringLiteral("消"), AppIcons::Group::System);
    ActSave = action(QStringLiteral("ActSave"), QStringLiteral("保存"), QStringLiteral("存"), AppIcons::Group::Finance);
    tools->addSeparator();
    ActClose = action(QStringLiteral("ActClose"), QStringLiteral("退出"), QStringLiteral("退"), AppIcons::Group::Help);
    top->addWidget(tools);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(page, QStringLiteral("用户管理"));
    auto* body = new QHBoxLayout(page);

    dgUser = new DataGrid(page);
    dgUser->setObjectName(QStringLiteral("dgUser"));
    dgUser->setSelectionMode(QAbstractItemView::SingleSelection);
    body->addWidget(dgUser, 3);

    auto* side = new QVBoxLayout;
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditUser = new QLineEdit(page);
    EditUser->setObjectName(QStringLiteral("EditUser"));
    EditUser->setMaxLength(20);
    EditPass = new QLineEdit(page);
    EditPass->setObjectName(QStringLiteral("EditPass"));
    EditPass->setEchoMode(QLineEdit::Password);
    EditPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    EditMemo = new QLineEdit(page);
    EditMemo->setObjectName(QStringLiteral("EditMemo"));
    // EditMemo's length is set after this call, so 50 is the last maximum applied to that box.
    LimitBoxes(this, QStringLiteral("tUser"), { { "EditUser", "username" } });
    EditMemo->setMaxLength(50);
    form->addRow(QStringLiteral("用 户 名："), EditUser);
    form->addRow(QStringLiteral("密    码："), EditPass);
    form->addRow(QStringLiteral("备    注："), EditMemo);
    side->addLayout(form);
    TreeAuthority = new QTreeWidget(page);
    TreeAuthority->setObjectName(QStringLiteral("TreeAuthority"));
    TreeAuthority->setHeaderHidden(true);
    side->addWidget(TreeAuthority, 1);
    body->addLayout(side, 2);
    top->addWidget(pages, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(QStringLiteral("修改权限后需要重启软件！"), StatusBar1));
    top->addWidget(StatusBar1);

    connect(ActAdd, &QAction::triggered, this, &TFrmSetUser::AddExecute);
    connect(ActEdit, &QAction::triggered, this, &TFrmSetUser::EditExecute);
    connect(ActDel, &QAction::triggered, this, &TFrmSetUser::DelExecute);
    connect(ActCancel, &QAction::triggered, this, &TFrmSetUser::CancelExecute);
    connect(ActSave, &QAction::triggered, this, &TFrmSetUser::SaveExecute);
    connect(ActClose, &QAction::triggered, this, &QDialog::reject);
    // textEdited fires only when the user types, not on clear() or setText(), so the flag records
    // whether a password was actually typed.
    connect(EditPass, &QLineEdit::textEdited, this, [this] { m_passwordTouched = true; });

    // The tree is built before the first reload, because showCurrentUser needs m_catalogue and
    // m_nodes to tick the rights.
    ApplyGridLayout(dgUser, m_db, QStringLiteral("user"));
    buildTree();
    // showCurrentUser returns early outside Browse, so grid moves during editing never overwrite
    // the fields.
    connect(dgUser, &DataGrid::currentRowChanged, this, [this] { showCurrentUser(); });
    reloadUsers(0);
    setMode(Mode::Browse);
}

void TFrmSetUser::buildTree()
{
    TreeAuthority->clear();
    m_nodes.clear();
    // ItemIsAutoTristate makes a parent's state follow its children: ticking the root ticks every
    // right, and a partial choice shows as partly checked.
    auto* root = new QTreeWidgetItem(TreeAuthority, { QStringLiteral("权限") });
    root->setFlags(root->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    root->setCheckState(0, Qt::Unchecked);
    m_catalogue = m_users.catalogue();
    // The most recent node of each level; a row hangs under the last node one level up.
    QList<QTreeWidgetItem*> lastAtLevel { root };
    for (int i = 0; i < m_catalogue.size(); ++i) {
        const AuthorityRow& row = m_catalogue[i];
        QTreeWidgetItem* node = nullptr;
        // Example with levels 1, 2, 2, 1: A goes under root, B and C under A (the list is cut back
        // to {root, A} before C is added), and D goes under root again. A row whose level is below
        // 1, or more than one deeper than the last node, gets no node and a null entry, so m_nodes
        // still holds exactly one entry per catalogue row.
        if (row.level >= 1 && row.level <= lastAtLevel.size()) {
            node = new QTreeWidgetItem(lastAtLevel[row.level - 1], { row.name });
            node->setFlags(node->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            node->setCheckState(0, Qt::Unchecked);
            node->setData(0, Qt::UserRole, i); // the catalogue row: nodes pair with rows, not names
            lastAtLevel.resize(row.level);
            lastAtLevel << node;
        }
        m_nodes << node;
    }
    TreeAuthority->setCurrentItem(root);
    root->setExpanded(true);
}

void TFrmSetUser::reloadUsers(qint64 selectId)
{
    // Remembered because setQuery replaces the rows; when no id is given, the same row position is
    // restored afterwards.
    const int oldRow = dgUser->currentRow();
    try {
        dgUser->setQuery(m_users.openUsers());
        dgUser->fetchAll();
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    int row = 0;
    // With an id, the last row holding it is chosen, or row 0 if none matches. Otherwise, for
    // example, old row 5 after a delete that leaves 5 rows gives qMin(5, 4) = 4. An old row of 0
    // or -1 stays at 0.
    if (selectId > 0) {
        for (int r = 0; r < dgUser->rowCount(); ++r)
            if (dgUser->value(r, QStringLiteral("id")).toLongLong() == selectId)
                row = r;
    } else if (oldRow > 0) {
        row = qMin(oldRow, dgUser->rowCount() - 1);
    }
    if (dgUser->rowCount() > 0)
        dgUser->setCurrentRow(row);
    // With no current row, such as after an empty result, showCurrentUser returns and leaves the
    // fields as they were.
    showCurrentUser();
}

qint64 TFrmSetUser::currentId() const
{
    const int row = dgUser->currentRow();
    // 0 means no current row; EditExecute and DelExecute treat an id of 0 or less as "no user
    // selected".
    return row < 0 ? 0 : dgUser->value(row, QStringLiteral("id")).toLongLong();
}

void TFrmSetUser::showCurrentUser()
{
    if (m_mode != Mode::Browse)
        return;
    const int row = dgUser->currentRow();
    // A row whose username is null is skipped, leaving the previous user's fields and ticks in
    // place.
    if (row < 0 || dgUser->value(row, QStringLiteral("username")).isNull())
        return;
    EditUser->setText(dgUser->currentValue(QStringLiteral("username")).toString());
    // The stored password is a hash: the box stays empty and saving keeps it unless retyped.
    EditPass->clear();
    m_passwordTouched = false;
    EditMemo->setText(dgUser->currentValue(QStringLiteral("memo")).toString());
    const QString rights = dgUser->currentValue(QStringLiteral("authority")).toString();
    // Parents come before their children in code order, so each child's own state wins.
    for (int i = 0; i < m_catalogue.size(); ++i)
        if (QTreeWidgetItem* node = m_nodes[i])
            node->setCheckState(0, Rights::HasRight(rights, m_catalogue[i].authority) ? Qt::Checked : Qt::Unchecked);
}

void TFrmSetUser::setMode(Mode mode)
{
    m_mode = mode;
    const bool browse = mode == Mode::Browse;
    ActAdd->setEnabled(browse);
    ActEdit->setEnabled(browse);
    ActDel->setEnabled(browse);
    ActCancel->setEnabled(!browse);
    ActSave->setEnabled(!browse);
    // While a user is being entered, moving in the grid would put another user into the fields.
    dgUser->setEnabled(browse);
    EditUser->setReadOnly(browse);
    EditPass->setReadOnly(browse);
    EditMemo->setReadOnly(browse);
    EditPass->setPlaceholderText(mode == Mode::Edit ? kPasswordUnchanged : QString());
    // Declared as std::function rather than auto so the lambda can call itself for the children.
    // In Browse the ticks stay visible but cannot be changed.
    const std::function<void(QTreeWidgetItem*)> setCheckable = [&](QTreeWidgetItem* item) {
        item->setFlags(browse ? item->flags() & ~Qt::ItemIsUserCheckable : item->flags() | Qt::ItemIsUserCheckable);
        for (int i = 0; i < item->childCount(); ++i)
            setCheckable(item->child(i));
    };
    for (int i = 0; i < TreeAuthority->topLevelItemCount(); ++i)
        setCheckable(TreeAuthority->topLevelItem(i));
}

void TFrmSetUser::AddExecute()
{
    setMode(Mode::Add);
    EditUser->clear();
    EditPass->clear();
    EditMemo->clear();
    m_passwordTouched = false;
    // With auto-tristate, unchecking the root carries down to every child, so a new user starts
    // with no rights.
    for (int i = 0; i < TreeAuthority->topLevelItemCount(); ++i)
        TreeAuthority->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    EditUser->setFocus();
}

void TFrmSetUser::EditExecute()
{
    if (currentId() <= 0)
        return;
    setMode(Mode::Edit);
    EditUser->setFocus();
}

void TFrmSetUser::CancelExecute()
{
    setMode(Mode::Browse);
    // setMode comes first because showCurrentUser ignores calls outside Browse; it then puts the
    // current user's stored values back into the fields.
    showCurrentUser();
}

void TFrmSetUser::SaveExecute()
{
    if (m_mode == Mode::Browse)
        return;
    const QString name = EditUser->text().trimmed();
    if (name.isEmpty()) {
        Prompter::instance().inform(this, QStringLiteral("请输入用户名"));
        EditUser->setFocus();
        return;
    }
    try {
        // Uniqueness is checked only when adding; in Edit the name is sent as typed.
        if (m_mode == Mode::Add && m_users.nameTaken(name)) {
            Prompter::instance().inform(this, QStringLiteral("用户名重复，请重新输入"));
            EditUser->setFocus();
            return;
        }
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    // One entry per catalogue row, aligned with m_catalogue for RightsText. Rows without a node,
    // and partly checked parents, count as not granted.
    QList<bool> checked;
    for (QTreeWidgetItem* node : std::as_const(m_nodes))
        checked << (node && node->checkState(0) == Qt::Checked);

    UserInput input;
    input.userName = name;
    input.password = EditPass->text();
    // In Add, keepPassword is always false, so the typed text is sent even when it is empty.
    input.keepPassword = m_mode == Mode::Edit && !m_passwordTouched;
    input.authority = TDMUser::RightsText(m_catalogue, checked);
    input.memo = EditMemo->text();
    // In Edit this is still the row being edited, since the grid stays disabled outside Browse.
    qint64 id = currentId();
    try {
        if (m_mode == Mode::Add)
            id = m_users.addUser(input);
        else
            m_users.updateUser(id, input);
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().saveFailed(this);
        return;
    }
    // After an add, id holds the value returned by addUser, so the reload selects the new user.
    setMode(Mode::Browse);
    reloadUsers(id);
}

void TFrmSetUser::DelExecute()
{
    const qint64 id = currentId();
    if (id <= 0)
        return;
    if (!Prompter::instance().askOkCancel(this, QStringLiteral("你确认要删用户吗？")))
        return;
    try {
        // A false result is reported as the protected admin account, and the grid is not reloaded.
        if (!m_users.deleteUser(id)) {
            Prompter::instance().inform(this, QStringLiteral("admin不能被删除！"));
            return;
        }
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    // With 0, the old row position is kept, clamped to the shorter list.
    reloadUsers(0);
}
