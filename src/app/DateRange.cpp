/*
 * Turns a menu entry and today's date into a range from one date to another. ForCaption finds the
 * entry's index in Captions and hands it to ForEntry.
 */
#include "app/DateRange.h"

QStringList DateRange::Captions()
{
    return { QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("前天"), QStringLiteral("最近7天"),
        QStringLiteral("最近30天"), QStringLiteral("本月"), QStringLiteral("上月") };
}

DateRange DateRange::ForEntry(int index, const QDate& today)
{
    if (!today.isValid())
        return {};
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (index) {
    case 0:
        return { today, today };
    case 1:
        return { today.addDays(-1), today.addDays(-1) };
    case 2:
        return { today.addDays(-2), today.addDays(-2) };
    case 3: // eight calendar days, today included
        return { today.addDays(-7), today };
    case 4: // thirty-one calendar days, today included
        return { today.addDays(-30), today };
    case 5:
        // The day before the first of next month is the last day of this month.
        return { firstOfMonth, firstOfMonth.addMonths(1).addDays(-1) };
    case 6:
        // In March this gives the first to the last day of February, whatever its length.
        return { firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1) };
    default:
        return {};
    }
}

DateRange DateRange::ForCaption(const QString& caption, const QDate& today)
{
    // indexOf gives -1 for an unknown caption, which falls through to the invalid default range.
    return ForEntry(static_cast<int>(Captions().indexOf(caption)), today);
}
