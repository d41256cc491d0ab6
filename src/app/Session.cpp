/*
 * Holds the one process-wide Session, created on the first call to current().
 */
#include "app/Session.h"

Session& Session::current()
{
    static Session s;
    return s;
}
