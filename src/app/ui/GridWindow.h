#pragma once

#include "app/Sql.h"
#include "app/ui/AppIcons.h"
#include "app/ui/DataGrid.h"
#include "app/ui/GridExport.h"

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QVariant>
#include <functional>
#include <optional>

class DataGrid;
class FilterBar;
class QAction;
class QLabel;
class QSplitter;
class QToolBar;
class QVBoxLayout;

// The frame of list and report windows: a tool bar (the window's commands, then 显示设置, 保存显示,
// 导出, 打印 and 关闭), an optional filter bar, a read-only grid with its column layout, and the
// record count in the status bar. A window is its filters, its query, its count and its row action:
//
//     query()      the rows for the present filters (read by the grid in chunks)
//     count()      how many rows that query gives
//     rowAction()  a double click or Enter on a row
//
// Reloading keeps the current row (by its key field). Commands bound by name run through the main
// window's action, so the user's rights apply to the button, the double click and Enter alike. The
// window reads its rows again when the core announces a change of one of the tables it shows.
class GridWindow : public QDialog {
    Q_OBJECT

public:
    struct Setup {
        QString objectName;
        QString title;
        QString layout; // the grid's column layout (tFieldShow)
        QString gridName;
        QString keyField; // identifies a row across reloads
        QString countText; // "共有%1条记录"
        QSize size;
        QString countLabel = QStringLiteral("LabelCount");
        bool toolBar = true;
        // The grid's pop-up menu: the window's commands and the column layout entries. Off for
        // windows with a menu of their own.
        bool popupMenu = true;
    };

    ~GridWindow() override;

    DataGrid* grid() const { return m_grid; }
    FilterBar* filterBar() const { return m_filters; }
    QToolBar* toolBar() const { return m_tools; }
    // The rows the query gives (all of them, not only those read so far).
    int recordCount() const { return m_count; }
    // The key of the current row; invalid when there is none.
    QVariant currentKey() const;
    // Runs the query again. The row with key `select` becomes current when it is listed; otherwise
    // the current row's key stays current, otherwise the row at the same place.
    void reload(const QVariant& select = QVariant());
    // The grid layout (tFieldShow) the columns, 显示设置 and 保存显示 follow.
    QString layoutKey() const { return m_setup.layout; }

    // What 导出 writes: an .xlsx proposed under the window's title, or the general export that
    // asks for the file type.
    enum class ExportKind { Excel, General };

public slots:
    void FieldShowExecute();
    void SaveFieldExecute();
    void ExcelExecute();
    void PrintExecute();

protected:
    GridWindow(const Database& db, const Setup& setup, QWidget* parent);

    virtual QSqlQuery query() = 0;
    // Default: the rows of the query, all read.
    virtual int count();
    // A list of many lines gives its count and footer sums from one aggregate query instead: the
    // grid then reads its rows in chunks, as they are shown. Default: none (rows all read).
    virtual std::optional<DataGrid::FooterTotals> totals() { return std::nullopt; }
    virtual void rowAction() { }
    // After each reload (a detail grid, sums).
    virtual void afterReload() { }
    // Makes the row with that key current; false when it is not listed. `asked`: the key was asked
    // for (an editor saved it), not merely the row current before. By default the grid reads on
    // until the row turns up.
    virtual bool selectKey(const QVariant& key, bool asked);

    // Tool bar entries. A command is the main window's: enabled as it is, run through it.
    QAction* addCommand(const char* name, const QString& text, const QString& glyph, AppIcons::Group group);
    QAction* addTool(
        const char* name, const QString& text, const QString& glyph, AppIcons::Group group, std::function<void()> run);
    void addSeparator();
    // The filter bar, made on first use, between the tool bar and the grid.
    FilterBar* filters();
    // The table the commands read the current row's key from (CommandTarget).
    void setTargetTable(const QString& table);
    // Reload when the core announces a change of one of these tables.
    void listenTo(const QStringList& tables);
    // Runs a main-window command on the current row (rights apply); false when it did not run.
    bool runCommand(const QString& name);
    // Asks "您确定要删除这条记录吗？"; on Yes runs `remove` on the current key, shows a DbError, reloads.
    void deleteCurrent(const std::function<void(const QVariant& key)>& remove);
    // Shows the dialog; its saved(key) signal reloads with that key current.
    template <typename Editor, typename Key> void openEditor(Editor* editor, void (Editor::*saved)(Key))
    {
        QPointer<GridWindow> self(this);
        connect(editor, saved, this, [self](Key key) {
            if (self)
                self->reload(QVariant::fromValue(key));
        });
        showDialog(editor);
    }
    void showDialog(QDialog* dialog);
    // Puts the grid area (by default the grid) in place: windows with two grids pass a splitter.
    void setBody(QWidget* body);
    // Whether 查询 has been pressed. Reports that run only on 查询 give no rows before it.
    bool searched() const { return m_searched; }
    // The standard tool bar entries, the layout, the first reload and the tab order; called last
    // by the window's constructor.
    void start();
    void setExportMessages(GridExport::NoDataMessages m) { m_exportMessages = m; }
    void setExportKind(ExportKind kind) { m_exportKind = kind; }
    // Windows with several views: the columns of another layout, applied at once (the sort
    // markers go with the old columns). The next reload reads the view's rows.
    void setLayoutKey(const QString& layout);
    void showCount();
    const Database& db() const { return m_db; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void publishTarget();

    Database m_db;
    Setup m_setup;
    DataGrid* m_grid = nullptr;
    QToolBar* m_tools = nullptr;
    FilterBar* m_filters = nullptr;
    QVBoxLayout* m_top = nullptr;
    QLabel* m_countLabel = nullptr;
    QString m_targetTable;
    QVariant m_published;
    QStringList m_tables;
    int m_count = 0;
    bool m_searched = false;
    GridExport::NoDataMessages m_exportMessages = GridExport::NoDataMessages::Standard;
    ExportKind m_exportKind = ExportKind::Excel;
};
