/*
 * Edits the company record through TDMCompany: the constructor builds the form, fills it from the
 * stored record and the ShowCompany setting, then orders the tab chain. Save writes all seven
 * fields and leaves the dialog open. Every close, by either button or the window, writes the check
 * box back to Config/ShowCompany when a configuration file was given.
 */
#include "app/ui/TFrmCompany.h"

#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/TDMCompany.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/Prompter.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Section and key of the configuration entry that decides whether the dialog opens after start-up.
const QString kSection = QStringLiteral("Config");
const QString kKey = QStringLiteral("ShowCompany");
} // namespace

TFrmCompany::TFrmCompany(const Database& db, IniFile* config, bool atStartup, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_config(config)
{
    // build must come first because FormShow fills the widgets it creates; ArrangeTabOrder runs
    // last, over the finished widgets.
    build();
    LimitBoxes(this, QStringLiteral("tCompany"));
    setWindowTitle(atStartup ? QStringLiteral("请输入公司信息，该信息将在单据打印中出现") : QStringLiteral("公司信息"));
    FormShow();
    ArrangeTabOrder(this, true);
}

void TFrmCompany::build()
{
    setObjectName(QStringLiteral("FrmCompany"));
    // Makes a child line edit with the given object name and character limit.
    auto edit = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        // The column widths of tCompany.
        e->setMaxLength(maxLength);
        return e;
    };
    m_company = edit("EditCompany", 200);
    m_contact = edit("EditContact", 20);
    m_address = edit("EditAddress", 200);
    m_zip = edit("EditZip", 6);
    m_tel = edit("EditTel", 50);
    m_fax = edit("EditFax", 50);
    m_email = edit("EditEmail", 200);
    m_company->setMinimumWidth(320);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("公司名称"), m_company);
    form->addRow(QStringLiteral("联 系 人"), m_contact);
    form->addRow(QStringLiteral("公司地址"), m_address);
    form->addRow(QStringLiteral("邮政编码"), m_zip);
    form->addRow(QStringLiteral("联系电话"), m_tel);
    form->addRow(QStringLiteral("传    真"), m_fax);
    form->addRow(QStringLiteral("邮    箱"), m_email);

    m_showAtStart = new QCheckBox(QStringLiteral("启动时显示此窗体"), this);
    m_showAtStart->setObjectName(QStringLiteral("CheckShow"));
    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    save->setObjectName(QStringLiteral("BtnSave"));
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &TFrmCompany::SaveExecute);
    auto* exit = new QPushButton(QStringLiteral("退出(&C)"), this);
    exit->setObjectName(QStringLiteral("BtnExit"));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAtStart);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);

    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addSpacing(6);
    box->addLayout(buttons);
    box->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmCompany::FormShow()
{
    const CompanyInfo c = TDMCompany(m_db).load();
    m_company->setText(c.company);
    m_contact->setText(c.contact);
    m_address->setText(c.address);
    m_zip->setText(c.zip);
    m_tel->setText(c.tel);
    m_fax->setText(c.fax);
    m_email->setText(c.email);
    // Without a configuration file the box is ticked; with one, a missing entry reads as 1 and
    // also ticks it, and only a stored 0 leaves it clear.
    m_showAtStart->setChecked(!m_config || m_config->readInteger(kSection, kKey, 1) != 0);
}

void TFrmCompany::SaveExecute()
{
    CompanyInfo c;
    c.company = m_company->text();
    c.contact = m_contact->text();
    c.address = m_address->text();
    c.zip = m_zip->text();
    c.tel = m_tel->text();
    c.fax = m_fax->text();
    c.email = m_email->text();
    // A failed save is reported and the form keeps its text for another try; success only informs
    // and does not close the dialog.
    try {
        TDMCompany(m_db).save(c);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    Prompter::instance().inform(this, QStringLiteral("保存成功！"));
}

void TFrmCompany::done(int result)
{
    // Written on every close, saved or not: unticking the box alone stops the start-up showing.
    if (m_config) {
        try {
            // A failed write is reported, but the dialog still closes.
            m_config->writeInteger(kSection, kKey, m_showAtStart->isChecked() ? 1 : 0);
        } catch (const DbError& e) {
            Prompter::instance().error(this, e.message());
        }
    }
    QDialog::done(result);
}
