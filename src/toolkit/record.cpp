/*
 * Appends fields to a byte vector and reads them back through an offset the caller holds, so reads
 * must follow the order and the maxLen of the writes.
 */
#include "toolkit/record.h"
#include <algorithm>
#include "host/utf8.h"

TDataRecord& TDataRecord::PutString(const std::string& utf8, size_t maxLen) {
    maxLen = std::min<size_t>(maxLen, 255);
    std::string s = CutUtf8(utf8, maxLen);
    bytes.push_back(uint8_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    // Zeros fill the field to maxLen + 1 bytes: "ab" with maxLen 4 is stored as 2, 'a', 'b', 0, 0.
    bytes.insert(bytes.end(), maxLen - s.size(), 0);
    return *this;
}

TDataRecord& TDataRecord::PutWord(uint16_t w) {
    bytes.push_back(uint8_t(w & 0xFF));
    bytes.push_back(uint8_t(w >> 8));
    return *this;
}

TDataRecord& TDataRecord::PutByte(uint8_t b) {
    bytes.push_back(b);
    return *this;
}

std::string TDataRecord::GetString(size_t& offset, size_t maxLen) const {
    maxLen = std::min<size_t>(maxLen, 255);
    size_t start = offset;
    offset += maxLen + 1;
    if (start + maxLen + 1 > bytes.size()) return {};
    // A length byte above maxLen is held to it, so the text cannot run into the next field.
    size_t n = std::min<size_t>(bytes[start], maxLen);
    std::string s(reinterpret_cast<const char*>(bytes.data() + start + 1), n);
    return CutUtf8(s, n);
}

uint16_t TDataRecord::GetWord(size_t& offset) const {
    size_t start = offset;
    offset += 2;
    if (start + 2 > bytes.size()) return 0;
    return uint16_t(bytes[start] | (bytes[start + 1] << 8));
}

uint8_t TDataRecord::GetByte(size_t& offset) const {
    size_t start = offset++;
    return start < bytes.size() ? bytes[start] : 0;
}
