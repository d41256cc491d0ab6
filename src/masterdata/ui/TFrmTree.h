#pragma once

#include "app/Sql.h"
#include "masterdata/TMyTree.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The category window: maintenance of the goods or partner tree ("货品分类", "往来单位分类") and,
// when a caller is set, the picker that hands a category's code and name back to it.
class TFrmTree : public QDialog {
    Q_OBJECT
public:
    using Picked = std::function<void(const QString& code, const QString& name)>;

    TFrmTree(const Database& db, const QString& treeKind, const QString& treeTitle, QWidget* parent = nullptr);
    ~TFrmTree() override;

    // Pick mode: choosing a node hands its code and name to `picked` and closes the window.
    void setCaller(const QString& callerName, Picked picked);
    QString callerName() const { return m_callerName; }
    QString treeKind() const { return m_kind; }

    // The selected node: its code ("" for the root or no selection), its name, its parent's code.
    QString GetSelectedCode() const;
    QString GetSelectedName() const;
    QString GetParentCode() const;

    // The title of a tree kind ("goods" → "货品分类", "cust" → "往来单位分类").
    static QString TitleOf(const QString& treeKind);

public slots:
    void AddNewItemExecute();
    void AddSubItemExecute();
    void EditItemExecute();
    void DelItemExecute();
    void TreeRefreshExecute();
    void SelectTreeExecute();

private:
    void loadTree();
    bool askName(QString& name);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& code, const QString& name);
    void focusTree();

    Database m_db;
    QString m_kind;
    QString m_title;
    QString m_callerName;
    Picked m_picked;
    std::unique_ptr<TMyTree> m_tree;

    QTreeWidget* TreeView1 = nullptr;
    QAction* AddNewItem = nullptr;
    QAction* AddSubItem = nullptr;
    QAction* EditItem = nullptr;
    QAction* DelItem = nullptr;
    QAction* TreeRefresh = nullptr;
    QAction* SelectTree = nullptr;
    QPushButton* BtnSelect = nullptr;
};
