#include "core/uri_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace fern {
namespace {

TEST(UriList, GivesTheOneLocalFileAsBytes)
{
    const struct {
        std::string list;
        std::optional<std::string> file;
    } cases[] = {
        {"file:///home/p/My%20Game.rom\r\n", "/home/p/My Game.rom"},
        {"file:///g/%E9t%E9%2B1.rom", "/g/\xE9t\xE9+1.rom"}, // Latin-1 bytes, not UTF-8
        {"file:///g/it's%20%22x%22.rom\n", "/g/it's \"x\".rom"},
        {"# dropped by a file manager\r\nFILE://localhost/a%25b.dsk\r\n", "/a%b.dsk"},
        {"file:///a.rom\r\nfile:///b.rom\r\n", std::nullopt},
        {"file://server/share/a.rom", std::nullopt},
        {"https://example.org/a.rom", std::nullopt},
        {"file:///a%2.rom", std::nullopt},
        {"file:///a%G1.rom", std::nullopt},
        {"file:///a%00.rom", std::nullopt},
        {"file:///a.rom?x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(singleLocalFile(c.list), c.file) << c.list;
}

} // namespace
} // namespace fern
