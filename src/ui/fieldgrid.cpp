/*
 * Places captions and their widgets side by side, turning a running index into grid cells or
 * adding one form row per value. Fields arrive ready-made, while value labels are made here and
 * written back through the caller's pointers, so those pointers are usable only after the call.
 */
#include "ui/fieldgrid.h"

#include "ui/named.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

void addFields(QGridLayout *layout, std::initializer_list<CaptionedField> fields, int perRow, int firstRow)
{
    int i = 0;
    for (const CaptionedField &f : fields) {
        // With perRow 2 and firstRow 1, the fourth field (i = 3) lands in row 2, caption in column
        // 2 and field in column 3. perRow must not be 0, as it divides.
        const int row = firstRow + i / perRow;
        const int column = i % perRow * 2;
        layout->addWidget(new QLabel(QString::fromUtf8(f.caption)), row, column);
        layout->addWidget(f.field, row, column + 1);
        ++i;
    }
}

QLabel *plainValueLabel(QWidget *parent, const char *name)
{
    return named(new QLabel(parent), name);
}

namespace {
QLabel *made(QWidget *parent, ValueLabelMaker make, const CaptionedValue &v)
{
    *v.label = make(parent, v.name);
    if (v.tip)
        (*v.label)->setToolTip(QString::fromUtf8(v.tip));
    return *v.label;
}
}

void addValues(QGridLayout *layout, QWidget *parent, ValueLabelMaker make, std::initializer_list<CaptionedValue> values,
               int perRow, int firstRow, Qt::Alignment captionAlignment)
{
    int i = 0;
    for (const CaptionedValue &v : values) {
        const int row = firstRow + i / perRow;
        const int column = i % perRow * 2;
        auto *caption = new QLabel(QString::fromUtf8(v.caption), parent);
        if (v.tip)
            caption->setToolTip(QString::fromUtf8(v.tip));
        // An empty alignment lets the caption fill its cell.
        layout->addWidget(caption, row, column, captionAlignment);
        layout->addWidget(made(parent, make, v), row, column + 1);
        ++i;
    }
}

void addValueRows(QFormLayout *layout, QWidget *parent, ValueLabelMaker make,
                  std::initializer_list<CaptionedValue> values)
{
    for (const CaptionedValue &v : values)
        layout->addRow(QString::fromUtf8(v.caption), made(parent, make, v));
}
