#pragma once

#include <QString>

// The fields of the kind settings dialog, as the operator left them.
struct BillKindSettings {
    QString caption; // EditCaption, as typed
    QString logo; // EditLogo, as typed
    bool rawMaterial = false; // CBYuancailiao "原材料"
    bool semiFinished = false; // CBBanchengpin "半成品"
    bool finished = false; // CBChengpin "成品"
    bool showNegative = false; // CBZero: showdepot 0

    bool operator==(const BillKindSettings&) const = default;
};
