/*
 * Edits one stock cost adjustment held in m_doc: a header and lines carrying each goods' stock,
 * old cost and new cost. showLines copies m_doc's lines into the editable grid, and readLines
 * copies typed new costs and notes back. Because of this, every step that changes the lines reads
 * the grid first and shows the lines again afterwards. Header fields live in the widgets and are
 * merged in by document, which SaveExecute checks and hands to m_dm to store.
 */
#include "bills/ui/TfrmChangeDepotPrice.h"

#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FillCombo.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmSelectDate.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Name under which the grid layout is stored and offered in the grid's menu.
const QString kLayout = QStringLiteral("价格调整");
const QStringList kFields { QStringLiteral("goodscode"), QStringLiteral("goodsname"), QStringLiteral("goodsunit"),
    QStringLiteral("units"), QStringLiteral("depotqty"), QStringLiteral("oldprice"), QStringLiteral("newprice"),
    QStringLiteral("detailnote") };

// A label that opens the date picker when clicked.
class DateLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (clicked)
            clicked();
    }
};

} // namespace

TfrmChangeDepotPrice::TfrmChangeDepotPrice(
    const Database& db, const QString& billcode, const QString& depot, const QString& goodscode, QWidget* parent)
    : QDialog(parent)
    , m_dm(db)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmChangeDepotPrice"));
    setWindowTitle(QStringLiteral("调整成本价"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a text-only toolbar action bound to a slot of this window; tools is captured by
    // reference, so the lambda is used only inside the constructor.
    auto action = [&](const char* name, const QString& text, void (TfrmChangeDepotPrice::*slot)()) {
        QAction* a = tools->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action("AddGoods", QStringLiteral("添加货品"), &TfrmChangeDepotPrice::AddGoodsExecute);
    action("DelGoods", QStringLiteral("删除货品"), &TfrmChangeDepotPrice::DelGoodsExecute);
    action("Save", QStringLiteral("保存"), &TfrmChangeDepotPrice::SaveExecute);
    action("Quit", QStringLiteral("退出(&Q)"), &TfrmChangeDepotPrice::QuitExecute);

    PanelBH = new QLabel(this);
    PanelBH->setObjectName(QStringLiteral("PanelBH"));
    auto* date = new DateLabel(this);
    PanRQ = date;
    PanRQ->setObjectName(QStringLiteral("PanRQ"));
    PanRQ->setToolTip(QStringLiteral("修改日期"));
    PanRQ->setCursor(Qt::PointingHandCursor);
    // The picker outlives the click; the QPointer keeps a late date choice from writing to a
    // destroyed label.
    QPointer<QLabel> dateLabel(PanRQ);
    date->clicked = [this, dateLabel] {
        auto* picker = new TFrmSelectDate(
            [dateLabel](const QDate& d) {
                if (dateLabel)
                    dateLabel->setText(TFrmSelectDate::shortDateText(d));
            },
            this);
        // The picker deletes itself once closed, so each click creates a fresh one.
        picker->setAttribute(Qt::WA_DeleteOnClose);
        picker->open();
    };
    ComboDepot = new QComboBox(this);
    ComboDepot->setObjectName(QStringLiteral("ComboDepot"));
    ComboUser = new QComboBox(this);
    ComboUser->setObjectName(QStringLiteral("ComboUser"));
    // The user box accepts free text but never adds it to its list.
    ComboUser->setEditable(true);
    ComboUser->setInsertPolicy(QComboBox::NoInsert);
    EditMaker = new QLineEdit(this);
    EditMaker->setObjectName(QStringLiteral("EditMaker"));
    EditMaker->setMaxLength(50);
    EditMemo = new QLineEdit(this);
    EditMemo->setObjectName(QStringLiteral("EditMemo"));

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("单号"), this));
    head->addWidget(PanelBH);
    head->addSpacing(16);
    head->addWidget(new QLabel(QStringLiteral("日期"), this));
    head->addWidget(PanRQ);
    head->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("仓库"), ComboDepot);
    form->addRow(QStringLiteral("经办人"), ComboUser);
    form->addRow(QStringLiteral("制单人"), EditMaker);
    form->addRow(QStringLiteral("备注"), EditMemo);

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setSortOnTitleClick(false);
    // The stored layout is applied before the grid is made editable; the layout menu receives
    // showLines to refill the rows.
    ApplyGridLayout(DBGridEh1, db, kLayout);
    DBGridEh1->setEditable(true);
    AttachGridLayoutMenu(DBGridEh1, db, kLayout, [this] { showLines(); });

    auto* top = new QVBoxLayout(this);
    top->addWidget(tools);
    top->addLayout(head);
    top->addLayout(form);
    top->addWidget(DBGridEh1, 1);
    resize(760, 480);

    FillCombo(ComboDepot, db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("depot"));
    FillCombo(ComboUser, db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("employee"));
    // A stored number loads that document, or throws DbError if it is gone, while a blank number
    // keeps m_doc new. Gaps are then filled with a fresh number, the session user as maker and
    // today's date.
    const QString code = billcode.trimmed();
    if (!code.isEmpty()) {
        const std::optional<PriceDoc> d = m_dm.load(code);
        if (!d)
            throw DbError(QStringLiteral("调整单 %1 已不存在").arg(code));
        m_doc = *d;
        m_isNew = false;
    }
    if (m_doc.billcode.isEmpty())
        m_doc.billcode = m_dm.newNumber();
    if (m_doc.maker.isEmpty())
        m_doc.maker = Session::current().userName;
    if (!m_doc.adddate.isValid())
        m_doc.adddate = QDate::currentDate();
    // A depot passed by the caller overrides the one stored with the document.
    if (!depot.trimmed().isEmpty())
        m_doc.depotname = depot.trimmed();
    PanelBH->setText(m_doc.billcode);
    PanRQ->setText(TFrmSelectDate::shortDateText(m_doc.adddate));
    ComboDepot->setCurrentIndex(ComboDepot->findText(m_doc.depotname));
    ComboUser->setEditText(m_doc.username);
    EditMaker->setText(m_doc.maker);
    EditMemo->setText(m_doc.memo);
    // The lines' stock and old costs are read again for a stored document or when a depot was
    // preset.
    if (!m_isNew || !depot.trimmed().isEmpty())
        m_dm.refresh(m_doc);
    showLines();
    // Connected only after the combo was set from the document, so filling the combo does not
    // trigger depotChanged.
    connect(ComboDepot, &QComboBox::currentTextChanged, this, [this] { depotChanged(); });
    // A preset goods is added last, once the depot is known, as if it had been picked.
    if (!goodscode.trimmed().isEmpty())
        AddGoods({ goodscode.trimmed() });
}

void TfrmChangeDepotPrice::showLines()
{
    QList<QVariantList> rows;
    rows.reserve(m_doc.lines.size());
    for (const PriceLine& l : std::as_const(m_doc.lines))
        rows << QVariantList { l.goodscode, l.goodsname, l.goodsunit, l.units, l.depotqty, l.oldprice.toDouble(),
            l.newprice.toDouble(), l.detailnote };
    // The current row is kept across the refill and clamped to the new count: row 5 with three
    // lines left becomes row 2, and no current row (-1) becomes row 0.
    const int row = DBGridEh1->currentRow();
    DBGridEh1->setRows(kFields, rows);
    if (!rows.isEmpty())
        DBGridEh1->setCurrentRow(qBound(0, row, int(rows.size()) - 1));
}

// Takes the typed new costs and notes into the document; a text that is no number is kept as
// the cost it replaced.
void TfrmChangeDepotPrice::readLines()
{
    for (int r = 0; r < m_doc.lines.size() && r < DBGridEh1->rowCount(); ++r) {
        PriceLine& l = m_doc.lines[r];
        const QVariant price = DBGridEh1->value(r, QStringLiteral("newprice"));
        // Text typed into a cell arrives as a string and is parsed; an out-of-range number is
        // still taken, as Money::parse returned it.
        if (price.typeId() == QMetaType::QString) {
            bool ok = false;
            bool outOfRange = false;
            const Money m = Money::parse(price.toString().trimmed(), &ok, &outOfRange);
            if (ok || outOfRange)
                l.newprice = m;
        } else if (price.isValid() && !price.isNull()) {
            l.newprice = Money(price);
        }
        l.detailnote = DBGridEh1->value(r, QStringLiteral("detailnote")).toString();
    }
}

PriceDoc TfrmChangeDepotPrice::document() const
{
    // Reading the grid changes m_doc, so this const method casts constness away; calling it
    // updates the stored lines too.
    auto* self = const_cast<TfrmChangeDepotPrice*>(this);
    self->readLines();
    PriceDoc d = m_doc;
    // The date is parsed back from the label in the system's short format; text that does not
    // parse keeps the document's date.
    d.adddate = QLocale::system().toDate(PanRQ->text(), QLocale::ShortFormat);
    if (!d.adddate.isValid())
        d.adddate = m_doc.adddate;
    d.depotname = ComboDepot->currentText();
    d.username = ComboUser->currentText();
    d.maker = EditMaker->text();
    d.memo = EditMemo->text();
    return d;
}

void TfrmChangeDepotPrice::depotChanged()
{
    // Typed costs are read before the refresh so they survive it, and the lines are shown again
    // afterwards.
    readLines();
    m_doc.depotname = ComboDepot->currentText();
    Guarded(this, [&] { m_dm.refresh(m_doc); });
    showLines();
}

void TfrmChangeDepotPrice::AddGoods(const QStringList& codes)
{
    readLines();
    // The depot is taken from the combo first, because addProblem sees m_doc and lineFor gets the
    // depot name.
    m_doc.depotname = ComboDepot->currentText();
    for (const QString& code : codes) {
        const QString problem = TdmChangDepotPrice::addProblem(m_doc, code);
        if (!problem.isEmpty()) {
            Prompter::instance().inform(this, problem);
            continue;
        }
        std::optional<PriceLine> line;
        Guarded(this, [&] { line = m_dm.lineFor(code, m_doc.depotname); });
        // No line is added when line stays empty.
        if (line)
            m_doc.lines << *line;
    }
    showLines();
    // The cursor moves to the new cost of the last line; a negative column index falls back to
    // column 0.
    if (!m_doc.lines.isEmpty())
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(
            int(m_doc.lines.size()) - 1, qMax(0, DBGridEh1->columnIndex(QStringLiteral("newprice")))));
}

void TfrmChangeDepotPrice::AddGoodsExecute()
{
    if (!Pickers::GoodsPicker)
        return;
    // The picker calls back later; the QPointer skips the call if this window is gone.
    QPointer<TfrmChangeDepotPrice> self(this);
    Pickers::GoodsPicker(this, QStringLiteral("frmChangeDepotPrice"), QString(), ComboDepot->currentText(), QString(),
        [self](const QStringList& codes) {
            if (self)
                self->AddGoods(codes);
        });
}

void TfrmChangeDepotPrice::DelGoodsExecute()
{
    const int row = DBGridEh1->currentRow();
    // Checked before readLines, so an empty grid or a row past the lines changes nothing.
    if (row < 0 || row >= m_doc.lines.size())
        return;
    // Typed values are read first so the remaining rows keep them after the refill.
    readLines();
    m_doc.lines.removeAt(row);
    showLines();
}

void TfrmChangeDepotPrice::SaveExecute()
{
    PriceDoc d = document();
    // Only a new document can clash with a stored number. It then gets a fresh number, and saving
    // goes on with that number in the same call.
    if (m_isNew && m_dm.numberTaken(d.billcode)) {
        Prompter::instance().inform(this, QStringLiteral("单号重复，请重新保存！"));
        m_doc.billcode = m_dm.newNumber();
        PanelBH->setText(m_doc.billcode);
        d.billcode = m_doc.billcode;
    }
    // The result of the check picks the message and, for a missing depot or user, the box that
    // gets focus.
    const TdmChangDepotPrice::Check check = TdmChangDepotPrice::check(d);
    if (check != TdmChangDepotPrice::Check::Ok) {
        Prompter::instance().inform(this, TdmChangDepotPrice::checkMessage(check));
        if (check == TdmChangDepotPrice::Check::NoDepot)
            ComboDepot->setFocus();
        else if (check == TdmChangDepotPrice::Check::NoUser)
            ComboUser->setFocus();
        return;
    }
    QString code;
    try {
        code = m_dm.save(d, m_isNew);
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().saveFailed(this);
        // Setting m_closing and calling QDialog::reject directly both keep the unsaved-bill
        // question from appearing.
        m_closing = true;
        QDialog::reject();
        return;
    }
    emit saved(code);
    m_closing = true;
    accept();
}

bool TfrmChangeDepotPrice::editing() const
{
    // An open cell editor lives on the grid's viewport.
    const QList<QWidget*> editors = DBGridEh1->viewport()->findChildren<QWidget*>();
    for (const QWidget* e : editors)
        if (e->isVisible())
            return true;
    return false;
}

void TfrmChangeDepotPrice::QuitExecute()
{
    reject();
}

void TfrmChangeDepotPrice::reject()
{
    // The question is asked only while a cell editor is open and no save or earlier exit has set
    // m_closing; answering no keeps the window open.
    if (!m_closing && editing()
        && !Prompter::instance().askYesNo(
            this, QStringLiteral("单据未保存，是否退出？"), QCoreApplication::applicationName()))
        return;
    m_closing = true;
    QDialog::reject();
}
