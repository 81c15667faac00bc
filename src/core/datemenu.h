#pragma once
#include <QDate>
#include <QPair>
#include <QStringList>

// The date menu beside the range of every query window: each item sets the
// range and runs the query.
namespace DateMenu {
enum class Item { Today, Yesterday, DayBefore, LastSevenDays, LastMonth, ThisMonth, PreviousMonth, AllTime };
// "今天(&T)" … "所有时间(&A)", in the order of Item.
QStringList captions();
// The range of an item: "最近一月" runs from the first day of the previous
// month, "所有时间" from 2010-01-01; both end today.
QPair<QDate, QDate> range(Item item, const QDate &today);
}
