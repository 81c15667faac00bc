#pragma once
#include "core/money.h"
#include "statistics/goodsstatistics.h"

#include <QDate>
#include <QList>
#include <QString>

// The sales of one goods item this year, this month and today, set against
// all goods and against its class (sub-classes included), with cost, gross
// profit and margin. Sales net of returns, read from the sale and
// sales-return documents: the item's from its lines, all goods' and the
// class's from the day summary the database keeps of them (salesdays.h).
namespace SingleGoodsAnalysis {

struct Figure {
    int code = 0;   // 5..13, the order the table lists them in
    QString label;  // "销售数量" … "销售成本(元)"
    Money year;
    Money month;
    Money day;
};

// The nine shown figures, codes 5 to 13 in order. Throws DbError.
QList<Figure> figures(const QString &goods, const QDate &today);

// Sold quantity per day (kdrq "yyyy-MM-dd", sl), the end day counted whole.
GoodsStatistics::Statement dayChart(const QString &goods, const QDate &from, const QDate &to);
// Sold quantity per month (kdrq "yyyy-MM", sl), months given as "yyyy-MM".
GoodsStatistics::Statement monthChart(const QString &goods, const QString &fromMonth, const QString &toMonth);

}
