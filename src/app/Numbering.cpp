#include "app/Numbering.h"

#include "app/DbError.h"
#include "app/ListRoutines.h"
#include "app/TextRoutines.h"

#include <QList>
#include <QSet>

namespace {

struct NumberedKey {
    const char* table;
    const char* column;
};

constexpr NumberedKey kDocumentKeys[] = {
    { "tBill", "billcode" },
    { "tPay", "billcode" },
    { "tCost", "billcode" },
    { "tPriceMaster", "billcode" },
    { "tInvoice", "cashcode" },
    { "tOtherCash", "cashcode" },
};

constexpr NumberedKey kMasterKeys[] = {
    { "tGoods", "goodscode" },
    { "tCustom", "custcode" },
};

// The table and column as the schema writes them, when the pair is one of `known`.
template <size_t N> NumberedKey knownKey(const NumberedKey (&known)[N], const QString& table, const QString& column)
{
    for (const NumberedKey& k : known)
        if (table.compare(QLatin1String(k.table), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(k.column), Qt::CaseInsensitive) == 0)
            return k;
    throw DbError(QStringLiteral("不能为 %1.%2 自动编号").arg(table, column));
}

// The sequence numbers in use under a stem: keys that are exactly the stem (same case)
// followed by four digits. Keys typed by hand in another form cannot collide and are skipped.
QList<int> sequencesInUse(const Database& db, const NumberedKey& key, const QString& stem)
{
    // A range on the key (not like, which ignores case in SQLite) keeps the index usable.
    QSqlQuery q = OpenSql(db,
        QStringLiteral("select %1 from %2 where %1 >= ? and %1 <= ?")
            .arg(QLatin1String(key.column), QLatin1String(key.table)),
        { stem + QStringLiteral("0000"), stem + QStringLiteral("9999") });
    QList<int> out;
    while (q.next()) {
        const QString k = q.value(0).toString();
        if (k.size() != stem.size() + 4 || !k.startsWith(stem))
            continue;
        bool digits = true;
        for (qsizetype i = stem.size(); i < k.size(); ++i)
            digits = digits && k[i] >= u'0' && k[i] <= u'9';
        if (digits)
            out << k.mid(stem.size()).toInt();
    }
    return out;
}

QString sequenceText(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

QString NewDocNumber(
    const Database& db, const QString& prefix, const QString& table, const QString& keyColumn, QDate day)
{
    const NumberedKey key = knownKey(kDocumentKeys, table, keyColumn);
    if (!day.isValid())
        throw DbError(QStringLiteral("单据日期无效，不能编号"));
    const QString stem = prefix + day.toString(QStringLiteral("yyyyMMdd"));
    int highest = 0;
    for (int n : sequencesInUse(db, key, stem))
        highest = qMax(highest, n);
    if (highest >= 9999)
        throw DbError(QStringLiteral("前缀为“%1”的单据编号在 %2 已用完（每天最多 9999 张），不能再自动编号")
                          .arg(prefix, day.toString(QStringLiteral("yyyy-MM-dd"))));
    return stem + sequenceText(highest + 1);
}

QString NewMasterCode(const Database& db, const QString& prefix, const QString& table, const QString& keyColumn)
{
    const NumberedKey key = knownKey(kMasterKeys, table, keyColumn);
    const QList<int> used = sequencesInUse(db, key, prefix);
    int highest = 0;
    for (int n : used)
        highest = qMax(highest, n);
    if (highest < 9999)
        return prefix + sequenceText(highest + 1);
    // The sequence has run out at the top: take the lowest number not in use.
    const QSet<int> taken(used.cbegin(), used.cend());
    for (int n = 1; n <= 9999; ++n)
        if (!taken.contains(n))
            return prefix + sequenceText(n);
    throw DbError(QStringLiteral("前缀为“%1”的编码已用完（0001 到 9999 都已使用），不能再自动编码").arg(prefix));
}

QString NextListCode(const Database& db, const QString& table, const QString& column, const QString& type)
{
    QSqlQuery q = OpenSql(db,
        QStringLiteral("select %1 from %2 where \"type\" = ?").arg(ColumnSql(column), CheckedIdentifier(table)),
        { type });
    // The highest code in plain text order, the same on both databases whatever their collation.
    QString last;
    while (q.next()) {
        if (q.value(0).isNull())
            continue;
        const QString code = q.value(0).toString().trimmed();
        if (QString::compare(code, last, Qt::CaseSensitive) > 0)
            last = code;
    }
    return IncrementCode(last);
}

void InsertNumberedDoc(const Database& db, const QString& table, const QString& keyColumn, QString& code,
    const std::function<QString()>& next, const std::function<void(const QString& code)>& insert)
{
    const QString takenSql = QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, keyColumn);
    auto taken = [&] { return ScalarSql(db, takenSql, { code }, 0).toLongLong() > 0; };
    QString refused;
    for (;;) {
        if (code.isEmpty() || taken()) {
            code = next();
            if (code == refused)
                throw DbError(QStringLiteral("单号 %1 一再被占用，没能保存，请重新保存").arg(code));
            continue;
        }
        Savepoint sp(db, QStringLiteral("doc_number"));
        try {
            insert(code);
            sp.release();
            return;
        } catch (const DbConflict&) {
            throw;
        } catch (const DbError&) {
            sp.rollback();
            if (!taken())
                throw;
            refused = code;
        }
    }
}
