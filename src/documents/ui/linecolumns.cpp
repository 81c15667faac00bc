#include "documents/ui/linecolumns.h"

namespace LineColumns {

QList<GridColumn> goods(const GoodsWidths &w)
{
    return {{QStringLiteral("g_name"), QStringLiteral("商品名称"), w.name},
            {QStringLiteral("dw_name"), QStringLiteral("单位"), w.unit},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号"), w.spec},
            {QStringLiteral("color_name"), QStringLiteral("颜色"), w.color}};
}

QList<GridColumn> hidden(const QStringList &fields)
{
    QList<GridColumn> columns;
    for (const QString &f : fields)
        columns.append({f, {}, 0, {}, true});
    return columns;
}

}
