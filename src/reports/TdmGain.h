#pragma once

#include "app/Money.h"
#include "app/Sql.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// The period and depot of the business analysis. The depot (whole name; empty: every depot)
// limits the purchase, sales and transfer figures and the sales charts only.
struct GainFilter {
    QDate from;
    QDate to;
    QString depot;
};

// Bills of one kind in the period: how many, and the sums of their lines' quantities and amounts.
struct BillFigures {
    qint64 bills = 0;
    double number = 0;
    Money money;
};

// The overview of a period. Bills count whether audited or not.
struct GainFigures {
    BillFigures purchase; // 采购入库
    BillFigures purchaseReturn; // 采购退货
    BillFigures sale; // 销售出库
    BillFigures saleReturn; // 销售退货
    BillFigures transfer; // 仓库调拨
    qint64 receipts = 0; // receipt documents
    qint64 payments = 0; // payment documents
    Money receivable; // |Σ money × sign| of the sales kinds' lines
    Money received; // Σ of the receipts' lines
    Money payable; // |Σ money × sign| of the purchase kinds' lines
    Money paid; // Σ of the payments' lines
    qint64 incomeBills = 0;
    Money income;
    qint64 expenseBills = 0;
    Money expense;
    Money salesAmount; // |Σ price × sign × number × discount| of the sales kinds' lines, every depot
    Money salesCost; // the same at the lines' cost prices
};

// One bar of the sales charts: a day ("2024-03-05") or a month ("2024-3") with the quantity sold
// and its amount, returns taken off.
struct SalesPoint {
    QString label;
    double quantity = 0;
    Money amount;
};

// The business analysis ("营业分析"): the figures of a period and the sales per day and per month.
class TdmGain {
public:
    explicit TdmGain(const Database& db)
        : m_db(db)
    {
    }

    GainFigures overview(const GainFilter& filter) const;
    // Deliveries less returns of every day with sales lines in the period, by date.
    QList<SalesPoint> salesByDay(const GainFilter& filter) const;
    // The same per calendar month (year-month, month without a leading zero), by month.
    QList<SalesPoint> salesByMonth(const GainFilter& filter) const;

    // The overview as shown, in order: (name, text) for CGBill, CGNum, CGMon, CTBill, … Gain.
    // Counts and quantities are plain numbers ("0" when none), amounts are cut (not rounded) to
    // two decimals ("0.00" when none); the totals and the margin are differences of the texts.
    static QList<QPair<QString, QString>> overviewTexts(const GainFigures& figures);
    // An amount cut to two decimals: 12.3456 → "12.34", 7 → "7.00", -1.239 → "-1.23".
    static QString amountText(const Money& amount);
    // A count or quantity as its plain text: 3 → "3", 2.5 → "2.5".
    static QString quantityText(double number);

private:
    QList<SalesPoint> sales(const GainFilter& filter, bool byMonth) const;

    Database m_db;
};
