/*
 * Builds the column and footer descriptions that goods grids share, as plain lists the caller can
 * extend before giving them to a grid.
 */
#include "documents/ui/linecolumns.h"
#include "ui/grid.h"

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
    // The empty caption and zero width carry no meaning here; the final true is what marks the
    // field as hidden.
    for (const QString &f : fields)
        columns.append({f, {}, 0, {}, true});
    return columns;
}

QList<GridFooter> footer(const QString &quantity, const QString &amount, const QString &countCaption)
{
    const QString sum = QStringLiteral("合计：");
    QList<GridFooter> f{{QStringLiteral("g_name"), GridFooter::Count, countCaption}, {quantity, GridFooter::Sum, sum}};
    // Without an amount field the footer has two entries, the count and the quantity sum.
    if (!amount.isEmpty())
        f.append({amount, GridFooter::Sum, sum});
    return f;
}

}
