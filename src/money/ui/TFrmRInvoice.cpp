/*
 * Lists the invoices of a period, filtered by dates, partner and kind. Unlike the other lists,
 * changing the kind choice reloads the grid at once. Edit and delete take the current row's
 * billtype and map it through TdmInvoice::prefixOfKind to a command name, such as "EditInvoiceSP"
 * for a received invoice. That command is then run through the main window.
 */
#include "money/ui/TFrmRInvoice.h"

#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"

#include <QComboBox>

TFrmRInvoice::TFrmRInvoice(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmRInvoice"), QStringLiteral("发票查询"), QStringLiteral("invoice"),
            QStringLiteral("DBGridInvoice"), QStringLiteral("cashcode"), QStringLiteral("共有%1条发票记录"),
            QSize(1000, 580) },
        parent)
    , m_dm(db)
{
    addCommand("AddInvoiceSP", QStringLiteral("新增收票单"), QStringLiteral("收"), AppIcons::Group::Finance);
    addCommand("AddInvoiceKP", QStringLiteral("新增开票单"), QStringLiteral("开"), AppIcons::Group::Finance);
    addSeparator();
    addTool("EditCash", QStringLiteral("编辑(&E)"), QStringLiteral("编"), AppIcons::Group::Basic,
        [this] { EditCashExecute(); });
    addTool("DelCash", QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale,
        [this] { DelCashExecute(); });
    FilterBar* f = filters();
    f->addDateRange("DateTimePicker1", "DateTimePicker2", "BtnMonthView", QStringLiteral("▼"));
    f->addPartner("EditCust", "SelectCust", QStringLiteral("..."));
    QComboBox* type = f->addChoice("ComboType", QStringLiteral("类型"),
        { QStringLiteral("全部"), QStringLiteral("收票"), QStringLiteral("开票") });
    // Picking 全部, 收票 or 开票 refreshes the grid as soon as the combo's index changes.
    connect(type, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    f->addSearch();
    f->addStretch();
    setExportMessages(GridExport::NoDataMessages::Report);
    setTargetTable(CommandTarget::Invoice);
    listenTo({ CommandTarget::Invoice });
    start();
}

InvoiceFilter TFrmRInvoice::filter() const
{
    InvoiceFilter f;
    f.from = filterBar()->from();
    f.to = filterBar()->to();
    f.partner = filterBar()->text("EditCust");
    f.kind = filterBar()->text("ComboType");
    return f;
}

QString TFrmRInvoice::commandOfRow(const QString& verb) const
{
    // With no current row there is no billtype to read, so no command name is built.
    if (grid()->currentRow() < 0)
        return {};
    // The kind comes from the row's billtype column, not from the kind filter, so a list showing
    // 全部 still edits each row with its own command.
    const QString prefix = TdmInvoice::prefixOfKind(grid()->currentValue(QStringLiteral("billtype")).toString());
    // A billtype that prefixOfKind returns no prefix for yields an empty name, never a bare
    // "EditInvoice" or "DelInvoice".
    return prefix.isEmpty() ? QString() : verb + QStringLiteral("Invoice") + prefix;
}

void TFrmRInvoice::EditCashExecute()
{
    // An empty name means no row or an unmapped kind; nothing is run then.
    const QString command = commandOfRow(QStringLiteral("Edit"));
    if (!command.isEmpty())
        runCommand(command);
}

void TFrmRInvoice::DelCashExecute()
{
    const QString command = commandOfRow(QStringLiteral("Del"));
    if (!command.isEmpty())
        runCommand(command);
}
