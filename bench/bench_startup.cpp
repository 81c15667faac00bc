// Start-up to the first window: single-instance lock, account set opened
// (created on an empty folder), main window created and shown.
// Run: build/bench/bench_startup   (QT_QPA_PLATFORM=offscreen on a machine without a desktop)
#include "benchmain.h"
#include "benchstats.h"
#include "core/accountset.h"
#include "core/datamodule.h"
#include "shell/ui/mainform.h"
#include "platform/apppaths.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

static double startOnce(const QString &home)
{
    QElapsedTimer t;
    t.start();
    AppPaths::setHome(home);
    SingleInstance instance(AppPaths::dataDir());
    if (instance.acquire() != SingleInstance::Outcome::Acquired)
        return -1;
    auto *mainForm = new TF_MainForm();
    TF_DataModule module;
    QString error;
    if (!AccountSet::openDefault(module, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return -1;
    }
    mainForm->show();
    QApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    delete mainForm;
    return ms;
}

QILAN_BENCH_MAIN(bench_startup)
{
    QApplication app(argc, argv);
    const int runs = 5;
    std::vector<double> first, again;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir home;
        first.push_back(startOnce(home.path()));
        again.push_back(startOnce(home.path()));
    }
    printBenchStats("start-up on an empty folder:     ", first);
    printBenchStats("start-up on an existing account: ", again);
    return 0;
}
