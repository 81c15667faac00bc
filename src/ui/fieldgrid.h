#pragma once
#include <Qt>
#include <initializer_list>

class QFormLayout;
class QGridLayout;
class QLabel;
class QWidget;

// One field of a dialog with the caption shown to its left (UTF-8 text).
struct CaptionedField {
    const char *caption;
    QWidget *field;
};

// Lays fields out on a grid, `perRow` to a row from row `firstRow` down:
// the k-th field of a row in column 2k+1, its caption in column 2k.
void addFields(QGridLayout *layout, std::initializer_list<CaptionedField> fields, int perRow = 1, int firstRow = 0);

// A value a window shows read-only beside its caption: where the label made
// for it is kept, its component name and its caption (UTF-8 text). `tip`,
// when given, is the tool tip of caption and value alike.
struct CaptionedValue {
    QLabel **label;
    const char *name;
    const char *caption;
    const char *tip = nullptr;
};
// How a window makes the label of one value: on `parent`, with its name.
using ValueLabelMaker = QLabel *(*)(QWidget *parent, const char *name);
// A plain label with its component name.
QLabel *plainValueLabel(QWidget *parent, const char *name);

// Makes each value's label with `make` on `parent` and lays the values out
// as addFields does, the captions aligned by `captionAlignment`.
void addValues(QGridLayout *layout, QWidget *parent, ValueLabelMaker make, std::initializer_list<CaptionedValue> values,
               int perRow = 1, int firstRow = 0, Qt::Alignment captionAlignment = {});
// The same on a form, one row a value.
void addValueRows(QFormLayout *layout, QWidget *parent, ValueLabelMaker make,
                  std::initializer_list<CaptionedValue> values);
