/*
 * Import dialog that brings a spreadsheet's rows into the database through TdmImport. A file can
 * be chosen with the tool button, by clicking an empty part of the window or by dropping it, and
 * is read whole into m_book. The chosen sheet's column names go into m_columns and its rows into
 * the preview grid dg2, where rows can still be edited or deleted. The mapping grid dg1 shows
 * m_mapping, and only its spreadsheet-column cells are editable, from a pick list over m_columns.
 * startImport passes the mapping, the columns and the preview rows to TdmImport::import, keeps the
 * ImportResult, and lets its failures be saved as CSV.
 */
#include "maintenance/ui/TfrmExcel.h"

#include "app/DbError.h"
#include "app/ui/Prompter.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Column indexes of dg1; the order must match the header labels and the texts list in
// fillMappingGrid.
enum MappingColumn { ColFieldName, ColNeed, ColSField, ColFField };

// The pick list of the mapping grid's spreadsheet column: the current sheet's column names.
class PickListDelegate : public QStyledItemDelegate {
public:
    // Keeps a pointer to the list, not a copy, so every editor it creates shows the columns of the
    // sheet chosen at that moment. The list must outlive the delegate.
    PickListDelegate(const QStringList* items, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_items(items)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("FFieldPick"));
        // The empty first entry lets a field be left without a spreadsheet column.
        box->addItem(QString());
        box->addItems(*m_items);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // findText gives -1 for a name not in the list, such as a column of another sheet, and max
        // turns that into 0, the empty entry.
        box->setCurrentIndex(std::max(0, box->findText(index.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Setting the data fires itemChanged, whose handler copies the text into m_mapping.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    const QStringList* m_items;
};

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Not auto-default, so Enter in the dialog doesn't press these buttons.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmExcel::TfrmExcel(const Database& db, TdmImport::Kind kind, const QString& userName, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_kind(kind)
    , m_userName(userName)
{
    setObjectName(QStringLiteral("frmExcel"));
    setWindowTitle(TdmImport::caption(kind));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setAcceptDrops(true);
    resize(720, 560);

    auto* top = new QVBoxLayout(this);
    lblTitle = new QLabel(TdmImport::caption(kind), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lblTitle->setFont(f);
    top->addWidget(lblTitle);
    auto* note = new QLabel(QStringLiteral("先选择要导入的Excel文件，并设置数据项对应关系，然后执行导入"), this);
    note->setObjectName(QStringLiteral("lblNote"));
    top->addWidget(note);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("请选择Excel文件："), this));
    edtPath = new QLineEdit(this);
    edtPath->setObjectName(QStringLiteral("edtPath"));
    edtPath->setReadOnly(true);
    fileRow->addWidget(edtPath, 1);
    auto* choose = new QToolButton(this);
    choose->setObjectName(QStringLiteral("btnOpen"));
    choose->setText(QStringLiteral("..."));
    choose->setToolTip(QStringLiteral("选择Excel文件（也可以把文件拖到窗口上）"));
    fileRow->addWidget(choose);
    fileRow->addSpacing(12);
    fileRow->addWidget(new QLabel(QStringLiteral("选择工作表Sheet："), this));
    cbSheet = new QComboBox(this);
    cbSheet->setObjectName(QStringLiteral("cbSheet"));
    cbSheet->setMinimumWidth(140);
    fileRow->addWidget(cbSheet);
    top->addLayout(fileRow);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    // Mapping panel.
    auto* mapPage = new QWidget(m_pages);
    mapPage->setObjectName(QStringLiteral("pnlMapping"));
    auto* mapLayout = new QVBoxLayout(mapPage);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    mapLayout->addWidget(new QLabel(QStringLiteral("数据项与Excel中数据列的对应关系："), mapPage));
    dg1 = new QTableWidget(mapPage);
    dg1->setObjectName(QStringLiteral("dg1"));
    dg1->setColumnCount(4);
    dg1->setHorizontalHeaderLabels({ QStringLiteral("数据项"), QStringLiteral("必选"), QStringLiteral("数据库字段"),
        QStringLiteral("Excel数据列") });
    dg1->verticalHeader()->setDefaultSectionSize(20);
    dg1->horizontalHeader()->setStretchLastSection(true);
    dg1->setColumnWidth(ColFieldName, 140);
    dg1->setColumnWidth(ColNeed, 50);
    dg1->setColumnWidth(ColSField, 120);
    // The delegate reads m_columns through its pointer, and selectSheet replaces that list's
    // contents in place.
    dg1->setItemDelegateForColumn(ColFField, new PickListDelegate(&m_columns, dg1));
    // Any trigger starts an editor, but only ColFField items stay editable, because
    // fillMappingGrid removes the flag from the others.
    dg1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    mapLayout->addWidget(dg1, 1);
    auto* mapButtons = new QHBoxLayout;
    auto* btnAuto = button(QStringLiteral("btnAuto"), QStringLiteral("自动对应"), mapPage);
    auto* btnSave = button(QStringLiteral("btnSaveMapping"), QStringLiteral("保存对应关系设置"), mapPage);
    auto* btnPreview = button(QStringLiteral("btnPreview"), QStringLiteral("预览Excel数据"), mapPage);
    mapButtons->addWidget(btnAuto);
    mapButtons->addWidget(btnSave);
    mapButtons->addStretch(1);
    mapButtons->addWidget(btnPreview);
    mapLayout->addLayout(mapButtons);
    m_pages->addWidget(mapPage);
    // Preview panel.
    auto* viewPage = new QWidget(m_pages);
    viewPage->setObjectName(QStringLiteral("pnlPreview"));
    auto* viewLayout = new QVBoxLayout(viewPage);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->addWidget(
        new QLabel(QStringLiteral("可对Excel数据进行零食修改、删除等操作，结果不保存到Excel"), viewPage));
    dg2 = new QTableWidget(viewPage);
    dg2->setObjectName(QStringLiteral("dg2"));
    dg2->verticalHeader()->setDefaultSectionSize(20);
    dg2->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewLayout->addWidget(dg2, 1);
    auto* viewButtons = new QHBoxLayout;
    m_count = new QLabel(viewPage);
    m_count->setObjectName(QStringLiteral("lblCount"));
    viewButtons->addWidget(m_count);
    viewButtons->addStretch(1);
    auto* btnDelete = button(QStringLiteral("btnDelete"), QStringLiteral("删除"), viewPage);
    auto* btnPost = button(QStringLiteral("btnPost"), QStringLiteral("保存"), viewPage);
    auto* btnClosePreview = button(QStringLiteral("btnClosePreview"), QStringLiteral("关闭预览"), viewPage);
    viewButtons->addWidget(btnDelete);
    viewButtons->addWidget(btnPost);
    viewButtons->addWidget(btnClosePreview);
    viewLayout->addLayout(viewButtons);
    m_pages->addWidget(viewPage);
    top->addWidget(m_pages, 1);

    m_progressPanel = new QWidget(this);
    m_progressPanel->setObjectName(QStringLiteral("pnlProgress"));
    auto* progressLayout = new QHBoxLayout(m_progressPanel);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(new QLabel(QStringLiteral("正在导入："), m_progressPanel));
    m_progress = new QProgressBar(m_progressPanel);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    progressLayout->addWidget(m_progress, 1);
    auto* btnCancel = button(QStringLiteral("btnCancelImport"), QStringLiteral("取消导入"), m_progressPanel);
    progressLayout->addWidget(btnCancel);
    m_progressPanel->hide();
    top->addWidget(m_progressPanel);

    auto* bottom = new QHBoxLayout;
    btnSaveFailed = button(QStringLiteral("btnSaveFailed"), QStringLiteral("保存失败记录"), this);
    btnSaveFailed->setEnabled(false);
    bottom->addWidget(btnSaveFailed);
    bottom->addStretch(1);
    btnImport = button(QStringLiteral("btnImport"), QStringLiteral("开始导入"), this);
    auto* btnClose = button(QStringLiteral("btnClose"), QStringLiteral("关闭窗口"), this);
    bottom->addWidget(btnImport);
    bottom->addWidget(btnClose);
    top->addLayout(bottom);

    connect(choose, &QToolButton::clicked, this, &TfrmExcel::chooseFile);
    connect(cbSheet, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Clearing the combo reports index -1, which is ignored.
        if (i >= 0)
            selectSheet(i);
    });
    connect(btnAuto, &QPushButton::clicked, this, &TfrmExcel::autoMatch);
    connect(btnSave, &QPushButton::clicked, this, &TfrmExcel::saveMapping);
    connect(btnPreview, &QPushButton::clicked, this, [this] { showPreview(true); });
    connect(btnClosePreview, &QPushButton::clicked, this, [this] { showPreview(false); });
    connect(btnDelete, &QPushButton::clicked, this, &TfrmExcel::deletePreviewRow);
    connect(btnPost, &QPushButton::clicked, this, &TfrmExcel::postPreviewEdit);
    connect(btnImport, &QPushButton::clicked, this, &TfrmExcel::startImport);
    connect(btnClose, &QPushButton::clicked, this, &TfrmExcel::reject);
    // Only sets a flag, and the import's progress callback returns its negation.
    connect(btnCancel, &QPushButton::clicked, this, [this] { m_cancel = true; });
    connect(btnSaveFailed, &QPushButton::clicked, this, &TfrmExcel::chooseFailuresFile);
    connect(dg1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Copies an edited spreadsheet column back into m_mapping. fillMappingGrid blocks dg1's
        // signals, so rebuilding the grid doesn't come through here.
        if (item->column() == ColFField && item->row() < m_mapping.size())
            m_mapping[item->row()].fField = item->text();
    });

    loadMapping();
    btnImport->setFocus();
}

void TfrmExcel::loadMapping()
{
    try {
        // On a DbError the error is shown and m_mapping keeps its earlier contents, which are
        // empty when called from the constructor. The grid is filled either way.
        m_mapping = TdmImport(m_db).mapping(m_kind);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    fillMappingGrid();
}

void TfrmExcel::fillMappingGrid()
{
    // Without the blocker, each setItem would fire itemChanged and write the new text back into
    // m_mapping.
    const QSignalBlocker block(dg1);
    dg1->setRowCount(static_cast<int>(m_mapping.size()));
    for (int r = 0; r < m_mapping.size(); ++r) {
        const ImportMapping& m = m_mapping.at(r);
        // Same order as MappingColumn.
        const QStringList texts { m.fieldName, m.isneed(), m.sField, m.fField };
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(texts.at(c));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (c != ColFField)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == ColNeed)
                item->setTextAlignment(Qt::AlignCenter);
            dg1->setItem(r, c, item);
        }
    }
}

QList<ImportMapping> TfrmExcel::currentMapping() const
{
    return m_mapping;
}

void TfrmExcel::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择Excel文件"), edtPath->text(),
        QStringLiteral("Excel文件 (*.xlsx *.xls *.csv);;所有文件 (*)"));
    if (!path.isEmpty())
        openFile(path);
}

bool TfrmExcel::openFile(const QString& path)
{
    // Returns false while an import runs, the same as for a file that can't be read.
    if (m_importing)
        return false;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The book is read into a local first, so a failed read leaves m_book, the path field and
        // both grids as they were. The cursor is restored on both paths.
        Workbook book = Workbook::read(path);
        QApplication::restoreOverrideCursor();
        m_book = std::move(book);
    } catch (const DbError& e) {
        QApplication::restoreOverrideCursor();
        Prompter::instance().error(this, e.message(), QStringLiteral("提示"));
        return false;
    }
    edtPath->setText(QDir::toNativeSeparators(path));
    {
        // Blocked so that clearing and refilling the combo doesn't reach selectSheet halfway; the
        // sheet is selected explicitly below.
        const QSignalBlocker block(cbSheet);
        cbSheet->clear();
        cbSheet->addItems(m_book->sheetNames());
    }
    if (m_book->sheetCount() > 0) {
        cbSheet->setCurrentIndex(0);
        selectSheet(0);
    } else {
        // A workbook without sheets leaves the combo at -1, so loadSheet shows an empty grid with
        // no columns.
        m_columns.clear();
        loadSheet();
    }
    return true;
}

void TfrmExcel::selectSheet(int index)
{
    if (!m_book || index < 0 || index >= m_book->sheetCount())
        return;
    // When called directly, the combo is brought into line without its signal calling selectSheet
    // again.
    if (cbSheet->currentIndex() != index) {
        const QSignalBlocker block(cbSheet);
        cbSheet->setCurrentIndex(index);
    }
    // m_mapping is not touched here, so its entries may still name columns of the earlier sheet.
    m_columns = m_book->sheet(index).columns;
    loadSheet();
}

void TfrmExcel::loadSheet()
{
    // clear() drops all items and header labels before the grid is rebuilt from the current sheet.
    dg2->clear();
    const Worksheet* s = m_book && cbSheet->currentIndex() >= 0 ? &m_book->sheet(cbSheet->currentIndex()) : nullptr;
    dg2->setColumnCount(static_cast<int>(m_columns.size()));
    dg2->setHorizontalHeaderLabels(m_columns);
    dg2->setRowCount(s ? static_cast<int>(s->rows.size()) : 0);
    if (s) {
        // Each worksheet row has as many cells as there are columns, so setItem stays within the
        // column count.
        for (int r = 0; r < s->rows.size(); ++r)
            for (int c = 0; c < s->rows.at(r).size(); ++c)
                dg2->setItem(r, c, new QTableWidgetItem(s->rows.at(r).at(c)));
    }
    dg2->resizeColumnsToContents();
    for (int c = 0; c < dg2->columnCount(); ++c)
        dg2->setColumnWidth(c, std::min(100, std::max(40, dg2->columnWidth(c))));
    updateCount();
}

void TfrmExcel::updateCount()
{
    m_count->setText(QStringLiteral("共有%1条记录").arg(dg2->rowCount()));
}

QList<QStringList> TfrmExcel::previewRows() const
{
    QList<QStringList> rows;
    // Reads the grid, not the worksheet, so the preview's edits and deleted rows are what gets
    // imported. A cell with no item yields an empty string.
    for (int r = 0; r < dg2->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < dg2->columnCount(); ++c)
            row << (dg2->item(r, c) ? dg2->item(r, c)->text() : QString());
        rows << row;
    }
    return rows;
}

void TfrmExcel::autoMatch()
{
    // Changes m_mapping from the current column names, then rebuilds dg1 to show it.
    TdmImport::autoMatch(m_mapping, m_columns);
    fillMappingGrid();
}

void TfrmExcel::saveMapping()
{
    try {
        // Stores m_mapping as it stands, including pick-list choices not yet saved.
        TdmImport(m_db).saveMapping(m_kind, m_mapping);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TfrmExcel::showPreview(bool on)
{
    // Page 0 is the mapping panel and page 1 the preview.
    m_pages->setCurrentIndex(on ? 1 : 0);
}

void TfrmExcel::deletePreviewRow()
{
    const int r = dg2->currentRow();
    // currentRow is -1 when no row is current.
    if (r < 0)
        return;
    dg2->removeRow(r);
    updateCount();
}

void TfrmExcel::postPreviewEdit()
{
    QWidget* editor = QApplication::focusWidget();
    // An open cell editor is a child of dg2 and holds focus. Committing and then closing it moves
    // the typed text into the item before the grid is read.
    if (editor && editor != dg2 && dg2->isAncestorOf(editor)) {
        emit dg2->itemDelegate()->commitData(editor);
        emit dg2->itemDelegate()->closeEditor(editor);
    }
}

void TfrmExcel::startImport()
{
    // Does nothing during an import, without a workbook, or when the preview has no rows left.
    if (m_importing || !m_book || dg2->rowCount() == 0)
        return;
    // Commits a cell still being edited so that previewRows sees its text.
    postPreviewEdit();
    const QList<QStringList> rows = previewRows();
    m_importing = true;
    m_cancel = false;
    btnImport->setEnabled(false);
    // Disables both pages and the sheet combo, since processEvents in the callback would otherwise
    // let the rows, mapping or sheet change mid-import.
    m_pages->setEnabled(false);
    cbSheet->setEnabled(false);
    // The bar's maximum is the number of rows, and the callback's first argument is the count
    // done.
    m_progress->setRange(0, static_cast<int>(rows.size()));
    m_progress->setValue(0);
    m_progressPanel->show();
    QString error;
    try {
        // The window keeps painting and answering between rows.
        m_result = TdmImport(m_db).import(m_kind, m_mapping, m_columns, rows, m_userName, [this](int done, int) {
            m_progress->setValue(done);
            // processEvents is what lets the cancel button and reject run during the import. The
            // callback returns false once either of them has set m_cancel.
            QApplication::processEvents();
            return !m_cancel;
        });
    } catch (const DbError& e) {
        error = e.message();
        // A failed import clears the result, so btnSaveFailed is disabled and failures from an
        // earlier run can't be saved.
        m_result = ImportResult();
    }
    // The controls come back whether the import finished, was cancelled or threw.
    m_progressPanel->hide();
    m_importing = false;
    btnImport->setEnabled(true);
    m_pages->setEnabled(true);
    cbSheet->setEnabled(true);
    btnSaveFailed->setEnabled(!m_result.failures.isEmpty());
    if (!error.isEmpty()) {
        Prompter::instance().inform(this, error);
        return;
    }
    QString text = m_result.message();
    if (m_result.failed > 0)
        text += QStringLiteral("\n可点击“保存失败记录”保存失败的行及原因。");
    Prompter::instance().inform(this, text);
}

void TfrmExcel::saveFailures(const QString& path)
{
    try {
        // Writes m_result's failures under the current column names.
        TdmImport::writeFailures(path, m_columns, m_result);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TfrmExcel::chooseFailuresFile()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("保存失败记录"), QStringLiteral("导入失败记录.csv"), QStringLiteral("CSV文件 (*.csv)"));
    // An empty path means the save dialog was cancelled.
    if (!path.isEmpty())
        saveFailures(path);
}

void TfrmExcel::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted, and Workbook::read rejects files that aren't
    // spreadsheets with its own message.
    if (!m_importing && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmExcel::dropEvent(QDropEvent* event)
{
    // Each dropped file is opened in turn; the last one stays.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            openFile(url.toLocalFile());
    event->acceptProposedAction();
}

void TfrmExcel::mousePressEvent(QMouseEvent* event)
{
    // A left click on the dialog itself, outside every child widget, opens the file dialog; the
    // base handler still runs.
    if (event->button() == Qt::LeftButton && !m_importing && !childAt(event->position().toPoint()))
        chooseFile();
    QDialog::mousePressEvent(event);
}

void TfrmExcel::reject()
{
    // While importing, closing with the close button or Esc only asks the import to stop, and the
    // dialog stays open until import returns.
    if (m_importing) {
        m_cancel = true;
        return;
    }
    QDialog::reject();
}
