#pragma once

#include "brain/sqlite_game_table.h"

#include "scratch_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fern::test {

/// The real game table on an empty scratch file of the running test's own, whichever path the
/// form opens (the forms' application directories live in fake file systems).
class ScratchTable final : public SqliteGameTable {
public:
    // A tenth of a second for another program that holds the file: tests hold it on purpose.
    ScratchTable() : SqliteGameTable(100), m_folder(scratchFolder("scratch-table")) { createGameTable(file()); }
    ~ScratchTable() override
    {
        close();
        std::filesystem::remove_all(m_folder);
    }

    void open(const std::string& path) override
    {
        openedPath = path;
        SqliteGameTable::open(file());
    }
    std::string file() const { return (m_folder / "gamedata.db").string(); }
    /// Closes the table and empties its file, for the next case of a table-driven test.
    void reset()
    {
        close();
        std::filesystem::remove(file());
        createGameTable(file());
    }

    /// Puts records into the file through a connection of its own; a record lists its fields in
    /// field order, "" for no value.
    void seed(const std::vector<std::vector<std::string>>& records) const
    {
        SqliteGameTable writer;
        writer.open(file());
        for (const auto& record : records)
            writer.insert(record);
        writer.close();
    }

    std::string openedPath;

private:
    std::filesystem::path m_folder;
};

} // namespace fern::test
