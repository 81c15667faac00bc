#pragma once
#include <initializer_list>

class QGridLayout;
class QWidget;

// One field of a dialog with the caption shown to its left (UTF-8 text).
struct CaptionedField {
    const char *caption;
    QWidget *field;
};

// Lays fields out on a grid, `perRow` to a row from row `firstRow` down:
// the k-th field of a row in column 2k+1, its caption in column 2k.
void addFields(QGridLayout *layout, std::initializer_list<CaptionedField> fields, int perRow = 1, int firstRow = 0);
