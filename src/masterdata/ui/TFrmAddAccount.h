#pragma once

#include "masterdata/TdmAccount.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The account editor: a new account (the box stays open for the next one) or one stored account.
class TFrmAddAccount : public QDialog {
    Q_OBJECT

public:
    // `id` 0 opens it in add mode, otherwise in edit mode on that account.
    TFrmAddAccount(const Database& db, qint64 id, QWidget* parent = nullptr);

    bool isAddMode() const { return m_id == 0; }

public slots:
    void SaveExecute();

signals:
    // An account was written (the list re-reads and shows it).
    void saved(qint64 id);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clearBoxes();

    TdmAccount m_dm;
    qint64 m_id;
    QLabel* m_page = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditAccount = nullptr;
    QLineEdit* EditStartMoney = nullptr;
    QLineEdit* EditBankName = nullptr;
    QLineEdit* EditMemo = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Cancel = nullptr;
};
