#pragma once

#include "app/Sql.h"
#include "app/TDMSoftinfo.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// The options dialog "系统设置": edits the options row and offers to restart the program, since
// the window title, rights and multi-unit columns are applied only at start-up.
class TFrmSetOption : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSetOption(const Database& db, QWidget* parent = nullptr);

    // What "restart" does; the default starts the program again and ends this one.
    using RestartHandler = std::function<void()>;
    static void setRestartHandler(RestartHandler handler);
    static void RestartProgram();

public slots:
    void SaveExecute();

private:
    void build();
    void FormShow();
    void pickPartner(QLineEdit* target, const QString& callerName);

    Database m_db;
    SoftOptions m_options;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_softName = nullptr;
    QSpinBox* m_dotPrice = nullptr;
    QSpinBox* m_dotNumber = nullptr;
    QSpinBox* m_dotMoney = nullptr;
    QCheckBox* m_goodsCodeCheck = nullptr;
    QLineEdit* m_goodsCode = nullptr;
    QCheckBox* m_custCodeCheck = nullptr;
    QLineEdit* m_custCode = nullptr;
    QCheckBox* m_fuchuku = nullptr;
    QComboBox* m_meterialDepot = nullptr;
    QComboBox* m_depot = nullptr;
    QLineEdit* m_supply = nullptr;
    QLineEdit* m_cust = nullptr;
    QComboBox* m_depart = nullptr;
    QCheckBox* m_memoryPrice = nullptr;
    QCheckBox* m_bigUnit = nullptr;
};
