/*
 * Registers the commands that open the goods and partner trees and the eight lookup lists, and
 * installs the category and list pickers that other windows call. Every path goes through openTree
 * or openList. These build the window, attach the caller's callback only when one is given, and
 * hand the window to WindowHost. A DbError thrown while building the window is shown against the
 * parent.
 */
#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "masterdata/TdmType.h"
#include "masterdata/ui/TFrmSetType.h"
#include "masterdata/ui/TFrmTree.h"

namespace {
void openTree(QWidget* parent, const QString& kind, const QString& callerName = QString(), TFrmTree::Picked picked = {})
{
    try {
        auto* w = new TFrmTree(Session::current().db, kind, TFrmTree::TitleOf(kind), parent);
        // Without a callback the window stays a maintenance window with its select button hidden.
        if (picked)
            w->setCaller(callerName, std::move(picked));
        WindowHost::open(w);
    } catch (const DbError& e) {
        Prompter::instance().error(parent, e.message());
    }
}

void openList(QWidget* parent, const QString& kind, const QString& caption, const QString& callerName = QString(),
    TFrmSetType::Picked picked = {})
{
    try {
        auto* w = new TFrmSetType(Session::current().db, kind, caption, parent);
        if (picked)
            w->setCaller(callerName, std::move(picked));
        WindowHost::open(w);
    } catch (const DbError& e) {
        Prompter::instance().error(parent, e.message());
    }
}
} // namespace

// GoodsType, CustType and the eight lookup lists SetUnits … SetZone; the category and list pickers.
void RegisterTreeTypeCommands()
{
    // These kind strings are the ones TFrmTree::TitleOf maps; any kind but "cust" gets the goods
    // title.
    CommandRegistry::add(QStringLiteral("GoodsType"), [](QWidget* main) { openTree(main, QStringLiteral("goods")); });
    CommandRegistry::add(QStringLiteral("CustType"), [](QWidget* main) { openTree(main, QStringLiteral("cust")); });

    const QList<QPair<QString, QString>> lists {
        { QStringLiteral("SetUnits"), QStringLiteral("units") },
        { QStringLiteral("SetDepartment"), QStringLiteral("department") },
        { QStringLiteral("SetDepot"), QStringLiteral("depot") },
        { QStringLiteral("SetEmployee"), QStringLiteral("employee") },
        { QStringLiteral("SetCashType"), QStringLiteral("cashtype") },
        { QStringLiteral("SetIncome"), QStringLiteral("income") },
        { QStringLiteral("SetExpend"), QStringLiteral("expend") },
        { QStringLiteral("SetZone"), QStringLiteral("zone") },
    };
    for (const auto& [command, kind] : lists)
        CommandRegistry::add(command, [kind](QWidget* main) { openList(main, kind, TdmType::Caption(kind)); });

    Pickers::CategoryPicker = [](QWidget* caller, const QString& callerName, const QString& kind,
                                  std::function<void(const QString& code, const QString& name)> picked) {
        openTree(caller, kind, callerName, std::move(picked));
    };
    Pickers::ListPicker = [](QWidget* caller, const QString& callerName, const QString& kind,
                              std::function<void(const QString& name)> picked) {
        // The picker caption is read before any window exists; if reading it fails, the error is
        // shown and no window opens.
        QString caption;
        try {
            caption = TFrmSetType::PickCaption(kind);
        } catch (const DbError& e) {
            Prompter::instance().error(caller, e.message());
            return;
        }
        openList(caller, kind, caption, callerName, std::move(picked));
    };
}
