#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// A quick date range of the date-range menu: the entry chosen and today give (from, to).
struct DateRange {
    QDate from;
    QDate to;

    bool isValid() const { return from.isValid() && to.isValid(); }

    // The entries of the menu in order: "今天", "昨天", "前天", "最近7天", "最近30天", "本月", "上月".
    static QStringList Captions();
    // The range of entry `index` (0..6); an invalid range for any other index.
    static DateRange ForEntry(int index, const QDate& today);
    // The range of the entry with that caption; an invalid range for an unknown caption.
    static DateRange ForCaption(const QString& caption, const QDate& today);
};
