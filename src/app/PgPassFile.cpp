/*
 * Reads and rewrites libpq's password file one whole line at a time. readLines loads it, splitLine
 * unescapes a line's fields and sameEntry matches the first four. Store writes the whole file back
 * through a save file, while Lookup returns the first matching line. Both skip lines that start
 * with '#'.
 */
#include "app/PgPassFile.h"

#include "app/DbError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

// Splits one line at unescaped ':' and removes the escapes.
QStringList splitLine(const QString& line)
{
    QStringList fields;
    QString cur;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // A backslash takes the next character literally, so "a\:b" is the one field "a:b"; a lone
        // backslash at the end is kept as itself.
        if (c == u'\\' && i + 1 < line.size()) {
            cur += line[++i];
        } else if (c == u':') {
            fields << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    fields << cur;
    return fields;
}

bool sameEntry(
    const QStringList& f, const QString& host, const QString& port, const QString& database, const QString& user)
{
    // Fields are compared exactly, with no wildcard, and a line with fewer than five fields never
    // matches.
    return f.size() >= 5 && f[0] == host && f[1] == port && f[2] == database && f[3] == user;
}

QStringList readLines(const QString& path)
{
    QFile f(path);
    // A file that does not exist yet reads as no lines, so Store can create it.
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("无法读取密码文件 %1：%2").arg(QDir::toNativeSeparators(path), f.errorString()));
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    // Splitting "a\nb\n" gives a trailing empty piece; dropping it stops Store from adding a blank
    // line on each rewrite.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

namespace PgPassFile {

QString DefaultPath()
{
    const QString env = qEnvironmentVariable("PGPASSFILE");
    if (!env.isEmpty())
        return env;
#ifdef Q_OS_WIN
    return QDir(qEnvironmentVariable("APPDATA")).filePath(QStringLiteral("postgresql/pgpass.conf"));
#else
    return QDir::home().filePath(QStringLiteral(".pgpass"));
#endif
}

QString Escape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (const QChar c : field) {
        if (c == u'\\' || c == u':')
            out += u'\\';
        out += c;
    }
    return out;
}

void Store(const QString& path, const QString& host, int port, const QString& database, const QString& user,
    const QString& password)
{
    const QString portText = QString::number(port);
    const QString entry
        = QStringList { Escape(host), Escape(portText), Escape(database), Escape(user), Escape(password) }.join(u':');
    QStringList lines = readLines(path);
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The stored fields are unescaped before they are compared with the raw values, so names
        // holding ':' or '\' still match.
        if (lines[i].startsWith(u'#') || !sameEntry(splitLine(lines[i]), host, portText, database, user))
            continue;
        if (replaced) { // a second line for the same entry would never be read; drop it
            // i-- makes the loop look again at the index that now holds the next line.
            lines.removeAt(i--);
            continue;
        }
        lines[i] = entry;
        replaced = true;
    }
    if (!replaced)
        lines << entry;

    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw DbError(QStringLiteral("无法写入密码文件 %1：%2").arg(QDir::toNativeSeparators(path), f.errorString()));
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write((lines.join(u'\n') + u'\n').toUtf8());
    if (!f.commit())
        throw DbError(QStringLiteral("无法写入密码文件 %1：%2").arg(QDir::toNativeSeparators(path), f.errorString()));
    // The owner-only mode is set again on the committed path after the rename.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString Lookup(const QString& path, const QString& host, int port, const QString& database, const QString& user)
{
    for (const QString& line : readLines(path)) {
        if (line.startsWith(u'#'))
            continue;
        const QStringList f = splitLine(line);
        if (sameEntry(f, host, QString::number(port), database, user))
            return f.mid(4).join(u':');
    }
    return QString();
}

} // namespace PgPassFile
