#include "ui/windowentry.h"

#include "core/rights.h"
#include "ui/messages.h"

#include <QTimer>

namespace Windows {

namespace {
OpenHook &hook()
{
    static OpenHook h;
    return h;
}
}

OpenHook setOpenHook(OpenHook h)
{
    return std::exchange(hook(), std::move(h));
}

int exec(QDialog *window)
{
    QPointer<QDialog> guard(window);
    if (!guard)
        return QDialog::Rejected;
    if (hook()) {
        // Queued before exec(): it runs from the window's own event loop,
        // once the window shows.
        QTimer::singleShot(0, window, [guard] {
            // A copy: the hook may put another in its place while it runs.
            const OpenHook h = hook();
            if (guard && h)
                h(guard);
        });
    }
    const int result = window->exec();
    return guard ? result : int(QDialog::Rejected);
}

QString unavailableText(const QString &caption)
{
    return QStringLiteral("该功能尚未提供：") + caption;
}

QString refusalText(const QString &item)
{
    return QStringLiteral("您没有权限进行") + item + QStringLiteral("！");
}

bool mayEnter(QWidget *parent, const QString &item, std::initializer_list<MenuRight> rights)
{
    for (const MenuRight &r : rights)
        if (hasRight(QLatin1String(r.group), r.position))
            return true;
    Msg::info(parent, refusalText(item));
    return false;
}

}
