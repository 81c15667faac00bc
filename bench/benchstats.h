#pragma once
#include <algorithm>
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
