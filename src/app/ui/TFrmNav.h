#pragma once

#include <QWidget>

class QButtonGroup;
class QStackedWidget;
class QToolButton;
class TFrmMain;

// The navigation window "导航": a column of eight page buttons and, beside it, the page of picture
// buttons bound to the main window's actions (so they follow the rights). Purchase comes first.
class TFrmNav : public QWidget {
    Q_OBJECT
public:
    // `serverDatabase`: the system page then offers neither restore nor compaction.
    TFrmNav(TFrmMain* mainWindow, bool serverDatabase, QWidget* parent = nullptr);

    // Shows page `index` (0 purchase … 7 basic data).
    void showPage(int index);
    int currentPage() const;
    QStackedWidget* pages() const { return m_pages; }

private:
    QWidget* buildPage(int index, TFrmMain* mainWindow, bool serverDatabase);

    QButtonGroup* m_pageButtons = nullptr;
    QStackedWidget* m_pages = nullptr;
};
