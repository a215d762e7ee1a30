// Times a re-read of the game file list on the real file system: the core's file list over a
// folder of 20,000 files of which 2,000 match the mask *.rom.
//   browser_reread [FOLDER]   (without FOLDER a temporary folder is filled, and removed afterwards)

#include "media/file_browser.h"
#include "platform/std_file_system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// A fresh folder of 20,000 empty files, one name in ten ending in .rom or .ROM; removed with the
/// object.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "fern-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("browser_reread: cannot make a temporary folder");
            std::exit(1);
        }
        m_path = pattern;
        for (int i = 0; i < 20000; ++i) {
            const char* extension = i % 10 == 0 ? (i % 20 == 0 ? ".rom" : ".ROM") : (i % 2 ? ".txt" : ".dsk");
            std::ofstream(m_path / ("game " + std::to_string(i) + extension));
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

template <typename F> std::vector<double> time(int rounds, F&& f)
{
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [FOLDER]\n", argv[0]);
        return 2;
    }
    std::optional<ScratchFolder> scratch;
    if (argc < 2)
        scratch.emplace();
    const std::string folder = scratch ? scratch->path().string() : std::string(argv[1]);

    const fern::StdFileSystem files;
    struct Browser : fern::ControlGroup {} browser;
    fern::FileList list(browser, "FileListBox1", files, folder, "*.rom");
    list.firstDisplay();
    std::printf("folder %s: %zu of its files match *.rom\n", folder.c_str(), list.items().size());

    const auto samples = time(30, [&] { list.reread(); });
    std::printf("re-read: median %.2f ms, worst %.2f ms (30 rounds)\n", medianMs(samples),
                *std::max_element(samples.begin(), samples.end()));
    return 0;
}
