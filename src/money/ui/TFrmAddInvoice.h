#pragma once

#include "money/TdmInvoice.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The editor of one invoice received ("SP") or issued ("KP"): a new one (empty number) or a
// stored one.
class TFrmAddInvoice : public QDialog {
    Q_OBJECT

public:
    // Throws DbError when the prefix is not "SP" or "KP", or the number given is not stored.
    TFrmAddInvoice(const Database& db, const QString& prefix, const QString& cashcode, QWidget* parent = nullptr);

    bool isAddMode() const { return m_isNew; }
    QString pageCaption() const;

public slots:
    void SaveExecute();
    void SelectCustExecute();
    // A partner was chosen: its name goes into the box and the amount still to invoice into the
    // amount box (empty when it has no payments of this side).
    void partnerChosen(const QString& name);

signals:
    void saved(const QString& cashcode);

private:
    TdmInvoice m_dm;
    QString m_prefix;
    bool m_isNew = true;
    QLabel* m_page = nullptr;
    QLineEdit* EditCashCode = nullptr;
    QLineEdit* EditOldBill = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QLineEdit* EditCust = nullptr;
    QLineEdit* EditMoney = nullptr;
    QComboBox* ComboUser = nullptr;
    QPlainTextEdit* Memo = nullptr;
};
