/*
 * Builds a fixed-size dialog holding a right-aligned amount box that starts at 0 and a default OK
 * button. OkExecute parses the box with TdmPay::AmountFromText. On a bad value it informs the
 * operator, puts 0 back with its text selected and leaves the dialog open. Otherwise it hands the
 * Money to the callback given to the constructor, then accepts.
 */
#include "money/ui/TfrmPayMoney.h"

#include "app/ui/Prompter.h"
#include "money/TdmPay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPayMoney::TfrmPayMoney(std::function<void(Money amount)> chosen, QWidget* parent)
    : QDialog(parent)
    , m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("frmPayMoney"));
    setWindowTitle(QStringLiteral("本次支付金额"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* label = new QLabel(QStringLiteral("本次支付金额:"), this);
    edtPay = new QLineEdit(QStringLiteral("0"), this);
    edtPay->setObjectName(QStringLiteral("edtPay"));
    edtPay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtPay->setMinimumWidth(160);
    // The initial 0 is selected so that the first keystroke replaces it rather than appending to
    // it.
    edtPay->selectAll();
    auto* ok = new QPushButton(QStringLiteral("确认(&O)"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    // As the default button, OK is triggered by Enter in the amount box, so typing a number and
    // pressing Enter runs OkExecute.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmPayMoney::OkExecute);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edtPay, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
    edtPay->setFocus();
}

void TfrmPayMoney::OkExecute()
{
    const std::optional<Money> amount = TdmPay::AmountFromText(edtPay->text());
    if (!amount) {
        Prompter::instance().inform(this, QStringLiteral("请输入正确的数值！"));
        edtPay->setText(QStringLiteral("0"));
        edtPay->setFocus();
        edtPay->selectAll();
        return;
    }
    // The callback may be empty, and calling an empty std::function would throw, so it is checked
    // first.
    if (m_chosen)
        m_chosen(*amount);
    // Accepting comes after the callback has run, so a callback that throws leaves the dialog
    // open.
    accept();
}
