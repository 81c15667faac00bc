// Creating every table of an account set with its default rows and indexes,
// on a new file and again over an existing set (the clean-up's recreate).
// Run: build/bench/bench_schema
#include "benchmain.h"
#include "core/datamodule.h"
#include "core/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct SchemaFigures {
    std::vector<double> ms;
    void print(const char *what)
    {
        std::sort(ms.begin(), ms.end());
        std::printf("%-46s median %.1f ms (min %.1f, max %.1f, %zu runs)\n", what, ms[ms.size() / 2], ms.front(),
                    ms.back(), ms.size());
    }
};

template <typename Fn>
double timed(Fn fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e6;
}

}

QILAN_BENCH_MAIN(bench_schema)
{
    QCoreApplication app(argc, argv);
    const int runs = 15;
    SchemaFigures fresh, again, business;
    // The registry is parsed once per run of the program; time it apart.
    const double parse = timed([] { Schema::tables(); });
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir dir;
        TF_DataModule module;
        QString error;
        if (!module.openDatabaseFile(QDir(dir.path()).filePath("jxc.mdb"), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        try {
            fresh.ms.push_back(timed([&] { Schema::createAllTables(module); }));
            again.ms.push_back(timed([&] { Schema::recreateAllTables(module); }));
            business.ms.push_back(timed([&] { Schema::recreateBusinessTables(module); }));
        } catch (const DbError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
    }
    std::printf("registry parsed once:                          %.2f ms\n", parse);
    fresh.print("all 122 tables on a new file:");
    again.print("recreate all tables over an existing set:");
    business.print("recreate the 95 business tables:");
    return 0;
}
