#pragma once

#include "app/Sql.h"
#include "bills/BillKind.h"
#include "bills/BillKindSettings.h"

#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

// The bill kinds (tBillType). The main window keeps one instance positioned on the kind of the
// bill being opened (OpenKind) and lends it to the editor, audit and the browsers.
class TdmBillType {
public:
    explicit TdmBillType(const Database& db)
        : m_db(db)
    {
    }

    // Positions the module on the kind with this name; false (and no current kind) when there is
    // none.
    bool OpenKind(const QString& name);
    // The current kind; invalid (empty name) when none is open.
    const BillKind& kind() const { return m_kind; }

    // The kind with this name, read afresh.
    std::optional<BillKind> KindByName(const QString& name) const;
    // Every kind with a name, ordered by name.
    QList<BillKind> Kinds() const;
    // The list window's rows: every column of tBillType plus "showzero", the text of showdepot;
    // kinds without a name are left out; ordered by name.
    QSqlQuery OpenList() const;
    static QString ShowZeroText(int showDepot);

    // The names the editor's partner box offers for the kind: the kind's column of its table,
    // for one tType list or distinct and sorted; every item trimmed. Empty for a kind without a
    // partner field. Throws DbError when the kind names a source the program does not know.
    QStringList PartnerNames(const BillKind& kind) const;

    // The settings dialog: its fields for a kind, the checks of a save, and the save itself.
    static BillKindSettings SettingsOf(const BillKind& kind);
    struct Check {
        enum class Field { None, Caption, Logo, Category };
        Field field = Field::None; // the box to focus; None: the settings may be saved
        QString message; // shown titled "提示"
        bool ok() const { return field == Field::None; }
    };
    static Check CheckSettings(const BillKindSettings& settings);
    // The goods kinds ticked, as ShowCategory stores them ("'原材料','成品'"); empty when none.
    static QString CategoryList(const BillKindSettings& settings);
    // Length of a text in GBK bytes (a Chinese character counts 2).
    static int GbkLength(const QString& text);
    // Writes caption and logo (trimmed), ShowCategory and showdepot of the kind in one transaction.
    // Runs the checks first and throws DbError with the check's message when they fail, or with
    // the database's message; nothing is written then. The current kind, when it is this one, is
    // read again.
    void SaveSettings(const QString& kindName, const BillKindSettings& settings);

private:
    Database m_db;
    BillKind m_kind;
};
