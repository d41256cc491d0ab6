/*
 * Options dialog that loads the stored option record into two tab pages, lets the user edit it and
 * writes it back. build() creates every widget, LimitBoxes is applied against "tSoftInfo",
 * FormShow fills the list combos and copies the loaded SoftOptions into the fields, and tab order
 * is arranged last. SaveExecute starts from the loaded record, overwrites the edited fields and
 * saves through TDMSoftinfo. On success it asks whether to restart, using a replaceable handler
 * held at file level, or else RestartProgram.
 */
#include "app/ui/TFrmSetOption.h"

#include "app/DbError.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/FillCombo.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Set by setRestartHandler and shared by every instance of the dialog; while it is empty,
// SaveExecute falls back to RestartProgram.
TFrmSetOption::RestartHandler g_restart;

// Grid formats exist for 0 to 10 decimal places.
constexpr int kMaxDecimals = 10;

// QSpinBox clamps values outside 0 to kMaxDecimals, so a stored 12 is shown as 10 by FormShow and
// saved back as 10.
QSpinBox* dotSpin(QWidget* parent, const char* name)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, kMaxDecimals);
    return s;
}

QComboBox* listCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    // Editable, so a stored name that is no longer in the list is shown and kept as it is.
    c->setEditable(true);
    // NoInsert keeps typed text out of the item list, but currentText still returns it, so
    // SaveExecute stores whatever was typed even if it is not a listed name.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(180);
    return c;
}
} // namespace

void TFrmSetOption::setRestartHandler(RestartHandler handler)
{
    // Replaces any earlier handler; passing an empty function brings back the default restart.
    g_restart = std::move(handler);
}

void TFrmSetOption::RestartProgram()
{
    // Starts a new copy of the same executable with no command-line arguments before this process
    // leaves its event loops.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    // exit() rather than quit(): it leaves every event loop without asking the main window to confirm.
    QCoreApplication::exit(0);
}

TFrmSetOption::TFrmSetOption(const Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    // build must come first, because LimitBoxes, FormShow and ArrangeTabOrder all work on the
    // widgets it creates.
    build();
    LimitBoxes(this, QStringLiteral("tSoftInfo"));
    FormShow();
    ArrangeTabOrder(this, true);
}

void TFrmSetOption::build()
{
    setObjectName(QStringLiteral("FrmSetOption"));
    setWindowTitle(QStringLiteral("系统设置"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    // Page "系统设置".
    auto* page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    m_softName = new QLineEdit(page1);
    m_softName->setObjectName(QStringLiteral("EditSoftName"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("程序名称"), page1));
    nameRow->addWidget(m_softName, 1);

    auto* dots = new QGroupBox(QStringLiteral("小数点位数"), page1);
    dots->setObjectName(QStringLiteral("GroupDot"));
    m_dotPrice = dotSpin(dots, "SpinPrice");
    m_dotNumber = dotSpin(dots, "SpinNumber");
    m_dotMoney = dotSpin(dots, "SpinMoney");
    auto* dotRow = new QHBoxLayout(dots);
    dotRow->addWidget(new QLabel(QStringLiteral("价格"), dots));
    dotRow->addWidget(m_dotPrice);
    dotRow->addSpacing(12);
    dotRow->addWidget(new QLabel(QStringLiteral("数量"), dots));
    dotRow->addWidget(m_dotNumber);
    dotRow->addSpacing(12);
    dotRow->addWidget(new QLabel(QStringLiteral("金额"), dots));
    dotRow->addWidget(m_dotMoney);
    dotRow->addStretch();

    auto* codes = new QGroupBox(QStringLiteral("自动编码"), page1);
    codes->setObjectName(QStringLiteral("GroupCode"));
    m_goodsCodeCheck = new QCheckBox(QStringLiteral("启用"), codes);
    m_goodsCodeCheck->setObjectName(QStringLiteral("CheckGoodsCode"));
    m_goodsCode = new QLineEdit(codes);
    m_goodsCode->setObjectName(QStringLiteral("EditGoodsCode"));
    m_custCodeCheck = new QCheckBox(QStringLiteral("启用"), codes);
    m_custCodeCheck->setObjectName(QStringLiteral("CheckCustCode"));
    m_custCode = new QLineEdit(codes);
    m_custCode->setObjectName(QStringLiteral("EditCustCode"));
    auto* codeGrid = new QGridLayout(codes);
    codeGrid->addWidget(new QLabel(QStringLiteral("货    品"), codes), 0, 0);
    codeGrid->addWidget(m_goodsCodeCheck, 0, 1);
    codeGrid->addWidget(m_goodsCode, 0, 2);
    codeGrid->addWidget(new QLabel(QStringLiteral("往来单位"), codes), 1, 0);
    codeGrid->addWidget(m_custCodeCheck, 1, 1);
    codeGrid->addWidget(m_custCode, 1, 2);
    codeGrid->setColumnStretch(2, 1);

    auto* issue = new QGroupBox(QStringLiteral("出库设置"), page1);
    issue->setObjectName(QStringLiteral("GroupIssue"));
    m_fuchuku = new QCheckBox(QStringLiteral("允许负出库"), issue);
    m_fuchuku->setObjectName(QStringLiteral("CheckFuchuku"));
    // The text carries a "\r\n" break; removing each '\r' leaves a plain "\n", so the label shows
    // as two lines.
    auto* note = new QLabel(QStringLiteral("提示：允许负出库后，\r\n可能造成库存成本核算不准确").remove(u'\r'), issue);
    note->setObjectName(QStringLiteral("LabelFuchuku"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    auto* issueRow = new QHBoxLayout(issue);
    issueRow->addWidget(m_fuchuku);
    issueRow->addSpacing(16);
    issueRow->addWidget(note);
    issueRow->addStretch();

    auto* p1 = new QVBoxLayout(page1);
    p1->addLayout(nameRow);
    p1->addWidget(dots);
    p1->addWidget(codes);
    p1->addWidget(issue);
    p1->addStretch();
    m_pages->addTab(page1, QStringLiteral("系统设置"));

    // Page "默认设置".
    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    m_meterialDepot = listCombo(page2, "ComboMeterialDepot");
    m_depot = listCombo(page2, "ComboDepot");
    // Creates an edit box and a "..." button for one partner field. The edit pointer is taken by
    // reference, so the caller's member (m_supply or m_cust) receives the new box. callerName is
    // passed on to the picker unchanged.
    auto partnerBox = [&](const char* editName, const char* buttonName, const QString& callerName, QLineEdit*& edit) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        edit = new QLineEdit(page2);
        edit->setObjectName(QLatin1String(editName));
        auto* button = new QToolButton(page2);
        button->setObjectName(QLatin1String(buttonName));
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("从往来单位中选择"));
        // The local copy lets the click lambda capture the widget pointer by value instead of the
        // reference parameter, which no longer exists once partnerBox returns.
        QLineEdit* target = edit;
        connect(button, &QToolButton::clicked, this, [this, target, callerName] { pickPartner(target, callerName); });
        row->addWidget(edit, 1);
        row->addWidget(button);
        return row;
    };
    QHBoxLayout* supplyRow
        = partnerBox("EditDefaultSupply", "BtnSupply", QStringLiteral("FrmSetOptionSupply"), m_supply);
    QHBoxLayout* custRow = partnerBox("EditDefaultCust", "BtnCust", QStringLiteral("FrmSetOptionCust"), m_cust);
    m_depart = listCombo(page2, "ComboDepart");
    m_memoryPrice = new QCheckBox(QStringLiteral("单据价格默认为记忆价"), page2);
    m_memoryPrice->setObjectName(QStringLiteral("CheckMemoryPrice"));
    m_bigUnit = new QCheckBox(QStringLiteral("双计量单位"), page2);
    m_bigUnit->setObjectName(QStringLiteral("CheckBigUnit"));

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("原材料出库仓"), m_meterialDepot);
    form->addRow(QStringLiteral("默认仓库"), m_depot);
    form->addRow(QStringLiteral("默认供应商"), supplyRow);
    form->addRow(QStringLiteral("默认客户"), custRow);
    form->addRow(QStringLiteral("默认部门"), m_depart);
    auto* p2 = new QVBoxLayout(page2);
    p2->addLayout(form);
    p2->addSpacing(8);
    p2->addWidget(m_memoryPrice);
    p2->addWidget(m_bigUnit);
    p2->addStretch();
    m_pages->addTab(page2, QStringLiteral("默认设置"));

    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    save->setObjectName(QStringLiteral("BtnSave"));
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &TFrmSetOption::SaveExecute);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto* box = new QVBoxLayout(this);
    box->addWidget(m_pages);
    box->addLayout(buttons);
    box->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmSetOption::FormShow()
{
    // The lists are filled first. setEditText below only sets the edit text, so a stored name
    // still shows even when it is not among the filled items.
    FillCombo(m_meterialDepot, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("depot"));
    FillCombo(m_depot, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("depot"));
    FillCombo(m_depart, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("department"));

    // Kept in m_options so SaveExecute can start from the whole loaded record and carry over the
    // fields that have no widget here.
    m_options = TDMSoftinfo(m_db).load();
    const SoftOptions& o = m_options;
    m_softName->setText(o.softName);
    m_dotPrice->setValue(o.dotPrice);
    m_dotNumber->setValue(o.dotNumber);
    m_dotMoney->setValue(o.dotMoney);
    m_goodsCodeCheck->setChecked(o.goodsCodeCheck);
    m_goodsCode->setText(o.goodsCode);
    m_custCodeCheck->setChecked(o.custCodeCheck);
    m_custCode->setText(o.custCode);
    m_fuchuku->setChecked(o.fuchuku);
    m_meterialDepot->setEditText(o.defaultMeterialDepot);
    m_depot->setEditText(o.defaultDepot);
    m_supply->setText(o.defaultSupply);
    m_cust->setText(o.defaultCust);
    m_depart->setEditText(o.defaultDepart);
    m_memoryPrice->setChecked(o.memoryPrice);
    m_bigUnit->setChecked(o.bigUnit);
}

void TFrmSetOption::pickPartner(QLineEdit* target, const QString& callerName)
{
    // Without a registered picker, the user is told to type the name, and the field stays editable
    // by hand.
    if (!Pickers::PartnerPicker) {
        Prompter::instance().inform(this, QStringLiteral("往来单位列表暂不可用，请直接输入名称。"));
        return;
    }
    // Guards against the edit box being destroyed before the picker calls back; in that case the
    // chosen name is dropped.
    QPointer<QLineEdit> edit(target);
    Pickers::PartnerPicker(this, callerName, [edit](const QString& name) {
        if (edit)
            edit->setText(name);
    });
}

void TFrmSetOption::SaveExecute()
{
    SoftOptions o = m_options; // version texts are not edited here
    o.softName = m_softName->text();
    o.dotPrice = m_dotPrice->value();
    o.dotNumber = m_dotNumber->value();
    o.dotMoney = m_dotMoney->value();
    o.goodsCodeCheck = m_goodsCodeCheck->isChecked();
    o.goodsCode = m_goodsCode->text();
    o.custCodeCheck = m_custCodeCheck->isChecked();
    o.custCode = m_custCode->text();
    o.fuchuku = m_fuchuku->isChecked();
    o.defaultMeterialDepot = m_meterialDepot->currentText();
    o.defaultDepot = m_depot->currentText();
    o.defaultSupply = m_supply->text();
    o.defaultCust = m_cust->text();
    o.defaultDepart = m_depart->currentText();
    o.memoryPrice = m_memoryPrice->isChecked();
    o.bigUnit = m_bigUnit->isChecked();

    Prompter& p = Prompter::instance();
    try {
        // A DbError ends the dialog with reject after the failure message, so no restart is
        // offered. Exceptions of other types are not caught here.
        TDMSoftinfo(m_db).save(o);
    } catch (const DbError&) {
        p.saveFailed(this);
        reject();
        return;
    }
    // The restart runs only after accept, so the dialog has already been closed with an accepted
    // result when the handler or RestartProgram is called.
    const bool restart = p.askYesNo(this, QStringLiteral("保存成功，需要重启软件后新权限才能生效！\r是否重启软件？"));
    accept();
    if (restart) {
        if (g_restart)
            g_restart();
        else
            RestartProgram();
    }
}
