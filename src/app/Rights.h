#pragma once

#include "app/Sql.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The rights of the logged-in user over the main window's actions. A right is granted when its
// authority value occurs in the user's rights text ("|AddStockBill|RDepot"), letter case counting.
class Rights {
public:
    enum class State { Untouched, Enabled, Disabled };

    // The authority values of the catalogue rows that name something, in catalogue (code) order.
    static QStringList Catalogue(const Database& db);
    // The rights text of the named user; empty when there is no such user or no rights.
    static QString UserRightsText(const Database& db, const QString& userName);
    // The rights test: a case-sensitive substring search; an empty authority is never granted.
    static bool HasRight(const QString& rightsText, const QString& authority);

    // What applying the rights does to each action: an action named by a catalogue row (letter case
    // ignored) is enabled or disabled by the test on that row's value; the others stay untouched.
    // Rows that name no action are skipped. When several rows name one action the last one decides.
    static QHash<QString, State> ActionStates(
        const QStringList& actionNames, const QStringList& catalogue, const QString& rightsText);
};
