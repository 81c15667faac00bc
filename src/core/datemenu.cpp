/*
 * Holds a date menu's captions and turns a chosen item into a pair of dates, reckoned from the day
 * the caller passes in; captions match Item by position alone, so both lists must change together.
 */
#include "core/datemenu.h"

namespace DateMenu {

QStringList captions()
{
    return {QStringLiteral("今天(&T)"),     QStringLiteral("昨天(&U)"),     QStringLiteral("前天(&V)"),
            QStringLiteral("最近七天(&W)"), QStringLiteral("最近一月(&X)"), QStringLiteral("本月(&Y)"),
            QStringLiteral("上月(&Z)"),     QStringLiteral("所有时间(&A)")};
}

QPair<QDate, QDate> range(Item item, const QDate &today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    switch (item) {
    case Item::Today: return {today, today};
    case Item::Yesterday: return {today.addDays(-1), today.addDays(-1)};
    case Item::DayBefore: return {today.addDays(-2), today.addDays(-2)};
    case Item::LastSevenDays: return {today.addDays(-7), today};
    case Item::LastMonth: return {monthStart.addMonths(-1), today};
    case Item::ThisMonth: return {monthStart, today};
    // The day before this month's first gives the right end whatever the month's length: 15 March
    // 2024 yields 1 to 29 February.
    case Item::PreviousMonth: return {monthStart.addMonths(-1), monthStart.addDays(-1)};
    case Item::AllTime: return {QDate(2010, 1, 1), today};
    }
    return {today, today};
}

}
