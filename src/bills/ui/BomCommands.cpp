#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TFrmAddBill.h"
#include "bills/ui/TFrmBOM.h"

#include <QPointer>

// The bill of materials window, also opened from a bill editor (Ctrl+B) to add a product's
// materials as lines.
void RegisterBomCommands()
{
    TFrmAddBill::BomWindowOpener = [](TFrmAddBill* editor) {
        QPointer<TFrmAddBill> target(editor);
        Guarded(editor, [&] {
            WindowHost::open(new TFrmBOM(Session::current().db, editor, [target](const QString& code) {
                if (target)
                    target->AddLinesFromBom(code);
            }));
        });
    };
    CommandRegistry::add(QStringLiteral("BOM"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmBOM(Session::current().db, m)); }); });
}
