#pragma once
// Columns the goods lists of the documents share.
#include "ui/gridmodel.h"

#include <QList>
#include <QStringList>

struct GridFooter;

namespace LineColumns {

// The widths of the goods' own columns.
struct GoodsWidths {
    int name = 180, unit = 50, spec = 100, color = 60;
};

// "商品名称", "单位", "规格型号" and "颜色" (g_name, dw_name, gg_name,
// color_name), the columns a goods line starts with.
QList<GridColumn> goods(const GoodsWidths &w = {});
// Fields a grid keeps for look-ups: neither shown, printed nor exported.
QList<GridColumn> hidden(const QStringList &fields);
// A goods list's footer: the lines counted under "商品名称" after
// `countCaption`, and the sums of `quantity` (and of `amount`, when given)
// after "合计：".
QList<GridFooter> footer(const QString &quantity, const QString &amount = QString(),
                         const QString &countCaption = QStringLiteral("记录数："));

}
