/*
 * Builds the material line dialog: read-only boxes show the row's code, name, model and unit, a
 * combo offers the depots listed in tType, and a box takes the quantity. BtnOKClick builds the row
 * from material(), requires a depot, takes the quantity through TdmBom::numberOf and
 * TdmBom::checkMaterial, and only then hands it to the apply callback. A DbRefusal from any of
 * these steps keeps the dialog open and moves focus to the box at fault. Any other DbError is
 * reported as a failed save and closes the dialog. Only a successful apply replaces m_row and
 * accepts.
 */
#include "bills/ui/TFrmAddMaterialConfirm.h"

#include "app/DbError.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/FillCombo.h"
#include "app/ui/Prompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Read-only, so the row's fixed fields are shown but cannot be changed here.
QLineEdit* shown(QWidget* parent, const char* name, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}
} // namespace

TFrmAddMaterialConfirm::TFrmAddMaterialConfirm(const Database& db, const QString& title, const BomMaterial& row,
    std::function<void(const BomMaterial&)> apply, bool savedMessage, QWidget* parent)
    : QDialog(parent)
    , m_row(row)
    , m_apply(std::move(apply))
    , m_savedMessage(savedMessage)
{
    setObjectName(QStringLiteral("FrmAddMaterialConfirm"));
    setWindowTitle(title);
    // Removes the title-bar help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EditGoodsCode = shown(this, "EditGoodsCode", row.goodscode);
    EditGoodsName = shown(this, "EditGoodsName", row.goodsname);
    EditGoodsUnit = shown(this, "EditGoodsUnit", row.goodsunit);
    EditUnits = shown(this, "EditUnits", row.units);
    form->addRow(QStringLiteral("原材料编号："), EditGoodsCode);
    form->addRow(QStringLiteral("原材料名称："), EditGoodsName);
    form->addRow(QStringLiteral("规格型号："), EditGoodsUnit);
    form->addRow(QStringLiteral("单    位："), EditUnits);

    ComboDepot = new QComboBox(this);
    ComboDepot->setObjectName(QStringLiteral("ComboDepot"));
    // A failure to load the depots is shown but does not stop the dialog; the combo then holds
    // only the row's own depot, added below.
    try {
        FillCombo(ComboDepot, db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("depot"));
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    // A depot no longer in the list still shows as the row has it.
    const QString depot = row.depotname.trimmed();
    if (!depot.isEmpty() && ComboDepot->findText(depot) < 0)
        ComboDepot->addItem(depot);
    // An empty depot gives index -1, so nothing is selected and BtnOKClick refuses until one is
    // chosen. A depot that is not empty is found here, since it was added above if missing.
    ComboDepot->setCurrentIndex(depot.isEmpty() ? -1 : ComboDepot->findText(depot));
    form->addRow(QStringLiteral("所在仓库："), ComboDepot);

    EditNumber = new QLineEdit(this);
    EditNumber->setObjectName(QStringLiteral("EditNumber"));
    // Digits and the point only; any other key is swallowed.
    EditNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), EditNumber));
    // The quantity is written here and read back in material() with the C locale, so the decimal
    // separator is always the point that the validator admits.
    EditNumber->setMaxLength(20);
    // A new row starts at 1 (newMaterial), an edited one at its quantity.
    EditNumber->setText(QLocale::c().toString(row.number, 'g', 15));
    form->addRow(QStringLiteral("数量："), EditNumber);
    top->addLayout(form);

    LabelNote = new QLabel(QStringLiteral("注：原材料选择之后，生产产品时原材料数量将从所选仓库中减去"), this);
    LabelNote->setObjectName(QStringLiteral("LabelNote"));
    LabelNote->setWordWrap(true);
    LabelNote->setStyleSheet(QStringLiteral("color: red;"));
    top->addWidget(LabelNote);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOK = new QPushButton(QStringLiteral("确认(&F5)"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setShortcut(QKeySequence(Qt::Key_F5));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消(&F4)"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setShortcut(QKeySequence(Qt::Key_F4));
    BtnCancel->setAutoDefault(false);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    top->addLayout(buttons);

    connect(BtnOK, &QPushButton::clicked, this, &TFrmAddMaterialConfirm::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The width is fixed at 380; the height is whatever the form needs.
    resize(380, sizeHint().height());
    // The quantity is focused and selected, so typing replaces it at once.
    EditNumber->setFocus();
    EditNumber->selectAll();
}

BomMaterial TFrmAddMaterialConfirm::material() const
{
    // Starts from the row as given or last confirmed, so fields the dialog does not show, such as
    // id and productcode, carry through. If the text does not parse (empty, or "1.2.3"), the old
    // quantity is kept.
    BomMaterial m = m_row;
    m.depotname = ComboDepot->currentText().trimmed();
    bool ok = false;
    const double n = QLocale::c().toDouble(EditNumber->text().trimmed(), &ok);
    if (ok)
        m.number = n;
    return m;
}

void TFrmAddMaterialConfirm::BtnOKClick()
{
    // The depot comes from material(), but the quantity is taken again below through
    // TdmBom::numberOf rather than material()'s lenient parse.
    BomMaterial m = material();
    try {
        if (m.depotname.isEmpty())
            throw DbRefusal(QStringLiteral("请选择仓库！"));
        m.number = TdmBom::numberOf(EditNumber->text());
        TdmBom::checkMaterial(m);
        if (m_apply)
            m_apply(m);
    } catch (const DbRefusal& e) {
        Prompter::instance().inform(this, e.message());
        // An empty depot means the refusal was about the depot. Otherwise it came from the
        // quantity check or from apply, so focus goes to the quantity.
        if (m.depotname.isEmpty())
            ComboDepot->setFocus();
        else
            EditNumber->setFocus();
        return;
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().saveFailed(this);
        // The dialog closes after a failed save.
        reject();
        return;
    }
    // Updated only after apply returned, so material() from here on reflects the confirmed row.
    m_row = m;
    // Set by callers whose apply writes the row at once.
    if (m_savedMessage)
        Prompter::instance().inform(this, QStringLiteral("保存成功！"));
    accept();
}
