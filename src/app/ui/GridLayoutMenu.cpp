/*
 * Builds a context menu owned by the grid with two actions. The first opens the column chooser
 * through the window host and, once it is accepted, applies the layout again and then calls
 * `afterApply`. The second saves the column order and widths. Database errors from either action
 * are caught and shown through the prompter. The menu pops up where the grid asks for it.
 */
#include "app/ui/GridLayoutMenu.h"

#include "app/DbError.h"
#include "app/ui/DataGrid.h"
#include "app/ui/GridLayout.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmFieldShow.h"
#include "app/ui/WindowHost.h"

#include <QDialog>
#include <QMenu>
#include <QPointer>

QMenu* AttachGridLayoutMenu(
    DataGrid* grid, const Database& db, const QString& layoutName, std::function<void()> afterApply)
{
    auto* menu = new QMenu(grid);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* fieldShow = menu->addAction(QStringLiteral("设置列显示"));
    fieldShow->setObjectName(QStringLiteral("FieldShow"));
    QAction* saveField = menu->addAction(QStringLiteral("保存列显示"));
    saveField->setObjectName(QStringLiteral("SaveField"));

    QObject::connect(fieldShow, &QAction::triggered, grid, [grid, db, layoutName, afterApply] {
        // The chooser finishes later, possibly after the grid is destroyed. The QPointer is then
        // null and the callback returns without touching it.
        QPointer<DataGrid> g(grid);
        WindowHost::open(new TFrmFieldShow(db, layoutName, grid->window()), [g, db, layoutName, afterApply](int r) {
            if (!g || r != QDialog::Accepted)
                return;
            try {
                ApplyGridLayout(g, db, layoutName);
                if (afterApply)
                    afterApply();
            } catch (const DbError& e) {
                Prompter::instance().error(g->window(), e.message());
            }
        });
    });
    QObject::connect(saveField, &QAction::triggered, grid, [grid, db, layoutName] {
        try {
            SaveGridLayout(grid, db, layoutName, true);
        } catch (const DbError& e) {
            Prompter::instance().error(grid->window(), e.message());
        }
    });
    // Without this policy the grid would not emit customContextMenuRequested, and the menu would
    // never appear.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives relative to the viewport and is mapped to screen coordinates for the
    // popup.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
        [grid, menu](const QPoint& pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
    return menu;
}
