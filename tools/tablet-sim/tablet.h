#pragma once
// The simulated tablet: the master end of a pseudo-terminal (or, for the
// input-event format, a FIFO or a virtual input device), a puck position,
// and records sent at the pace of a real serial line or of a USB tablet.
#include <cstdint>
#include <functional>
#include <string>
#include "host/file_holders.h"
#include "tablet-sim/evdev_encoder.h"

struct libevdev;
struct libevdev_uinput;

namespace tabletsim {

class TTablet {
public:
    TTablet(int format, long baud, int bitsPerByte);
    ~TTablet();
    TTablet(const TTablet&) = delete;
    TTablet& operator=(const TTablet&) = delete;

    // Opens the pseudo-terminal; false with a message when it cannot.
    [[nodiscard]] bool Open(std::string& error);
    // Writes to a FIFO made at path instead (removed again at the end);
    // the program is the FIFO's reader.
    [[nodiscard]] bool OpenFifo(const std::string& path, std::string& error);
    // Becomes a virtual input device of the kernel's through /dev/uinput,
    // a tablet with absolute X and Y and buttons.
    [[nodiscard]] bool OpenUinput(std::string& error);
    // The path the program opens: the pseudo-terminal's other end, the
    // FIFO, or the virtual device's node.
    const std::string& SlavePath() const { return slavePath; }
    // Records a second for the input-event format (which has no line speed).
    void SetRecordRate(long perSecond);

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
    void WriteEvents(const std::vector<input_event>& events);
    bool FifoWriter();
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
    long long recordNanoseconds = 5000000;  // 200 records a second
    TEvdevEncoder evdev;
    std::string fifoPath;
    TUniqueFd fifo;
    libevdev* uinputDevice = nullptr;
    libevdev_uinput* uinput = nullptr;
};

// Monotonic clock in nanoseconds.
long long NowNanoseconds();

}  // namespace tabletsim
