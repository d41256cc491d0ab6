#pragma once

#include "money/TdmOtherCash.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

// The editor of one other income ("SR") or expense ("ZC"): a new one (empty number) or a
// stored one, which keeps its kind.
class TFrmAddOtherCash : public QDialog {
    Q_OBJECT

public:
    // Throws DbError when the prefix is not "SR" or "ZC", or the number given is not stored.
    TFrmAddOtherCash(const Database& db, const QString& prefix, const QString& cashcode, QWidget* parent = nullptr);

    bool isAddMode() const { return m_isNew; }
    QString pageCaption() const;

public slots:
    void SaveExecute();

signals:
    void saved(const QString& cashcode);

private:
    TdmOtherCash m_dm;
    QString m_prefix;
    bool m_isNew = true;
    QLabel* m_page = nullptr;
    QLineEdit* EditCashCode = nullptr;
    QLineEdit* EditOldBill = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QComboBox* ComboOtherCashName = nullptr;
    QComboBox* ComboAccount = nullptr;
    QComboBox* ComboCashType = nullptr;
    QLineEdit* EditMoney = nullptr;
    QComboBox* ComboUser = nullptr;
    QLineEdit* EditMemo = nullptr;
};
