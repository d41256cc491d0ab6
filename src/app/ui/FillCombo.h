#pragma once

#include "app/Sql.h"

#include <QString>

class QComboBox;

// Replaces the combo box's items by the values of a column (of one lookup type when given);
// the current text of an editable box is kept.
void FillCombo(
    QComboBox* combo, const Database& db, const QString& table, const QString& column, const QString& type = QString());
