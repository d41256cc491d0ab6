/*
 * Shows database rows in a DataGrid inside a dialog, with an optional tool bar, a filter bar
 * created on first use and a row count in the status bar. The members query, totals, rowAction and
 * afterReload supply the data and the row behaviour. Calling start appends the standard tools
 * after the caller's, builds the pop-up menu, applies the column layout and loads the rows. Each
 * reload keeps or restores a current row and publishes its key for the table set with
 * setTargetTable. Change notices for the tables given to listenTo reload the rows, selecting the
 * changed key.
 */
#include "app/ui/GridWindow.h"

#include "app/ChangeNotifier.h"
#include "app/DbError.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DataGridModel.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/FilterBar.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/GridPrint.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmFieldShow.h"
#include "app/ui/WindowHost.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Keys compare as trimmed text. An invalid or blank key gives an empty text, which selectKey and
// deleteCurrent treat as no key.
QString keyText(const QVariant& key)
{
    return key.toString().trimmed();
}
} // namespace

GridWindow::GridWindow(const Database& db, const Setup& setup, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    // Drops the help button and adds a maximize button to the title bar.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    if (setup.size.isValid())
        resize(setup.size);

    m_top = new QVBoxLayout(this);
    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->setSpacing(0);
    if (setup.toolBar) {
        m_tools = new QToolBar(this);
        m_tools->setObjectName(QStringLiteral("ToolBar1"));
        m_tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        m_tools->setIconSize(QSize(24, 24));
        m_top->addWidget(m_tools);
    }

    m_grid = new DataGrid(this);
    m_grid->setObjectName(setup.gridName);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter lets Return or Enter on the grid run the row action; see eventFilter.
    m_grid->installEventFilter(this);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { rowAction(); });
    // Each change of current row publishes the target again, so commands act on the row in view.
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] { publishTarget(); });
    m_top->addWidget(m_grid, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    m_countLabel = new QLabel(status);
    m_countLabel->setObjectName(setup.countLabel);
    status->addWidget(m_countLabel);
    m_top->addWidget(status);
}

GridWindow::~GridWindow()
{
    // The grid outlives this part of the window; what it signals while it is taken down must not
    // reach the hooks of a window half destroyed.
    m_grid->disconnect(this);
    // Only a window that has a target table published one, and it passes its last published key
    // when clearing.
    if (!m_targetTable.isEmpty())
        CommandTarget::clear(m_targetTable, m_published);
}

QAction* GridWindow::addTool(
    const char* name, const QString& text, const QString& glyph, AppIcons::Group group, std::function<void()> run)
{
    // Without a tool bar the action is created and added to the window itself, so callers get an
    // action either way.
    QAction* a = m_tools ? m_tools->addAction(AppIcons::tile(group, glyph), text) : new QAction(text, this);
    if (!m_tools)
        addAction(a);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, std::move(run));
    return a;
}

QAction* GridWindow::addCommand(const char* name, const QString& text, const QString& glyph, AppIcons::Group group)
{
    const QString command = QLatin1String(name);
    QAction* a = addTool(name, text, glyph, group, [this, command] { runCommand(command); });
    // When the application has an action of the same name, the tool copies its enabled state now
    // and follows each later change.
    if (QAction* main = FindAction(command)) {
        a->setEnabled(main->isEnabled());
        connect(main, &QAction::enabledChanged, a, &QAction::setEnabled);
    }
    return a;
}

void GridWindow::addSeparator()
{
    if (m_tools)
        m_tools->addSeparator();
}

FilterBar* GridWindow::filters()
{
    if (!m_filters) {
        m_filters = new FilterBar(m_db, objectName(), this);
        // Created once, on the first call, and placed below the tool bar, or at the top when there
        // is none.
        m_top->insertWidget(m_tools ? 1 : 0, m_filters);
        connect(m_filters, &FilterBar::searchRequested, this, [this] {
            m_searched = true;
            reload();
        });
    }
    return m_filters;
}

void GridWindow::setTargetTable(const QString& table)
{
    m_targetTable = table;
}

void GridWindow::listenTo(const QStringList& tables)
{
    // The notifier is connected on the first call only. Later calls just add tables to the list
    // that one connection checks, so a single change reloads the window once.
    if (m_tables.isEmpty())
        connect(&ChangeNotifier::instance(), &ChangeNotifier::changed, this,
            [this](const QString& table, const QVariant& key) {
                if (m_tables.contains(table, Qt::CaseInsensitive))
                    reload(key);
            });
    m_tables << tables;
}

void GridWindow::setBody(QWidget* body)
{
    // The body takes the grid's place and stretch in the layout. The grid is reparented into the
    // body unless it already sits inside it; placing it in the body's own layout is left to the
    // caller.
    const int at = m_top->indexOf(m_grid);
    m_top->insertWidget(at, body, 1);
    m_top->removeWidget(m_grid);
    if (m_grid->parentWidget() != body && !body->isAncestorOf(m_grid))
        m_grid->setParent(body);
}

void GridWindow::start()
{
    // A separator divides the caller's tools from the standard ones only when the caller added
    // some.
    if (m_tools) {
        if (!m_tools->actions().isEmpty())
            m_tools->addSeparator();
    }
    addTool("FieldShow", QStringLiteral("显示设置(&F)"), QStringLiteral("列"), AppIcons::Group::System,
        [this] { FieldShowExecute(); });
    addTool("SaveField", QStringLiteral("保存显示(&S)"), QStringLiteral("存"), AppIcons::Group::System,
        [this] { SaveFieldExecute(); });
    addTool(
        "Excel", QStringLiteral("导出(&E)"), QStringLiteral("导"), AppIcons::Group::Report, [this] { ExcelExecute(); });
    addTool(
        "Print", QStringLiteral("打印(&P)"), QStringLiteral("印"), AppIcons::Group::Report, [this] { PrintExecute(); });
    addSeparator();
    addTool("CloseFrm", QStringLiteral("关闭(&C)"), QStringLiteral("关"), AppIcons::Group::Help, [this] { reject(); });

    if (m_setup.popupMenu) {
        // The grid's pop-up menu: the window's commands, then the column layout entries.
        QMenu* menu = AttachGridLayoutMenu(m_grid, m_db, m_setup.layout, [this] { reload(); });
        // The menu's entries work on the layout of the moment, which a window of several views
        // changes.
        if (QAction* a = menu->findChild<QAction*>(QStringLiteral("FieldShow"))) {
            // The menu's own connections are cut so each entry runs the window's handler. That
            // handler reads m_setup.layout when triggered rather than the layout captured when the
            // menu was built.
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] { FieldShowExecute(); });
        }
        if (QAction* a = menu->findChild<QAction*>(QStringLiteral("SaveField"))) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] { SaveFieldExecute(); });
        }
        // Tools are copied into the menu up to the first separator, which covers the caller's
        // tools when they include no separator of their own.
        QList<QAction*> commands;
        if (m_tools)
            for (QAction* a : m_tools->actions()) {
                if (a->isSeparator())
                    break;
                commands << a;
            }
        if (!commands.isEmpty()) {
            // The commands and then a separator go in before the first layout entry, so the
            // separator falls between the commands and the layout entries.
            QAction* first = menu->actions().value(0);
            menu->insertActions(first, commands);
            menu->insertSeparator(first);
        }
    }

    // A layout error is reported, but the rows are still loaded.
    try {
        ApplyGridLayout(m_grid, m_db, m_setup.layout);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    reload();
    ArrangeTabOrder(this, true);
}

int GridWindow::count()
{
    // Reads every chunk so that rowCount is the full number of rows; reload uses this when there
    // are no totals.
    m_grid->fetchAll();
    return m_grid->rowCount();
}

QVariant GridWindow::currentKey() const
{
    const int row = m_grid->currentRow();
    if (row < 0 || m_setup.keyField.isEmpty())
        return QVariant();
    return m_grid->value(row, m_setup.keyField);
}

void GridWindow::reload(const QVariant& select)
{
    // Taken before the new query replaces the rows, so the previous selection can be restored.
    const QVariant current = currentKey();
    const int oldRow = m_grid->currentRow();
    try {
        // With totals, the count comes from them and the grid need not read all its rows. Without
        // them, count() reads everything.
        if (const std::optional<DataGrid::FooterTotals> t = totals()) {
            m_grid->setQuery(query(), *t);
            m_count = int(t->count);
        } else {
            m_grid->setQuery(query());
            m_count = count();
        }
    } catch (const DbError& e) {
        // The grid is closed and the count set to zero, so the label shows no stale number.
        m_grid->closeData();
        m_count = 0;
        Prompter::instance().error(this, e.message());
    }
    // The row asked for, else the row that was current, else the row at the same place.
    if (!selectKey(select, true) && !selectKey(current, false)) {
        const int rows = m_grid->rowCount();
        if (rows > 0)
            m_grid->setCurrentRow(qBound(0, oldRow, rows - 1));
    }
    showCount();
    publishTarget();
    afterReload();
}

bool GridWindow::selectKey(const QVariant& key, bool asked)
{
    const QString wanted = keyText(key);
    if (wanted.isEmpty() || m_setup.keyField.isEmpty())
        return false;
    // The grid reads in chunks: for a row asked for, read on until it turns up or the rows end; the
    // row merely current before is looked for among the rows read (a new query over years of lines
    // is not read to its end to find it again).
    for (int r = 0;; ++r) {
        if (r >= m_grid->rowCount()) {
            DataGridModel* model = m_grid->gridModel();
            if (!asked || !model->canFetchMore())
                return false;
            model->fetchMore();
            // fetchMore may add no rows; without this check the loop would never end.
            if (r >= m_grid->rowCount())
                return false;
        }
        if (keyText(m_grid->value(r, m_setup.keyField)) == wanted) {
            m_grid->setCurrentRow(r);
            return true;
        }
    }
}

// countText is an arg pattern filled with m_count.
void GridWindow::showCount()
{
    // Reports without a record count give no count text.
    m_countLabel->setText(m_setup.countText.isEmpty() ? QString() : m_setup.countText.arg(m_count));
}

void GridWindow::publishTarget()
{
    // A window without a target table publishes nothing.
    if (m_targetTable.isEmpty())
        return;
    m_published = currentKey();
    CommandTarget::set(m_targetTable, m_published, this);
}

bool GridWindow::runCommand(const QString& name)
{
    // Publishing first means the command sees the row that is current when it runs.
    publishTarget();
    return RunCommand(name, this);
}

void GridWindow::deleteCurrent(const std::function<void(const QVariant& key)>& remove)
{
    const QVariant key = currentKey();
    // With no current key, or when deletion is not confirmed, nothing happens. Otherwise the rows
    // reload whatever the outcome. Refusals are shown as information and other database errors as
    // errors.
    if (keyText(key).isEmpty() || !ConfirmDelete(this))
        return;
    try {
        remove(key);
    } catch (const DbRefusal& e) {
        Prompter::instance().inform(this, e.message());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    reload();
}

void GridWindow::showDialog(QDialog* dialog)
{
    WindowHost::open(dialog);
}

void GridWindow::FieldShowExecute()
{
    // The chooser may finish after the window is gone; the QPointer keeps the callback from using
    // it.
    QPointer<GridWindow> self(this);
    WindowHost::open(new TFrmFieldShow(m_db, m_setup.layout, this), [self](int result) {
        // The chosen columns show at once rather than the next time the window opens.
        if (!self || result != QDialog::Accepted)
            return;
        try {
            ApplyGridLayout(self->m_grid, self->m_db, self->m_setup.layout);
        } catch (const DbError& e) {
            Prompter::instance().error(self, e.message());
            // After a layout error the rows are not reloaded.
            return;
        }
        self->reload();
    });
}

void GridWindow::SaveFieldExecute()
{
    try {
        SaveGridLayout(m_grid, m_db, m_setup.layout, true);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void GridWindow::ExcelExecute()
{
    // m_exportKind chooses between the general export and the Excel export. The Excel export uses
    // m_exportMessages for an empty grid and proposes the window title as the file name.
    if (m_exportKind == ExportKind::General)
        ExportGrid(m_grid);
    else
        ExportGridToExcel(m_grid, windowTitle(), m_exportMessages);
}

void GridWindow::setLayoutKey(const QString& layout)
{
    // An unchanged layout leaves the grid as it is. Otherwise the data is closed before the new
    // columns apply and no reload follows, so the grid shows no rows until the caller reloads.
    if (layout == m_setup.layout)
        return;
    m_setup.layout = layout;
    m_grid->closeData();
    try {
        ApplyGridLayout(m_grid, m_db, layout);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void GridWindow::PrintExecute()
{
    PrintGrid(windowTitle(), m_grid);
}

bool GridWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return or Enter runs the row action only when a row is current, and the key is consumed.
        // Other keys and events go on as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->currentRow() >= 0) {
            rowAction();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
