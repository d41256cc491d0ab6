#pragma once

#include "app/Sql.h"
#include "app/TdmConnection.h"

#include <QDialog>

class QRadioButton;

// The data reset: empties the business tables, and with "删除所有数据" the master data too.
class TFrmClearData : public QDialog {
    Q_OBJECT
public:
    TFrmClearData(const Database& db, const ConnectionSettings& settings, QWidget* parent = nullptr);
    void run(); // Button2 "初始化"

private:
    Database m_db;
    ConnectionSettings m_settings;
    QRadioButton* m_keep = nullptr;
};
