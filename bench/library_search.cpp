// Times the library's search as one types over 100,000 games: each keystroke of a few queries
// filters the whole index again (title, company and file name, folded once when added).
// Target: 10 ms per keystroke. Also times folding the 100,000 entries once.
//   library_search

#include "library/search.h"
#include "median.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using fern::bench::medianMs;

constexpr int Games = 100000;

} // namespace

int main()
{
    // Names shaped as dump sets name them, with accents in UTF-8 and in Latin-1 among them.
    const std::vector<std::string> words{"Knight", "Metal", "Gear", "Solid", "Snake", "Nemesis", "Penguin",
                                         "Adventure", "Road", "Fighter", "Caf\xC3\xA9", "Jos\xE9", "Dragon",
                                         "Quest", "Space", "Manbow", "Aleste", "Zanac", "Xak", "Ys", "Valis",
                                         "Hydlide", "Eggerland", "Mystery", "Castle", "Labyrinth", "Stra\xC3\x9F" "e"};
    const std::vector<std::string> companies{"Konami", "Compile", "Namco", "Hudson Soft", "T&E Soft", "Zem\xC3\xADna",
                                             "Micro Cabin", "Falcom", "Telenet", "Pony Canyon", "ASCII", "-"};
    std::mt19937 random(1);
    const auto pick = [&](const std::vector<std::string>& list) { return list[random() % list.size()]; };
    fern::library::SearchIndex index;
    const auto foldStart = std::chrono::steady_clock::now();
    for (int i = 0; i < Games; ++i) {
        std::string title = pick(words) + " " + pick(words);
        if (random() % 3 == 0)
            title += " " + std::to_string(random() % 4 + 2);
        const std::string company = pick(companies);
        const std::string year = std::to_string(1983 + random() % 12);
        const std::string file = title + " (" + year + ")(" + company + ")" + (random() % 4 == 0 ? "[a]" : "") +
                                 (random() % 2 ? ".rom" : ".dsk");
        index.add(title, company, file);
    }
    const double foldMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - foldStart).count();
    std::printf("folding %d entries once: %.0f ms\n", Games, foldMs);

    double worst = 0;
    std::vector<double> all;
    for (const std::string query : {"knightmare", "konami gear", "jose", "e", "zzz"}) {
        for (std::size_t typed = 1; typed <= query.size(); ++typed) {
            const std::string prefix = query.substr(0, typed);
            std::size_t found = 0;
            const double ms = medianMs(21, [&] { found = index.filter(prefix).size(); });
            all.push_back(ms);
            worst = std::max(worst, ms);
            std::printf("  %-12s %6zu found  %6.2f ms\n", ("\"" + prefix + "\"").c_str(), found, ms);
        }
    }
    std::sort(all.begin(), all.end());
    std::printf("filtering %d entries per keystroke: median %.2f ms, worst %.2f ms (bound 10 ms): %s\n", Games,
                all[all.size() / 2], worst, worst <= 10 ? "within" : "OVER");
    return worst <= 10 ? 0 : 1;
}
