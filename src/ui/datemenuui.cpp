/*
 * Turns a pick from a menu of ready-made periods into two dates. The menu works out the range and
 * hands it to a callback; for a pair of pickers that callback fills both and then tells the page.
 * All dates are counted from the program's clock, not read from the system here.
 */
#include "ui/datemenuui.h"

#include "core/datemenu.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/named.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

QMenu *buildDateMenu(QWidget *parent, std::function<void(const QDate &, const QDate &)> onPick,
                     const QStringList &objectNames)
{
    auto *menu = new QMenu(parent);
    const QStringList captions = DateMenu::captions();
    for (int i = 0; i < captions.size(); ++i) {
        QAction *a = menu->addAction(captions.at(i));
        // The list of names may be shorter than the captions; the remaining actions stay unnamed.
        if (i < objectNames.size())
            a->setObjectName(objectNames.at(i));
        // The range is worked out at the pick, not when the menu is built, so a window left open
        // past midnight counts from the new day.
        QObject::connect(a, &QAction::triggered, menu, [onPick, i] {
            const auto r = DateMenu::range(DateMenu::Item(i), Clock::today());
            onPick(r.first, r.second);
        });
        // Single days, then the spans that end today, then whole months.
        const auto item = DateMenu::Item(i);
        if (item == DateMenu::Item::DayBefore || item == DateMenu::Item::LastMonth)
            menu->addSeparator();
    }
    return menu;
}

void setThisMonth(QDateEdit *from, QDateEdit *to)
{
    const QDate today = Clock::today();
    // On 15 March this gives 1 March to 15 March; on the first of a month both pickers show the
    // same day.
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
}

QDateEdit *dayPicker(QWidget *parent, const char *name)
{
    auto *d = named(new QDateEdit(parent), name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(DisplayFormat::DayFormat);
    return d;
}

PeriodPickers buildPeriodPickers(QWidget *parent, const char *fromName, const char *toName, const char *menuName,
                                 std::function<void()> onPick, const QStringList &menuItemNames)
{
    PeriodPickers p;
    p.from = dayPicker(parent, fromName);
    p.to = dayPicker(parent, toName);
    p.menu = named(new QToolButton(parent), menuName);
    p.menu->setText(QStringLiteral("▼"));
    p.menu->setPopupMode(QToolButton::InstantPopup);
    // The lambda copies p, which holds just pointers, so both pickers must exist by now. The
    // button does not take ownership of a menu set on it, hence the button as its parent.
    p.menu->setMenu(buildDateMenu(p.menu, [p, onPick](const QDate &from, const QDate &to) {
        p.from->setDate(from);
        p.to->setDate(to);
        // Runs last so that a search reading the pickers sees the whole new period; onPick must be
        // callable.
        onPick();
    }, menuItemNames));
    return p;
}

void PeriodPickers::addTo(QHBoxLayout *row, QWidget *labelParent, const QString &label) const
{
    row->addWidget(new QLabel(label.isEmpty() ? QStringLiteral("查询日期：") : label, labelParent));
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("至"), labelParent));
    row->addWidget(to);
    row->addWidget(menu);
}
