#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Pickers that other windows offer. A window that needs one calls the hook when it is set; the
// subsystem that builds the picker sets it when it registers its commands.
namespace Pickers {
// Opens the partner list in picking mode. `callerName` says who asked (the list may treat callers
// differently); `picked` receives the chosen partner's name.
using PartnerPickerFn = std::function<void(
    QWidget* caller, const QString& callerName, std::function<void(const QString& custName)> picked)>;
inline PartnerPickerFn PartnerPicker;

// Opens the category tree of `kind` ("goods", "cust") in picking mode; `picked` receives the chosen
// category's code and name (both empty when the root is chosen: no category).
using CategoryPickerFn = std::function<void(QWidget* caller, const QString& callerName, const QString& kind,
    std::function<void(const QString& code, const QString& name)> picked)>;
inline CategoryPickerFn CategoryPicker;

// Opens a lookup list of `kind` ("department", "depot", … letter case ignored) in picking mode;
// `picked` receives the chosen entry's name.
using ListPickerFn = std::function<void(
    QWidget* caller, const QString& callerName, const QString& kind, std::function<void(const QString& name)> picked)>;
inline ListPickerFn ListPicker;

// Opens the goods editor in add mode; `saved` receives the code of each goods saved (the editor
// stays open for the next one until it is closed).
using GoodsEditorFn = std::function<void(QWidget* caller, std::function<void(const QString& goodsCode)> saved)>;
inline GoodsEditorFn GoodsEditor;

// Opens the goods picker for the bill editor `caller` (callerName "FrmAddBill"; report windows pass
// their own names) offering the goods kinds of bill kind `kindName` with their stock in `depot`;
// `picked` receives the codes of the goods chosen, in the order chosen. The bill editor adds one
// line per code it does not hold yet. Set by the goods picker (src/bills/ui).
using GoodsPickerFn = std::function<void(QWidget* caller, const QString& callerName, const QString& kindName,
    const QString& depot, const QString& partner, std::function<void(const QStringList& goodsCodes)> picked)>;
inline GoodsPickerFn GoodsPicker;

// Opens the order import for the bill editor `caller` (a TFrmAddBill) on the open bills of kind
// `relationKind`. The import window starts the new bill itself through
// TFrmAddBill::StartFromOrder(order header, lines with the quantities still open).
// Set by the order import window (src/bills/ui).
using OrderImportFn = std::function<void(QWidget* caller, const QString& relationKind)>;
inline OrderImportFn OrderImport;
} // namespace Pickers
