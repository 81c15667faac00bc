#pragma once
#include "core/lookup.h"

class QComboBox;

// Fills a drop-down list from a table (see ComboSource); each item keeps its
// key as item data. Returns false and leaves the list empty when the rows
// cannot be read (the message in *error).
bool fillCombo(QComboBox *combo, const ComboSource &source, QString *error = nullptr);

// The key of an item; "" for no item (index -1 or out of range) or an item
// without a key.
QString comboKey(const QComboBox *combo, int index);
// The key of the current item.
QString comboKey(const QComboBox *combo);
