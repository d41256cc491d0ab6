/*
 * Registers the goods commands and the goods-editor hook. Add and edit open TFrmAddGoods tied to
 * the goods list that ran the command, found through CommandTarget, so the editor can step through
 * that list's rows. Delete is handed to the list itself. The hook opens an add-mode editor with no
 * list and passes the caller's callback on to it.
 */
#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "masterdata/ui/TFrmAddGoods.h"
#include "masterdata/ui/TFrmSetGoods.h"

namespace {
// The goods list that ran the command, if one did: the editor steps through its rows.
TFrmSetGoods* goodsList()
{
    // qobject_cast gives null when the command's origin is not a goods list, for example when the
    // command was run from a menu.
    return qobject_cast<TFrmSetGoods*>(CommandTarget::origin(CommandTarget::Goods));
}

// make runs inside Guarded, so building the window and opening it fall under the same guard.
template <typename Make> void openWindow(QWidget* parent, Make make)
{
    Guarded(parent, [&] { WindowHost::open(make()); });
}
} // namespace

// SetGoods, AddGoods, EditGoods, DelGoods; the goods editor for other windows.
void RegisterGoodsCommands()
{
    CommandRegistry::add(QStringLiteral("SetGoods"),
        [](QWidget* main) { openWindow(main, [main] { return new TFrmSetGoods(Session::current().db, main); }); });
    CommandRegistry::add(QStringLiteral("AddGoods"), [](QWidget* main) {
        TFrmSetGoods* list = goodsList();
        openWindow(main, [main, list] {
            // The editor's parent is the list when there is one, otherwise the main window.
            return new TFrmAddGoods(
                Session::current().db, TFrmAddGoods::Mode::Add, list, list ? static_cast<QWidget*>(list) : main);
        });
    });
    CommandRegistry::add(QStringLiteral("EditGoods"), [](QWidget* main) {
        TFrmSetGoods* list = goodsList();
        // Editing needs a list with a current row; without one the command does nothing.
        if (!list || list->isEmpty() || list->currentId() <= 0)
            return;
        openWindow(
            main, [list] { return new TFrmAddGoods(Session::current().db, TFrmAddGoods::Mode::Edit, list, list); });
    });
    // Without a goods list there is nothing current, so the command does nothing.
    CommandRegistry::add(QStringLiteral("DelGoods"), [](QWidget*) {
        if (TFrmSetGoods* list = goodsList())
            list->DeleteCurrent();
    });

    Pickers::GoodsEditor = [](QWidget* caller, std::function<void(const QString& goodsCode)> saved) {
        openWindow(caller, [caller, saved] {
            auto* w = new TFrmAddGoods(Session::current().db, TFrmAddGoods::Mode::Add, nullptr, caller);
            // The caller's callback is handed to the editor, which is given the code of the goods
            // once they are saved.
            w->setSavedCallback(saved);
            return w;
        });
    };
}
