#include "accounts/ui/emptylist.h"

#include "platform/ui/grid.h"
#include "platform/ui/messages.h"

bool listHasRows(QilanGrid *grid, QWidget *parent)
{
    if (grid && grid->rowCount() > 0)
        return true;
    Msg::info(parent, EmptyListMessage);
    return false;
}
