/*
 * Keeps an INI file as a list of its lines: reads search those lines each time, and writes edit
 * them in place and then rewrite the whole file. findSection finds the first header that matches
 * the name without regard to case. findKey scans from that header to the next one, and every
 * reader and writer goes through these two. A file that cannot be opened reads as empty, and a
 * failed save throws DbError. Changes other programs make to the file after construction are seen
 * only after reload.
 */
#include "app/IniFile.h"

#include "app/DbError.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {
bool isSectionLine(const QString& trimmed)
{
    // A header needs '[' first and some ']' later; text after ']' is ignored, so "[ Config ] ;x"
    // names section "Config".
    return trimmed.startsWith(u'[') && trimmed.contains(u']');
}

QString sectionName(const QString& trimmed)
{
    return trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
}
} // namespace

IniFile::IniFile(const QString& path)
    : m_path(path)
{
    reload();
}

void IniFile::reload()
{
    m_lines.clear();
    QFile f(m_path);
    // A missing file leaves no lines, so every read gives its default and the first write creates
    // the file.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // The bytes are always taken as UTF-8. The byte-order mark is removed so the first header
    // still starts with '['.
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    m_lines = text.split(u'\n');
    for (QString& l : m_lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // Trailing empty lines are dropped; save adds exactly one final newline, so repeated saves do
    // not add blank lines.
    while (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        // When a section appears twice, only the first is read or written.
        if (isSectionLine(t) && sectionName(t).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (isSectionLine(t))
            break;
        if (t.startsWith(u';') || t.startsWith(u'#'))
            continue;
        const int eq = t.indexOf(u'=');
        // eq > 0 means a line starting with '=' never matches. The key is compared trimmed, and
        // with duplicate keys the first wins.
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int s = findSection(section);
    if (s < 0)
        return def;
    const int k = findKey(s, key);
    if (k < 0)
        return def;
    const QString& line = m_lines[k];
    // The value is everything after the first '=', trimmed; quotes or trailing comment text stay
    // part of it.
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    const QString text = readString(section, key);
    int value = text.toInt(&ok);
    // A missing key reads as "" and fails both parses, giving def. "0x1F" fails as decimal and
    // then reads as hex 31.
    if (!ok && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    return ok ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // Lower-casing accepts "True" or "YES". A number is true when nonzero, and any other text
    // gives def.
    const QString text = readString(section, key).toLower();
    if (text.isEmpty())
        return def;
    if (text == u"true" || text == u"yes")
        return true;
    if (text == u"false" || text == u"no")
        return false;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n != 0 : def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    int s = findSection(section);
    if (s < 0) {
        // A blank line separates the new section only when the file's last line is not already
        // blank; the new section goes at the end of the file.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section + u']');
        m_lines.append(key + u'=' + value);
    } else {
        const int k = findKey(s, key);
        if (k >= 0) {
            const QString& line = m_lines[k];
            // The original key spelling and spacing before '=' are kept and everything after it is
            // replaced: "Width = 5" written 7 becomes "Width =7".
            m_lines[k] = line.left(line.indexOf(u'=')) + u'=' + value;
        } else {
            // Append after the last non-empty line of the section.
            int insertAt = s + 1;
            // Inserting after the last non-empty line keeps the blank lines that separate the next
            // section after the new key.
            for (int i = s + 1; i < m_lines.size(); ++i) {
                const QString t = m_lines[i].trimmed();
                if (isSectionLine(t))
                    break;
                if (!t.isEmpty())
                    insertAt = i + 1;
            }
            m_lines.insert(insertAt, key + u'=' + value);
        }
    }
    save();
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const int s = findSection(section);
    if (s < 0)
        return;
    const int k = findKey(s, key);
    if (k < 0)
        return;
    // Only the first matching key line is removed.
    m_lines.removeAt(k);
    save();
}

void IniFile::save() const
{
    // QSaveFile writes a temporary file and replaces the real one only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw DbError(QStringLiteral("无法写入配置文件 %1").arg(m_path));
    // Text mode turns each '\n' into CRLF on Windows.
    f.write(m_lines.join(u'\n').toUtf8());
    f.write("\n");
    if (!f.commit())
        throw DbError(QStringLiteral("无法写入配置文件 %1").arg(m_path));
}
