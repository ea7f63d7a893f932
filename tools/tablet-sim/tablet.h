#pragma once
// The simulated tablet: the master end of a pseudo-terminal, a puck
// position, and records sent at the pace of a real serial line.
#include <cstdint>
#include <functional>
#include <string>
#include "host/file_holders.h"

namespace tabletsim {

class TTablet {
public:
    TTablet(int format, long baud, int bitsPerByte);
    TTablet(const TTablet&) = delete;
    TTablet& operator=(const TTablet&) = delete;

    // Opens the pseudo-terminal; false with a message when it cannot.
    bool Open(std::string& error);
    const std::string& SlavePath() const { return slavePath; }

    int Format() const { return format; }
    long X() const { return x; }
    long Y() const { return y; }
    // Moves the puck, kept inside what the format can carry (negative
    // values only in the ASCII format).
    void MoveTo(long newX, long newY);
    // One record at the puck's position, button 0 for none; its bytes go
    // out one byte time apart.
    void SendRecord(int button);
    // The bytes as they are, paced like a record's, counting as no record.
    void SendText(const std::string& bytes);
    unsigned long RecordsSent() const { return recordsSent; }
    unsigned long BytesDropped() const { return bytesDropped; }

    // Whether the program has the other end open.
    bool OtherSideOpen();
    // Sleeps up to ms milliseconds, taking and reporting what the program
    // sends meanwhile; returns early when the stop flag is set.
    void Idle(int ms, const volatile bool* stopToo = nullptr);
    // Takes what the program has sent, without waiting.
    void TakeInput();
    // Told about each byte the program sends, with a note when the bytes
    // make up one of the formats' commands.
    std::function<void(uint8_t byte, const char* note)> OnReceived;
    // Once the flag is set, no wait of the tablet's goes on: a record being
    // sent is given up, and pacing and waiting for room end at once.
    void SetStop(const volatile bool* flag) { stop = flag; }

private:
    void WriteByte(uint8_t b);
    bool Stopped() const { return stop && *stop; }
    void SleepUntil(long long ns) const;

    int format;
    long long byteNanoseconds;
    long long nextByteAt = 0;  // monotonic nanoseconds
    TUniqueFd master;
    std::string slavePath;
    long x = 100, y = 100;
    const volatile bool* stop = nullptr;
    unsigned long recordsSent = 0, bytesDropped = 0;
    uint8_t recent[3] = {0, 0, 0};
};

// Monotonic clock in nanoseconds.
long long NowNanoseconds();

}  // namespace tabletsim
