#include "statistics/ui/statwidgets.h"

#include "platform/ui/captionfit.h"
#include "platform/ui/grid.h"

#include <QPushButton>

namespace StatWidgets {

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = named(new QPushButton(QString::fromUtf8(caption), parent), name);
    b->setAutoDefault(false);
    CaptionFit::button(b);
    return b;
}

}
