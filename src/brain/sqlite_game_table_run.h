#pragma once

// The game table's two helpers for SQLite: one use of a prepared statement, and a write
// transaction. Only sqlite_game_table.cpp includes this.

#include "brain/sqlite_game_table.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

namespace fern {

/// One use of a prepared statement: binds, steps, reads; resets the statement when it ends.
class SqliteGameTable::Run {
public:
    Run(const SqliteGameTable& table, const Statement& statement) : m_table(table), m_statement(statement.get()) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    Run& bind(int index, const std::optional<std::string>& text)
    {
        // Bound as bytes with their length: a name that is not UTF-8 is stored unchanged.
        const int rc = text ? sqlite3_bind_text(m_statement, index, text->data(), static_cast<int>(text->size()),
                                                SQLITE_TRANSIENT)
                            : sqlite3_bind_null(m_statement, index);
        if (rc != SQLITE_OK)
            m_table.fail();
        return *this;
    }
    Run& bind(int index, std::int64_t number)
    {
        if (sqlite3_bind_int64(m_statement, index, number) != SQLITE_OK)
            m_table.fail();
        return *this;
    }
    /// True when a row came, false when the statement is done.
    bool step()
    {
        const int rc = sqlite3_step(m_statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            m_table.fail();
        return rc == SQLITE_ROW;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::optional<std::string> text(int column) const
    {
        if (sqlite3_column_type(m_statement, column) == SQLITE_NULL)
            return std::nullopt;
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
    }

private:
    const SqliteGameTable& m_table;
    sqlite3_stmt* m_statement;
};

/// A write transaction: rolled back unless committed.
class SqliteGameTable::Transaction {
public:
    explicit Transaction(SqliteGameTable& table) : m_table(table) { Run(table, table.statements().begin).step(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction()
    {
        if (!m_committed && m_table.m_db)
            sqlite3_exec(m_table.m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        Run(m_table, m_table.statements().commit).step();
        m_committed = true;
    }

private:
    SqliteGameTable& m_table;
    bool m_committed = false;
};

} // namespace fern
