#include "statistics/ui/statwidgets.h"

#include "ui/captionfit.h"
#include "ui/grid.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace StatWidgets {

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = named(new QPushButton(QString::fromUtf8(caption), parent), name);
    b->setAutoDefault(false);
    CaptionFit::button(b);
    return b;
}

void compactHeader(QilanGrid *grid)
{
    // Only the padding: the skin's colours and borders stay.
    grid->view()->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { padding-left: 1px; padding-right: 1px; }"));
}

}
