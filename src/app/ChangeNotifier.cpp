/*
 * announce emits on the one function-local instance, so listeners must connect to instance().
 */
#include "app/ChangeNotifier.h"

ChangeNotifier& ChangeNotifier::instance()
{
    static ChangeNotifier notifier;
    return notifier;
}

void ChangeNotifier::announce(const QString& table, const QVariant& key)
{
    emit instance().changed(table, key);
}
