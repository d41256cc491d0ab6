#pragma once

#include "app/Sql.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <optional>

// The bill browsers' data: saved bills filtered by date, depot, partner, kind, number, person in
// charge and audit state, and the goods lines of one bill with their goods columns.
class TdmBillBrowse {
public:
    explicit TdmBillBrowse(const Database& db)
        : m_db(db)
    {
    }

    enum class Audit { All, Audited, Unaudited };
    struct Filter {
        QDate from, to; // the bill's date, both days included
        QString depot; // exact
        QString partner; // anywhere in the partner's name, letter case ignored
        QString kindName; // exact
        QString billcode; // anywhere in the number, letter case ignored
        QString user; // person in charge, exact
        Audit audit = Audit::All;
    };

    // Every column of tBill and ischeck ("已审核" or "未审核"), by date and number.
    QSqlQuery OpenBills(const Filter& filter) const;
    int CountBills(const Filter& filter) const;
    // The goods lines of a bill in entry order: every column of tBillDetail with goodsname,
    // goodsunit, units, bigunits and conversion of the goods (empty when the goods is gone).
    QSqlQuery OpenLines(const QString& billcode) const;
    // The action suffix of a kind (tBillType.actionname); none when no kind has the name.
    std::optional<QString> ActionNameOf(const QString& kindName) const;

private:
    QString where(const Filter& filter, QVariantList* params) const;

    Database m_db;
};
