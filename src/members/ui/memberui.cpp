#include "members/ui/memberui.h"

#include "platform/ui/named.h"

#include <QLabel>

namespace MemberUi {

QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = named(new QLabel(parent), name);
    l->setMinimumWidth(120);
    l->setStyleSheet(QStringLiteral("color:#0000c0;"));
    return l;
}

}
