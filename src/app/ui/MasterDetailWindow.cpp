/*
 * Pairs the window's header grid with a lines grid in a vertical splitter that becomes the window
 * body. Every change of the current header row, every reload and every change made through the
 * lines grid's layout menu reads the lines again through showLines and the subclass's lineQuery. A
 * layout that fails to load is reported, but the window is still built.
 */
#include "app/ui/MasterDetailWindow.h"

#include "app/DbError.h"
#include "app/ui/DataGrid.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/Prompter.h"

#include <QSplitter>

MasterDetailWindow::MasterDetailWindow(
    const Database& db, const Setup& setup, const QString& linesName, const QString& linesLayout, QWidget* parent)
    : GridWindow(db, setup, parent)
    , m_linesLayout(linesLayout)
{
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("Splitter1"));
    setBody(split);
    split->addWidget(grid());
    m_lines = new DataGrid(split);
    m_lines->setObjectName(linesName);
    split->addWidget(m_lines);
    split->setSizes({ 330, 250 });
    connect(grid(), &DataGrid::currentRowChanged, this, [this] { showLines(); });
    try {
        ApplyGridLayout(m_lines, db, linesLayout);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    AttachGridLayoutMenu(m_lines, db, linesLayout, [this] { showLines(); });
}

MasterDetailWindow::~MasterDetailWindow()
{
    // lineQuery is the window's own: nothing may call it once the window is being taken down.
    grid()->disconnect(this);
    m_lines->disconnect(this);
}

void MasterDetailWindow::showLines()
{
    // On a DbError the lines grid's data is closed and the error shown, so a failing line query
    // leaves an empty lines grid instead of ending the window.
    try {
        // Reading the lines again also brings their footer sums up to date.
        m_lines->setQuery(lineQuery(grid()->currentRow()));
        m_lines->fetchAll();
    } catch (const DbError& e) {
        m_lines->closeData();
        Prompter::instance().error(this, e.message());
    }
}
