// libFuzzer target: the bridge's option-line parser fed any line at all.
//   build/fuzz/tests/option_line_fuzz tests/fuzz/option_line_corpus -runs=1000000 -max_len=8192
// Files "exist" by a hash of their name's length and last bytes (the parser's own time is measured,
// not a hash of whole names), so joins of words are tried and found. The slowest split and the
// number over 10 ms are printed at exit, in the thread's processor time (on a busy machine the
// time on the clock says more about the other programs). A split over 10 ms is timed twice more:
// the sanitizers' allocator now and then takes its time, and only a line that is slow every time
// counts as slow.

#include "bridge/option_line.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <time.h>

namespace {

std::chrono::duration<double, std::milli> processorTime()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

struct Timings {
    std::size_t runs = 0, over10ms = 0, onceOver10ms = 0;
    std::chrono::duration<double, std::milli> slowest{0};
    std::size_t slowestSize = 0;
    ~Timings()
    {
        std::printf("option_line_fuzz: %zu lines, slowest %.3f ms (%zu bytes), %zu over 10 ms (%zu more only once)\n",
                    runs, slowest.count(), slowestSize, over10ms, onceOver10ms);
    }
};

bool exists(const std::string& path)
{
    std::uint32_t hash = 2166136261u ^ static_cast<std::uint32_t>(path.size());
    for (std::size_t at = path.size() > 8 ? path.size() - 8 : 0; at < path.size(); ++at)
        hash = (hash ^ static_cast<unsigned char>(path[at])) * 16777619u;
    return hash % 4 == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Timings timings;
    const std::string line(reinterpret_cast<const char*>(data), size);
    auto started = processorTime();
    const auto parsed = fern::bridge::parseOptionLine(line, exists);
    auto took = processorTime() - started;
    if (took.count() > 10) {
        for (int again = 0; again < 2 && took.count() > 10; ++again) {
            started = processorTime();
            fern::bridge::parseOptionLine(line, exists);
            took = std::min(took, processorTime() - started);
        }
        if (took.count() <= 10)
            ++timings.onceOver10ms;
    }
    ++timings.runs;
    if (took > timings.slowest) {
        timings.slowest = took;
        timings.slowestSize = size;
    }
    if (took.count() > 10)
        ++timings.over10ms;
    // Every path is the very bytes of the line it stands at.
    for (const auto& value : parsed.paths)
        if (value.begin >= value.end || value.end > line.size() ||
            line.compare(value.begin, value.end - value.begin, value.path) != 0) {
            std::fprintf(stderr, "a path that is not its place in the line\n");
            std::abort();
        }
    return 0;
}
