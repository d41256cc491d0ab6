#pragma once

#include <QDate>
#include <QString>

// The header of a bill: one row of tBill.
struct BillHeader {
    qint64 id = 0; // 0 for a bill not yet saved
    QString billcode;
    QDate adddate;
    QString custname; // partner; the receiving depot of a transfer; the department of issues
    QString depotname;
    QString maker;
    QString user; // person in charge
    QString memo;
    QString billtype; // the kind's name
    int sign = 0; // the kind's stock direction when the bill was saved
    QString relationbill; // the order the bill was imported from
    int check = 0; // 1 audited

    bool audited() const { return check == 1; }
    // "已审核" or "未审核", as lists show it.
    QString ischeck() const { return audited() ? QStringLiteral("已审核") : QStringLiteral("未审核"); }
};
