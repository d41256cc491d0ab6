/*
 * Applies a category tree's rules on top of TdmTree. Captions are built and split at "-", a new
 * code is the highest child's code raised by one, and each edit checks its rule before it writes.
 * A broken rule throws TreeRefusal with the text to show. The root is the empty code: it takes no
 * siblings and cannot be renamed or deleted, and a child of the root gets a top-level code.
 */
#include "masterdata/TMyTree.h"

#include "app/ColumnSizes.h"
#include "app/TextRoutines.h"
#include "app/ValueChecks.h"
#include "masterdata/TreeRefusal.h"

namespace {
// The number of digits each level adds to a code; ParentCode drops this many from the end.
constexpr int LevelWidth = 2;
// newCode refuses a child of any parent already at this level.
constexpr int MaxLevels = 15;
} // namespace

TMyTree::TMyTree(const Database& db, const QString& kind, const QString& title)
    : m_dm(db)
    , m_kind(kind)
    , m_title(title)
{
}

QList<TreeRow> TMyTree::LoadTree() const
{
    return m_dm.rows(m_kind);
}

QString TMyTree::Caption(const QString& code, const QString& name)
{
    return code + separator() + name;
}

QString TMyTree::CodeOf(const QString& caption)
{
    return caption.contains(separator()) ? TextBefore(caption, separator()) : QString();
}

QString TMyTree::NameOf(const QString& caption)
{
    const qsizetype at = caption.indexOf(separator());
    return at < 0 ? QString() : caption.mid(at + separator().size());
}

QString TMyTree::ParentCode(const QString& code)
{
    // For example, "0103" gives "01" and "01" gives "". qMax keeps a one-character code from
    // giving a negative length, so it also gives "".
    return code.left(qMax<qsizetype>(0, code.size() - LevelWidth));
}

// The next free code below a parent: the highest child plus one. Gaps are not reused, and a
// parent whose last child is at 99 takes no more (the carry would change the parent's digits).
QString TMyTree::newCode(const QString& parentCode) const
{
    if (TreeLevel(TreePattern, parentCode) >= MaxLevels)
        throw TreeRefusal(QStringLiteral("分类最多%1级，此节点不能再增加子级！").arg(MaxLevels));
    QString last = m_dm.NextCode(parentCode, m_kind);
    // An answer of "00" is replaced by the parent's code plus "00", so a parent "01" hands "0100"
    // to Increment as the base for its first child.
    if (last == QLatin1String("00"))
        last = parentCode + QStringLiteral("00");
    if (last.endsWith(QLatin1String("99")))
        throw TreeRefusal(QStringLiteral("此级分类的编号已用到99，不能再增加！"));
    return TdmTree::Increment(last);
}

// A name longer than the column is a hint to shorten it, like the tree's other rules.
static void refuseLongName(const QString& name)
{
    const QString problem = ValueChecks::TextProblem(QStringLiteral("tTree"), QStringLiteral("name"), name.trimmed(),
        ColumnSizes::Caption(QStringLiteral("tTree"), QStringLiteral("name")));
    if (!problem.isEmpty())
        throw TreeRefusal(problem);
}

void TMyTree::insert(const QString& code, const QString& name)
{
    // The name is checked before the code, so a name that is too long is refused without asking
    // the database.
    refuseLongName(name);
    if (m_dm.CodeExists(code, m_kind))
        throw TreeRefusal(QStringLiteral("编码重复！请再次点击保存！"));
    m_dm.insert(code, name, m_kind);
}

QString TMyTree::AddSibling(const QString& selectedCode, const QString& name)
{
    // The root has no parent, so it has no level to add a sibling on.
    if (selectedCode.isEmpty())
        throw TreeRefusal(QStringLiteral("此节点不允许增加同级，请增加子级！"));
    const QString code = newCode(ParentCode(selectedCode));
    insert(code, name);
    return code;
}

QString TMyTree::AddChild(const QString& selectedCode, const QString& name)
{
    const QString code = newCode(selectedCode);
    insert(code, name);
    return code;
}

void TMyTree::RenameNode(const QString& selectedCode, const QString& name)
{
    if (selectedCode.isEmpty())
        throw TreeRefusal(QStringLiteral("总类不允许编辑！"));
    refuseLongName(name);
    m_dm.rename(selectedCode, name, m_kind);
}

bool TMyTree::HasDescendants(const QString& code) const
{
    // The root answers false without a query.
    return !code.isEmpty() && m_dm.HasDescendants(code, m_kind);
}

void TMyTree::CheckDelete(const QString& selectedCode)
{
    if (selectedCode.isEmpty())
        throw TreeRefusal(QStringLiteral("总类不允许删除！"));
}

void TMyTree::DeleteNode(const QString& selectedCode)
{
    // The root is checked here as well, so a caller that skipped CheckDelete is still refused.
    CheckDelete(selectedCode);
    m_dm.deleteSubtree(selectedCode, m_kind);
}
