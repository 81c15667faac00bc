#include "masterdata/ui/directiontotals.h"

#include "core/money.h"
#include "core/querymodel.h"
#include "platform/displayformat.h"
#include "ui/grid.h"

#include <cmath>

DirectionTotals::DirectionTotals(QilanGrid *grid, bool twoLines, QWidget *parent)
    : QLabel(parent)
    , m_grid(grid)
    , m_twoLines(twoLines)
{
    setObjectName(QStringLiteral("directionTotals"));
    // Wrapped where a side panel is narrower than a line of both totals.
    setWordWrap(true);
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

namespace {

// A stored amount as Money::fromVariant reads it, without its text: a real
// within a hair of a whole number of ten-thousandths (every amount a
// document stores) is that number; anything else goes the long way.
Money directionAmount(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        const double scaled = d * double(Money::Scale);
        if (std::fabs(d) < 1e9) {
            const double whole = std::nearbyint(scaled);
            if (std::fabs(scaled - whole) < 1e-3)
                return Money::fromRaw(qint64(whole));
        }
    }
    return Money::fromVariant(v);
}

// The side of a row's kind: 0 purchases and their returns, 1 sales and
// theirs, -1 neither.
int directionSide(int kind) { return kind == 1 || kind == 2 ? 0 : kind == 4 || kind == 5 ? 1 : -1; }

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
        // A query model's rows are read by column number, the columns found
        // once: a list of every document is hundreds of thousands of rows.
        const auto *q = qobject_cast<const QueryModel *>(m->sourceModel());
        const int kindColumn = q ? q->fieldIndex(QStringLiteral("dsort")) : -1;
        const int dueColumn = q ? q->fieldIndex(QStringLiteral("yfje")) : -1;
        const int paidColumn = q ? q->fieldIndex(QStringLiteral("sfje")) : -1;
        const bool direct = kindColumn >= 0 && dueColumn >= 0 && paidColumn >= 0;
        for (int r = 0, rows = m->rowCount(); r < rows; ++r) {
            if (direct) {
                const QueryResult &result = q->result();
                const int source = m->sourceRow(r);
                const int side = directionSide(result.value(source, kindColumn).toInt());
                if (side < 0)
                    continue;
                dues[side] += directionAmount(result.value(source, dueColumn));
                paids[side] += directionAmount(result.value(source, paidColumn));
                continue;
            }
            const int side = directionSide(m->value(r, QStringLiteral("dsort")).toInt());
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
    // A sale's received amount holds what the member's card paid of it.
    setText(QStringLiteral("采购及退货　应付：%1　实付：%2%3销售及退货　应收：%4　实收(含储值卡)：%5")
                .arg(due[0], paid[0], m_twoLines ? QStringLiteral("\n") : QStringLiteral("　　　"), due[1], paid[1]));
}
