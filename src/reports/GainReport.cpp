/*
 * Describes the printed business analysis as data. builtInLayout places the company line, a title,
 * the two dates and six sections of captioned figure boxes in one ReportTitle band as tall as its
 * content, plus a page footer with the print date. data supplies the values that the named objects
 * receive.
 */
#include "reports/GainReport.h"

namespace {
// A plain caption 6 high, normal weight and size 10 unless told otherwise.
ReportObject label(double x, double y, double w, const QString& text, bool bold = false, double size = 10)
{
    ReportObject o;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = 6;
    o.text = text;
    o.bold = bold;
    o.fontSize = size;
    return o;
}

// A bordered box with no text of its own; its content is the value given for `name`. It is built
// from label, so it is also 6 high with size 10, and it is right-aligned unless another alignment
// is passed.
ReportObject field(double x, double y, double w, const QString& name, const QString& align = QStringLiteral("right"))
{
    ReportObject o = label(x, y, w, QString());
    o.name = name;
    o.align = align;
    o.border = true;
    return o;
}

struct Section {
    const char* title;
    // Both are UTF-8 literals; the name gets the "Memo_" prefix only when the box is made, so
    // "CGBill" becomes the object Memo_CGBill.
    QList<QPair<const char*, const char*>> figures; // (caption, name)
};
} // namespace

ReportLayout GainReport::builtInLayout()
{
    ReportLayout l;
    l.title = QStringLiteral("营业分析");
    QList<ReportObject> objects;
    // Company and title are fields, not labels, because their text arrives by name; borders are
    // removed and the height is raised to suit the larger fonts.
    ReportObject company = field(0, 0, 190, QStringLiteral("Memo_Company"), QStringLiteral("center"));
    company.border = false;
    company.bold = true;
    company.fontSize = 16;
    company.h = 9;
    ReportObject title = field(0, 10, 190, QStringLiteral("Memo_BillTitle"), QStringLiteral("center"));
    title.border = false;
    title.bold = true;
    title.fontSize = 14;
    title.h = 8;
    objects << company << title;
    objects << label(0, 20, 22, QStringLiteral("统计日期："));
    // The row reads caption 0–22, first date 22–50, "至" 51–57, second date 58–86.
    ReportObject d1 = field(22, 20, 28, QStringLiteral("Memo_Date1"), QStringLiteral("left"));
    d1.border = false;
    ReportObject d2 = field(58, 20, 28, QStringLiteral("Memo_Date2"), QStringLiteral("left"));
    d2.border = false;
    objects << d1 << label(51, 20, 6, QStringLiteral("至")) << d2;

    const QList<Section> sections {
        { "采购统计",
            { { "采购单数：", "CGBill" }, { "采购数量：", "CGNum" }, { "采购金额：", "CGMon" },
                { "退货单数：", "CTBill" }, { "退货数量：", "CTNum" }, { "退货金额：", "CTMon" },
                { "总 数 量：", "CGAllNum" }, { "总 金 额：", "CGAllMon" } } },
        { "销售统计",
            { { "销售单数：", "XSBill" }, { "销售数量：", "XSNum" }, { "销售金额：", "XSMon" },
                { "退货单数：", "XTBill" }, { "退货数量：", "XTNum" }, { "退货金额：", "XTMon" },
                { "总 数 量：", "XSAllNum" }, { "总 金 额：", "XSAllMon" } } },
        { "仓库调拨情况", { { "单据数量：", "DBBill" }, { "调拨数量：", "DBNum" }, { "调拨金额：", "DBMon" } } },
        { "收款付款统计",
            { { "收款单数：", "SKBill" }, { "应收金额：", "YSMon" }, { "实收金额：", "SSMon" },
                { "付款单数：", "FKBill" }, { "应付金额：", "YFMon" }, { "实付金额：", "SFMon" } } },
        { "其他收入支出统计",
            { { "收入单数：", "SRBill" }, { "收入金额：", "SRMon" }, { "支出单数：", "ZCBill" },
                { "支出金额：", "ZCMon" } } },
        { "销售毛利", { { "销售金额：", "StockAllMon" }, { "销售成本：", "SaleAllMon" }, { "销售毛利：", "Gain" } } },
    };
    // Each section: its title, then its figures three to a row.
    double y = 30;
    // The title sits at y and its figures start 8 lower. Figure i goes to column x = (i % 3) × 63,
    // i.e. 0, 63 or 126, as a 24-wide caption followed by a 36-wide box ending at x + 60. y
    // advances after every third figure and after the last one. Eight figures therefore take rows
    // at i = 2, 5 and 7, and the section adds 8 + 24 + 3 = 35 to y. Three figures add 8 + 8 + 3 =
    // 19.
    for (const Section& s : sections) {
        objects << label(0, y, 190, QString::fromUtf8(s.title), true, 11);
        y += 8;
        for (int i = 0; i < s.figures.size(); ++i) {
            const double x = (i % 3) * 63.0;
            objects << label(x, y, 24, QString::fromUtf8(s.figures.at(i).first), false, 9);
            objects << field(x + 24, y, 36, QStringLiteral("Memo_") + QLatin1String(s.figures.at(i).second));
            if (i % 3 == 2 || i == s.figures.size() - 1)
                y += 8;
        }
        y += 3;
    }
    ReportBand body;
    body.kind = ReportBand::Kind::ReportTitle;
    // The band height is the y reached after the last section, so every section fits in the one
    // band.
    body.height = y;
    body.objects = objects;
    l.bands << body;

    ReportBand footer;
    footer.kind = ReportBand::Kind::PageFooter;
    footer.height = 6;
    ReportObject printed = label(0, 1, 100, QStringLiteral("打印日期：[Date]"), false, 8);
    // The footer text has a [Date] placeholder, and this format gives the print date as
    // year-month-day.
    printed.format = QStringLiteral("date:yyyy-MM-dd");
    footer.objects << printed;
    l.bands << footer;
    return l;
}

ReportData GainReport::data(
    const QString& company, const QDate& from, const QDate& to, const QList<QPair<QString, QString>>& figures)
{
    ReportData d;
    d.variables.insert(QStringLiteral("Memo_Company"), company);
    d.variables.insert(QStringLiteral("Memo_BillTitle"), QStringLiteral("营业分析"));
    d.variables.insert(QStringLiteral("Memo_Date1"), from.toString(QStringLiteral("yyyy-MM-dd")));
    d.variables.insert(QStringLiteral("Memo_Date2"), to.toString(QStringLiteral("yyyy-MM-dd")));
    // Figure names arrive without the prefix, e.g. "CGBill", and are keyed as "Memo_CGBill" to
    // match the boxes built in builtInLayout.
    for (const auto& [name, text] : figures)
        d.variables.insert(QStringLiteral("Memo_") + name, text);
    return d;
}
