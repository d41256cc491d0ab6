#pragma once

#include "app/Money.h"
#include "app/Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// One goods of a stock cost adjustment. Name, unit, units, old cost and stock are read from the
// goods record and the goods' stock row in the document's depot; they are shown, not stored.
struct PriceLine {
    QString goodscode;
    QString goodsname;
    QString goodsunit;
    QString units;
    Money oldprice; // tDepot.price in the depot, 0 without a stock row
    double depotqty = 0; // tDepot.qty in the depot, 0 without a stock row
    Money newprice;
    QString detailnote;
};

// A stock cost adjustment ("调成本价", numbers "TJ…"): master row and lines.
struct PriceDoc {
    QString billcode;
    QDate adddate;
    QString depotname;
    QString maker;
    QString username; // person in charge (an employee)
    QString memo;
    QList<PriceLine> lines;
};

// Stock cost adjustments: numbering, loading with the current costs, and the save that records the
// document and overwrites the cost of each listed goods in the depot, quantities untouched and no
// journal rows written.
class TdmChangDepotPrice {
public:
    enum class Check { Ok, NoLines, NoDepot, NoUser };

    static inline const QString BillType = QStringLiteral("调成本价");

    explicit TdmChangDepotPrice(const Database& db)
        : m_db(db)
    {
    }

    // The number of a new document (NewDocNumber with "TJ" on tPriceMaster).
    QString newNumber(QDate day = QDate::currentDate()) const;
    // True when tPriceMaster holds a document with this number.
    bool numberTaken(const QString& billcode) const;

    // The stored document with each line's current cost and stock in its depot; none when the
    // number is not stored.
    std::optional<PriceDoc> load(const QString& billcode) const;
    // A line for the goods in the depot with newprice := its current cost; none when no goods has
    // this code.
    std::optional<PriceLine> lineFor(const QString& goodscode, const QString& depot) const;
    // Reads the current cost and stock of every line again (after the depot changed).
    void refresh(PriceDoc& doc) const;

    // "该货品已经录入，请不要重复录入！" when the document lists the goods already, else empty.
    static QString addProblem(const PriceDoc& doc, const QString& goodscode);

    // The checks of a save in order: lines, depot, person in charge.
    static Check check(const PriceDoc& doc);
    static QString checkMessage(Check check);

    // Stores the document and sets tDepot.price of each listed goods in its depot to the new cost,
    // all in one transaction, texts trimmed. A new document (isNew) takes the next number when its
    // number is taken; an existing one has its lines replaced. Returns the number stored. Throws
    // DbError when a check fails, a goods is listed twice, a value is out of range or the database
    // refuses; nothing is written then.
    QString save(const PriceDoc& doc, bool isNew) const;

private:
    void insertNumbered(QString& code, const QVariantList& values) const;

    Database m_db;
};
