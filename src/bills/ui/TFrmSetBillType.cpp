/*
 * Edits the settings of one bill kind named by the caller: caption, logo, the three goods kinds
 * the picker offers and whether negative stock is shown. The constructor reads the current
 * settings through TdmBillType and fills the boxes. SaveClick gathers the values back, has
 * TdmBillType::CheckSettings validate them and stores them through the TdmBillType object the
 * caller passed in.
 */
#include "bills/ui/TFrmSetBillType.h"

#include "app/DbError.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/Prompter.h"
#include "bills/TdmBillType.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmSetBillType::TFrmSetBillType(TdmBillType* kinds, const QString& kindName, QWidget* parent)
    : QDialog(parent)
    , m_kinds(kinds)
    , m_kindName(kindName)
{
    setObjectName(QStringLiteral("FrmSetBillType"));
    setWindowTitle(kindName);
    // An unknown kind name yields the settings of a default BillKind, so the dialog opens with
    // those instead of failing.
    const BillKindSettings s = TdmBillType::SettingsOf(kinds->KindByName(kindName).value_or(BillKind()));

    auto* form = new QFormLayout;
    EditCaption = new QLineEdit(s.caption, this);
    EditCaption->setObjectName(QStringLiteral("EditCaption"));
    EditLogo = new QLineEdit(s.logo, this);
    EditLogo->setObjectName(QStringLiteral("EditLogo"));
    // Called once both line edits exist, so they are already among the dialog's children at this
    // point.
    LimitBoxes(this, QStringLiteral("tBillType"));
    form->addRow(QStringLiteral("标题名称"), EditCaption);
    form->addRow(QStringLiteral("单据标识"), EditLogo);

    auto* group = new QGroupBox(QStringLiteral("选择货品显示类型"), this);
    auto* gl = new QHBoxLayout(group);
    auto box = [this, gl](const char* name, const QString& text, bool on) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(name));
        c->setChecked(on);
        gl->addWidget(c);
        return c;
    };
    CBYuancailiao = box("CBYuancailiao", QStringLiteral("原材料"), s.rawMaterial);
    CBBanchengpin = box("CBBanchengpin", QStringLiteral("半成品"), s.semiFinished);
    CBChengpin = box("CBChengpin", QStringLiteral("成品"), s.finished);
    CBZero = new QCheckBox(QStringLiteral("选择货品显示负库存"), this);
    CBZero->setObjectName(QStringLiteral("CBZero"));
    CBZero->setChecked(s.showNegative);

    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    save->setObjectName(QStringLiteral("Save"));
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(save, &QPushButton::clicked, this, &TFrmSetBillType::SaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(group);
    v->addWidget(CBZero);
    v->addLayout(buttons);
    resize(360, 220);
}

void TFrmSetBillType::SaveClick()
{
    BillKindSettings s;
    s.caption = EditCaption->text();
    s.logo = EditLogo->text();
    s.rawMaterial = CBYuancailiao->isChecked();
    s.semiFinished = CBBanchengpin->isChecked();
    s.finished = CBChengpin->isChecked();
    s.showNegative = CBZero->isChecked();
    // Validation happens before any database write. A failing check names a field, and focus moves
    // to the caption or logo box when the field is one of those.
    const TdmBillType::Check c = TdmBillType::CheckSettings(s);
    if (!c.ok()) {
        Prompter::instance().inform(this, c.message);
        if (c.field == TdmBillType::Check::Field::Caption)
            EditCaption->setFocus();
        else if (c.field == TdmBillType::Check::Field::Logo)
            EditLogo->setFocus();
        return;
    }
    try {
        // Either outcome closes the dialog: it is accepted after a successful save, or rejected
        // after a DbError, which is reported only with a general message.
        m_kinds->SaveSettings(m_kindName, s);
        Prompter::instance().inform(this, QStringLiteral("保存成功！"));
        accept();
    } catch (const DbError&) {
        Prompter::instance().inform(this, QStringLiteral("保存过程出现问题，请检出数据并联系管理员！"));
        reject();
    }
}
