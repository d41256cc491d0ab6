/*
 * Reads and writes the tFieldShow rows of a named grid layout through the shared Database. It also
 * turns DotSize kinds into display formats, using the decimal places held in SoftOptions.
 */
#include "app/FieldShowLayout.h"

#include "app/TDMSoftinfo.h"

#include <QSqlQuery>

QList<ColumnSpec> FieldShowLayout::shownColumns(const QString& layout, bool withMoney) const
{
    // Without the money right a NULL showmoney hides the column too: the comparison is not true.
    const QString sql
        = QStringLiteral("select field, \"name\", width, sumfield, dotsize, \"readonly\", showmoney from tFieldShow "
                         "where \"show\"=1 %1and tablename=? order by showid")
              .arg(withMoney ? QString() : QStringLiteral("and showmoney <> 1 "));
    QSqlQuery q = OpenSql(m_db, sql, { layout });
    QList<ColumnSpec> columns;
    while (q.next()) {
        ColumnSpec c;
        c.field = q.value(0).toString().trimmed();
        c.title = q.value(1).toString().trimmed();
        c.width = q.value(2).toInt();
        // Only a sumfield of 1 gives a Sum footer; any other value leaves Footer::None.
        if (q.value(3).toInt() == 1)
            c.footer = ColumnSpec::Footer::Sum;
        c.dotSize = q.value(4).toInt();
        c.readOnly = q.value(5).toInt() == 1;
        c.showMoney = q.value(6).toInt() == 1;
        columns.append(c);
    }
    return columns;
}

QList<FieldShowRow> FieldShowLayout::allRows(const QString& layout) const
{
    // Rows that share a showid are ordered by title.
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select field, \"name\", \"show\", showid, width from tFieldShow "
                       "where tablename=? order by showid, \"name\""),
        { layout });
    QList<FieldShowRow> rows;
    while (q.next()) {
        FieldShowRow r;
        r.field = q.value(0).toString().trimmed();
        r.name = q.value(1).toString().trimmed();
        r.show = q.value(2).toInt() == 1;
        r.showId = q.value(3).toInt();
        r.width = q.value(4).toInt();
        rows.append(r);
    }
    return rows;
}

void FieldShowLayout::saveOrderAndWidths(const QString& layout, const QList<QPair<QString, int>>& columns) const
{
    if (columns.size() <= 1)
        return;
    Transaction tr(m_db);
    // The position in the list becomes the showid, so the third pair gets 2. All the updates are
    // committed together after the loop.
    for (int i = 0; i < columns.size(); ++i)
        ExecSql(m_db, QStringLiteral("update tFieldShow set showid=?, width=? where tablename=? and field=?"),
            { i, columns.at(i).second, layout, columns.at(i).first });
    tr.commit();
}

void FieldShowLayout::setShown(const QString& layout, const QStringList& hidden, const QStringList& shown) const
{
    Transaction tr(m_db);
    const QString sql = QStringLiteral("update tFieldShow set \"show\"=? where \"name\"=? and tablename=?");
    // Rows are matched by title, not by field. Hidden names are applied first, so a title in both
    // lists ends up shown.
    for (const QString& name : hidden)
        ExecSql(m_db, sql, { 0, name.trimmed(), layout });
    for (const QString& name : shown)
        ExecSql(m_db, sql, { 1, name.trimmed(), layout });
    tr.commit();
}

QString NumberFormat(int places)
{
    if (places == 0)
        return QStringLiteral("0");
    // Example: 2 places give "0.00", while 11 or a negative count give an empty format.
    if (places >= 1 && places <= 10)
        return QStringLiteral("0.") + QString(places, u'0');
    return QString();
}

int PlacesForDotSize(int dotSize, const SoftOptions& options)
{
    switch (dotSize) {
    case 1:
        return options.dotNumber;
    case 2:
        return options.dotPrice;
    case 3:
        return options.dotMoney;
    default:
        return -1;
    }
}

QString FormatForDotSize(int dotSize, const SoftOptions& options)
{
    const int places = PlacesForDotSize(dotSize, options);
    // Example: dotSize 3 with dotMoney 2 gives "0.00", and dotSize 0 gives an empty format.
    return places < 0 ? QString() : NumberFormat(places);
}
