#include "ui/windowentry.h"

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

}
