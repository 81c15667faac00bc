#include "ui/fieldgrid.h"

#include <QGridLayout>
#include <QLabel>

void addFields(QGridLayout *layout, std::initializer_list<CaptionedField> fields, int perRow, int firstRow)
{
    int i = 0;
    for (const CaptionedField &f : fields) {
        const int row = firstRow + i / perRow;
        const int column = i % perRow * 2;
        layout->addWidget(new QLabel(QString::fromUtf8(f.caption)), row, column);
        layout->addWidget(f.field, row, column + 1);
        ++i;
    }
}
