#pragma once

// The median wall-clock time of a step run again and again, for the benchmarks.

#include <algorithm>
#include <chrono>
#include <vector>

namespace fern::bench {

/// Runs `step` `rounds` times and returns the median of its wall-clock times, in milliseconds.
template <typename Step> double medianMs(int rounds, Step&& step)
{
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace fern::bench
