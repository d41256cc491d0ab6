/*
 * Shows the account report in a GridWindow with two views picked by radio buttons: a summary on
 * the layout key "raccount" and a detail ledger on "accountdetail". Changing the view swaps the
 * grid's columns and the grid's layout menu, and the tool bar's FieldShow and SaveField actions
 * are rerouted so they always act on the key of the view shown.
 */
#include "reports/ui/TFrmRAccount.h"

#include "app/DbError.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmFieldShow.h"
#include "app/ui/WindowHost.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

TFrmRAccount::TFrmRAccount(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmRAccount"), QStringLiteral("账户报表"), QStringLiteral("raccount"),
            QStringLiteral("DBGridAccount"), QString(), QString(), QSize(1080, 600), QStringLiteral("LabelCount"), true,
            false },
        parent)
    , m_dm(db)
{
    addCommand("AddFKBill", QStringLiteral("新增付款单"), QStringLiteral("付"), AppIcons::Group::Finance);
    addCommand("AddSKBill", QStringLiteral("新增收款单"), QStringLiteral("收"), AppIcons::Group::Finance);
    FilterBar* f = filters();
    f->addDateRange("DateTimePicker1", "DateTimePicker2", "BtnMonthView", QStringLiteral("▼"));
    f->addLookup("ComboAccount", QStringLiteral("账户名称"), QStringLiteral("tAccount"), QStringLiteral("name"));
    f->addSearch();
    f->addStretch();
    // The summary button comes first; a click on either button runs ViewChanged.
    m_view = f->addChoiceGroup("RadioGroup1", QString(),
        { { "RadioSum", QStringLiteral("汇总") }, { "RadioDetail", QStringLiteral("明细") } });
    connect(m_view, &QButtonGroup::buttonClicked, this, [this] { ViewChanged(); });
    setExportMessages(GridExport::NoDataMessages::Report);
    listenTo({ CommandTarget::Payment, CommandTarget::Account, QStringLiteral("tOtherCash") });
    start();

    // The layout entries of the tool bar and of the grid's menu follow the view shown.
    if (QToolBar* tools = toolBar())
        for (QAction* a : tools->actions()) {
            if (a->objectName() == QLatin1String("FieldShow")) {
                // Removes the window's existing handlers on the action so only the view-aware one
                // below runs.
                disconnect(a, &QAction::triggered, this, nullptr);
                connect(a, &QAction::triggered, this, [this] { fieldShow(); });
            } else if (a->objectName() == QLatin1String("SaveField")) {
                disconnect(a, &QAction::triggered, this, nullptr);
                connect(a, &QAction::triggered, this, [this] { saveField(); });
            }
        }
    useLayout();
}

AccountFilter TFrmRAccount::filter() const
{
    AccountFilter f;
    f.from = filterBar()->from();
    f.to = filterBar()->to();
    f.account = filterBar()->text("ComboAccount");
    return f;
}

QString TFrmRAccount::layoutKey() const
{
    return m_ledger ? QStringLiteral("accountdetail") : QStringLiteral("raccount");
}

void TFrmRAccount::ViewChanged()
{
    // The ledger view is chosen only when RadioDetail is checked; with no button checked it falls
    // back to the summary.
    const bool ledger
        = m_view->checkedButton() && m_view->checkedButton()->objectName() == QLatin1String("RadioDetail");
    // The grid is reset and re-laid only when the view really changes, but the data reloads on
    // every click.
    if (ledger != m_ledger) {
        m_ledger = ledger;
        // The other view has other columns: its rows are not sorted by this one's.
        grid()->closeData();
        grid()->sortByText(QString());
        useLayout();
    }
    reload();
}

// The columns of the view's layout, and the grid's menu on that layout with the window's commands.
void TFrmRAccount::useLayout()
{
    try {
        ApplyGridLayout(grid(), db(), layoutKey());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    // The menu is built for one layout key, so the previous one is dropped before a menu for the
    // current key is attached.
    delete m_menu;
    m_menu = AttachGridLayoutMenu(grid(), db(), layoutKey(), [this] { reload(); });
    QList<QAction*> commands;
    // The tool bar actions before its first separator go at the top of the grid's menu, followed
    // by a separator, ahead of the layout entries.
    if (QToolBar* tools = toolBar())
        for (QAction* a : tools->actions()) {
            if (a->isSeparator())
                break;
            commands << a;
        }
    QAction* first = m_menu->actions().value(0);
    m_menu->insertActions(first, commands);
    m_menu->insertSeparator(first);
}

void TFrmRAccount::fieldShow()
{
    QPointer<TFrmRAccount> self(this);
    const QString key = layoutKey();
    // The key is fixed when the dialog opens: if the window is gone, the dialog is cancelled or
    // the view has changed since, the grid is left alone; a failed layout read is shown and skips
    // the reload.
    WindowHost::open(new TFrmFieldShow(db(), key, this), [self, key](int result) {
        if (!self || result != QDialog::Accepted || key != self->layoutKey())
            return;
        try {
            ApplyGridLayout(self->grid(), self->db(), key);
        } catch (const DbError& e) {
            Prompter::instance().error(self, e.message());
            return;
        }
        self->reload();
    });
}

void TFrmRAccount::saveField()
{
    try {
        // Saves the grid's current columns under the layout key of the view shown.
        SaveGridLayout(grid(), db(), layoutKey(), true);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}
