/*
 * Checks a bill's values before it is saved: the header texts, the payment box, every goods line
 * and every material line go through the ValueChecks text, number and money checks in a fixed
 * order, and the first refusal is returned. RowCheck chains the checks of one row and writes into
 * a problem string shared with the caller only while that string is still empty, so once one field
 * fails, every later check in the chain and every later row is skipped. The goods-line loop also
 * keeps a running total so that a bill whose sum can no longer be stored is refused at the line
 * that carries it over. LineEditProblem checks a single cell edit by applying the value to a copy
 * of the line and testing the line amount that results.
 */
#include "bills/BillValues.h"

#include "app/ColumnSizes.h"
#include "app/DbError.h"
#include "app/ValueChecks.h"

#include <QLocale>

namespace {

using namespace ValueChecks;

// The checks of one row of a table, each field named by its caption after the row's place.
class RowCheck {
public:
    // `problem` is held by reference and filled by the checks, so the caller's string must outlive
    // the RowCheck; `place` is put in front of every caption and is empty for header rows.
    RowCheck(QString table, QString place, QString& problem)
        : m_table(std::move(table))
        , m_place(std::move(place))
        , m_problem(problem)
    {
    }

    RowCheck& text(const char* column, const QString& value)
    {
        // Only the first refusal is kept: once m_problem holds a message, the remaining checks of
        // the chain do nothing, so the message names the earliest failing field in chain order.
        if (m_problem.isEmpty())
            m_problem = TextProblem(m_table, QLatin1String(column), value, caption(column));
        return *this;
    }
    RowCheck& number(const char* column, double value)
    {
        if (m_problem.isEmpty())
            m_problem = NumberProblem(value, caption(column));
        return *this;
    }
    RowCheck& money(const char* column, const Money& value)
    {
        if (m_problem.isEmpty())
            m_problem = MoneyProblem(value, caption(column));
        return *this;
    }

private:
    // The caption is the column's caption from ColumnSizes with the row's place in front, so a
    // failing quantity on the line at index 1 reads 第2行 followed by that column's caption.
    QString caption(const char* column) const { return m_place + ColumnSizes::Caption(m_table, QLatin1String(column)); }

    QString m_table;
    QString m_place;
    QString& m_problem;
};

QString linePlace(qsizetype i)
{
    // Rows are counted from zero in the lists and from one in messages: index 0 becomes 第1行.
    return QStringLiteral("第%1行").arg(i + 1);
}

} // namespace

QString BillValuesProblem(const Bill& bill, const TdmBill::PaymentBox& payment)
{
    QString problem;
    const BillHeader& h = bill.header;
    // Header texts are checked in their trimmed form; the line remarks further down are checked as
    // typed, without trimming.
    RowCheck(QStringLiteral("tBill"), QString(), problem)
        .text("billcode", h.billcode.trimmed())
        .text("custname", h.custname.trimmed())
        .text("depotname", h.depotname.trimmed())
        .text("maker", h.maker.trimmed())
        .text("user", h.user.trimmed())
        .text("memo", h.memo.trimmed())
        .text("relationbill", h.relationbill.trimmed());
    // The payment amounts and account are checked only when the payment box holds a record; each
    // check runs only if nothing has failed before it.
    if (payment.record) {
        if (problem.isEmpty())
            problem = MoneyProblem(payment.paid, QStringLiteral("实付金额"));
        if (problem.isEmpty())
            problem = MoneyProblem(payment.discount, QStringLiteral("折让金额"));
        RowCheck(QStringLiteral("tPay"), QString(), problem).text("account", payment.account.trimmed());
    }

    Money total;
    // The loop condition stops at the first refusal, so no later line is checked and the total is
    // not carried further.
    for (qsizetype i = 0; i < bill.lines.size() && problem.isEmpty(); ++i) {
        const BillLine& l = bill.lines.at(i);
        RowCheck(QStringLiteral("tBillDetail"), linePlace(i), problem)
            .text("goodscode", l.goodscode.trimmed())
            .text("detailnote", l.detailnote)
            .money("price", l.price)
            .number("number", l.number)
            .number("discount", l.discount)
            .number("smallnumber", l.smallnumber)
            .number("bignumber", l.bignumber)
            .money("money", l.money)
            .money("inprice", l.inprice)
            .number("depotnum", l.depotnum);
        // Only a line that passed its own checks adds to the total, and the total is tested after
        // each addition, so the refusal is raised at the line where the running sum first leaves
        // the storable range.
        if (problem.isEmpty())
            total += l.money; // both within the range: no overflow
        if (problem.isEmpty() && !total.storable())
            problem = MoneyProblem(total, QStringLiteral("单据金额"));
    }

    // Material lines are reached only when the header, payment and every goods line passed,
    // because the loop starts with problem already tested.
    for (qsizetype i = 0; i < bill.materials.size() && problem.isEmpty(); ++i) {
        const MaterialLine& m = bill.materials.at(i);
        RowCheck(QStringLiteral("tProductDetail"), linePlace(i), problem)
            .text("productcode", m.productcode.trimmed())
            .text("goodscode", m.goodscode.trimmed())
            .text("detailnote", m.detailnote)
            .text("depotname", m.depotname.trimmed())
            .money("price", m.price)
            .number("number", m.number)
            .number("discount", m.discount)
            .money("inprice", m.inprice)
            .number("basenumber", m.basenumber)
            .number("depotnum", m.depotnum);
        if (problem.isEmpty()) {
            // The amount of a material line is computed, never stored, but reports sum it.
            const QString caption = linePlace(i) + QStringLiteral("原料金额");
            // The material amount is computed on demand and that computation can throw DbError;
            // the throw is turned into the range message under the line's 原料金额 caption instead of
            // escaping.
            try {
                problem = MoneyProblem(m.money(), caption);
            } catch (const DbError&) {
                problem = RangeMessage(caption);
            }
        }
    }
    return problem;
}

void CheckBillValues(const Bill& bill, const TdmBill::PaymentBox& payment)
{
    const QString problem = BillValuesProblem(bill, payment);
    if (!problem.isEmpty())
        throw DbError(problem);
}

// Only detailnote and the five number fields are checked; for a number, the value is turned into
// the line field it edits, checked against the range, and then the line amount is recomputed from
// price × discount × number on a copy of the line and checked too.
QString LineEditProblem(const BillLine& line, const QString& field, const QVariant& value)
{
    const QString table = QStringLiteral("tBillDetail");
    const QString caption = ColumnSizes::Caption(table, field);
    if (field == u"detailnote")
        return TextProblem(table, field, value.toString(), caption);
    const bool isPrice = field == u"price";
    // Any other field passes without a check.
    if (!isPrice && field != u"number" && field != u"bignumber" && field != u"smallnumber" && field != u"discount")
        return {};
    // The value: a double as the grid kept it, or a text of the plain characters the editor reads.
    double number = 0;
    QString text;
    // A double is range-checked first and then rendered as the editor's own text, so the price
    // path below parses the same text whether the value came as a double or as text.
    if (value.typeId() == QMetaType::Double) {
        number = value.toDouble();
        if (const QString problem = NumberProblem(number, caption); !problem.isEmpty())
            return problem;
        text = TdmBill::NumberText(number); // the text the editor reads the number by
    } else {
        text = value.toString().trimmed();
        // A character other than a digit, '-' or '.' means the text is no plain number, and such a
        // text passes.
        for (const QChar c : text)
            if (c != u'-' && c != u'.' && !(c >= u'0' && c <= u'9'))
                return {};
        bool ok = false;
        // The C locale fixes '.' as the decimal point whatever the system locale; a text that
        // still fails, such as "1.2.3" or a lone "-", passes.
        number = QLocale::c().toDouble(text, &ok);
        if (!ok)
            return {};
    }
    BillLine l = line;
    if (isPrice) {
        bool ok = false, outOfRange = false;
        // A price goes through Money::parse, which tells apart a text that is out of range
        // (refused with the range message) from one it cannot read (passed).
        l.price = Money::parse(text, &ok, &outOfRange);
        if (outOfRange)
            return RangeMessage(caption);
        if (!ok)
            return {};
    } else {
        if (const QString problem = NumberProblem(number, caption); !problem.isEmpty())
            return problem;
        (field == u"number"             ? l.number
                : field == u"discount"  ? l.discount
                : field == u"bignumber" ? l.bignumber
                                        : l.smallnumber)
            = number;
    }
    const QString amount = ColumnSizes::Caption(table, QStringLiteral("money"));
    try {
        // Only price, discount and number enter the amount; for example price 10, discount 0.95
        // and number 3 give 10 × 2.85 = 28.5. A DbError from the multiplication becomes the range
        // message under the money column's caption.
        return MoneyProblem(l.price.times(l.discount * l.number), amount);
    } catch (const DbError&) {
        return RangeMessage(amount);
    }
}
