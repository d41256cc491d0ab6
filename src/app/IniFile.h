#pragma once

#include <QString>
#include <QStringList>

// A small INI file reader and writer: section and key names match without regard to case,
// the file's other lines, comments and order are kept, and every write is saved at once.
class IniFile {
public:
    explicit IniFile(const QString& path);

    QString path() const { return m_path; }
    void reload();

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;
    bool hasKey(const QString& section, const QString& key) const;

    // Writes the value and saves the file; throws DbError when the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void deleteKey(const QString& section, const QString& key);

private:
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;
    void save() const;

    QString m_path;
    QStringList m_lines;
};
