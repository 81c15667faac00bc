/*
 * Turns a menu choice into a date period and hands it to a query window. attach() builds the menu
 * from a static table; triggering an item computes the period with range() from today's date,
 * writes it into the two pickers and then calls the search callback. The pickers carry the result,
 * so they must outlive the button's menu.
 */
#include "core/ui/datemenu.h"

#include "platform/clock.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QToolButton>

namespace DateMenu {

QPair<QDate, QDate> range(Item item, const QDate &d)
{
    // Counting months from the 1st avoids clamped days and crosses the year: for 2024-01-31,
    // firstOfPrevious is 2023-12-01. For 2024-03-15, PreviousMonth gives 2024-02-01 to 2024-02-29.
    const QDate firstOfMonth(d.year(), d.month(), 1);
    const QDate firstOfPrevious = firstOfMonth.addMonths(-1);
    switch (item) {
    case Today: return {d, d};
    case Yesterday: return {d.addDays(-1), d.addDays(-1)};
    case DayBefore: return {d.addDays(-2), d.addDays(-2)};
    case LastSevenDays: return {d.addDays(-7), d};
    case LastMonth: return {firstOfPrevious, d};
    case ThisMonth: return {firstOfMonth, d};
    case PreviousMonth: return {firstOfPrevious, firstOfMonth.addDays(-1)};
    // Leaves the switch for the return below it, a fixed first day up to d.
    case AllTime: break;
    }
    return {QDate(2010, 1, 1), d};
}

QDateEdit *picker(QWidget *parent, const char *objectName)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(objectName));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

QMenu *attach(QToolButton *button, QDateEdit *from, QDateEdit *to, std::function<void()> search)
{
    static const struct {
        const char *name;
        const char *caption;
        Item item;
    } items[] = {
        {"btnT1", "今天(&T)", Today},          {"btnU1", "昨天(&U)", Yesterday},
        {"btnV1", "前天(&V)", DayBefore},      {"btnW1", "最近七天(&W)", LastSevenDays},
        {"btnX1", "最近一月(&X)", LastMonth},  {"btnY1", "本月(&Y)", ThisMonth},
        {"btnZ1", "上月(&Z)", PreviousMonth}, {"btnAllTime", "所有时间(&A)", AllTime},
    };
    auto *menu = new QMenu(button);
    for (const auto &i : items) {
        QAction *a = menu->addAction(QString::fromUtf8(i.caption));
        a->setObjectName(QLatin1String(i.name));
        const Item item = i.item;
        QObject::connect(a, &QAction::triggered, button, [from, to, search, item] {
            // Read at each click, so a window left open past midnight uses the new day.
            const auto p = range(item, Clock::today());
            from->setDate(p.first);
            to->setDate(p.second);
            // Runs last, once both pickers hold the new period.
            search();
        });
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setArrowType(Qt::DownArrow);
    return menu;
}

}
