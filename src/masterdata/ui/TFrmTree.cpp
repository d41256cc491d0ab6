/*
 * Shows one category tree in a dialog and edits it through a TMyTree that loadTree rebuilds on
 * opening and on refresh. Each node's text is TMyTree::Caption(code, name), and the code and name
 * are parsed back from that text, so the widget item is the only place a node's code is kept.
 * Adding, renaming and deleting change the database through m_tree first and patch the widget only
 * afterwards, so a refusal or database error leaves the widget as it was. With a caller set, the
 * window is a picker that hands the chosen node to the Picked callback and then accepts.
 */
#include "masterdata/ui/TFrmTree.h"

#include "app/DbError.h"
#include "app/ui/InputText.h"
#include "app/ui/Prompter.h"
#include "masterdata/TreeRefusal.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

TFrmTree::TFrmTree(const Database& db, const QString& treeKind, const QString& treeTitle, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_kind(treeKind)
    , m_title(treeTitle)
{
    setObjectName(QStringLiteral("FrmTree"));
    setWindowTitle(m_title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(460, 520);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Double-click is connected to SelectTreeExecute below, so it must not also fold or unfold the
    // node.
    TreeView1->setExpandsOnDoubleClick(false);

    // Each action is owned by and added to the dialog and wired to one slot; the buttons below
    // only trigger these actions.
    auto action = [this](const char* name, const QString& text, void (TFrmTree::*slot)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    AddNewItem = action("AddNewItem", QStringLiteral("新增同级(&N)"), &TFrmTree::AddNewItemExecute);
    AddSubItem = action("AddSubItem", QStringLiteral("新增子级(&S)"), &TFrmTree::AddSubItemExecute);
    EditItem = action("EditItem", QStringLiteral("编    辑(&E)"), &TFrmTree::EditItemExecute);
    DelItem = action("DelItem", QStringLiteral("删    除(&D)"), &TFrmTree::DelItemExecute);
    TreeRefresh = action("TreeRefresh", QStringLiteral("刷    新(&R)"), &TFrmTree::TreeRefreshExecute);
    SelectTree = action("SelectTree", QStringLiteral("选择(&C)"), &TFrmTree::SelectTreeExecute);

    auto* buttons = new QVBoxLayout;
    // A button copies its action's text, mnemonic included, and has auto-default off so Enter does
    // not press whichever button last had focus.
    auto button = [&](QAction* a, const char* name) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        buttons->addWidget(b);
        return b;
    };
    BtnSelect = button(SelectTree, "BtnSelect");
    button(AddNewItem, "BtnAddNewItem");
    button(AddSubItem, "BtnAddSubItem");
    button(EditItem, "BtnEditItem");
    button(DelItem, "BtnDelItem");
    button(TreeRefresh, "BtnTreeRefresh");
    auto* close = new QPushButton(QStringLiteral("退    出(&X)"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setAutoDefault(false);
    // Closing rejects the dialog, so a picker's callback is not called when the window is left
    // this way.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    buttons->addStretch();
    // Choosing only means something when a caller waits for the answer.
    BtnSelect->setVisible(false);

    auto* top = new QHBoxLayout(this);
    top->addWidget(TreeView1, 1);
    top->addLayout(buttons);

    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { SelectTreeExecute(); });

    // The tree is filled only after TreeView1 and all buttons exist. An error while reading rows
    // is reported inside loadTree, but one thrown while creating the TMyTree leaves this
    // constructor.
    loadTree();
}

TFrmTree::~TFrmTree() = default;

QString TFrmTree::TitleOf(const QString& treeKind)
{
    // Any kind other than "cust", in any letter case, gets the goods title.
    return treeKind.compare(QLatin1String("cust"), Qt::CaseInsensitive) == 0 ? QStringLiteral("往来单位分类")
                                                                             : QStringLiteral("货品分类");
}

void TFrmTree::setCaller(const QString& callerName, Picked picked)
{
    m_callerName = callerName;
    m_picked = std::move(picked);
    // The select button shows only for a non-empty callback. SelectTreeExecute checks the same
    // condition, so in maintenance mode a double-click picks nothing.
    BtnSelect->setVisible(bool(m_picked));
}

QTreeWidgetItem* TFrmTree::addNode(QTreeWidgetItem* parent, const QString& code, const QString& name)
{
    // CodeOf and NameOf must read back exactly what Caption writes here.
    auto* item = new QTreeWidgetItem(parent, { TMyTree::Caption(code, name) });
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    return item;
}

void TFrmTree::loadTree()
{
    m_tree = std::make_unique<TMyTree>(m_db, m_kind, m_title);
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1, { m_title });
    root->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
    QList<QTreeWidgetItem*> latest { root }; // the latest node of each level; level 0 is the root
    try {
        for (const TreeRow& row : m_tree->LoadTree()) {
            // Rows are placed in the order LoadTree returns them. Example: with levels 1, 2, 1, 3,
            // the first 1 goes under the root and latest becomes [root, A]; the 2 goes under A,
            // giving [root, A, B]; the next 1 goes under the root and cuts latest to [root, C];
            // the 3 is then larger than the size 2 and is dropped.
            if (row.level > latest.size())
                continue; // no node of the level above to hang it under
            QTreeWidgetItem* item = addNode(latest[row.level - 1], row.code, row.name);
            // Cutting latest to the row's level forgets the deeper nodes of the previous branch,
            // so a later row cannot attach to them.
            latest.resize(row.level);
            latest.append(item);
        }
    } catch (const DbError& e) {
        // After a load error, the rows placed so far stay, and the root is still expanded and
        // selected below.
        Prompter::instance().error(this, e.message());
    }
    root->setExpanded(true);
    TreeView1->setCurrentItem(root);
}

QString TFrmTree::GetSelectedCode() const
{
    const QTreeWidgetItem* item = TreeView1->currentItem();
    return item ? TMyTree::CodeOf(item->text(0)) : QString();
}

QString TFrmTree::GetSelectedName() const
{
    const QTreeWidgetItem* item = TreeView1->currentItem();
    return item ? TMyTree::NameOf(item->text(0)) : QString();
}

QString TFrmTree::GetParentCode() const
{
    const QTreeWidgetItem* item = TreeView1->currentItem();
    // The root has no parent, so it gives "", as does having no selection; a first-level node
    // gives the code read from the root's text.
    return item && item->parent() ? TMyTree::CodeOf(item->parent()->text(0)) : QString();
}

void TFrmTree::focusTree()
{
    TreeView1->setFocus();
}

// The name of a new or renamed node. Only an empty answer is refused; blanks are trimmed on storing.
bool TFrmTree::askName(QString& name)
{
    // Cleared before asking, so the caller's variable holds only this answer.
    name.clear();
    if (!InputText(this, QStringLiteral("节点名称"), QStringLiteral("请输入节点名称"), name))
        return false;
    if (name.isEmpty()) {
        Prompter::instance().inform(this, QStringLiteral("请输入节点名称!"));
        return false;
    }
    return true;
}

void TFrmTree::AddNewItemExecute()
{
    // This may be null; the empty-code check below then refuses as well, before selected->parent()
    // is used.
    QTreeWidgetItem* selected = TreeView1->currentItem();
    // The root has no siblings: refused before the user types a name in vain.
    if (GetSelectedCode().isEmpty()) {
        Prompter::instance().inform(this, QStringLiteral("此节点不允许增加同级，请增加子级！"));
        focusTree();
        return;
    }
    QString name;
    if (!askName(name))
        return;
    try {
        const QString code = m_tree->AddSibling(GetSelectedCode(), name);
        // Only the widget is patched. The node goes beside the selection with the trimmed name, as
        // stored, without reloading the tree.
        addNode(selected->parent(), code, name.trimmed());
    } catch (const TreeRefusal& e) {
        Prompter::instance().inform(this, e.message());
        return;
    } catch (const DbError& e) {
        // The full database message goes only to the log; the user sees the generic save-failed
        // prompt.
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().saveFailed(this);
        return;
    }
    focusTree();
}

void TFrmTree::AddSubItemExecute()
{
    QTreeWidgetItem* selected = TreeView1->currentItem();
    // loadTree creates only the root at top level, so this falls back to the root; the second
    // check covers an empty widget.
    if (!selected)
        selected = TreeView1->topLevelItem(0); // nothing selected: a top category
    if (!selected)
        return;
    QString name;
    if (!askName(name))
        return;
    try {
        const QString code = m_tree->AddChild(TMyTree::CodeOf(selected->text(0)), name);
        addNode(selected, code, name.trimmed());
        selected->setExpanded(true);
    } catch (const TreeRefusal& e) {
        Prompter::instance().inform(this, e.message());
        return;
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().saveFailed(this);
        return;
    }
    focusTree();
}

void TFrmTree::EditItemExecute()
{
    const QString code = GetSelectedCode();
    if (code.isEmpty()) {
        Prompter::instance().inform(this, QStringLiteral("总类不允许编辑！"));
        return;
    }
    QString name;
    if (!askName(name))
        return;
    try {
        m_tree->RenameNode(code, name);
        // currentItem is not null here, because a non-empty code needs a selected item. The code
        // stays the same and only the name part of the caption changes.
        TreeView1->currentItem()->setText(0, TMyTree::Caption(code, name.trimmed()));
    } catch (const TreeRefusal& e) {
        Prompter::instance().inform(this, e.message());
        return;
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().saveFailed(this);
        return;
    }
    focusTree();
}

void TFrmTree::DelItemExecute()
{
    const QString code = GetSelectedCode();
    Prompter& p = Prompter::instance();
    try {
        // The refusal check runs before either question, so a node that may not be deleted is
        // refused without asking first.
        TMyTree::CheckDelete(code);
        if (!p.askYesNo(this, QStringLiteral("是否删除该节点?"), QStringLiteral("提示"), Prompter::Icon::Warning))
            return;
        // A node with sub-nodes needs a second yes, because the widget drops them along with it.
        if (m_tree->HasDescendants(code) && !p.askYesNo(this, QStringLiteral("该节点存在子节点，是否全部删除?")))
            return;
        m_tree->DeleteNode(code);
    } catch (const TreeRefusal& e) {
        p.inform(this, e.message());
        return;
    } catch (const DbError& e) {
        p.error(this, e.message());
        return;
    }
    delete TreeView1->currentItem(); // its sub-nodes go with it
    focusTree();
}

void TFrmTree::TreeRefreshExecute()
{
    loadTree();
    focusTree();
}

void TFrmTree::SelectTreeExecute()
{
    if (!m_picked)
        return; // opened for maintenance: nobody waits for a choice
    const QString code = GetSelectedCode();
    // Choosing the root means "no category".
    const QString name = code.isEmpty() ? QString() : GetSelectedName();
    // The callback is copied before the call, so it stays alive even if the call replaces m_picked
    // through setCaller.
    const Picked picked = m_picked;
    picked(code, name);
    // For the root, both strings handed over are empty; the window closes only after the callback
    // has returned.
    accept();
}
