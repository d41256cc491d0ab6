/*
 * Reloads a combo box from ComboItems without firing its signals, putting back the typed text of
 * an editable box.
 */
#include "app/ui/FillCombo.h"

#include "app/ListRoutines.h"

#include <QComboBox>
#include <QSignalBlocker>

void FillCombo(QComboBox* combo, const Database& db, const QString& table, const QString& column, const QString& type)
{
    const QStringList items = ComboItems(db, table, column, type);
    // The text is read before clear(), which empties it.
    const QString text = combo->currentText();
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    if (combo->isEditable())
        combo->setEditText(text);
}
