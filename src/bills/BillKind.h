#pragma once

#include <QString>

// One bill kind: a row of tBillType. The editor, audit, the picker and the browsers read it to
// decide titles, number prefix, partner field, stock direction, default price and actions.
struct BillKind {
    QString name; // the key tBill.billtype and tMemoryPrice.billtype hold
    QString caption; // title of the editor and of the printed bill
    QString logo; // two-byte prefix of the bill numbers
    int sign = 0; // 1 into stock, -1 out of stock, 0 no movement
    QString custName; // caption of the partner label; empty: no partner field
    QString custTable; // source of the partner list (tCustom or tType) ...
    QString custField; // ... its column ...
    QString custType; // ... and the tType list, empty for a distinct list of the column
    QString selectCust; // editor action beside the partner field
    QString relationBillType; // kind whose open bills can be imported; empty: none
    QString showCategory; // goods kinds offered by the picker, as "'原材料','成品'"
    int showDepot = 0; // 0: show all stock; 1: only stock that is not negative
    QString defaultPrice; // "inprice", "outprice" or "avgprice"
    QString actionName; // suffix of the Add/Edit/Del actions
    QString checkAction; // main-window audit action of the kind's group
    QString uncheckAction; // main-window un-audit action

    bool isValid() const { return !name.isEmpty(); }
    // The editor's payment box exists for the four trade kinds only.
    bool hasPaymentBox() const { return logo == u"CG" || logo == u"CT" || logo == u"XS" || logo == u"XT"; }
    bool hasPartner() const { return !custName.isEmpty(); }
    // Kinds whose lines are checked against the purchase and the sales price limits.
    bool isPurchase() const { return name.contains(QStringLiteral("采购")); }
    bool isSale() const { return name.contains(QStringLiteral("销售")); }
    bool isTransfer() const { return name == QStringLiteral("仓库调拨"); }
    bool isProduction() const { return name == QStringLiteral("生产加工"); }
};
