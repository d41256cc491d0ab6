#pragma once

#include "app/Sql.h"
#include "app/TDMUser.h"

#include <QDialog>
#include <QList>

class DataGrid;
class QAction;
class QLineEdit;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

// "操作员管理": users, their passwords and their rights.
class TFrmSetUser : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Browse, Add, Edit };

    explicit TFrmSetUser(const Database& db, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // The tree node of a catalogue row (nullptr for a row whose code has no level).
    QTreeWidgetItem* nodeOf(int catalogueRow) const { return m_nodes.value(catalogueRow); }
    const QList<AuthorityRow>& catalogue() const { return m_catalogue; }

public slots:
    void AddExecute();
    void EditExecute();
    void DelExecute();
    void CancelExecute();
    void SaveExecute();

private:
    void buildTree();
    void reloadUsers(qint64 selectId);
    void showCurrentUser();
    void setMode(Mode mode);
    qint64 currentId() const;

    Database m_db;
    TDMUser m_users;
    Mode m_mode = Mode::Browse;
    QList<AuthorityRow> m_catalogue;
    QList<QTreeWidgetItem*> m_nodes; // one per catalogue row, in catalogue order
    bool m_passwordTouched = false;

    DataGrid* dgUser = nullptr;
    QLineEdit* EditUser = nullptr;
    QLineEdit* EditPass = nullptr;
    QLineEdit* EditMemo = nullptr;
    QTreeWidget* TreeAuthority = nullptr;
    QAction* ActAdd = nullptr;
    QAction* ActEdit = nullptr;
    QAction* ActDel = nullptr;
    QAction* ActCancel = nullptr;
    QAction* ActSave = nullptr;
    QAction* ActClose = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};
