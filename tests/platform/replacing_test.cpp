// StdFileSystem::writeReplacing on the real file system, as an unprivileged user: as root every
// file is writable, so each write runs in a forked child that has dropped to "nobody".
#include "platform/std_file_system.h"

#include "scratch_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fern {
namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;

class ReplacingAsPlayer : public ::testing::Test {
public:
    ReplacingAsPlayer()
    {
        dir = test::scratchFolder("replace");
    }
    ~ReplacingAsPlayer() override { fs::remove_all(dir); }

    void write(const std::string& name, const std::string& bytes, fs::perms perms = fs::perms(0644))
    {
        test::writeFile(dir / name, bytes);
        fs::permissions(dir / name, perms);
    }
    std::string read(const std::string& name) { return test::slurp(dir / name); }
    // Hands the folder to "nobody" and replaces `name` as that user; the child's exit code carries
    // the answer back.
    bool replaceAsNobody(const std::string& name, const std::string& bytes)
    {
        if (::geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(dir))
                EXPECT_EQ(::lchown(entry.path().c_str(), Nobody, Nobody), 0);
            EXPECT_EQ(::chown(dir.c_str(), Nobody, Nobody), 0);
        }
        const pid_t child = ::fork();
        if (child == 0) {
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
                ::_exit(2);
            ::_exit(StdFileSystem().writeReplacing((dir / name).string(), bytes) ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not become nobody";
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::size_t entries()
    {
        return static_cast<std::size_t>(
            std::distance(fs::recursive_directory_iterator(dir), fs::recursive_directory_iterator()));
    }
    fs::path dir;
};

TEST_F(ReplacingAsPlayer, WritesThroughLinksAndLeavesReadOnlyFilesAlone)
{
    struct Case {
        const char* what;
        std::function<void(ReplacingAsPlayer&)> setUp;
        bool replaced;
        const char* landsIn;  ///< the file that holds the new bytes, or keeps "old"
        const char* link;     ///< a link that must still be a link afterwards
    };
    const Case cases[] = {
        {"a writable file", [](auto& t) { t.write("FERN.CFG", "old"); }, true, "FERN.CFG", nullptr},
        {"a read-only file", [](auto& t) { t.write("settings.CFG", "old", fs::perms(0444)); }, false,
         "settings.CFG", nullptr},
        {"a chain of relative links",
         [](auto& t) {
             t.write("games/real.CFG", "old");
             fs::create_symlink("games/hop", t.dir / "FERN.CFG");
             fs::create_symlink("real.CFG", t.dir / "games/hop");
         },
         true, "games/real.CFG", "FERN.CFG"},
        {"a link to a read-only file",
         [](auto& t) {
             t.write("real.CFG", "old", fs::perms(0444));
             fs::create_symlink(t.dir / "real.CFG", t.dir / "settings.CFG");
         },
         false, "real.CFG", "settings.CFG"},
        {"a dangling link",
         [](auto& t) { fs::create_symlink("made.CFG", t.dir / "settings.CFG"); }, true, "made.CFG",
         "settings.CFG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.setUp(*this);
        const bool created = !fs::exists(dir / c.landsIn);
        const std::size_t before = entries();
        const std::string fresh = std::string("new\0\xE9\r\n", 7);
        EXPECT_EQ(replaceAsNobody(c.link ? c.link : c.landsIn, fresh), c.replaced);
        EXPECT_EQ(read(c.landsIn), c.replaced ? fresh : "old");
        if (c.link) {
            EXPECT_TRUE(fs::is_symlink(dir / c.link)) << "the link was replaced by a plain file";
        }
        EXPECT_EQ(entries(), before + (c.replaced && created ? 1 : 0)) << "a temporary file was left";
    }
}

} // namespace
} // namespace fern
