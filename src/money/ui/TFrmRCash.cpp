/*
 * Lists receipts and payments in a grid window. Its rows come from the header's query() and
 * count(), which pass the filter bar's state, gathered in filter(), to the data module. The
 * constructor registers the two add commands and the edit and delete tools, builds the filter bar,
 * and only then starts the window. Edit and delete read the current row's key and run the command
 * name the data module derives from it.
 */
#include "money/ui/TFrmRCash.h"

#include "app/ui/CommandTarget.h"
#include "app/ui/FilterBar.h"

TFrmRCash::TFrmRCash(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmRCash"), QStringLiteral("往来账务"), QStringLiteral("cash"), QStringLiteral("DBGridCash"),
            QStringLiteral("billcode"), QStringLiteral("共有%1条往来账务记录"), QSize(1080, 600) },
        parent)
    , m_dm(db)
{
    addCommand("AddFKBill", QStringLiteral("新增付款单"), QStringLiteral("付"), AppIcons::Group::Finance);
    addCommand("AddSKBill", QStringLiteral("新增收款单"), QStringLiteral("收"), AppIcons::Group::Finance);
    addSeparator();
    addTool("EditCash", QStringLiteral("编辑(&E)"), QStringLiteral("编"), AppIcons::Group::Basic,
        [this] { EditCashExecute(); });
    addTool("DelCash", QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale,
        [this] { DelCashExecute(); });
    // The widget names given here are the ones filter() reads back by name, so renaming one means
    // renaming it in both places.
    FilterBar* f = filters();
    f->addDateRange("DateTimePicker1", "DateTimePicker2", "BtnMonthView", QStringLiteral("▼"));
    f->addPartner("EditCust", "SelectCust", QStringLiteral("..."));
    f->addChoice("ComboType", QStringLiteral("类型"),
        { QStringLiteral("全部"), QStringLiteral("付款"), QStringLiteral("收款") });
    f->addSearch();
    f->addStretch();
    setExportMessages(GridExport::NoDataMessages::Report);
    setTargetTable(CommandTarget::Payment);
    listenTo({ CommandTarget::Payment });
    start();
}

CashFilter TFrmRCash::filter() const
{
    CashFilter f;
    f.from = filterBar()->from();
    f.to = filterBar()->to();
    f.partner = filterBar()->text("EditCust");
    // The type goes into the filter as the choice text the bar returns for ComboType, not as an
    // index.
    f.type = filterBar()->text("ComboType");
    return f;
}

// Edit and delete run the main window's command of the row's kind (receipt or payment).
void TFrmRCash::EditCashExecute()
{
    // A blank or whitespace-only key, such as an empty key cell, runs no command.
    const QString code = currentKey().toString().trimmed();
    if (!code.isEmpty())
        runCommand(TdmRCash::editActionName(code));
}

void TFrmRCash::DelCashExecute()
{
    const QString code = currentKey().toString().trimmed();
    if (!code.isEmpty())
        runCommand(TdmRCash::deleteActionName(code));
}
