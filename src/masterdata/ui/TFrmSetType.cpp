/*
 * Edits the category list of one kind in a dialog: a toolbar, three entry boxes and a grid. The
 * dialog has three modes. Browse shows the current row read-only in the boxes, while Add and Edit
 * unlock the boxes and enable Cancel and Save. Save checks the code and the name, runs the
 * duplicate-code check against m_oldCode, saves, and reloads with the saved id selected. Adding
 * then starts the next entry, and editing returns to Browse. In pick mode, set by setCaller, a
 * double click hands the row's name to the callback and accepts.
 */
#include "masterdata/ui/TFrmSetType.h"

#include "app/DbError.h"
#include "app/ui/AppIcons.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "masterdata/RecordInUse.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kLayout = QStringLiteral("type");
}

TFrmSetType::TFrmSetType(const Database& db, const QString& listKind, const QString& caption, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
    , m_kind(TdmType::NormalKind(listKind))
{
    setObjectName(QStringLiteral("FrmSetType"));
    // An empty caption falls back to the caption TdmType gives for the kind.
    setWindowTitle(caption.isEmpty() ? TdmType::Caption(m_kind) : caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(640, 460);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    // Builds an action with its tile icon, connects it to a slot and adds it to the dialog.
    // aSelect is built the same way but is never put on the toolbar.
    auto action = [&](const char* name, const QString& text, const QString& glyph, AppIcons::Group group,
                      void (TFrmSetType::*slot)()) {
        auto* a = new QAction(AppIcons::tile(group, glyph), text, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    aAdd = action(
        "aAdd", QStringLiteral("新增"), QStringLiteral("新"), AppIcons::Group::Basic, &TFrmSetType::aAddExecute);
    aEdit = action(
        "aEdit", QStringLiteral("编辑"), QStringLiteral("编"), AppIcons::Group::Basic, &TFrmSetType::aEditExecute);
    aDel = action(
        "aDel", QStringLiteral("删除"), QStringLiteral("删"), AppIcons::Group::Sale, &TFrmSetType::aDelExecute);
    aCancel = action(
        "aCancel", QStringLiteral("取消"), QStringLiteral("消"), AppIcons::Group::System, &TFrmSetType::aCancelExecute);
    aSave = action(
        "aSave", QStringLiteral("保存"), QStringLiteral("存"), AppIcons::Group::Finance, &TFrmSetType::aSaveExecute);
    aExit = action(
        "aExit", QStringLiteral("退出"), QStringLiteral("退"), AppIcons::Group::Help, &TFrmSetType::aExitExecute);
    // Picking has no button of its own: a double click on the grid runs it.
    aSelect = action(
        "aSelect", QStringLiteral("选择"), QStringLiteral("选"), AppIcons::Group::Basic, &TFrmSetType::aSelectExecute);
    tools->addAction(aAdd);
    tools->addAction(aEdit);
    tools->addAction(aDel);
    tools->addSeparator();
    tools->addAction(aCancel);
    tools->addAction(aSave);
    tools->addSeparator();
    tools->addAction(aExit);
    top->addWidget(tools);

    auto* boxes = new QHBoxLayout;
    boxes->setContentsMargins(10, 8, 10, 8);
    auto box = [&](const char* name, const QString& label, int stretch) {
        auto* l = new QLabel(label, this);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        // The note box takes up to 200 characters and the other boxes 50, before LimitBoxes is
        // applied for tType.
        e->setMaxLength(name == QByteArrayView("EditNote") ? 200 : 50);
        l->setBuddy(e);
        // The spacing goes between label and box pairs, never before the first pair.
        if (boxes->count() > 0)
            boxes->addSpacing(14);
        boxes->addWidget(l);
        boxes->addSpacing(4);
        boxes->addWidget(e, stretch);
        return e;
    };
    EditCode = box("EditCode", QStringLiteral("编号"), 1);
    EditName = box("EditName", QStringLiteral("名称"), 2);
    EditNote = box("EditNote", QStringLiteral("备注"), 3);
    LimitBoxes(this, QStringLiteral("tType"));
    top->addLayout(boxes);

    GridType = new DataGrid(this);
    GridType->setObjectName(QStringLiteral("GridType"));
    GridType->setSelectionMode(QAbstractItemView::SingleSelection);
    GridType->setContextMenuPolicy(Qt::CustomContextMenu);
    top->addWidget(GridType, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    top->addWidget(StatusBar1);

    connect(GridType, &DataGrid::currentRowChanged, this, [this](int row) { showRow(row); });
    // aSelect does nothing unless setCaller has given a callback, so outside pick mode a double
    // click has no effect.
    connect(GridType, &DataGrid::rowDoubleClicked, this, [this] { aSelect->trigger(); });
    AttachGridLayoutMenu(GridType, m_db, kLayout);

    ApplyGridLayout(GridType, m_db, kLayout);
    // No id is selected on the first load; setMode then makes the boxes read-only for Browse.
    reload(0);
    setMode(Mode::Browse);
    ArrangeTabOrder(this);
}

QString TFrmSetType::PickCaption(const QString& listKind)
{
    const QString kind = TdmType::NormalKind(listKind);
    if (kind == QLatin1String("department"))
        return QStringLiteral("部门选择");
    if (kind == QLatin1String("depot"))
        return QStringLiteral("仓库选择");
    return TdmType::Caption(kind);
}

void TFrmSetType::setCaller(const QString& callerName, Picked picked)
{
    m_callerName = callerName;
    m_picked = std::move(picked);
}

void TFrmSetType::reload(qint64 selectId)
{
    GridType->setQuery(m_dm.openList(m_kind));
    // Every row is read so that the id search and the count cover the whole list.
    GridType->fetchAll();
    // The loop goes on after a match; with unique ids only one row matches.
    if (selectId > 0)
        for (int r = 0; r < GridType->rowCount(); ++r)
            if (GridType->value(r, QStringLiteral("id")).toLongLong() == selectId)
                GridType->setCurrentRow(r);
    updateCount();
}

void TFrmSetType::updateCount()
{
    StatusBar1->showMessage(QStringLiteral("当前有%1条记录").arg(GridType->rowCount()));
}

qint64 TFrmSetType::currentId() const
{
    const int row = GridType->currentRow();
    return row < 0 ? 0 : GridType->value(row, QStringLiteral("id")).toLongLong();
}

// The boxes follow the grid while browsing; they hold the entry being typed otherwise.
void TFrmSetType::showRow(int row)
{
    // Outside Browse, moving in the grid leaves the boxes alone, so an entry being typed is not
    // overwritten.
    if (m_mode != Mode::Browse || row < 0)
        return;
    try {
        // The boxes are filled from a fresh read by id, not from the grid's cells.
        const TypeRow r = m_dm.row(GridType->value(row, QStringLiteral("id")).toLongLong());
        EditCode->setText(r.code);
        EditName->setText(r.name);
        EditNote->setText(r.note);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmSetType::setMode(Mode mode)
{
    m_mode = mode;
    const bool browse = mode == Mode::Browse;
    aAdd->setEnabled(browse);
    aEdit->setEnabled(browse);
    aDel->setEnabled(browse);
    aCancel->setEnabled(!browse);
    aSave->setEnabled(!browse);
    const QPalette app = QApplication::palette();
    for (QLineEdit* e : { EditCode, EditName, EditNote }) {
        e->setReadOnly(browse);
        QPalette p = e->palette();
        // Read-only boxes are painted in the button colour, and editable boxes in the normal base
        // colour.
        p.setColor(QPalette::Base, browse ? app.color(QPalette::Button) : app.color(QPalette::Base));
        e->setPalette(p);
    }
}

void TFrmSetType::aAddExecute()
{
    QString code;
    try {
        // The next code is fetched before the mode changes, so a failure leaves the dialog in
        // Browse.
        code = m_dm.nextCode(m_kind);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    setMode(Mode::Add);
    // m_editId is 0 for a new entry, but save decides by mode, passing 0 whenever the mode is Add.
    m_editId = 0;
    EditCode->setText(code);
    EditName->clear();
    EditNote->clear();
    // The suggested code is kept as the old code for the duplicate check in aSaveExecute.
    m_oldCode = EditCode->text();
    EditName->setFocus();
}

void TFrmSetType::aEditExecute()
{
    m_editId = currentId();
    if (m_editId <= 0)
        return; // an empty list has nothing to edit
    setMode(Mode::Edit);
    // In Browse the boxes show the current row, so the old code is that row's stored code.
    m_oldCode = EditCode->text();
    EditName->setFocus();
}

void TFrmSetType::aDelExecute()
{
    const qint64 id = currentId();
    if (id <= 0 || !ConfirmDelete(this))
        return;
    try {
        m_dm.remove(id);
        // The row index is read before reloading. Afterwards the same index becomes current, or
        // the new last row: deleting row 4 of 5 makes row 3 current.
        const int row = GridType->currentRow();
        reload(0);
        if (GridType->rowCount() > 0)
            GridType->setCurrentRow(qMin(row, GridType->rowCount() - 1));
    } catch (const RecordInUse& e) {
        Prompter::instance().inform(this, e.message());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmSetType::aCancelExecute()
{
    // The mode is set before showRow, because showRow does nothing outside Browse.
    setMode(Mode::Browse);
    showRow(GridType->currentRow());
}

void TFrmSetType::aSaveExecute()
{
    if (m_mode == Mode::Browse)
        return;
    Prompter& p = Prompter::instance();
    if (EditCode->text().trimmed().isEmpty()) {
        p.inform(this, QStringLiteral("编码不能为空，请输入名称！"));
        EditCode->setFocus();
        return;
    }
    if (EditName->text().trimmed().isEmpty()) {
        p.inform(this, QStringLiteral("名称不能为空，请输入名称！"));
        EditName->setFocus();
        return;
    }
    qint64 id = 0;
    try {
        // The code is checked against the kind's codes, with m_oldCode passed in. A taken code
        // clears the box.
        if (m_dm.codeTaken(m_kind, EditCode->text(), m_oldCode)) {
            p.inform(this, QStringLiteral("编码重复，请重新输入！"));
            EditCode->clear();
            EditCode->setFocus();
            return;
        }
        id = m_dm.save(
            m_kind, m_mode == Mode::Add ? 0 : m_editId, EditCode->text(), EditName->text(), EditNote->text());
    } catch (const DbError& e) {
        // The database message only goes to the log; the user sees the generic save-failed notice.
        qWarning("%s", qPrintable(e.message()));
        p.saveFailed(this);
        return;
    }
    // Read before reload and aAddExecute change the mode.
    const bool adding = m_mode == Mode::Add;
    try {
        // A failed reload is shown, but the flow still goes on to the next entry or back to
        // Browse.
        reload(id);
    } catch (const DbError& e) {
        p.error(this, e.message());
    }
    // Adding goes on with the next entry; editing ends.
    if (adding) {
        aAddExecute();
    } else {
        setMode(Mode::Browse);
        showRow(GridType->currentRow());
    }
    // Shown even when the reload after the save failed.
    p.inform(this, QStringLiteral("保存成功！"));
}

void TFrmSetType::aExitExecute()
{
    // Leaves Add or Edit first, so closing drops any unsaved entry.
    aCancelExecute();
    reject();
}

void TFrmSetType::aSelectExecute()
{
    const int row = GridType->currentRow();
    if (!m_picked || row < 0)
        return;
    const Picked picked = m_picked;
    // The name is handed over before the dialog accepts.
    picked(GridType->value(row, QStringLiteral("name")).toString().trimmed());
    accept();
}

void TFrmSetType::keyPressEvent(QKeyEvent* event)
{
    // Return and the keypad's Enter are handled alike.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in the note saves; elsewhere it moves on, as Tab does.
        if (focusWidget() == EditNote)
            aSave->trigger();
        else
            focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event); // Esc closes from any mode
}
