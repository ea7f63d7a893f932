#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include "datafiles/byte_source.h"

// Hands the bytes over a few at a time, in pieces of 1 to `spread` bytes
// that change from read to read, so a reader under test meets lines cut at
// every place a file system may cut them.
class TPiecesSource : public TByteSource {
public:
    TPiecesSource(std::string_view bytes, size_t step, size_t spread) : bytes(bytes), step(step), spread(spread) {}
    ssize_t Read(char* buffer, size_t size) override {
        size_t n = std::min({size, bytes.size() - pos, 1 + (pos * step + 1) % spread});
        std::memcpy(buffer, bytes.data() + pos, n);
        pos += n;
        return ssize_t(n);
    }
    bool Rewind() override {
        pos = 0;
        return true;
    }

private:
    std::string_view bytes;
    size_t step, spread;
    size_t pos = 0;
};

// A fuzz target's claim: the run stops here, with the input kept, when it
// does not hold.
inline void Check(bool ok) {
    if (!ok) std::abort();
}
