#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The byte record that a dialog's SetData reads and GetData fills, built
// and read field by field in the order of the dialog's controls: an input
// line's field is a length byte and maxLen bytes of UTF-8 text, a
// cluster's field is a 16-bit little-endian word.
class TDataRecord {
public:
    TDataRecord() = default;
    // A record of the given size, all zero, for GetData to fill.
    explicit TDataRecord(size_t size) : bytes(size, 0) {}

    // Appends a string field; a text longer than maxLen bytes is cut
    // without splitting a character.
    TDataRecord& PutString(const std::string& utf8, size_t maxLen);
    TDataRecord& PutWord(uint16_t w);
    TDataRecord& PutByte(uint8_t b);

    // Read the field at offset and move offset past it. A field that runs
    // past the end of the record reads as empty or zero.
    std::string GetString(size_t& offset, size_t maxLen) const;
    uint16_t GetWord(size_t& offset) const;
    uint8_t GetByte(size_t& offset) const;

    uint8_t* Data() { return bytes.data(); }
    const uint8_t* Data() const { return bytes.data(); }
    size_t Size() const { return bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
};
