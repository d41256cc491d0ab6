/*
 * Shows a modal dialog with a word-wrapped prompt, a line edit preloaded with `value` and fully
 * selected, and two centred buttons. It then sizes the dialog from its font and copies the edit's
 * text back only on acceptance.
 */
#include "app/ui/InputText.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

bool InputText(QWidget* parent, const QString& caption, const QString& prompt, QString& value)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("InputText"));
    dlg.setWindowTitle(caption);

    auto* label = new QLabel(prompt, &dlg);
    label->setObjectName(QStringLiteral("Prompt"));
    label->setWordWrap(true);
    auto* edit = new QLineEdit(&dlg);
    edit->setObjectName(QStringLiteral("Edit"));
    edit->setMaxLength(255);
    edit->setText(value);
    edit->selectAll();
    auto* ok = new QPushButton(QStringLiteral("确认 "), &dlg);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("放弃 "), &dlg);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* box = new QVBoxLayout(&dlg);
    box->addWidget(label);
    box->addWidget(edit);
    box->addStretch();
    box->addLayout(buttons);

    // 180 by 63 dialog units: a unit is a quarter of the average character width and an eighth
    // of the character height of the dialog's font.
    const QFontMetrics fm(dlg.font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The mixed-case alphabet is twice 26 letters, so advance/26 is twice the average width,
    // halved with rounding: an advance of 364 gives 14 and then 7, a width of 180*7/4 = 315.
    const int avg = (fm.horizontalAdvance(alphabet) / 26 + 1) / 2;
    const int width = 180 * avg / 4;
    dlg.setMinimumWidth(width);
    // The wrapped prompt can need more height than 63 units, so the larger of the two is used.
    const int needed = box->hasHeightForWidth() ? box->totalHeightForWidth(width) : dlg.sizeHint().height();
    dlg.resize(width, std::max(63 * fm.height() / 8, needed));
    edit->setFocus();

    if (dlg.exec() != QDialog::Accepted)
        return false;
    value = edit->text();
    return true;
}
