#pragma once

#include "app/Sql.h"
#include "masterdata/TdmType.h"

#include <QDialog>
#include <functional>

class DataGrid;
class QAction;
class QLineEdit;
class QStatusBar;
class QToolButton;

// The window of one lookup list (units, departments, depots, …): browse, add and edit modes
// over the code, name and note of its entries; with a caller set it also picks an entry.
class TFrmSetType : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Browse, Add, Edit };
    using Picked = std::function<void(const QString& name)>;

    // `caption` empty: the kind's own caption.
    TFrmSetType(
        const Database& db, const QString& listKind, const QString& caption = QString(), QWidget* parent = nullptr);

    // Pick mode: choosing an entry hands its name to `picked` and closes the window.
    void setCaller(const QString& callerName, Picked picked);
    QString callerName() const { return m_callerName; }
    QString listKind() const { return m_kind; }
    Mode mode() const { return m_mode; }

    // The caption of the picker of a kind: "部门选择", "仓库选择", else the list's caption.
    static QString PickCaption(const QString& listKind);

public slots:
    void aAddExecute();
    void aEditExecute();
    void aDelExecute();
    void aCancelExecute();
    void aSaveExecute();
    void aExitExecute();
    void aSelectExecute();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reload(qint64 selectId);
    void showRow(int row);
    void setMode(Mode mode);
    void updateCount();
    qint64 currentId() const;

    Database m_db;
    TdmType m_dm;
    QString m_kind;
    QString m_callerName;
    Picked m_picked;
    Mode m_mode = Mode::Browse;
    QString m_oldCode;
    qint64 m_editId = 0;

    QLineEdit* EditCode = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditNote = nullptr;
    DataGrid* GridType = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QAction* aAdd = nullptr;
    QAction* aEdit = nullptr;
    QAction* aDel = nullptr;
    QAction* aCancel = nullptr;
    QAction* aSave = nullptr;
    QAction* aExit = nullptr;
    QAction* aSelect = nullptr;
};
