// The main() of build/bench/benchmarks: runs the benchmark named by the name
// it was started under (a link bench_xxx) or else by its first argument.
#include "benchmain.h"

#include "core/datamodule.h"
#include "ledger/memberbook_bringup.h"
#include "ledger/namednumbers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace QilanBench {

static std::map<std::string, Run> &registry()
{
    static std::map<std::string, Run> benches;
    return benches;
}

bool add(const char *name, Run run)
{
    registry()[name] = run;
    return true;
}

void startAgain(QProcess &process, const char *name, const QStringList &arguments)
{
    process.start(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath(),
                  QStringList{QString::fromLatin1(name)} + arguments);
}

} // namespace QilanBench

int main(int argc, char **argv)
{
    prepareSqlite();
    // Every set a benchmark opens is brought up, and numbered, as the
    // program brings it up and numbers.
    Ledger::addMemberBringUp();
    Ledger::addNamedNumberLooks();
    const auto &benches = QilanBench::registry();
    const char *slash = std::strrchr(argv[0], '/');
    const auto byProgram = benches.find(slash ? slash + 1 : argv[0]);
    if (byProgram != benches.end())
        return byProgram->second(argc, argv);
    const auto byArgument = argc > 1 ? benches.find(argv[1]) : benches.end();
    if (byArgument != benches.end()) {
        // The benchmark sees its own name and its own arguments.
        std::vector<char *> args(argv + 1, argv + argc);
        args.push_back(nullptr);
        return byArgument->second(argc - 1, args.data());
    }
    if (argc > 1)
        std::fprintf(stderr, "%s: no benchmark named %s\n", argv[0], argv[1]);
    std::fprintf(stderr, "usage: %s <benchmark> [arguments]\nbenchmarks:\n", argv[0]);
    for (const auto &b : benches)
        std::fprintf(stderr, "  %s\n", b.first.c_str());
    return 2;
}
