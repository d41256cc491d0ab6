/*
 * Reads the rights catalogue and a user's rights text from the database and maps them onto action
 * names. ActionStates combines the two, using HasRight to decide each action's state.
 */
#include "app/Rights.h"

QStringList Rights::Catalogue(const Database& db)
{
    QSqlQuery q = OpenSql(db, QStringLiteral("select authority from tAuthority where authority <> '' order by code"));
    QStringList out;
    while (q.next()) {
        // Text columns of older databases may come padded; an action name never has spaces.
        const QString a = q.value(0).toString().trimmed();
        if (!a.isEmpty())
            out << a;
    }
    return out;
}

QString Rights::UserRightsText(const Database& db, const QString& userName)
{
    return ScalarSql(db, QStringLiteral("select authority from tUser where username = ?"), { userName }).toString();
}

bool Rights::HasRight(const QString& rightsText, const QString& authority)
{
    // The rights text "|AddStockBill|RDepot" grants "RDepot" and also "Depot", because any
    // substring matches.
    return !authority.isEmpty() && rightsText.contains(authority, Qt::CaseSensitive);
}

QHash<QString, Rights::State> Rights::ActionStates(
    const QStringList& actionNames, const QStringList& catalogue, const QString& rightsText)
{
    QHash<QString, QString> byLowerName;
    QHash<QString, State> states;
    for (const QString& name : actionNames) {
        // Lower-cased keys let the catalogue value "addstockbill" find the action "AddStockBill".
        // When two action names differ only in case, the later one owns the key.
        byLowerName.insert(name.toLower(), name);
        states.insert(name, State::Untouched);
    }
    for (const QString& authority : catalogue) {
        const auto it = byLowerName.constFind(authority.toLower());
        if (it == byLowerName.constEnd())
            continue;
        states[*it] = HasRight(rightsText, authority) ? State::Enabled : State::Disabled;
    }
    return states;
}
