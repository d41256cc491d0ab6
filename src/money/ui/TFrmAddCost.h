#pragma once

#include "money/TdmCost.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "应收应付调整": the editor of one adjustment, a new one (empty number) or a stored one.
class TFrmAddCost : public QDialog {
    Q_OBJECT

public:
    // Throws DbError when the number given is not stored.
    TFrmAddCost(const Database& db, const QString& billcode, QWidget* parent = nullptr);

    bool isAddMode() const { return m_isNew; }

public slots:
    void SaveExecute();
    void SelectCustExecute();

signals:
    // The adjustment was stored under this number (the list re-reads).
    void saved(const QString& billcode);

private:
    TdmCost m_dm;
    Database m_db;
    bool m_isNew = true;
    QLabel* m_page = nullptr;
    QLineEdit* EditBillCode = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QLineEdit* EditCust = nullptr;
    QLineEdit* EditFK = nullptr;
    QLineEdit* EditSK = nullptr;
    QComboBox* ComboUser = nullptr;
    QLineEdit* EditMemo = nullptr;
};
