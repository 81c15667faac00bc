#include "masterdata/ui/directiontotals.h"

#include "core/money.h"
#include "platform/displayformat.h"
#include "ui/grid.h"

DirectionTotals::DirectionTotals(QilanGrid *grid, bool twoLines, QWidget *parent)
    : QLabel(parent)
    , m_grid(grid)
    , m_twoLines(twoLines)
{
    setObjectName(QStringLiteral("directionTotals"));
    // The footers' red figures.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    setPalette(p);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    connect(grid->model(), &GridModel::rowsChanged, this, &DirectionTotals::recount);
    recount();
}

void DirectionTotals::recount()
{
    const GridModel *m = m_grid->model();
    QString due[2], paid[2];
    if (!m->sourceComplete()) {
        for (int side = 0; side < 2; ++side)
            due[side] = paid[side] = QStringLiteral("…");
    } else {
        Money dues[2], paids[2];
        for (int r = 0, rows = m->rowCount(); r < rows; ++r) {
            const int kind = m->value(r, QStringLiteral("dsort")).toInt();
            const int side = kind == 1 || kind == 2 ? 0 : kind == 4 || kind == 5 ? 1 : -1;
            if (side < 0)
                continue;
            dues[side] += Money::fromVariant(m->value(r, QStringLiteral("yfje")));
            paids[side] += Money::fromVariant(m->value(r, QStringLiteral("sfje")));
        }
        for (int side = 0; side < 2; ++side) {
            due[side] = DisplayFormat::money(dues[side].toDouble());
            paid[side] = DisplayFormat::money(paids[side].toDouble());
        }
    }
    setText(QStringLiteral("采购及退货　应付：%1　实付：%2%3销售及退货　应收：%4　实收：%5")
                .arg(due[0], paid[0], m_twoLines ? QStringLiteral("\n") : QStringLiteral("　　　"), due[1], paid[1]));
}
