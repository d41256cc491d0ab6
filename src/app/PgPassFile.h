#pragma once

#include <QString>

// libpq's password file (PGPASSFILE, else ~/.pgpass): lines host:port:database:user:password,
// with ':' and '\' escaped by '\'. libpq ignores the file unless only its owner can read it.
namespace PgPassFile {
QString DefaultPath();
QString Escape(const QString& field);
// Writes the password for host/port/database/user, replacing the line that names the same four;
// other lines are kept. The file is left with mode 0600. Throws DbError when it cannot be written.
void Store(const QString& path, const QString& host, int port, const QString& database, const QString& user,
    const QString& password);
// The password stored for exactly these four (no wildcards); empty when none.
QString Lookup(const QString& path, const QString& host, int port, const QString& database, const QString& user);
} // namespace PgPassFile
