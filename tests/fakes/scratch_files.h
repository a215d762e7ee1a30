#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fern::test {

/// A fresh, empty folder of the running test's own on the real file system:
/// <temp>/fern-<what>-<process>-<test name><suffix>. Two test programs running at once never meet.
inline std::filesystem::path scratchFolder(const std::string& what, const std::string& suffix = "")
{
    // A fuzz target uses the fakes outside any test.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder = std::filesystem::temp_directory_path() /
                        ("fern-" + what + "-" + std::to_string(::getpid()) + "-" +
                         (test ? test->name() : "no-test") + suffix);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

/// Removes the tree at `path`, again while another process (an emulator's last writes, the
/// bridge's checker) is still adding to it, for up to five seconds.
inline void removeTree(const std::filesystem::path& path)
{
    for (int attempt = 0; attempt < 250; ++attempt) {
        std::error_code error;
        std::filesystem::remove_all(path, error);
        if (!error)
            return;
        ::usleep(20000);
    }
}

/// A file's bytes; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Writes `bytes` as the whole file, making its folder first.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace fern::test
