#pragma once

#include <QDate>
#include <QString>

// Bill lines carry a copy of their bill's head (btype, bdate, bcust, bdepot, buser, bsign), kept by
// the database, but not its audit flag: an audit writes the head alone. A sum of audited lines
// leaves out the lines of the bills not audited, which are few, by their number.
namespace ReportLines {
// A condition on a line's billcode (with the alias and its dot, or none) that holds when its bill
// is audited.
inline QString audited(const QString& alias = QString())
{
    return QStringLiteral("%1billcode not in (select billcode from tBill "
                          "where billcode is not null and (\"check\" is null or \"check\" <> 1))")
        .arg(alias);
}

// A period of at most a quarter, both ends given.
inline bool isShort(const QDate& from, const QDate& to)
{
    return from.isValid() && to.isValid() && from.daysTo(to) <= 92;
}

// The lines with their head taken from the heads themselves, under the names of the lines' copy:
// read by the heads' own indexes (kind and date), then the lines of each head by number.
inline QString heads()
{
    return QStringLiteral("(select d.id, d.billcode, d.goodscode, d.price, d.\"number\", d.\"money\", d.inprice, "
                          "b.billtype as btype, b.adddate as bdate, b.custname as bcust, b.depotname as bdepot, "
                          "b.\"user\" as buser, b.\"sign\" as bsign from tBill b cross join tBillDetail d "
                          "where d.billcode = b.billcode)");
}

// The lines a sum over a period reads: a long period reads the line table alone, kind by kind in
// the order of its indexes; a short one reads the heads of the period by date and their lines by
// number, which is quicker when the period holds a small part of the history.
inline QString of(const QDate& from, const QDate& to)
{
    return isShort(from, to) ? heads() : QStringLiteral("tBillDetail");
}
} // namespace ReportLines
