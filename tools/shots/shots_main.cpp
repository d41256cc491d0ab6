// Remakes the pictures of the user manual from the running program:
//   qozt-shots --out DIR [--only NAME,...] [--resources DIR]
// A new database in a temporary program folder is filled with a small company, the administrator
// is logged in, and each window is opened through the main window's command, as a user would,
// and saved as DIR/<name>.png: the main window with the opened window over it. A command the
// program does not carry is skipped with a line on stderr. Exit 0 when every picture was written
// or skipped, 1 when a picture could not be made, 2 for bad usage.
#include "app/AppPaths.h"
#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/TdmConnection.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/AppLocale.h"
#include "app/ui/FilterBar.h"
#include "app/ui/FindAction.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmLogin.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/TFrmNav.h"
#include "app/ui/TFrmVostrel.h"
#include "app/ui/WindowHost.h"
#include "bills/DemoCompany.h"
#include "bills/ui/TFrmBOMDetail.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

namespace {

// The day the pictures show in the status bar.
const QDate kPictureDay(2026, 6, 30);

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// Messages and questions are answered without a box: a question is declined, so nothing is
// changed or deleted while the pictures are taken. Each message is reported on stderr.
class QuietPrompter : public Prompter {
public:
    void show(QWidget*, const QString& title, const QString& text, Icon) override
    {
        err() << "  message " << title << ": " << QString(text).replace(u'\n', u' ') << Qt::endl;
    }
    Button ask(QWidget*, const QString&, const QString& text, Buttons buttons, Icon, Button) override
    {
        err() << "  question declined: " << QString(text).replace(u'\n', u' ') << Qt::endl;
        if (buttons & QMessageBox::No)
            return QMessageBox::No;
        return QMessageBox::Cancel;
    }
};

void settle(int ms = 150)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// A window drawn the way a desktop frames it: a title bar above the window's own picture.
QPixmap framed(QWidget* w)
{
    const QPixmap inner = w->grab();
    const int bar = 28;
    QPixmap out(inner.width() + 2, inner.height() + bar + 1);
    out.fill(QColor(0x2f, 0x5d, 0x95));
    QPainter p(&out);
    p.drawPixmap(1, bar, inner);
    p.setPen(Qt::white);
    QFont f = w->font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(10, 0, out.width() - 20, bar), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
    return out;
}

// The main window with `top` (a window of its own) drawn over it, centred, with a shadow.
QImage composed(QWidget* main, QWidget* top)
{
    QPixmap back = main->grab();
    if (!top)
        return back.toImage();
    const QPixmap front = framed(top);
    const QSize size(qMax(back.width(), front.width() + 40), qMax(back.height(), front.height() + 40));
    QImage out(size, QImage::Format_RGB32);
    out.fill(QColor(0xc9, 0xd6, 0xe6));
    QPainter p(&out);
    p.drawPixmap(0, 0, back);
    const QPoint at((size.width() - front.width()) / 2, qMax(20, (size.height() - front.height()) / 2));
    p.fillRect(QRect(at + QPoint(6, 6), front.size()), QColor(0, 0, 0, 60));
    p.drawPixmap(at, front);
    return out;
}

struct Shot {
    QString name; // file name without .png
    QString command; // main-window command; empty for the pictures made another way
    QString target; // table of the record an Edit command opens
    QString kind; // the record: a bill kind's command name, or "1"/"-1" for a receipt/payment, "开票"/"收票"
    // Tab pages to show, by the tab widget's object name and the page's caption.
    QList<std::pair<QString, QString>> pages = {};
};

QVariant firstKey(const Database& db, const Shot& s)
{
    if (s.target == CommandTarget::Bill)
        return ScalarSql(db,
            QStringLiteral("select min(billcode) from tBill where \"check\" = 1 and billtype = "
                           "(select name from tBillType where actionname = ?)"),
            { s.kind });
    if (s.target == CommandTarget::Payment)
        return ScalarSql(db, QStringLiteral("select min(billcode) from tPay where \"sign\" = ?"), { s.kind.toInt() });
    if (s.target == CommandTarget::Invoice)
        return ScalarSql(db, QStringLiteral("select min(cashcode) from tInvoice where billtype = ?"), { s.kind });
    return {};
}

const QList<Shot>& shots()
{
    static const QList<Shot> list = {
        // The main window's own pictures (navigation pages) are made separately.
        { "goods-types", "GoodsType", {}, {} },
        { "goods", "SetGoods", {}, {} },
        { "partner-types", "CustType", {}, {} },
        { "partners", "SetCust", {}, {} },
        { "depots", "SetDepot", {}, {} },
        { "units", "SetUnits", {}, {} },
        { "employees", "SetEmployee", {}, {} },
        { "accounts", "SetAccount", {}, {} },
        { "company", "SetCompany", {}, {} },
        { "purchase-order", "EditStockOrder", CommandTarget::Bill, "StockOrder" },
        { "purchase-receipt", "EditStockBill", CommandTarget::Bill, "StockBill" },
        { "purchase-new", "AddStockBill", {}, {} },
        { "sale-bill", "EditSaleBill", CommandTarget::Bill, "SaleBill" },
        { "material-requisition", "EditLingliao", CommandTarget::Bill, "Lingliao" },
        { "stock-take", "AddPandian", {}, {} },
        { "transfer", "EditDiaobo", CommandTarget::Bill, "Diaobo" },
        { "production-bill", "EditProductBill", CommandTarget::Bill, "ProductBill" },
        { "bom", "BOM", {}, {} },
        { "all-bills", "AllBill", {}, {} },
        { "receipt", "EditSKBill", CommandTarget::Payment, "1" },
        { "payment", "EditFKBill", CommandTarget::Payment, "-1" },
        { "cost-adjustments", "RCost", {}, {} },
        { "invoice-out", "EditInvoiceKP", CommandTarget::Invoice, "开票" },
        { "other-cash", "SetOtherCash", {}, {} },
        { "depot-price", "ChangeDepotPrice", {}, {} },
        { "stock-repair", "SCheckDepot", {}, {} },
        { "report-purchase", "RBillStock", {}, {} },
        { "report-sale", "RBillSale", {}, {} },
        { "report-department", "RBillLingliao", {}, {} },
        { "report-purchase-orders", "ROrderBillStock", {}, {} },
        { "report-sale-orders", "ROrderBillSale", {}, {} },
        { "report-supplier-goods", "RSupGoodCount", {}, {} },
        { "report-customer-goods", "RCustGoodCount", {}, {} },
        { "report-user-purchase", "RUserStore", {}, {} },
        { "report-user-sale", "RUserSale", {}, {} },
        { "report-production", "RProduct", {}, {} },
        { "report-stock", "RDepot", {}, {} },
        { "report-stock-warning", "RWarn", {}, {} },
        { "report-opening-stock", "RGoodStart", {}, {} },
        { "report-goods-movement", "actRGoods", {}, {} },
        { "report-jxc", "RJXC", {}, {} },
        { "report-sale-top", "RSaleTop", {}, {} },
        { "report-cash", "RCash", {}, {} },
        { "report-receivable", "RCustCashCountSK", {}, {} },
        { "report-payable", "RCustCashCountFK", {}, {} },
        { "report-accounts", "RAccount", {}, {} },
        { "report-invoices", "RInvoice", {}, {} },
        { "report-invoices-in", "RCustInvoiceCountSP", {}, {} },
        { "report-invoices-out", "RCustInvoiceCountKP", {}, {} },
        { "report-gain", "RGain", {}, {} },
        { "report-gain-chart", "RGain", {}, {}, { { "PageControl1", "月销售分析" }, { "PageControl3", "销售金额" } } },
        { "users", "SetUser", {}, {} },
        { "options", "SetOption", {}, {} },
        { "bill-kinds", "SetBillType", {}, {} },
        { "bill-design", "DesignBill", {}, {} },
        { "import-goods", "ExcelToDBGoods", {}, {} },
        { "backup", "Backup", {}, {} },
        { "restore", "Restore", {}, {} },
    };
    return list;
}

// The navigation pages, by the object name of their buttons.
const QList<std::pair<QString, QString>> kNavPages = {
    { "nav-purchase", "BtnPurchase" },
    { "nav-sale", "BtnSale" },
    { "nav-warehouse", "BtnWarehouse" },
    { "nav-product", "BtnProduct" },
    { "nav-finance", "BtnFinance" },
    { "nav-report", "BtnReport" },
    { "nav-system", "BtnSystem" },
    { "nav-basic", "BtnBasic" },
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InstallChineseLocale();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Remakes the pictures of the user manual."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("out"), QStringLiteral("Folder the pictures are written to."),
        QStringLiteral("DIR") });
    parser.addOption({ QStringLiteral("only"), QStringLiteral("Only these pictures (comma-separated names)."),
        QStringLiteral("NAMES") });
    parser.addOption({ QStringLiteral("resources"),
        QStringLiteral("The resources folder (img/ for the login picture)."), QStringLiteral("DIR") });
    parser.process(app);
    if (!parser.isSet(QStringLiteral("out"))) {
        err() << "usage: qozt-shots --out DIR [--only NAME,...] [--resources DIR]" << Qt::endl;
        return 2;
    }
    const QDir out(parser.value(QStringLiteral("out")));
    if (!QDir().mkpath(out.absolutePath())) {
        err() << "cannot create " << out.absolutePath() << Qt::endl;
        return 1;
    }
    const QStringList only = parser.value(QStringLiteral("only")).split(u',', Qt::SkipEmptyParts);
    auto wanted = [&](const QString& name) { return only.isEmpty() || only.contains(name); };

    // The program folder: Config.ini, a new database, and the pictures of the login window.
    QTemporaryDir home;
    if (!home.isValid()) {
        err() << "cannot create a temporary folder" << Qt::endl;
        return 1;
    }
    const QString folder = home.path();
    if (parser.isSet(QStringLiteral("resources"))) {
        const QDir img(QDir(parser.value(QStringLiteral("resources"))).filePath(QStringLiteral("img")));
        QDir(folder).mkpath(QStringLiteral("img"));
        for (const QString& f : img.entryList(QDir::Files))
            QFile::copy(img.filePath(f), QDir(folder).filePath(QStringLiteral("img/") + f));
    }
    IniFile ini(QDir(folder).filePath(QStringLiteral("Config.ini")));
    ini.writeString(QStringLiteral("Config"), QStringLiteral("DataType"), QStringLiteral("SQLite"));
    ini.writeInteger(QStringLiteral("Config"), QStringLiteral("ShowCompany"), 0);
    ini.writeString(QStringLiteral("Vendor"), QStringLiteral("Mail"), QStringLiteral("help@qozt.example"));

    std::unique_ptr<TdmConnection> connection;
    try {
        QDir(folder).mkpath(QStringLiteral("DataBase"));
        AppPaths::CreateSqliteDatabase(QDir(folder).filePath(QStringLiteral("DataBase/qozt.db")));
        connection = std::make_unique<TdmConnection>(folder);
        if (!connection->connected()) {
            err() << connection->failureReason() << Qt::endl;
            return 1;
        }
        DemoOptions company;
        company.bills = 120;
        company.goods = 30;
        company.partners = 12;
        company.years = 1;
        company.seed = 7;
        company.today = kPictureDay;
        const DemoResult r = GenerateDemoCompany(connection->db(), company);
        err() << "company: " << r.bills << " bills, " << r.payments << " receipts and payments" << Qt::endl;
    } catch (const DbError& e) {
        err() << e.message() << Qt::endl;
        return 1;
    }

    Session& s = Session::current();
    s.db = connection->db();
    s.config = &ini;
    s.connection = connection.get();
    s.programFolder = folder;
    s.userName = QStringLiteral("admin");
    WindowHost::setNonBlocking(true);
    QuietPrompter prompter;
    Prompter::install(&prompter);

    int failed = 0;
    auto save = [&](const QString& name, const QImage& image) {
        const QString file = out.filePath(name + QStringLiteral(".png"));
        if (image.isNull() || !image.save(file)) {
            err() << name << ": could not write " << file << Qt::endl;
            ++failed;
            return;
        }
        err() << name << ".png" << Qt::endl;
    };

    // Before the main window: the login window and the database configuration program.
    if (wanted(QStringLiteral("login"))) {
        auto* login = new TFrmLogin(s.db, &ini, folder);
        login->show();
        settle();
        save(QStringLiteral("login"), framed(login).toImage());
        delete login;
    }
    if (wanted(QStringLiteral("vostrel"))) {
        auto* vostrel = new TFrmVostrel(folder, QDir(folder).filePath(QStringLiteral("pgpass")));
        // Shown as set up for a database server shared by several workstations.
        if (auto* server = vostrel->findChild<QAbstractButton*>(QStringLiteral("RadioPostgreSQL")))
            server->click();
        const QList<std::pair<const char*, const char*>> boxes
            = { { "EditHost", "192.168.1.10" }, { "EditDatabase", "qozt" }, { "EditUser", "qozt" } };
        for (const auto& [box, text] : boxes)
            if (auto* edit = vostrel->findChild<QLineEdit*>(QString::fromLatin1(box)))
                edit->setText(QString::fromUtf8(text));
        // The program folder of an installed program, not the temporary one of this run.
        if (auto* file = vostrel->findChild<QLabel*>(QStringLiteral("LabelFile")))
            file->setText(file->text().replace(folder, QStringLiteral("/home/user/.local/share/qozt")));
        vostrel->show();
        settle();
        save(QStringLiteral("vostrel"), framed(vostrel).toImage());
        delete vostrel;
    }

    TFrmMain main;
    main.setWindowState(Qt::WindowNoState);
    main.resize(1180, 760);
    main.show();
    main.showAfterLogin();
    settle(400);
    // The status bar's clock stands still at one moment, so that taking the pictures again
    // changes only the pictures of windows that changed.
    if (auto* clock = main.findChild<QTimer*>(QStringLiteral("Timer1")))
        clock->stop();
    if (auto* panel = main.findChild<QLabel*>(QStringLiteral("StatusPanel3")))
        panel->setText(QLocale().toString(kPictureDay, QLocale::ShortFormat) + QStringLiteral(" 09:00:00"));

    if (wanted(QStringLiteral("main-window")))
        save(QStringLiteral("main-window"), composed(&main, nullptr));
    for (const auto& [name, button] : kNavPages) {
        if (!wanted(name))
            continue;
        TFrmNav* nav = main.navigation();
        auto* b = nav ? nav->findChild<QAbstractButton*>(button) : nullptr;
        if (!b) {
            err() << name << ": skipped, the navigation has no page " << button << Qt::endl;
            continue;
        }
        b->click();
        settle();
        save(name, composed(&main, nullptr));
    }
    if (TFrmNav* nav = main.navigation())
        if (auto* b = nav->findChild<QAbstractButton*>(QStringLiteral("BtnPurchase")))
            b->click();

    for (const Shot& shot : shots()) {
        if (!wanted(shot.name))
            continue;
        QAction* action = main.findAction(shot.command);
        if (!action) {
            err() << shot.name << ": skipped, the program has no command " << shot.command << Qt::endl;
            continue;
        }
        if (!shot.target.isEmpty()) {
            const QVariant key = firstKey(s.db, shot);
            if (key.isNull()) {
                err() << shot.name << ": skipped, the company has no record for " << shot.command << Qt::endl;
                continue;
            }
            CommandTarget::set(shot.target, key);
        }
        QPointer<QDialog> before = WindowHost::lastOpened();
        action->setEnabled(true);
        action->trigger();
        settle(300);
        QPointer<QDialog> opened = WindowHost::lastOpened();
        if (!opened || opened == before) {
            err() << shot.name << ": skipped, " << shot.command << " opened no window" << Qt::endl;
            continue;
        }
        // The filters' periods: the company's year up to the picture's day, instead of the days
        // before the clock's today; a new document is dated on the picture's day.
        const QDate today = QDate::currentDate();
        for (FilterBar* filters : opened->findChildren<FilterBar*>())
            for (QDateEdit* box : filters->findChildren<QDateEdit*>())
                box->setDate(box->date() >= today ? kPictureDay : kPictureDay.addYears(-1).addDays(1));
        for (QDateEdit* box : opened->findChildren<QDateEdit*>())
            if (box->date() == today)
                box->setDate(kPictureDay);
        // A report shows its rows once asked: ask with the window's own filters.
        for (QAbstractButton* b : opened->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled()
                && (b->text().startsWith(QStringLiteral("查询")) || b->objectName() == QStringLiteral("BtnView"))) {
                b->click();
                settle(300);
                break;
            }
        for (const auto& [tabs, caption] : shot.pages) {
            auto* widget = opened ? opened->findChild<QTabWidget*>(tabs) : nullptr;
            for (int i = 0; widget && i < widget->count(); ++i)
                if (widget->tabText(i) == caption)
                    widget->setCurrentIndex(i);
            settle(300);
        }
        if (!opened) {
            err() << shot.name << ": skipped, the window closed itself" << Qt::endl;
            continue;
        }
        save(shot.name, composed(&main, opened));
        opened->reject();
        settle(50);
        if (opened)
            delete opened.data();
    }

    // The quantity asked when a product is added to a production bill.
    if (wanted(QStringLiteral("bom-quantity"))) {
        const QVariant product
            = ScalarSql(s.db, QStringLiteral("select min(productcode) from tBOMDetail"), {});
        const QVariant depot = ScalarSql(s.db, QStringLiteral("select min(depotname) from tBOMDetail where productcode = ?"),
            { product });
        if (product.isNull()) {
            err() << "bom-quantity: skipped, the company has no bill of materials" << Qt::endl;
        } else {
            try {
                auto* dialog = new TFrmBOMDetail(s.db, product.toString(), depot.toString(), false, &main);
                if (auto* number = dialog->findChild<QLineEdit*>(QStringLiteral("EditNumber")))
                    number->setText(QStringLiteral("20"));
                dialog->show();
                settle(300);
                save(QStringLiteral("bom-quantity"), composed(&main, dialog));
                delete dialog;
            } catch (const DbError& e) {
                err() << "bom-quantity: " << e.message() << Qt::endl;
                ++failed;
            }
        }
    }

    Prompter::install(nullptr);
    Session::current() = Session();
    return failed ? 1 : 0;
}
