#include "app/forms.h"
#include "core/datamodule.h"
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
    registerAllForms();
    Startup::setupApplication(app);
    return Startup::run(app, options);
}
