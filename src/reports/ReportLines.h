#pragma once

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
} // namespace ReportLines
