/*
 * Turns the captions of DateMenu into a menu that passes the picked item's date range to the
 * caller's callback.
 */
#include "platform/ui/datemenuui.h"

#include "core/datemenu.h"
#include "platform/clock.h"

#include <QAction>
#include <QMenu>

QMenu *buildDateMenu(QWidget *parent, std::function<void(const QDate &, const QDate &)> onPick,
                     const QStringList &objectNames)
{
    auto *menu = new QMenu(parent);
    const QStringList captions = DateMenu::captions();
    for (int i = 0; i < captions.size(); ++i) {
        QAction *a = menu->addAction(captions.at(i));
        if (i < objectNames.size())
            a->setObjectName(objectNames.at(i));
        QObject::connect(a, &QAction::triggered, menu, [onPick, i] {
            // The position is cast to the enum, so captions() must keep its order. Today is read
            // at the click, not when the menu is built.
            const auto r = DateMenu::range(DateMenu::Item(i), Clock::today());
            onPick(r.first, r.second);
        });
    }
    return menu;
}
