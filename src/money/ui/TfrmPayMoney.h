#pragma once

#include "app/Money.h"

#include <QDialog>
#include <functional>

class QLineEdit;

// "本次支付金额": asks for the amount the receipt or payment spreads over its lines in order.
// A valid amount goes to `chosen` and the dialog closes; Escape closes it without effect.
class TfrmPayMoney : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPayMoney(std::function<void(Money amount)> chosen, QWidget* parent = nullptr);

    QLineEdit* amountBox() const { return edtPay; }

public slots:
    void OkExecute();

private:
    std::function<void(Money)> m_chosen;
    QLineEdit* edtPay = nullptr;
};
