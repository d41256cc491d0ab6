/*
 * Turns a ReportLayout plus ReportData into positioned pages without painting anything. RunReport
 * runs a Runner twice: the first pass only counts pages, and the second pass has that count for
 * [Pages]. A Runner walks the bands in a fixed order (title, headers, one detail band per row,
 * summary, and a footer closing each page). m_y is the vertical cursor in mm and m_bottom is the
 * lowest y a band may reach above the footer. Each text object's [expression] is resolved by
 * value() and formatted by FormatReportValue. Unknown names add warnings, which are de-duplicated
 * at the end.
 */
#include "bills/ReportEngine.h"

#include "app/Money.h"

#include <QRegularExpression>
#include <cmath>

void ReportDataset::addRow(const QVariantMap& values)
{
    // The row has one slot per declared field, so keys that are not fields are dropped.
    QVariantList row(fields.size());
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int i = fieldIndex(it.key());
        if (i >= 0)
            row[i] = it.value();
    }
    rows << row;
}

QString FormatReportValue(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // Only the first colon splits kind from argument, so a date pattern such as "dd HH:mm" keeps
    // its own colons.
    const QString kind = format.section(u':', 0, 0);
    const QString arg = format.section(u':', 1);
    const bool numeric = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int
        || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Float;
    // Accepts a QDate, a QDateTime, or a string whose first 10 characters are an ISO date. If none
    // of these parses, the value falls through to the numeric or plain text handling below.
    if (kind == u"date") {
        QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
        if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        if (!d.isValid() && value.typeId() == QMetaType::QString)
            d = QDate::fromString(value.toString().left(10), Qt::ISODate);
        if (d.isValid())
            return d.toString(arg.isEmpty() ? QStringLiteral("yyyy-MM-dd") : arg);
    }
    if (numeric) {
        const double v = value.toDouble();
        bool ok = false;
        // A missing or non-numeric argument leaves ok false, so money uses 2 places and number
        // uses 4. "money:9" is clamped to 4.
        const int places = std::clamp(arg.toInt(&ok), 0, 4);
        if (kind == u"money")
            return Money(v).toString(ok ? places : 2);
        if (kind == u"number") {
            // Trailing zeros and a bare point are removed only when there is a point: "2.5000"
            // becomes "2.5" and "3.0000" becomes "3".
            QString s = Money(v).round(ok ? places : 4).toString(ok ? places : 4);
            if (s.contains(u'.')) {
                while (s.endsWith(u'0'))
                    s.chop(1);
                if (s.endsWith(u'.'))
                    s.chop(1);
            }
            return s;
        }
        // Without a numeric kind, floating values get 4 places and the regex strips trailing
        // zeros: 1.25 becomes "1.2500" and then "1.25", and 100.0 becomes "100".
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return QString::number(v, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
        return value.toString();
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value.toString();
}

namespace {
using K = ReportBand::Kind;

// Keeps references to the layout and the data, so it must not outlive them. m_result accumulates,
// so each instance runs once.
class Runner {
public:
    Runner(const ReportLayout& layout, const ReportData& data, int totalPages)
        : m_layout(layout)
        , m_data(data)
        , m_totalPages(totalPages)
    {
    }

    ReportResult run()
    {
        const ReportBand* detail = m_layout.band(K::Detail);
        const ReportBand* footer = m_layout.band(K::PageFooter);
        m_footerHeight = footer ? footer->height : 0;
        // Example: paper 297, bottom margin 10 and footer 13 give m_bottom 274.
        m_bottom = m_layout.paperHeight() - m_layout.marginBottom - m_footerHeight;

        newPage();
        place(m_layout.band(K::ReportTitle));
        place(m_layout.band(K::PageHeader));
        place(m_layout.band(K::ColumnHeader));
        // m_row makes field references to the detail data set read the current row. m_line is
        // 1-based for [Line].
        if (detail) {
            const ReportDataset* ds = dataset(detail->dataset);
            if (!ds && !detail->dataset.isEmpty())
                warn(QStringLiteral("数据集 %1 不存在").arg(detail->dataset));
            const qsizetype rows = ds ? ds->rows.size() : 0;
            for (qsizetype i = 0; i < rows; ++i) {
                m_row[detail->dataset] = static_cast<int>(i);
                m_line = static_cast<int>(i) + 1;
                // Breaking only when the page already holds a band keeps a band taller than the
                // page from starting empty pages forever; such a band is placed anyway.
                if (!fits(detail->height) && m_bandsOnPage > 0)
                    breakPage();
                place(detail);
                // Sums are added after placing, so a row counts toward the page it landed on.
                addPageSums(detail->dataset, *ds, static_cast<int>(i));
            }
        }
        if (const ReportBand* summary = m_layout.band(K::Summary)) {
            if (!fits(summary->height) && m_bandsOnPage > 0)
                breakPage();
            place(summary);
        }
        finishPage();
        m_result.warnings.removeDuplicates();
        return m_result;
    }

private:
    const ReportDataset* dataset(const QString& name) const
    {
        auto it = m_data.datasets.find(name);
        return it == m_data.datasets.end() ? nullptr : &it.value();
    }
    void warn(const QString& w) { m_result.warnings << w; }
    // The small tolerance lets a band that fills exactly to the bottom fit despite floating-point
    // drift.
    bool fits(double height) const { return m_y + height <= m_bottom + 1e-6; }

    void newPage()
    {
        m_result.pages << ReportPage();
        m_y = m_layout.marginTop;
        m_bandsOnPage = 0;
        // Clearing the sums limits PAGESUM to the rows of the new page.
        m_pageSums.clear();
    }
    void finishPage()
    {
        if (const ReportBand* footer = m_layout.band(K::PageFooter)) {
            // The footer sits at a fixed position at the bottom whatever the cursor is. placeAt
            // leaves m_y and the band count untouched.
            m_y = m_layout.paperHeight() - m_layout.marginBottom - footer->height;
            placeAt(footer);
        }
    }
    void breakPage()
    {
        finishPage();
        newPage();
        place(m_layout.band(K::PageHeader));
        place(m_layout.band(K::ColumnHeader));
        m_bandsOnPage = 0; // repeated headers alone do not hold a page
    }
    void place(const ReportBand* band)
    {
        if (!band)
            return;
        placeAt(band);
        m_y += band->height;
        ++m_bandsOnPage;
    }
    void placeAt(const ReportBand* band)
    {
        ReportPage& page = m_result.pages.last();
        for (const ReportObject& o : band->objects) {
            ReportObject p = o;
            p.x = m_layout.marginLeft + o.x;
            p.y = m_y + o.y;
            if (o.type == ReportObject::Type::Text) {
                // A named object whose name is a variable takes the variable's value as its whole
                // text, and its brackets are not evaluated. Lines, rects and pictures are only
                // shifted.
                if (!o.name.isEmpty() && m_data.variables.contains(o.name))
                    p.text = m_data.variables.value(o.name);
                else
                    p.text = evaluate(o.text, o.format);
            }
            page.objects << p;
        }
    }

    void addPageSums(const QString& name, const ReportDataset& ds, int row)
    {
        for (int f = 0; f < ds.fields.size(); ++f) {
            const QVariant v = ds.rows[row].value(f);
            // Only Double, Int and LongLong values are summed, under the key "dataset.field".
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                m_pageSums[name + u'.' + ds.fields[f]] += Money(v.toDouble());
        }
    }

    QVariant fieldValue(const QString& ds, const QString& field)
    {
        const ReportDataset* d = dataset(ds);
        if (!d) {
            warn(QStringLiteral("数据集 %1 不存在").arg(ds));
            return QVariant();
        }
        const int f = d->fieldIndex(field);
        if (f < 0) {
            warn(QStringLiteral("数据集 %1 没有字段 %2").arg(ds, field));
            return QVariant();
        }
        // Outside the detail loop a data set reads row 0, as the title does with Depot. The detail
        // set keeps the last row placed, so a summary sees its last row. An empty set yields null.
        const int row = m_row.value(ds, 0);
        if (row < 0 || row >= d->rows.size())
            return QVariant();
        return d->rows[row].value(f);
    }

    QVariant sum(const QString& ds, const QString& field, bool pageOnly)
    {
        const ReportDataset* d = dataset(ds);
        if (!d || d->fieldIndex(field) < 0) {
            // Called only to record the warning for the missing set or field.
            fieldValue(ds, field); // the warning
            return QVariant();
        }
        if (pageOnly)
            return m_pageSums.value(ds + u'.' + field).toDouble();
        Money total;
        const int f = d->fieldIndex(field);
        for (const QVariantList& r : d->rows)
            total += Money(r.value(f).toDouble());
        return total.toDouble();
    }

    QVariant value(const QString& expr)
    {
        // Matches Depot."billcode" or Depot.billcode, capturing ("Depot", "billcode").
        static const QRegularExpression field(QStringLiteral("^(\\w+)\\.\"?([^\"]*)\"?$"));
        static const QRegularExpression fn(
            QStringLiteral("^(SUM|PAGESUM)\\((.*)\\)$"), QRegularExpression::CaseInsensitiveOption);
        const QString e = expr.trimmed();
        // Functions are tried first. Their argument must itself be a field reference, so SUM(Line)
        // is reported as not understood.
        if (const auto m = fn.match(e); m.hasMatch()) {
            const auto f = field.match(m.captured(2).trimmed());
            if (!f.hasMatch()) {
                warn(QStringLiteral("无法理解的表达式 [%1]").arg(e));
                return QVariant();
            }
            return sum(f.captured(1), f.captured(2), m.captured(1).compare(u"PAGESUM", Qt::CaseInsensitive) == 0);
        }
        if (const auto m = field.match(e); m.hasMatch())
            return fieldValue(m.captured(1), m.captured(2));
        if (e == u"Page")
            return static_cast<int>(m_result.pages.size());
        if (e == u"Pages")
            return m_totalPages;
        if (e == u"Line")
            return m_line;
        if (e == u"Date")
            return m_data.today;
        if (m_data.variables.contains(e))
            return m_data.variables.value(e);
        warn(QStringLiteral("变量 %1 不存在").arg(e));
        return QVariant();
    }

    // Each [expression] is replaced by its formatted value and the text between brackets is
    // copied. The first ']' closes a bracket, so brackets do not nest. The object's one format
    // applies to every bracket in the text.
    QString evaluate(const QString& text, const QString& format)
    {
        QString out;
        qsizetype i = 0;
        while (i < text.size()) {
            const qsizetype open = text.indexOf(u'[', i);
            if (open < 0) {
                out += text.mid(i);
                break;
            }
            const qsizetype close = text.indexOf(u']', open + 1);
            if (close < 0) { // an unclosed bracket is plain text
                out += text.mid(i);
                break;
            }
            out += text.mid(i, open - i);
            out += FormatReportValue(value(text.mid(open + 1, close - open - 1)), format);
            i = close + 1;
        }
        return out;
    }

    const ReportLayout& m_layout;
    const ReportData& m_data;
    int m_totalPages;
    ReportResult m_result;
    double m_y = 0;
    double m_bottom = 0;
    double m_footerHeight = 0;
    int m_bandsOnPage = 0;
    int m_line = 0;
    QMap<QString, int> m_row;
    QMap<QString, Money> m_pageSums;
};
} // namespace

ReportResult RunReport(const ReportLayout& layout, const ReportData& data)
{
    // The first run counts the pages for [Pages]; positions do not depend on texts.
    const int pages = static_cast<int>(Runner(layout, data, 0).run().pages.size());
    // The warnings of the first pass are discarded, and only this run's are returned.
    return Runner(layout, data, pages).run();
}

QString DumpReport(const ReportResult& result)
{
    QString out;
    // One decimal place is used, and text sits between pipes so leading and trailing spaces stay
    // visible.
    auto n = [](double v) { return QString::number(v, 'f', 1); };
    for (qsizetype p = 0; p < result.pages.size(); ++p) {
        out += QStringLiteral("page %1\n").arg(p + 1);
        for (const ReportObject& o : result.pages[p].objects) {
            out += QStringLiteral("  %1 %2,%3 %4x%5")
                       .arg(ReportObject::typeName(o.type), n(o.x), n(o.y), n(o.w), n(o.h));
            if (o.type == ReportObject::Type::Text)
                out += QStringLiteral(" |%1|").arg(QString(o.text).replace(u'\n', QStringLiteral("\\n")));
            out += u'\n';
        }
    }
    if (!result.warnings.isEmpty())
        out += QStringLiteral("warnings\n  ") + result.warnings.join(QStringLiteral("\n  ")) + u'\n';
    return out;
}
