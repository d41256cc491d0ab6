/*
 * Lists the bill kinds read by TdmBillType in a grid and opens TFrmSetBillType for the kind
 * double-clicked, reading the list again when that editor closes.
 */
#include "bills/ui/TFrmBillType.h"

#include "app/DbError.h"
#include "app/ui/DataGrid.h"
#include "app/ui/GridLayout.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/TdmBillType.h"
#include "bills/ui/TFrmSetBillType.h"

#include <QPointer>
#include <QVBoxLayout>

TFrmBillType::TFrmBillType(const Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_kinds(std::make_unique<TdmBillType>(db))
{
    setObjectName(QStringLiteral("FrmBillType"));
    setWindowTitle(QStringLiteral("单据列表"));
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRecordNumbers(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(DBGridEh1);
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this](int) { EditCurrent(); });
    ApplyGridLayout(DBGridEh1, m_db, QStringLiteral("billtype"));
    Refresh();
    resize(1000, 420);
}

TFrmBillType::~TFrmBillType() = default;

void TFrmBillType::Refresh()
{
    // The current row is remembered before the query is replaced and restored clamped to the new
    // row count; e.g. row 7 with 5 rows left lands on row 4.
    const int row = DBGridEh1->currentRow();
    DBGridEh1->setQuery(m_kinds->OpenList());
    DBGridEh1->fetchAll();
    if (DBGridEh1->rowCount() > 0)
        DBGridEh1->setCurrentRow(qBound(0, row, DBGridEh1->rowCount() - 1));
}

void TFrmBillType::EditCurrent()
{
    const QString name = DBGridEh1->currentValue(QStringLiteral("name")).toString();
    if (name.isEmpty())
        return;
    // The editor opens without blocking, so this dialog may be gone when it closes; the guard
    // makes the callback do nothing then, and a read error is shown instead of leaving the
    // callback.
    QPointer<TFrmBillType> self(this);
    WindowHost::open(new TFrmSetBillType(m_kinds.get(), name, this), [self](int) {
        if (!self)
            return;
        try {
            self->Refresh();
        } catch (const DbError& e) {
            Prompter::instance().error(self, e.message());
        }
    });
}
