#pragma once

#include "app/Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// What the bill reports filter on. An empty box gives no condition; every value is bound, so a
// typed apostrophe, % or _ is matched as itself.
struct BillReportFilter {
    QDate from; // adddate from this day ...
    QDate to; // ... to this day, both included
    QString partner; // anywhere in the partner's name
    QString goodsCode; // the whole goods code
    QString goodsName; // anywhere in the goods name
    QString goodsUnit; // anywhere in the goods model (规格型号)
    QString depot; // the whole depot name
    QString user; // the whole name of the operator who handled the bill
    QString billCode; // order report: the whole bill number
};

// The purchase, sales and department reports ("采购", "销售", "部门"): the lines of the kinds whose
// name holds the word, and three summaries of the kind's in and back bills; the order report of
// purchase and sales orders; the goods each partner or operator bought or sold.
class TdmRBill {
public:
    enum class View { Detail, ByPartner, ByGoods, ByUser };
    enum class OrderState { All, Done, Open };

    // What a report word stands for.
    struct Kind {
        QString word; // "采购", "销售" or "部门"
        QString inType; // the kind counted in: "采购入库", "销售出库", "部门领料"
        QString backType; // the kind counted back: "采购退货", "销售退货", "部门退料"
        int factor = 1; // detail quantities and amounts are factor × sign × value
        QStringList views; // the captions of the four views
        QStringList shortcuts; // the commands of the tool bar
    };
    static std::optional<Kind> kindOf(const QString& word);
    // The grid layout of a view: the word followed by "detail", "custcount", "goodscount" or
    // "usercount".
    static QString layoutKey(const QString& word, View view);

    // The partner box of a report word, from the first bill kind (by name) whose name holds it.
    struct PartnerBox {
        QString label; // "供 应 商:", "客    户:", "领料部门:"
        QString picker; // "SelectCust" (the partner list) or "SelectDepart" (the department list)
        QStringList names; // what the box offers
    };
    PartnerBox partnerBox(const QString& word) const;
    // The suffix of the Add/Edit/Del commands of a bill kind; empty when the kind has none.
    QString actionNameOf(const QString& billType) const;

    explicit TdmRBill(const Database& db)
        : m_db(db)
    {
    }

    // Detail: every line of the kinds that move stock, with t_number and t_money (factor × sign ×
    // number or money). Summaries: every member of the driving list (partners, goods, operators)
    // with innum, inmon, outnum, outmon, tnum, tmon over the lines of the in and the back kind,
    // 0 where there are none. Audited and unaudited bills alike. Throws DbError.
    QSqlQuery open(const QString& word, View view, const BillReportFilter& filter) const;
    // What the detail view's footer shows over all its lines, summed apart so that the lines can
    // be read as they are shown: their count and the sums of t_number and t_money.
    struct DetailTotals {
        qint64 count = 0;
        double number = 0;
        double money = 0;
    };
    DetailTotals detailTotals(const QString& word, const BillReportFilter& filter) const;

    // Order lines of a kind ("采购订单", "销售订单") in the period: adddate … price, tnum, fnum,
    // wnum (tnum − fnum) and state ("未完成" while wnum > 0, else "已完成").
    QSqlQuery openOrders(const QString& orderKind, OrderState state, const BillReportFilter& filter) const;

    // The partner-and-goods summaries ("RCustGoodCount", "RSupGoodCount", "RUserStore",
    // "RUserSale").
    struct GoodsCountMode {
        QString mode;
        QString caption;
        QString partnerLabel;
        bool byUser = false; // grouped by the operator, else by the partner
        QString inType;
        QString backType;
    };
    static std::optional<GoodsCountMode> goodsCountMode(const QString& mode);
    // One row per partner (custname) or operator (user) and goods among the audited lines of the
    // period of the mode's two kinds: xqty, xamt (in), tqty, tamt (back), qty, amt (in − back).
    QSqlQuery openGoodsCount(const QString& mode, const BillReportFilter& filter) const;

private:
    // The report of the word; throws DbError for another word.
    static Kind reportKind(const QString& word);
    QString detailSql(const Kind& kind, const BillReportFilter& filter, QVariantList* params) const;
    QString lineConditions(const BillReportFilter& f, QVariantList* params, bool depotAndSpec, bool dates = true) const;
    // The lines (from the line table or from the heads, as ReportLines gives them) with the head
    // columns the sums need under the heads' names.
    static QString lineSource(const BillReportFilter& f, const QString& lines);

    Database m_db;
};
