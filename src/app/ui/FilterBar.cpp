/*
 * Builds filter panels field by field. Each add call creates its controls, gives them the caller's
 * objectNames, and places them through place() at the current line and column of a grid layout;
 * buttons and choice groups can go to the right of the grid instead. Picker buttons call the
 * optional functions in Pickers with the panel's window and caller name, and write results back
 * into boxes held by QPointer. Callers read values back by objectName through text(), or through
 * from() and to().
 */
#include "app/ui/FilterBar.h"

#include "app/DbError.h"
#include "app/ui/DateRangeMenu.h"
#include "app/ui/FillCombo.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "masterdata/TdmGoods.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A date box with a calendar popup, shown as year-month-day and starting at the given day.
QDateEdit* dateBox(QWidget* parent, const char* name, const QDate& day)
{
    auto* d = new QDateEdit(day, parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

QToolButton* pickButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    return b;
}
} // namespace

// The outer row holds the field grid, which takes all spare width (stretch 1), and then the side
// column of buttons; addChoiceGroup later inserts groups between the two.
FilterBar::FilterBar(const Database& db, const QString& callerName, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
    , m_caller(callerName)
{
    setObjectName(QStringLiteral("PanelFilter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    m_lines = new QGridLayout;
    m_lines->setHorizontalSpacing(6);
    row->addLayout(m_lines, 1);
    m_side = new QVBoxLayout;
    m_side->setSpacing(2);
    row->addLayout(m_side);
}

// Resetting the column to 0 lines the next line's captions and controls up with the columns of the
// lines above.
void FilterBar::newLine()
{
    ++m_line;
    m_column = 0;
}

QLabel* FilterBar::caption(const QString& text)
{
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A caption takes one grid column and the control the next one. On a fresh line the caption lands
// at column 0, the control at column 1, and m_column becomes 2; an empty caption adds only the
// control.
void FilterBar::place(const QString& text, QWidget* control)
{
    if (!text.isEmpty())
        m_lines->addWidget(caption(text), m_line, m_column++);
    m_lines->addWidget(control, m_line, m_column++);
}

void FilterBar::place(const QString& text, QLayout* controls)
{
    if (!text.isEmpty())
        m_lines->addWidget(caption(text), m_line, m_column++);
    m_lines->addLayout(controls, m_line, m_column++);
}

void FilterBar::addDateRange(
    const char* fromName, const char* toName, const char* menuName, const QString& menuText, int days)
{
    // With the default 30 days, the from box starts 30 days before today, so the range spans 31
    // days counting both ends.
    const QDate today = QDate::currentDate();
    // These boxes are what from() and to() read; a second date range replaces them there.
    m_from = dateBox(this, fromName, today.addDays(-days));
    m_to = dateBox(this, toName, today);
    auto* menu = pickButton(this, menuName, menuText);
    menu->setToolTip(QStringLiteral("Month View"));
    DateRangeMenu::attach(menu, m_from, m_to);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(m_to);
    dates->addWidget(menu);
    place(QStringLiteral("查询日期"), dates);
}

QLineEdit* FilterBar::addPartner(const char* editName, const char* buttonName, const QString& buttonText)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(editName));
    edit->setMinimumWidth(160);
    auto* button = pickButton(this, buttonName, buttonText);
    auto* box = new QHBoxLayout;
    box->addWidget(edit, 1);
    box->addWidget(button);
    place(QStringLiteral("往来单位"), box);
    // The picker answers through a callback that may run after the box is gone, so the callback
    // gets a guarded pointer.
    QPointer<QLineEdit> target(edit);
    connect(button, &QToolButton::clicked, this, [this, target] {
        // When no partner picker has been set, the button does nothing.
        if (!Pickers::PartnerPicker)
            return;
        Pickers::PartnerPicker(window(), m_caller, [target](const QString& name) {
            if (target)
                target->setText(name);
        });
    });
    return edit;
}

QLineEdit* FilterBar::addCategory(
    const char* nameName, const char* codeName, const char* buttonName, const QString& kind, const QString& caption)
{
    auto* name = new QLineEdit(this);
    name->setObjectName(QLatin1String(nameName));
    // The name box is read-only and the code box hidden, so both change only through the picker;
    // the code box stays empty until a category is chosen.
    name->setReadOnly(true);
    auto* code = new QLineEdit(this);
    code->setObjectName(QLatin1String(codeName));
    code->hide();
    auto* button = pickButton(this, buttonName, QStringLiteral("…"));
    auto* box = new QHBoxLayout;
    box->addWidget(name, 1);
    box->addWidget(button);
    box->addWidget(code);
    place(caption, box);
    QPointer<QLineEdit> nameBox(name);
    QPointer<QLineEdit> codeBox(code);
    connect(button, &QToolButton::clicked, this, [this, kind, nameBox, codeBox] {
        if (!Pickers::CategoryPicker)
            return;
        // The picker hands back the code first, then the name; both boxes must still exist,
        // otherwise neither is written.
        Pickers::CategoryPicker(window(), m_caller, kind, [nameBox, codeBox](const QString& c, const QString& n) {
            if (nameBox && codeBox) {
                nameBox->setText(n);
                codeBox->setText(c);
            }
        });
    });
    return name;
}

void FilterBar::addGoods(const char* codeName, const char* nameName, const char* specName, const char* buttonName)
{
    auto* code = new QLineEdit(this);
    code->setObjectName(QLatin1String(codeName));
    auto* button = pickButton(this, buttonName, QStringLiteral("…"));
    auto* box = new QHBoxLayout;
    box->addWidget(code, 1);
    box->addWidget(button);
    place(QStringLiteral("货品编号"), box);
    QPointer<QLineEdit> target(code);
    connect(button, &QToolButton::clicked, this, [this, target] {
        if (!Pickers::GoodsPicker)
            return;
        // Only the code box is filled here, with the first code picked; an empty choice leaves it
        // unchanged.
        Pickers::GoodsPicker(window(), m_caller, QString(), QString(), QString(), [target](const QStringList& codes) {
            if (target && !codes.isEmpty())
                target->setText(codes.first());
        });
    });
    addText(nameName, QStringLiteral("货品名称"));
    addText(specName, QStringLiteral("规格型号"));
}

// Shared by the lookup adders: an editable box filled from the database, whose first entry is
// always empty and stands for no filter.
QComboBox* FilterBar::lookupBox(
    const char* name, const QString& text, const QString& table, const QString& column, const QString& type)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setMinimumWidth(110);
    // A database error is shown, and the box is still placed with just the empty entry.
    try {
        FillCombo(c, m_db, table, column, type);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    // An empty entry is added only when the list lacks one at the top: items A, B become "", A, B,
    // while "", A stays as it is.
    if (c->count() == 0 || !c->itemText(0).isEmpty())
        c->insertItem(0, QString()); // no filter
    c->setCurrentIndex(0);
    place(text, c);
    return c;
}

QComboBox* FilterBar::addDepot(const char* name, const QString& text)
{
    // Depots come from the name column of tType rows of type depot; addOperator and addDepartment
    // differ only in the type.
    return lookupBox(name, text, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("depot"));
}

QComboBox* FilterBar::addOperator(const char* name, const QString& text)
{
    return lookupBox(name, text, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("employee"));
}

QComboBox* FilterBar::addDepartment(const char* name, const QString& text)
{
    return lookupBox(name, text, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("department"));
}

QComboBox* FilterBar::addLookup(
    const char* name, const QString& text, const QString& table, const QString& column, const QString& type)
{
    return lookupBox(name, text, table, column, type);
}

QComboBox* FilterBar::addChoice(const char* name, const QString& text, const QStringList& items)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    place(text, c);
    return c;
}

QLineEdit* FilterBar::addText(const char* name, const QString& text)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    place(text, e);
    return e;
}

QComboBox* FilterBar::addPartnerCombo(const char* comboName, const char* buttonName, const QString& text,
    const QStringList& names, const QString& listKind)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(comboName));
    c->setEditable(true);
    c->setMinimumWidth(160);
    c->addItem(QString()); // no filter
    // Empty names are skipped, so the single empty entry at the top stays the only no-filter
    // choice.
    for (const QString& n : names)
        if (!n.isEmpty())
            c->addItem(n);
    c->setCurrentIndex(0);
    auto* button = pickButton(this, buttonName, QStringLiteral("…"));
    auto* box = new QHBoxLayout;
    box->addWidget(c, 1);
    box->addWidget(button);
    place(text, box);
    QPointer<QComboBox> target(c);
    connect(button, &QToolButton::clicked, this, [this, target, listKind] {
        // setEditText lets a picked name show even when it is not among the offered items.
        auto write = [target](const QString& name) {
            if (target)
                target->setEditText(name);
        };
        // Without a listKind the partner picker is used, otherwise the list picker of that kind; a
        // picker that is not set makes the click do nothing.
        if (listKind.isEmpty()) {
            if (Pickers::PartnerPicker)
                Pickers::PartnerPicker(window(), m_caller, write);
        } else if (Pickers::ListPicker) {
            Pickers::ListPicker(window(), m_caller, listKind, write);
        }
    });
    return c;
}

void FilterBar::addGoodsBoxes(const GoodsBoxes& boxes)
{
    auto* code = new QLineEdit(this);
    code->setObjectName(QLatin1String(boxes.code));
    auto* button = pickButton(this, boxes.button, QStringLiteral("…"));
    auto* box = new QHBoxLayout;
    box->addWidget(code, 1);
    box->addWidget(button);
    place(boxes.codeCaption, box);
    QPointer<QLineEdit> codeBox(code);
    // The name and spec boxes follow on the same line; a null spec name gives no spec box and a
    // null guarded pointer.
    QPointer<QLineEdit> nameBox(addText(boxes.name, boxes.nameCaption));
    QPointer<QLineEdit> specBox(boxes.spec ? addText(boxes.spec, boxes.specCaption) : nullptr);
    connect(button, &QToolButton::clicked, this, [this, codeBox, nameBox, specBox] {
        if (!Pickers::GoodsPicker)
            return;
        Pickers::GoodsPicker(window(), m_caller, QString(), QString(), QString(),
            [this, codeBox, nameBox, specBox](const QStringList& codes) {
                // Only the first code picked is used, and nothing happens if the code box was
                // deleted meanwhile.
                if (codes.isEmpty() || !codeBox)
                    return;
                pickGoods(codes.first(), codeBox, nameBox, specBox);
            });
    });
}

// Writes the code first, then looks the goods up; a code with no goods (id 0) leaves the name and
// spec boxes as they were.
void FilterBar::pickGoods(const QString& code, QLineEdit* codeBox, QLineEdit* nameBox, QLineEdit* specBox)
{
    codeBox->setText(code);
    try {
        TdmGoods goods(m_db);
        const qint64 id = goods.idOfCode(code);
        if (id == 0)
            return;
        const GoodsInput g = goods.load(id);
        if (nameBox)
            nameBox->setText(g.goodsName);
        if (specBox)
            specBox->setText(g.goodsUnit);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

// The control is reparented to the panel. The span is at least 1, so a span of 0 still takes one
// column, and m_column moves past every spanned column.
void FilterBar::addWidget(QWidget* control, const QString& text, int span)
{
    control->setParent(this);
    if (!text.isEmpty())
        m_lines->addWidget(caption(text), m_line, m_column++);
    m_lines->addWidget(control, m_line, m_column, 1, qMax(1, span), Qt::AlignLeft);
    m_column += qMax(1, span);
}

// Each group goes into the outer row at index 1, right after the field grid. A later group is
// inserted at that same index, so it appears to the left of earlier ones, all of them before the
// side column.
QButtonGroup* FilterBar::addChoiceGroup(
    const char* groupName, const QString& title, const QList<QPair<const char*, QString>>& buttons)
{
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QLatin1String(groupName));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 2, 8, 2);
    column->setSpacing(0);
    auto* group = new QButtonGroup(box);
    for (const auto& [name, text] : buttons) {
        auto* r = new QRadioButton(text, box);
        r->setObjectName(QLatin1String(name));
        column->addWidget(r);
        group->addButton(r);
    }
    if (!group->buttons().isEmpty())
        group->buttons().first()->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    qobject_cast<QHBoxLayout*>(layout())->insertLayout(1, row);
    return group;
}

QPushButton* FilterBar::addButton(const char* name, const QString& text, bool side)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (side)
        m_side->addWidget(b);
    else
        place(QString(), b);
    return b;
}

QPushButton* FilterBar::addSearch(const char* name, const QString& text, bool side)
{
    QPushButton* b = addButton(name, text, side);
    // The click is forwarded as searchRequested; the panel runs no search itself.
    connect(b, &QPushButton::clicked, this, &FilterBar::searchRequested);
    return b;
}

void FilterBar::addStretch()
{
    // Stretches the column just past every column used so far on any line: if columns 0 to 4 are
    // in use, column 5 gets the stretch, which pushes the fields to the left.
    m_lines->setColumnStretch(m_lines->columnCount(), 1);
}

QDate FilterBar::from() const
{
    return m_from ? m_from->date() : QDate();
}

QDate FilterBar::to() const
{
    return m_to ? m_to->date() : QDate();
}

// Line edits are looked up first by objectName; one that sits inside a combo box is skipped, so
// the combo box's own currentText is read instead. Surrounding spaces are removed either way.
QString FilterBar::text(const char* name) const
{
    const QString n = QLatin1String(name);
    if (auto* e = findChild<QLineEdit*>(n); e && !qobject_cast<QComboBox*>(e->parent()))
        return e->text().trimmed();
    if (auto* c = findChild<QComboBox*>(n))
        return c->currentText().trimmed();
    return QString();
}
