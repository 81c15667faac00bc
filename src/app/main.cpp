#include "app/forms.h"
#include "core/datamodule.h"
#include "ledger/memberbook_bringup.h"
#include "ledger/namednumbers.h"
#include "platform/applog.h"
#include "platform/apppaths.h"
#include "shell/ui/startup.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    prepareSqlite();
    QApplication app(argc, argv);
    Startup::Options options;
    QString error;
    if (!Startup::parseArguments(app.arguments(), options, &error)) {
        std::fprintf(stderr, "%s\n用法：qilan [--home 目录] [--no-splash]\n", error.toLocal8Bit().constData());
        return 2;
    }
    // The log starts as soon as the home is known, so that whatever goes
    // wrong from here on lands in its file.
    if (options.home.isEmpty())
        options.home = QCoreApplication::applicationDirPath();
    AppPaths::setHome(options.home);
    // A file that cannot be written is told on standard error by the log.
    AppLog::start(AppPaths::path(QStringLiteral("log")));
    registerAllForms();
    // The member book's step of an older account set's bring-up, and the
    // books' look at the numbers their records name.
    Ledger::addMemberBringUp();
    Ledger::addNamedNumberLooks();
    Startup::setupApplication(app);
    return Startup::run(app, options);
}
