/*
 * Lets the user choose which fields of a named layout are shown by moving entries between two
 * lists: the left one holds hidden fields, the right one shown fields. load splits the layout's
 * rows by their show flag. The move buttons and double-clicks shift entries between the lists. OK
 * hands both lists to FieldShowLayout::setShown and closes the dialog. After every move,
 * updateButtons enables each move button only when its source list has entries.
 */
#include "app/ui/TFrmFieldShow.h"

#include "app/DbError.h"
#include "app/FieldShowLayout.h"
#include "app/ui/Prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TFrmFieldShow::TFrmFieldShow(const Database& db, const QString& layoutName, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_layout(layoutName)
{
    setObjectName(QStringLiteral("TFrmFieldShow"));
    setWindowTitle(QStringLiteral("设置列显示"));

    auto* labelLeft = new QLabel(QStringLiteral("未选择的字段"), this);
    auto* labelRight = new QLabel(QStringLiteral("已选择的字段"), this);
    m_left = new QListWidget(this);
    m_left->setObjectName(QStringLiteral("ListLeft"));
    m_right = new QListWidget(this);
    m_right->setObjectName(QStringLiteral("ListRight"));
    for (QListWidget* list : { m_left, m_right }) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumSize(150, 260);
    }

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // No move button is auto-default, so Enter goes to OK rather than to whichever arrow last
        // had focus.
        b->setAutoDefault(false);
        return b;
    };
    m_add = button("BtnAdd", QStringLiteral(">"));
    m_remove = button("BtnRemove", QStringLiteral("<"));
    m_addAll = button("BtnAddAll", QStringLiteral(">>"));
    m_removeAll = button("BtnRemoveAll", QStringLiteral("<<"));
    QPushButton* ok = button("BtnOk", QStringLiteral("确定(&Y)"));
    ok->setDefault(true);
    QPushButton* exit = button("BtnExit", QStringLiteral("退出(&E)"));

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : { m_add, m_remove, m_addAll, m_removeAll })
        moves->addWidget(b);
    moves->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(labelLeft, 0, 0);
    grid->addWidget(labelRight, 0, 2);
    grid->addWidget(m_left, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(m_right, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, [this] { moveSelected(m_left, m_right); });
    connect(m_remove, &QPushButton::clicked, this, [this] { moveSelected(m_right, m_left); });
    connect(m_addAll, &QPushButton::clicked, this, [this] { moveAll(m_left, m_right); });
    connect(m_removeAll, &QPushButton::clicked, this, [this] { moveAll(m_right, m_left); });
    connect(m_left, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(m_left, m_right); });
    connect(m_right, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(m_right, m_left); });
    connect(ok, &QPushButton::clicked, this, &TFrmFieldShow::save);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    load();
}

void TFrmFieldShow::load()
{
    try {
        // Rows are added in the order allRows returns them; if allRows throws, the error is shown
        // and both lists stay empty.
        for (const FieldShowRow& r : FieldShowLayout(m_db).allRows(m_layout))
            (r.show ? m_right : m_left)->addItem(r.name);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    updateButtons();
}

void TFrmFieldShow::moveSelected(QListWidget* from, QListWidget* to)
{
    const QList<QListWidgetItem*> items = from->selectedItems();
    // Keep the source list's order among the moved entries.
    QList<int> rows;
    for (QListWidgetItem* i : items)
        rows.append(from->row(i));
    std::sort(rows.begin(), rows.end());
    QList<QListWidgetItem*> taken;
    // Items are taken from the highest row down so the remaining indices stay valid, and
    // prepending restores ascending order: selected rows 4 and 1 sort to 1, 4, row 4 is taken
    // first, then row 1 is prepended, giving [row 1, row 4].
    for (int k = static_cast<int>(rows.size()) - 1; k >= 0; --k)
        taken.prepend(from->takeItem(rows.at(k)));
    // Moved entries go to the end of the target list and become its only selection, so they can be
    // moved straight back.
    to->clearSelection();
    for (QListWidgetItem* i : taken) {
        to->addItem(i);
        i->setSelected(true);
    }
    updateButtons();
}

void TFrmFieldShow::moveAll(QListWidget* from, QListWidget* to)
{
    // Always taking row 0 empties the source in order, so the entries keep their sequence at the
    // end of the target.
    while (from->count() > 0)
        to->addItem(from->takeItem(0));
    updateButtons();
}

void TFrmFieldShow::updateButtons()
{
    // Buttons are enabled by whether a list has entries, not by its selection; moving with nothing
    // selected moves nothing.
    m_add->setEnabled(m_left->count() > 0);
    m_addAll->setEnabled(m_left->count() > 0);
    m_remove->setEnabled(m_right->count() > 0);
    m_removeAll->setEnabled(m_right->count() > 0);
}

void TFrmFieldShow::save()
{
    QStringList hidden;
    QStringList shown;
    for (int i = 0; i < m_left->count(); ++i)
        hidden.append(m_left->item(i)->text());
    for (int i = 0; i < m_right->count(); ++i)
        shown.append(m_right->item(i)->text());
    try {
        // Every name in both lists is passed; a failed save shows the error and keeps the dialog
        // open.
        FieldShowLayout(m_db).setShown(m_layout, hidden, shown);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    Prompter::instance().inform(this, QStringLiteral("修改完成！"));
    accept();
}
