/*
 * Saves an environment variable's value, or its absence, and restores it on destruction; copying
 * is disabled so only one restore happens.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace fern::test {

/// Restores an environment variable when the test ends.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : m_name(name)
    {
        if (const char* value = std::getenv(name))
            m_value = value;
    }
    ~SavedVariable()
    {
        if (m_value)
            ::setenv(m_name, m_value->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    // Kept as a pointer, so the name must outlive this object.
    const char* m_name;
    std::optional<std::string> m_value;
};

} // namespace fern::test
