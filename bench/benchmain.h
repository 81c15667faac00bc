#pragma once
// The benchmarks build into one program, build/bench/benchmarks, with a link
// per benchmark beside it (build/bench/bench_docno), so each still runs by its
// own name: `build/bench/bench_docno` or `build/bench/benchmarks bench_docno`.
// A benchmark's main() is written QILAN_BENCH_MAIN(bench_docno) in its place.

#include <QStringList>

class QProcess;

namespace QilanBench {
using Run = int (*)(int argc, char **argv);
bool add(const char *name, Run run);
// Starts the benchmark `name` again in a process of its own with these
// arguments (the program found through its real path, so a link's name does
// not stand in for the first argument).
void startAgain(QProcess &process, const char *name, const QStringList &arguments);
} // namespace QilanBench

#define QILAN_BENCH_MAIN(name) \
    static int qilanBench_##name(int argc, char **argv); \
    [[maybe_unused]] static const bool qilanBenchAdded_##name = QilanBench::add(#name, qilanBench_##name); \
    static int qilanBench_##name(int argc, char **argv)
