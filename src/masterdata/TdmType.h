#pragma once

#include "app/Sql.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>

// One entry of a lookup list.
struct TypeRow {
    qint64 id = 0;
    QString code;
    QString name;
    QString note;
    QString type;
};

// The eight lookup lists of tType (units, departments, depots, employees, payment methods,
// income items, expense items, zones). Kinds are matched without regard to letter case and
// stored in lower case, the form the drop-down lists ask for.
class TdmType {
public:
    explicit TdmType(const Database& db)
        : m_db(db)
    {
    }

    // The kinds in menu order.
    static QStringList Kinds();
    // The kind in its stored form; throws DbError for a kind that is not one of the eight.
    static QString NormalKind(const QString& kind);
    // The caption of the kind's maintenance window ("仓库管理").
    static QString Caption(const QString& kind);

    // The kind's entries in code order (id, type, code, name, note), for the grid.
    QSqlQuery openList(const QString& kind) const;
    int count(const QString& kind) const;
    // Re-reads one entry; an entry with id 0 when there is none.
    TypeRow row(qint64 id) const;
    // The code proposed for a new entry: the kind's highest code, incremented ("0001" first).
    QString nextCode(const QString& kind) const;
    // True when another entry of the kind holds `code`: the entry's own code, `oldCode`, is
    // passed over, so keeping a code while editing passes.
    bool codeTaken(const QString& kind, const QString& code, const QString& oldCode) const;
    // Adds (id 0) or changes an entry in one transaction; returns its id. Code and name are
    // stored trimmed, the note as typed.
    qint64 save(const QString& kind, qint64 id, const QString& code, const QString& name, const QString& note) const;
    // Deletes one entry in one transaction. An entry that bills, stock rows, receipts and
    // payments, adjustments, invoices, other income and expense, bills of materials, goods (units)
    // or partners (zones) name is refused with RecordInUse saying where (unless another entry of
    // the list has the same name); nothing is deleted then.
    void remove(qint64 id) const;
    // The statement that tells where an entry (one id) of the list is used (tests read its plan);
    // its values are the name for each "?" but the last, then the id.
    static QString inUseSql(const QString& kind);

private:
    Database m_db;
};
