#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

class DateRangeMenu;
class IniFile;
class QAction;
class QDateTimeEdit;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class TFrmNav;

// The main window: menus, tool bar, status bar and the navigation window around an MDI area.
// Every command is one action of ActionList1 (objectName = the command's name); running it runs
// the handler its subsystem registered (CommandRegistry). Rights enable and disable the actions.
class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Uses Session::current() for the connection and, from showAfterLogin on, the user.
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    // The main window while one exists.
    static TFrmMain* instance();
    // The names of every command, in the order of the action list.
    static QStringList ActionNames();

    const QList<QAction*>& actionList() const { return ActionList1; }
    // The action of that name, letter case ignored; nullptr when none.
    QAction* findAction(const QString& name) const;

    // What happens once, after a successful login, before the window is shown: rights, the
    // show-money flag, options, the multi-unit columns of the bill grid, titles, status bar,
    // navigation window, the company dialog timer, and the items the server database lacks.
    void showAfterLogin();
    // Enables and disables the actions by the rights of the current user.
    void applyRights();

    // "显示导航": brings the navigation window forward, or creates it.
    void showNavigation();
    TFrmNav* navigation() const;
    QMdiArea* mdiArea() const { return m_mdi; }

    // The date-range menu; owners may also use DateRangeMenu::attach.
    DateRangeMenu* dateMenu() const { return pmDate; }
    void popupDateMenu(QDateTimeEdit* from, QDateTimeEdit* to, const QPoint& globalPos);

    // The help menu.
    void openHelpFile();
    void openManual();
    void mailAuthor();
    void visitWebSite();
    void showAbout();

    // Files of the program folder opened by the help menu.
    static QString HelpFileName() { return QStringLiteral("Help.html"); }
    static QString ManualFileName() { return QStringLiteral("操作手册.html"); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void openProgramFile(const QString& fileName, const QString& what);
    void updateClock();
    void Timer2Timer();
    QString programFolder() const;
    IniFile* config();

    QList<QAction*> ActionList1;
    QMdiArea* m_mdi = nullptr;
    QPointer<QMdiSubWindow> m_navWindow;
    DateRangeMenu* pmDate = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_panels[4] = {};
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    std::unique_ptr<IniFile> m_ownConfig; // when the start-up handed over no configuration
};
