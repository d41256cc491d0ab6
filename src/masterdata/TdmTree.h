#pragma once

#include "app/ListRoutines.h"
#include "app/Sql.h"

#include <QList>
#include <QString>

// The rows of tTree of one kind ("goods", "cust"): every statement is limited to that kind, so
// the goods and partner trees may hold equal codes without touching each other.
class TdmTree {
public:
    explicit TdmTree(const Database& db)
        : m_db(db)
    {
    }

    const Database& db() const { return m_db; }

    // The kind's categories in code order, trimmed; codes without a level are left out.
    QList<TreeRow> rows(const QString& kind) const;
    // The highest code one level below `parentCode` ("" for the top level), or "00" when the
    // parent has no child yet.
    QString NextCode(const QString& parentCode, const QString& kind) const;
    bool CodeExists(const QString& code, const QString& kind) const;
    // True when the code has rows below it (the prefix matches more than the row itself).
    bool HasDescendants(const QString& code, const QString& kind) const;
    // The stored name of a code ("" when there is no such row).
    QString name(const QString& code, const QString& kind) const;

    void insert(const QString& code, const QString& name, const QString& kind) const;
    void rename(const QString& code, const QString& name, const QString& kind) const;
    // Removes the code and everything below it; returns the number of rows removed.
    int deleteSubtree(const QString& code, const QString& kind) const;

    // The code plus one as a decimal number of the same width (0309 → 0310, 09 → 10); the
    // digits are added as text, so codes of any length work. Throws DbError for a code that is
    // not all digits.
    static QString Increment(const QString& code);

private:
    Database m_db;
};
