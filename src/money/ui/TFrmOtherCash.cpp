/*
 * A grid window over tOtherCash rows, keyed by cashcode. It is filtered by a date range, an item
 * combo and a type button group, which filter() turns into an OtherCashFilter. The item combo is
 * refilled through the event filter each time it is about to drop down, so its list matches the
 * type chosen at that moment. The edit tool reads the current row's othercashtype column to choose
 * the prefix for TFrmAddOtherCash, and openEditor shows any DbError the editor's constructor
 * throws. start runs last, after the tools, filters and table listener are in place.
 */
#include "money/ui/TFrmOtherCash.h"

#include "app/DbError.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/Prompter.h"
#include "money/ui/TFrmAddOtherCash.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

namespace {
const QString kTable = QStringLiteral("tOtherCash");
}

TFrmOtherCash::TFrmOtherCash(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmOtherCash"), QStringLiteral("其他收入支出"), QStringLiteral("othercash"),
            QStringLiteral("DBGridOtherCash"), QStringLiteral("cashcode"), QStringLiteral("共有%1条其他收入支出记录"),
            QSize(1000, 580) },
        parent)
    , m_dm(db)
{
    // Each tool's lambda captures this, so the tools act on this window only.
    addTool("AddIncome", QStringLiteral("新增收入"), QStringLiteral("收"), AppIcons::Group::Finance,
        [this] { AddIncomeExecute(); });
    addTool("AddExpend", QStringLiteral("新增费用"), QStringLiteral("费"), AppIcons::Group::Finance,
        [this] { AddExpendExecute(); });
    addTool("EditOtherCash", QStringLiteral("编辑(&E)"), QStringLiteral("编"), AppIcons::Group::Basic,
        [this] { EditOtherCashExecute(); });
    addTool("DelOtherCash", QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale,
        [this] { DelOtherCashExecute(); });
    FilterBar* f = filters();
    f->addDateRange("DateTimePicker1", "DateTimePicker2", "BtnMonthView", QStringLiteral("▼"));
    ComboName = f->addChoice("ComboName", QStringLiteral("项目名称"), {});
    ComboName->setEditable(true);
    ComboName->setInsertPolicy(QComboBox::NoInsert);
    ComboName->setMinimumWidth(140);
    // The list is filled as it drops down, for the type chosen then.
    ComboName->installEventFilter(this);
    m_type = f->addChoiceGroup("RadioGroup1", QStringLiteral("类型"),
        { { "RadioAll", QStringLiteral("全部") }, { "RadioExpend", QStringLiteral("费用") },
            { "RadioIncome", QStringLiteral("收入") } });
    f->addSearch("BtnSearch", QStringLiteral("查询"), true);
    f->addStretch();
    // Listening to tOtherCash and then calling start come after every filter exists, since both
    // rely on the finished bar.
    listenTo({ kTable });
    start();
}

bool TFrmOtherCash::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before ComboName does, so the list is refilled before the popup
    // opens.
    if (watched == ComboName) {
        const bool press = event->type() == QEvent::MouseButtonPress;
        bool key = false;
        if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            // F4, and Down with Alt held, are the keys that open a combo's popup.
            key = k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier));
        }
        if (press || key)
            fillItems();
    }
    // The event is always passed on and never consumed, so the combo still opens.
    return GridWindow::eventFilter(watched, event);
}

void TFrmOtherCash::fillItems()
{
    const QString typed = ComboName->currentText();
    // Blocking signals keeps clear, addItems and setEditText from emitting change signals
    // mid-refill.
    ComboName->blockSignals(true);
    ComboName->clear();
    try {
        ComboName->addItems(m_dm.itemNames(type()));
    } catch (const DbError& e) {
        // On error the list stays empty, but the typed text is still restored below.
        Prompter::instance().error(this, e.message());
    }
    // clear wipes the edit text, so the text saved above is put back.
    ComboName->setEditText(typed);
    ComboName->blockSignals(false);
}

QString TFrmOtherCash::type() const
{
    QAbstractButton* b = m_type ? m_type->checkedButton() : nullptr;
    // With no group or no checked button this gives the same text as RadioAll's label.
    return b ? b->text() : QStringLiteral("全部");
}

OtherCashFilter TFrmOtherCash::filter() const
{
    OtherCashFilter f;
    f.from = filterBar()->from();
    f.to = filterBar()->to();
    f.type = type();
    // The item is trimmed, and it is empty when the combo does not exist yet.
    f.item = ComboName ? ComboName->currentText().trimmed() : QString();
    return f;
}

void TFrmOtherCash::openEditor(const QString& prefix, const QString& cashcode)
{
    try {
        // The editor's constructor throws for an unknown prefix or a record no longer stored; then
        // no dialog opens.
        GridWindow::openEditor(new TFrmAddOtherCash(db(), prefix, cashcode, this), &TFrmAddOtherCash::saved);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmOtherCash::EditOtherCashExecute()
{
    if (grid()->currentRow() < 0)
        return;
    // A blank key is ignored like having no current row.
    const QString code = currentKey().toString().trimmed();
    if (code.isEmpty())
        return;
    // A row whose type maps to no accepted prefix ends in the constructor's DbError, shown by
    // openEditor.
    openEditor(TdmOtherCash::prefixOfKind(grid()->currentValue(QStringLiteral("othercashtype")).toString()), code);
}

void TFrmOtherCash::DelOtherCashExecute()
{
    if (grid()->currentRow() < 0)
        return;
    // deleteCurrent hands the current key to the lambda, which removes that record through m_dm.
    deleteCurrent([this](const QVariant& key) { m_dm.remove(key.toString()); });
}
