#include "msx/form1.h"

#include "options/switches.h"

#include <string>

namespace fern {

namespace {

using Form = SwitchRule::Form;

std::string piece(std::string_view name, std::string_view value)
{
    std::string out = " ";
    out += name;
    out += ' ';
    out += value;
    return out;
}

/// The row's own switch for its present value; empty when it writes none.
std::string switchOf(const OptionControls& options, const OptionRow& row, const OptionRow* next)
{
    const SwitchRule& rule = row.switchRule;
    const int value = options.value(row);
    const auto perItem = [&]() -> std::string_view {
        if (value < 0)
            return rule.noItem;
        return value < static_cast<int>(rule.values.size()) ? rule.values[static_cast<std::size_t>(value)]
                                                             : std::string_view();
    };
    switch (rule.form) {
    case Form::None:
        return {};
    case Form::FlagPerItem:
        // A literal + a temporary string draws a false -Wrestrict from GCC 12: appended instead.
        return perItem().empty() ? std::string() : std::string(" ").append(perItem());
    case Form::ValuePerItem:
        return perItem().empty() ? std::string() : piece(rule.name, perItem());
    case Form::Index:
    case Form::Position:
        if (rule.omittedAt == value)
            return {};
        if (rule.joinsNext && next)
            return piece(rule.name, std::to_string(value) + "," + std::to_string(options.value(*next)));
        return piece(rule.name, std::to_string(value));
    }
    return {};
}

} // namespace

std::string optionSwitches(const OptionControls& options)
{
    const OptionTable& table = options.table();
    std::string line;
    for (std::size_t i = 0; i < table.size(); ++i)
        line += switchOf(options, table[i], i + 1 < table.size() ? &table[i + 1] : nullptr);
    return line;
}

void TForm1::linecreate()
{
    m_media.tidyMasks();
    m_builtLine = commandLine();
    editline.setText(m_builtLine);
    followSccPicture();
    followFmPicture();
    // Every change of a slot or a drive ends here: the running game follows it.
    m_running.mediaChanged();
}

void TForm1::lineAfterFailure() noexcept
{
    try {
        if (commandLine() != m_builtLine)
            linecreate();
    } catch (...) {
        // Building a line reads the controls only; should it fail all the same, the error that
        // ended the event is still the one to tell.
    }
}

std::string TForm1::commandLine() const
{
    std::string line;
    line.reserve(256);
    line += m_media.SlotAPath;
    line += m_media.SlotBPath;
    line += piece(switches::DiskA, m_media.DiskAPath);
    line += piece(switches::DiskB, m_media.DiskBPath);
    line += optionSwitches(*this);
    line += piece(switches::Tape, TapeFile);
    line += piece(switches::Verbose, "0");
    return line;
}

} // namespace fern
