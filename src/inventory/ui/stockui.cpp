#include "inventory/ui/stockui.h"

#include "inventory/ui/kcwarehouse.h"

#include "platform/ui/combofill.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QTableView>

namespace StockUi {

void fillWarehouses(QComboBox *combo)
{
    fillWarehouseChoice(combo, combo->window());
}

QString warehouseKey(const QComboBox *combo)
{
    const QString key = comboKey(combo);
    return key == kExtraItemKey ? QString() : key;
}

void exportGrid(QWidget *parent, const QilanGrid *grid)
{
    if (grid->rowCount() == 0)
        return;
    const QString path = FileDialogs::getSaveFileName(parent, QStringLiteral("导出"), QString(),
                                                      QStringLiteral("Excel 文件 (*.xlsx)"), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    QString error;
    if (!GridExport::toXlsx(*grid->view(), path, &error))
        Msg::info(parent, QStringLiteral("导出失败：") + error);
}

}
