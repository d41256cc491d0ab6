#pragma once

#include <QString>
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
} // namespace Pickers
