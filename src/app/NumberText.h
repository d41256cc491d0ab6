#pragma once

#include <QString>

// A number as a grid shows it. `format` is a display format of the layouts ("0", "0.00", …):
// the number is rounded half away from zero at its 15th significant digit first, as the formats
// of the system always did, so 1.125 shows as "1.13" with "0.00". An empty format gives the
// shortest general text ("12.5").
QString FormatFloat(double value, const QString& format);
// The decimal places of a display format ("0.000" → 3, "0" → 0); -1 for an empty format.
int FormatPlaces(const QString& format);
