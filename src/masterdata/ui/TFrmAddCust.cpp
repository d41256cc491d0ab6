/*
 * Dialog that adds partners one after another, or edits the partners of a list by stepping through
 * their ids. build lays out three tab pages and the navigator. The constructor fills the zone box
 * from the zone entries of tType, then either resets the boxes for a new partner or shows the
 * record at the given index of m_ids. The category is picked in a TFrmTree of the "cust" tree,
 * which writes the name and the hidden code back. SaveExecute reads the boxes into a CustomRecord
 * with m_loadedId as its id, lets TdmCustom check it, then parses the two opening amounts and
 * saves.
 */
#include "masterdata/ui/TFrmAddCust.h"

#include "app/DbError.h"
#include "app/Session.h"
#include "app/TDMSoftinfo.h"
#include "app/TextRoutines.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/FillCombo.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "masterdata/ui/TFrmSetCust.h"
#include "masterdata/ui/TFrmTree.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Boxes without a given length are limited to 100 characters.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 100)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

// Places label/box pairs on a grid of two pairs per row; a wide box takes the whole row.
class FormGrid {
public:
    // Labels go in columns 0 and 2 and boxes in columns 1 and 3. Only the box columns stretch, so
    // extra width goes to the boxes.
    explicit FormGrid(QWidget* page)
        : m_page(page)
        , m_grid(new QGridLayout(page))
    {
        m_grid->setHorizontalSpacing(8);
        m_grid->setVerticalSpacing(8);
        m_grid->setColumnStretch(1, 1);
        m_grid->setColumnStretch(3, 1);
    }
    // Without a right box, the left box spans columns 1 to 3. Example: the name row takes the full
    // width, while the code and short-code row splits it.
    void pair(const QString& label, QWidget* left, const QString& label2 = {}, QWidget* right = nullptr)
    {
        put(label, left, 0, right ? 1 : 3);
        if (right)
            put(label2, right, 2, 1);
        ++m_row;
    }
    // The layout (category box plus button) cannot be a label's buddy, so its caption is added
    // without one.
    void pair(const QString& label, QLayout* box, const QString& label2, QWidget* right)
    {
        m_grid->addWidget(caption(label), m_row, 0);
        m_grid->addLayout(box, m_row, 1);
        put(label2, right, 2, 1);
        ++m_row;
    }
    // The stretch on the row after the last one pushes all rows to the top of the page.
    void finish() { m_grid->setRowStretch(m_row, 1); }

private:
    QLabel* caption(const QString& text)
    {
        auto* l = new QLabel(text, m_page);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    }
    // The buddy lets the label's mnemonic move focus to its box.
    void put(const QString& label, QWidget* box, int column, int span)
    {
        auto* l = caption(label);
        l->setBuddy(box);
        m_grid->addWidget(l, m_row, column);
        m_grid->addWidget(box, m_row, column + 1, 1, span);
    }
    QWidget* m_page;
    QGridLayout* m_grid;
    int m_row = 0;
};
} // namespace

TFrmAddCust::TFrmAddCust(const Database& db, TFrmSetCust* list, const QList<qint64>& ids, int index, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
    , m_list(list)
    , m_ids(ids)
    , m_index(index)
{
    build();
    // Runs after build, once every named box exists.
    LimitBoxes(this, QStringLiteral("tCustom"), { { "EditCode", "custcode" }, { "EditName", "custname" } });
    // The zone box lists the entries of the "zone" lookup list by name.
    FillCombo(ComboZone, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("zone"));
    // Add mode hides the navigator, because there is no list of records to step through.
    if (isAddMode()) {
        setWindowTitle(QStringLiteral("新增往来单位资料"));
        DBNavigator1->hide();
        reset();
    } else {
        // The index is clamped into the list. Example: with 5 ids, an index of 9 shows index 4.
        showRecord(qBound(0, m_index, int(m_ids.size()) - 1));
    }
    ArrangeTabOrder(this, true);
    EditName->setFocus();
}

void TFrmAddCust::build()
{
    setObjectName(QStringLiteral("FrmAddCust"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // Page "基本信息".
    auto* basic = new QWidget;
    basic->setObjectName(QStringLiteral("TabSheet1"));
    EditCode = lineEdit(basic, "EditCode", 30);
    EditName = lineEdit(basic, "EditName", 100);
    EditPY = lineEdit(basic, "EditPY", 50);
    EditCustType = lineEdit(basic, "EditCustType", 50);
    EditCustType->setToolTip(QStringLiteral("双击或点击按钮选择单位类别"));
    // This dialog watches the box for double clicks; see eventFilter.
    EditCustType->installEventFilter(this);
    BtnCustType = new QToolButton(basic);
    BtnCustType->setObjectName(QStringLiteral("BtnCustType"));
    BtnCustType->setText(QStringLiteral("..."));
    connect(BtnCustType, &QToolButton::clicked, this, &TFrmAddCust::PickCategory);
    // The category code: set only by picking a category.
    EditTypeCode = lineEdit(basic, "EditTypeCode", 30);
    // Hidden, but its text is still read by boxes() and saved as typecode.
    EditTypeCode->hide();
    auto* typeBox = new QHBoxLayout;
    typeBox->setSpacing(2);
    typeBox->addWidget(EditCustType, 1);
    typeBox->addWidget(BtnCustType);
    ComboZone = new QComboBox(basic);
    ComboZone->setObjectName(QStringLiteral("ComboZone"));
    ComboZone->setEditable(true);
    // Typed text does not add an item to the list; the typed text is still saved through
    // currentText.
    ComboZone->setInsertPolicy(QComboBox::NoInsert);
    EditZip = lineEdit(basic, "EditZip", 20);
    EditFR = lineEdit(basic, "EditFR", 30);
    EditTel = lineEdit(basic, "EditTel", 50);
    EditMobile = lineEdit(basic, "EditMobile", 50);
    EditFax = lineEdit(basic, "EditFax", 50);
    EditContact = lineEdit(basic, "EditContact", 30);
    EditWebsite = lineEdit(basic, "EditWebsite", 100);
    EditEmail = lineEdit(basic, "EditEmail", 100);
    EditAddress = lineEdit(basic, "EditAddress", 200);
    EditCarriageAddress = lineEdit(basic, "EditCarriageAddress", 200);
    FormGrid g1(basic);
    g1.pair(QStringLiteral("单位编码"), EditCode, QStringLiteral("拼音简码"), EditPY);
    g1.pair(QStringLiteral("单位名称"), EditName);
    g1.pair(QStringLiteral("单位类别"), typeBox, QStringLiteral("所在地区"), ComboZone);
    g1.pair(QStringLiteral("邮政编码"), EditZip, QStringLiteral("法人代表"), EditFR);
    g1.pair(QStringLiteral("办公电话"), EditTel, QStringLiteral("移动电话"), EditMobile);
    g1.pair(QStringLiteral("传    真"), EditFax, QStringLiteral("联 系 人"), EditContact);
    g1.pair(QStringLiteral("网    址"), EditWebsite, QStringLiteral("电子信箱"), EditEmail);
    g1.pair(QStringLiteral("通讯地址"), EditAddress);
    g1.pair(QStringLiteral("发货地址"), EditCarriageAddress);
    g1.finish();
    PageControl1->addTab(basic, QStringLiteral("基本信息"));

    // Page "账户信息".
    auto* bank = new QWidget;
    bank->setObjectName(QStringLiteral("TabSheet2"));
    EditAccountName = lineEdit(bank, "EditAccountName", 100);
    EditCompanyCode = lineEdit(bank, "EditCompanyCode", 50);
    EditBankName = lineEdit(bank, "EditBankName", 100);
    EditAccount = lineEdit(bank, "EditAccount", 50);
    EditTaxCode = lineEdit(bank, "EditTaxCode", 50);
    EditStartMoneyS = lineEdit(bank, "EditStartMoneyS", 20);
    EditStartMoneyF = lineEdit(bank, "EditStartMoneyF", 20);
    // Opening amounts take digits and points only (an amount is 0 or more).
    for (QLineEdit* e : { EditStartMoneyS, EditStartMoneyF }) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    EditMaker = lineEdit(bank, "EditMaker", 30);
    EditEditor = lineEdit(bank, "EditEditor", 30);
    FormGrid g2(bank);
    g2.pair(QStringLiteral("开户名称"), EditAccountName, QStringLiteral("企业代码"), EditCompanyCode);
    g2.pair(QStringLiteral("开户银行"), EditBankName);
    g2.pair(QStringLiteral("银行账号"), EditAccount, QStringLiteral("纳 税 号"), EditTaxCode);
    g2.pair(QStringLiteral("期初应收款"), EditStartMoneyS, QStringLiteral("期初应付款"), EditStartMoneyF);
    g2.pair(QStringLiteral("创 建 人"), EditMaker, QStringLiteral("修 改 人"), EditEditor);
    g2.finish();
    PageControl1->addTab(bank, QStringLiteral("账户信息"));

    // Page "备注信息".
    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("TabSheet3"));
    EditMemo = new QPlainTextEdit(note);
    EditMemo->setObjectName(QStringLiteral("EditMemo"));
    // Tab leaves the memo instead of typing a tab character.
    EditMemo->setTabChangesFocus(true);
    auto* noteBox = new QVBoxLayout(note);
    noteBox->addWidget(EditMemo);
    PageControl1->addTab(note, QStringLiteral("备注信息"));

    // Navigator (edit mode): first, prior, next, last of the listed partners.
    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    // Each button calls one member slot of this dialog when clicked.
    auto navButton = [&](const char* name, const QString& text, const QString& tip, void (TFrmAddCust::*slot)()) {
        auto* b = new QToolButton(DBNavigator1);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setMinimumWidth(30);
        connect(b, &QToolButton::clicked, this, slot);
        nav->addWidget(b);
    };
    navButton("NavFirst", QStringLiteral("|◀"), QStringLiteral("第一条"), &TFrmAddCust::NavFirst);
    navButton("NavPrior", QStringLiteral("◀"), QStringLiteral("上一条"), &TFrmAddCust::NavPrior);
    navButton("NavNext", QStringLiteral("▶"), QStringLiteral("下一条"), &TFrmAddCust::NavNext);
    navButton("NavLast", QStringLiteral("▶|"), QStringLiteral("最后一条"), &TFrmAddCust::NavLast);

    Save = new QPushButton(QStringLiteral("保存(&S)"), this);
    Save->setObjectName(QStringLiteral("Save"));
    Cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter in a box must not save half-typed data.
    Save->setAutoDefault(false);
    Cancel->setAutoDefault(false);
    connect(Save, &QPushButton::clicked, this, &TFrmAddCust::SaveExecute);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator1);
    buttons->addStretch();
    buttons->addWidget(Save);
    buttons->addWidget(Cancel);

    auto* top = new QVBoxLayout(this);
    top->addWidget(PageControl1);
    top->addLayout(buttons);
    // Only the starting size is set; the dialog stays resizable.
    resize(620, 420);

    // Typing a name proposes its pinyin short code.
    connect(EditName, &QLineEdit::textEdited, this, [this](const QString& text) {
        try {
            EditPY->setText(PinyinInitials(text));
        } catch (const DbError&) {
            // Without GBK no short code can be derived; the box stays as typed.
        }
    });
}

bool TFrmAddCust::eventFilter(QObject* watched, QEvent* event)
{
    // A double click opens the category picker and is consumed. Every other event goes on to
    // QDialog.
    if (watched == EditCustType && event->type() == QEvent::MouseButtonDblClick) {
        PickCategory();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmAddCust::PickCategory()
{
    // The tree is parented to this dialog and shows the "cust" kind, so the partner categories are
    // picked separately from the goods tree.
    auto* tree = new TFrmTree(m_db, QStringLiteral("cust"), QStringLiteral("往来单位分类"), this);
    // The callback may run after the dialog's boxes are gone. The QPointers then become null and
    // the callback does nothing.
    QPointer<QLineEdit> name(EditCustType);
    QPointer<QLineEdit> code(EditTypeCode);
    tree->setCaller(QStringLiteral("FrmAddCust"), [name, code](const QString& c, const QString& n) {
        if (name && code) {
            name->setText(n);
            code->setText(c);
        }
    });
    WindowHost::open(tree);
}

void TFrmAddCust::reset()
{
    // Id 0 tells save that the boxes hold a new partner.
    m_loadedId = 0;
    EditCode->clear();
    try {
        // The options are read anew on each reset. A code is proposed only when custCodeCheck is
        // set; otherwise the code box stays empty for typing.
        const SoftOptions options = TDMSoftinfo(m_db).load();
        if (options.custCodeCheck)
            EditCode->setText(m_dm.newCode(options.custCode));
    } catch (const DbError& e) {
        // No code can be proposed (all numbers of the prefix used): the box stays empty.
        qWarning("%s", qPrintable(e.message()));
    }
    for (QLineEdit* e : { EditName, EditPY, EditZip, EditFR, EditTel, EditMobile, EditFax, EditContact, EditWebsite,
             EditEmail, EditAddress, EditCarriageAddress, EditAccountName, EditCompanyCode, EditBankName, EditAccount,
             EditTaxCode })
        e->clear();
    ComboZone->setEditText(QString());
    EditMemo->clear();
    // The opening amounts start at 0, not empty, so a partner saved without touching them has
    // amounts of 0.
    EditStartMoneyS->setText(QStringLiteral("0"));
    EditStartMoneyF->setText(QStringLiteral("0"));
    // The creator is the logged-in user.
    EditMaker->setText(Session::current().userName);
    // A new partner starts in the category currently selected in the list that opened the editor,
    // if there is one.
    if (m_list) {
        EditCustType->setText(m_list->selectedTypeName());
        EditTypeCode->setText(m_list->selectedTypeCode());
    } else {
        EditCustType->clear();
        EditTypeCode->clear();
    }
}

void TFrmAddCust::showRecord(int index)
{
    // An index outside the list is ignored. So Prior on the first record and Next on the last
    // record do nothing.
    if (index < 0 || index >= m_ids.size())
        return;
    const std::optional<CustomRecord> r = m_dm.load(m_ids[index]);
    // The partner was deleted since the list was read. m_index and the boxes stay unchanged
    // because they are set only after a successful load.
    if (!r)
        throw DbError(QStringLiteral("该往来单位已被删除"));
    m_index = index;
    m_loadedId = r->id;
    setWindowTitle(QStringLiteral("编辑往来单位资料【%1】").arg(r->custname));
    EditCode->setText(r->custcode);
    EditName->setText(r->custname);
    EditPY->setText(r->py);
    EditCustType->setText(r->custtype);
    EditTypeCode->setText(r->typecode);
    ComboZone->setEditText(r->zone);
    EditZip->setText(r->zip);
    EditFR->setText(r->fr);
    EditTel->setText(r->tel);
    EditMobile->setText(r->mobile);
    EditFax->setText(r->fax);
    EditContact->setText(r->contact);
    EditWebsite->setText(r->website);
    EditEmail->setText(r->email);
    EditAddress->setText(r->address);
    EditCarriageAddress->setText(r->carriageaddress);
    EditAccountName->setText(r->accountname);
    EditCompanyCode->setText(r->companycode);
    EditBankName->setText(r->bankname);
    EditAccount->setText(r->account);
    EditTaxCode->setText(r->taxcode);
    // Two decimals, and every further stored place, so saving unchanged does not round them.
    auto amount = [](const Money& m) {
        QString s = m.toString(4);
        while (s.endsWith(u'0') && s.size() - s.indexOf(u'.') > 3)
            s.chop(1);
        return s;
    };
    EditStartMoneyS->setText(amount(r->startmoneys));
    EditStartMoneyF->setText(amount(r->startmoneyf));
    // A record without a creator shows the current user, so that name is written on the next save.
    EditMaker->setText(r->maker.isEmpty() ? Session::current().userName : r->maker);
    EditEditor->setText(r->editor);
    EditMemo->setPlainText(r->memo);
}

// Each navigator slot shows a DbError from showRecord as an error and keeps the record already
// shown.
void TFrmAddCust::NavFirst()
{
    try {
        showRecord(0);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmAddCust::NavPrior()
{
    try {
        showRecord(m_index - 1);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmAddCust::NavNext()
{
    try {
        showRecord(m_index + 1);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmAddCust::NavLast()
{
    try {
        showRecord(int(m_ids.size()) - 1);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

// The two opening amounts are left out here; SaveExecute parses them only after the check passes.
CustomRecord TFrmAddCust::boxes() const
{
    CustomRecord r;
    r.id = m_loadedId;
    r.custcode = EditCode->text();
    r.custname = EditName->text();
    r.zone = ComboZone->currentText();
    r.py = EditPY->text();
    r.custtype = EditCustType->text();
    r.typecode = EditTypeCode->text();
    r.zip = EditZip->text();
    r.fr = EditFR->text();
    r.tel = EditTel->text();
    r.mobile = EditMobile->text();
    r.fax = EditFax->text();
    r.contact = EditContact->text();
    r.website = EditWebsite->text();
    r.email = EditEmail->text();
    r.address = EditAddress->text();
    r.carriageaddress = EditCarriageAddress->text();
    r.accountname = EditAccountName->text();
    r.companycode = EditCompanyCode->text();
    r.bankname = EditBankName->text();
    r.account = EditAccount->text();
    r.taxcode = EditTaxCode->text();
    r.memo = EditMemo->toPlainText();
    r.maker = EditMaker->text();
    r.editor = EditEditor->text();
    return r;
}

void TFrmAddCust::SaveExecute()
{
    CustomRecord r = boxes();
    Prompter& p = Prompter::instance();
    TdmCustom::Check check = TdmCustom::Check::Ok;
    try {
        // The check queries the database, so a DbError there is shown and nothing is saved.
        check = m_dm.check(r);
    } catch (const DbError& e) {
        p.error(this, e.message());
        return;
    }
    // Each refusal switches to the first page and puts focus on the box at fault. A taken code is
    // cleared for retyping, and a taken name is selected for replacing.
    switch (check) {
    case TdmCustom::Check::Ok:
        break;
    case TdmCustom::Check::EmptyCode:
        p.warn(this, TdmCustom::checkMessage(check), QStringLiteral("警告"));
        PageControl1->setCurrentIndex(0);
        EditCode->setFocus();
        return;
    case TdmCustom::Check::EmptyName:
        p.warn(this, TdmCustom::checkMessage(check), QStringLiteral("警告"));
        PageControl1->setCurrentIndex(0);
        EditName->setFocus();
        return;
    case TdmCustom::Check::CodeTaken:
        p.inform(this, TdmCustom::checkMessage(check));
        PageControl1->setCurrentIndex(0);
        EditCode->clear();
        EditCode->setFocus();
        return;
    case TdmCustom::Check::NameTaken:
        p.inform(this, TdmCustom::checkMessage(check));
        PageControl1->setCurrentIndex(0);
        EditName->setFocus();
        EditName->selectAll();
        return;
    }

    // The amounts are parsed inside the same try as the save, so an unreadable amount is reported
    // as a failed save.
    bool ok = false;
    qint64 id = 0;
    try {
        r.startmoneys = TdmCustom::amountFromText(EditStartMoneyS->text(), QStringLiteral("期初应收款"));
        r.startmoneyf = TdmCustom::amountFromText(EditStartMoneyF->text(), QStringLiteral("期初应付款"));
        id = m_dm.save(r);
        ok = true;
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        p.saveFailed(this);
    }
    if (ok) {
        p.inform(this, QStringLiteral("保存成功！"));
        // Emitted only after a successful save, with the id that save returned.
        emit saved(id);
    }
    // Runs whether or not the save succeeded. Add mode resets the boxes for the next partner, and
    // edit mode closes the dialog with accept.
    PageControl1->setCurrentIndex(0);
    EditName->setFocus();
    if (isAddMode())
        reset();
    else
        accept();
}
