#pragma once

#include "app/ListRoutines.h"
#include "masterdata/TdmTree.h"

#include <QList>
#include <QString>

// The rules of one category tree: codes of two digits per level (a child is its parent's code
// plus a sequence 01..99), captions "code-name", and the edits a tree window offers. It knows
// nothing of widgets: the window passes the code of the selected node ("" for the root) and
// places the node it gets back. Refusals are TreeRefusal with the message to show.
class TMyTree {
public:
    TMyTree(const Database& db, const QString& kind, const QString& title);

    QString kind() const { return m_kind; }
    QString title() const { return m_title; }
    static QString separator() { return QStringLiteral("-"); }

    // The categories to show, in code order; each one hangs under the latest row of the level
    // above. Rows whose code has no level (odd length, longer than 30 characters) are left out.
    QList<TreeRow> LoadTree() const;

    // Captions: code "-" name; the root's caption is the title and has no code.
    static QString Caption(const QString& code, const QString& name);
    // The code of a caption: the text before the first "-"; "" when there is none.
    static QString CodeOf(const QString& caption);
    // The name of a caption: the text after the first "-" (a name may itself hold "-").
    static QString NameOf(const QString& caption);
    // The parent's code: the code without its last level ("" for a top category).
    static QString ParentCode(const QString& code);

    // Adds a category beside `selectedCode` under the same parent; returns the new code.
    QString AddSibling(const QString& selectedCode, const QString& name);
    // Adds a category below `selectedCode` ("" for a top category); returns the new code.
    QString AddChild(const QString& selectedCode, const QString& name);
    void RenameNode(const QString& selectedCode, const QString& name);
    bool HasDescendants(const QString& code) const;
    // Refuses to delete the root (asked before the user is questioned).
    static void CheckDelete(const QString& selectedCode);
    // Removes the category with everything below it, of this tree only.
    void DeleteNode(const QString& selectedCode);

private:
    QString newCode(const QString& parentCode) const;
    void insert(const QString& code, const QString& name);

    TdmTree m_dm;
    QString m_kind;
    QString m_title;
};
