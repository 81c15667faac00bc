/*
 * Guards list actions: a null grid counts as empty, like one without rows.
 */
#include "accounts/ui/emptylist.h"

#include "ui/grid.h"
#include "ui/messages.h"

bool listHasRows(QilanGrid *grid, QWidget *parent)
{
    if (grid && grid->rowCount() > 0)
        return true;
    Msg::info(parent, EmptyListMessage);
    return false;
}
