#pragma once

#include "app/Sql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One row of the mapping of an import kind (tImport): which spreadsheet column feeds which
// column of the target table.
struct ImportMapping {
    qint64 id = 0;
    QString fieldName; // the title the spreadsheet column is matched against
    QString sField; // the column of the target table
    QString fField; // the spreadsheet column chosen; empty: not imported
    bool need = false;
    QString isneed() const { return need ? QStringLiteral("√") : QString(); }
    bool operator==(const ImportMapping&) const = default;
};

// A row that was not imported, with the reason.
struct ImportFailure {
    int row = 0; // 1-based position among the rows handed to the import
    QStringList values;
    QString reason;
};

struct ImportResult {
    int imported = 0;
    int failed = 0;
    QList<ImportFailure> failures;
    // "成功导入8条，失败2条"
    QString message() const;
};

// The spreadsheet import: mappings of the three kinds and the import of worksheet rows into goods
// records, partner records and opening stock through the rules of their data modules.
class TdmImport {
public:
    enum class Kind { Goods, Custom, Start };

    explicit TdmImport(const Database& db)
        : m_db(db)
    {
    }

    // "TGoods", "TCustom", "TStart": the target table, also the mapping rows' tablename.
    static QString tableName(Kind kind);
    // "从Excel导入货品资料" …
    static QString caption(Kind kind);
    // The most columns one mapping may feed.
    static constexpr int kMaxMappedColumns = 51;

    // The mapping rows of the kind in their stored order.
    QList<ImportMapping> mapping(Kind kind) const;
    // Writes the chosen spreadsheet columns of every row back, in one transaction.
    void saveMapping(Kind kind, const QList<ImportMapping>& rows) const;
    // Each row gets the spreadsheet column named like its title (letter case ignored), or none.
    static void autoMatch(QList<ImportMapping>& rows, const QStringList& columns);

    // True when bills have been entered (the opening stock import belongs before that).
    bool hasBills() const;
    static QString hasBillsMessage();

    // Called after each row with the number done; returning false stops the import, which then
    // writes nothing and throws DbError.
    using Progress = std::function<bool(int done, int total)>;

    // Imports the rows (as wide as `columns`) in one transaction, each row in a savepoint of its
    // own, so a refused row is counted and the others are kept. Throws DbError ("必选项不能为空！")
    // before anything is written when a required row has no column, or when the mapping names a
    // column the sheet lacks or feeds more than kMaxMappedColumns columns.
    ImportResult import(Kind kind, const QList<ImportMapping>& mapping, const QStringList& columns,
        const QList<QStringList>& rows, const QString& userName, const Progress& progress = {}) const;

    // Writes the failed rows with their reasons as a UTF-8 comma separated file (with BOM, so
    // spreadsheet programs read the Chinese). Throws DbError when the file cannot be written.
    static void writeFailures(const QString& path, const QStringList& columns, const ImportResult& result);

private:
    void importGoods(const QHash<QString, QString>& v, const QString& userName) const;
    void importCustom(const QHash<QString, QString>& v, const QString& userName) const;
    void importStart(const QHash<QString, QString>& v) const;
    // The category's code and name from whichever of the two the row gives.
    void category(const QString& treeKind, QString& name, QString& code) const;

    Database m_db;
};
