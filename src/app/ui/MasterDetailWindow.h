#pragma once

#include "app/ui/GridWindow.h"

// A list window with two grids in a splitter: the headers and the lines of the current header.
// Beyond GridWindow's hooks it has lineQuery, the lines of a header row.
class MasterDetailWindow : public GridWindow {
    Q_OBJECT

public:
    ~MasterDetailWindow() override;

    DataGrid* lines() const { return m_lines; }

protected:
    MasterDetailWindow(
        const Database& db, const Setup& setup, const QString& linesName, const QString& linesLayout, QWidget* parent);

    // The lines of header row `row` (-1: none, an empty result).
    virtual QSqlQuery lineQuery(int row) = 0;
    void afterReload() override { showLines(); }
    void showLines();

private:
    DataGrid* m_lines = nullptr;
    QString m_linesLayout;
};
