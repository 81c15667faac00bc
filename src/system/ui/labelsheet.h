#pragma once
#include "system/labels.h"
#include "ui/report.h"

#include <QStringList>

// The barcode labels as a report: one page of the layout's paper per row of
// labels, each label with its title, barcode and footer where the layout
// puts them.
namespace LabelSheet {

struct Sheet {
    Report report;
    int labels = 0;
    // Goods whose barcode the layout's symbology cannot carry; their labels
    // carry it in Code 128 instead. Shown to the operator before printing.
    QStringList notes;
};

// Every listed goods, as many labels as its copies. A goods without a
// barcode gets its goods code on the label.
Sheet build(const Labels::Layout &layout, const QList<Labels::Item> &items);
// One label with the layout's sample content, for trying a layout out.
Sheet sample(const Labels::Layout &layout);

}
