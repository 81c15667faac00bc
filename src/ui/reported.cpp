/*
 * Shows a failed service call or a refused entry in a message box over its window.
 */
#include "ui/reported.h"

#include "ui/messages.h"

#include <QDialog>
#include <QString>
#include <exception>

bool runReported(QWidget *parent, const std::function<void()> &work)
{
    // Catches what derives from std::exception; anything else thrown passes on to the caller.
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        // The services' error carries its Chinese message as UTF-8 what().
        Msg::info(parent, QString::fromUtf8(e.what()));
        return false;
    }
}

void acceptUnlessRefused(QDialog *dialog, const QString &refusal)
{
    if (!refusal.isEmpty()) {
        Msg::info(dialog, refusal);
        return;
    }
    dialog->accept();
}
