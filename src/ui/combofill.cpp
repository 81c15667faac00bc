/*
 * Reads all rows before adding the first, so a failed read leaves an empty list instead of stale
 * or partial items.
 */
#include "ui/combofill.h"

#include <QComboBox>

bool fillCombo(QComboBox *combo, const ComboSource &source, QString *error)
{
    combo->clear();
    QList<ComboItem> items;
    try {
        items = comboItems(source);
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    for (const ComboItem &item : items)
        combo->addItem(item.text, item.key);
    return true;
}

QString comboKey(const QComboBox *combo, int index)
{
    // Qt reports -1 as the current index when nothing is chosen; with 3 items, index 3 is already
    // out of range.
    if (!combo || index < 0 || index >= combo->count())
        return QString();
    return combo->itemData(index).toString();
}

QString comboKey(const QComboBox *combo)
{
    return combo ? comboKey(combo, combo->currentIndex()) : QString();
}
