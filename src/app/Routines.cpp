#include "app/Routines.h"

#include "app/DbError.h"

#include <QFile>
#include <QSaveFile>

void ExpandFile(const QString& source, const QString& target)
{
    const QString failure = QStringLiteral("Error using LZCopy");
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw DbError(failure);
    // Written beside the target and renamed over it at the end, so a failed copy
    // leaves the old target whole (and copying a file onto itself loses nothing).
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw DbError(failure);
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            throw DbError(failure);
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            throw DbError(failure);
    }
    if (!out.commit())
        throw DbError(failure);
}
