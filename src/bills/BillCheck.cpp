/*
 * Decides whether a bill may be saved, stopping at the first failed check. A failure returns its
 * kind, its message and, where one field is at fault, the name of the widget to focus. The checks
 * run in order: the earlier pre-check, then lines, partner, depot, handler, payment, values and
 * price limits. The caller's payment box can also change here.
 */
#include "bills/BillValues.h"
#include "bills/TdmBill.h"

// The checks of a save, kept apart from the writing in TdmBill.cpp.

TdmBill::SaveCheck TdmBill::CheckSave(
    Bill& bill, const BillKind& kind, bool isNew, bool fuchuku, PaymentBox& payment) const
{
    SaveCheck c;
    // fail writes into c and returns a copy, so notices and any title gathered earlier still reach
    // the caller.
    const auto fail = [&c](SaveCheck::Failure f, const QString& message, const QString& focus = QString()) {
        c.failure = f;
        c.message = message;
        c.focus = focus;
        return c;
    };
    const PreCheck pre = CheckBeforeSave(bill, kind, isNew, fuchuku);
    c.notices = pre.notices;
    // A failed pre-check keeps its own title only when it has one, and it names no field to focus.
    if (!pre.ok()) {
        if (!pre.title.isEmpty())
            c.title = pre.title;
        return fail(SaveCheck::Failure::Before, pre.message);
    }
    const BillHeader& h = bill.header;
    if (bill.lines.isEmpty())
        return fail(SaveCheck::Failure::NoLines, QStringLiteral("没有明细数据，不能保存!"));
    // The partner is required only for kinds that have a partner caption.
    if (kind.hasPartner() && h.custname.trimmed().isEmpty())
        return fail(SaveCheck::Failure::Partner, QStringLiteral("请填写往来单位!"), QStringLiteral("ComboCust"));
    if (h.depotname.trimmed().isEmpty())
        return fail(SaveCheck::Failure::Depot, QStringLiteral("请填写仓库!"), QStringLiteral("ComboDepot"));
    if (h.user.trimmed().isEmpty())
        return fail(SaveCheck::Failure::Handler, QStringLiteral("请填写经办人!"), QStringLiteral("ComboUser"));
    if (payment.record) {
        if (!payment.paid.isZero() || !payment.discount.isZero()) {
            if (payment.account.trimmed().isEmpty())
                return fail(
                    SaveCheck::Failure::Account, QStringLiteral("请选择账户信息！"), QStringLiteral("cbbAccount"));
            // Paid plus discount may not exceed the bill's amount. With lines totalling 100, paid
            // 90 and discount 10 pass, while paid 95 and discount 10 fail.
            if (payment.paid + payment.discount - BillAmount(bill.lines) > Money())
                return fail(
                    SaveCheck::Failure::PaidAmount, QStringLiteral("支付金额不对！"), QStringLiteral("EditPaidamt"));
        } else {
            // With nothing paid and no discount, the caller's payment box is switched off.
            // BillValuesProblem and later steps then see record as false.
            payment.record = false;
        }
    }
    if (const QString refusal = BillValuesProblem(bill, payment); !refusal.isEmpty())
        return fail(SaveCheck::Failure::Values, refusal);
    if (const QString refusal = PriceLimitMessage(bill, kind); !refusal.isEmpty())
        return fail(SaveCheck::Failure::PriceLimit, refusal);
    return c;
}
