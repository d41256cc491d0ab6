#pragma once

#include "app/Sql.h"
#include "maintenance/TdmImport.h"
#include "maintenance/Workbook.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;

// The spreadsheet import window: a workbook and one of its sheets, the mapping of sheet columns to
// the target's columns, a preview whose changes serve this import only, and the import itself.
class TfrmExcel : public QDialog {
    Q_OBJECT
public:
    TfrmExcel(const Database& db, TdmImport::Kind kind, const QString& userName, QWidget* parent = nullptr);

    // Opens a workbook as the chooser would; false (with the reason shown) when it cannot be read.
    bool openFile(const QString& path);
    void selectSheet(int index);
    void autoMatch();
    void saveMapping();
    void showPreview(bool on);
    void deletePreviewRow();
    void postPreviewEdit();
    void startImport();
    // Writes the failed rows of the last import to the file.
    void saveFailures(const QString& path);
    // Asks for a file and writes the failed rows to it.
    void chooseFailuresFile();
    void chooseFile();

    const ImportResult& lastResult() const { return m_result; }
    QList<ImportMapping> currentMapping() const;
    bool importing() const { return m_importing; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void loadMapping();
    void fillMappingGrid();
    void loadSheet();
    QList<QStringList> previewRows() const;
    void updateCount();

    Database m_db;
    TdmImport::Kind m_kind;
    QString m_userName;
    std::optional<Workbook> m_book;
    QStringList m_columns;
    QList<ImportMapping> m_mapping;
    ImportResult m_result;
    bool m_importing = false;
    bool m_cancel = false;

    QLineEdit* edtPath = nullptr;
    QComboBox* cbSheet = nullptr;
    QLabel* lblTitle = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTableWidget* dg1 = nullptr;
    QTableWidget* dg2 = nullptr;
    QLabel* m_count = nullptr;
    QWidget* m_progressPanel = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnSaveFailed = nullptr;
};
