/*
 * Turns one game record into the reader's byte stream and turns the reader's whole output back
 * into records and a verdict. A record is RecordMark followed by each text as a 4-byte
 * little-endian length and its bytes; decoding walks records while RecordMark starts the rest and
 * then expects one closing mark.
 */
#include "platform/native/paradox_wire.h"

#include <cstdint>

namespace fern::paradox {

std::string encodedRecord(const GameRecordTexts& record)
{
    std::string out(1, RecordMark);
    for (const std::string& text : record) {
        const auto size = static_cast<std::uint32_t>(text.size());
        // Low byte first: a 300-byte text gives 0x2C 0x01 0x00 0x00.
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((size >> shift) & 0xFF);
        out += text;
    }
    return out;
}

ReaderOutput decodedOutput(std::string_view bytes)
{
    ReaderOutput output;
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] == RecordMark) {
        ++at;
        GameRecordTexts record;
        for (std::string& text : record) {
            // Output cut short returns a default ReaderOutput, whose verdict is Malformed.
            if (bytes.size() - at < 4)
                return {};
            std::uint32_t size = 0;
            for (int i = 0; i < 4; ++i)
                size |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
            at += 4;
            if (bytes.size() - at < size)
                return {};
            text.assign(bytes.substr(at, size));
            at += size;
        }
        output.records.push_back(std::move(record));
    }
    // Exactly one byte must remain; none or extra bytes mean the output is malformed.
    if (bytes.size() - at != 1)
        return {};
    switch (bytes[at]) {
    case EndMark: output.verdict = ReaderOutput::Verdict::Read; break;
    case DamagedMark: output.verdict = ReaderOutput::Verdict::Damaged; break;
    case NotGameTableMark: output.verdict = ReaderOutput::Verdict::NotGameTable; break;
    default: return {};
    }
    // The reader writes records before it knows the verdict, so records seen before a damaged or
    // not-game mark are dropped.
    if (output.verdict != ReaderOutput::Verdict::Read)
        output.records.clear();
    return output;
}

} // namespace fern::paradox
