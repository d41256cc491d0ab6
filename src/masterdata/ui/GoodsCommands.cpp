#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "masterdata/ui/TFrmAddGoods.h"
#include "masterdata/ui/TFrmSetGoods.h"

namespace {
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
        TFrmSetGoods* list = TFrmSetGoods::current();
        openWindow(main, [main, list] {
            return new TFrmAddGoods(
                Session::current().db, TFrmAddGoods::Mode::Add, list, list ? static_cast<QWidget*>(list) : main);
        });
    });
    CommandRegistry::add(QStringLiteral("EditGoods"), [](QWidget* main) {
        TFrmSetGoods* list = TFrmSetGoods::current();
        if (!list || list->isEmpty() || list->currentId() <= 0)
            return;
        openWindow(
            main, [list] { return new TFrmAddGoods(Session::current().db, TFrmAddGoods::Mode::Edit, list, list); });
    });
    CommandRegistry::add(QStringLiteral("DelGoods"), [](QWidget*) {
        if (TFrmSetGoods* list = TFrmSetGoods::current())
            list->DeleteCurrent();
    });

    Pickers::GoodsEditor = [](QWidget* caller, std::function<void(const QString& goodsCode)> saved) {
        openWindow(caller, [caller, saved] {
            auto* w = new TFrmAddGoods(Session::current().db, TFrmAddGoods::Mode::Add, nullptr, caller);
            w->setSavedCallback(saved);
            return w;
        });
    };
}
