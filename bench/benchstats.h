#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Median, minimum and maximum of timings in milliseconds, printed one way.
struct BenchStats {
    double median = 0, min = 0, max = 0;
};

inline BenchStats benchStats(std::vector<double> ms)
{
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

inline void printBenchStats(const char *label, const std::vector<double> &ms)
{
    const BenchStats s = benchStats(ms);
    std::printf("%s median %.1f ms (min %.1f, max %.1f)\n", label, s.median, s.min, s.max);
}

// Times `runs` calls of `post` (a posting handing back an outcome with ok and
// error) and prints the figures; a failed posting stops the run.
template <typename Post>
bool timePostings(const char *label, int runs, Post post)
{
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const auto res = post();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!res.ok) {
            std::fprintf(stderr, "posting failed: %s\n", res.error.toLocal8Bit().constData());
            return false;
        }
    }
    printBenchStats(label, ms);
    return true;
}
