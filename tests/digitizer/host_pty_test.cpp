// The host port layer on a real pseudo-terminal: the line settings reach
// the device, bytes written at the other end come back as records, and a
// device that goes away is handled without a crash or a hang.
#include <gtest/gtest.h>
#include <algorithm>
#include <initializer_list>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include "digitizer/host_port_layer.h"
#include "digitizer/records.h"
#include "digitizer/serial_driver.h"
#include "host/wait_set.h"

namespace {
class HostPty : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSerialDriver();
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        slavePath = ptsname(master);
        setenv("VORNEL_COM1", slavePath.c_str(), 1);
        layer = std::make_unique<THostPortLayer>();
        SetPortLayer(layer.get());
    }
    void TearDown() override {
        SerialClose();
        SetPortLayer(nullptr);
        layer.reset();
        unsetenv("VORNEL_COM1");
        if (master >= 0) close(master);
        ResetSerialDriver();
    }
    void Write(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Sleeps in the port layer until the ring buffer holds n bytes, for a
    // few seconds at the very most.
    bool WaitForBuffered(uint16_t n) {
        for (int i = 0; i < 100 && SerialDriver.ReceiveCount < n; ++i) PortLayer().WaitForInterrupt();
        return SerialDriver.ReceiveCount == n;
    }
    std::vector<uint8_t> ReadMaster(size_t n) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 100 && bytes.size() < n; ++i) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            uint8_t b[64];
            ssize_t got = read(master, b, sizeof b);
            if (got > 0) bytes.insert(bytes.end(), b, b + got);
        }
        return bytes;
    }
    termios Line() {
        termios t{};
        tcgetattr(master, &t);
        return t;
    }

    int master = -1;
    std::string slavePath;
    std::unique_ptr<THostPortLayer> layer;
};

TEST_F(HostPty, LineSettingsCommandsAndRecords) {
    ASSERT_EQ(layer->BiosComBase(0), 0x3F8);
    setenv("VORNEL_COM2", "/nonexistent/serial-device", 1);
    EXPECT_EQ(THostPortLayer::DevicePath(1), "/nonexistent/serial-device");
    EXPECT_EQ(layer->BiosComBase(1), 0);
    unsetenv("VORNEL_COM2");

    ASSERT_TRUE(SerialOpen(0, 2400, 'E', 7, 2));
    termios t = Line();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B2400));
    // A pseudo-terminal keeps 8 bits and no parity whatever it is told;
    // the speed and the stop bits show that the line was set.
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);

    ASSERT_TRUE(SerialOpen(0, 9600, 'N', 8, 1));
    t = Line();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);

    for (uint8_t b : FormatCommandBytes(4)) EXPECT_TRUE(SerialSendByte(b));
    EXPECT_EQ(ReadMaster(3), (std::vector<uint8_t>{0x1B, 0x4D, 0x30}));

    std::string ascii = "#1   123   456\r\n";
    std::vector<uint8_t> bytes(ascii.begin(), ascii.end());
    for (uint8_t b : std::initializer_list<uint8_t>{0x40, 0x02, 0x01, 0x02, 0x00, 0x04, 0x05, 0x00, 0x13, 0x11})
        bytes.push_back(b);
    Write(bytes);
    ASSERT_TRUE(WaitForBuffered(uint16_t(bytes.size())));

    std::string line;
    ASSERT_TRUE(ReadAsciiRecord(line));
    EXPECT_EQ(line, "#1   123   456");
    TDigitizerReading reading;
    ASSERT_TRUE(ReadUIOFRecord(reading));
    EXPECT_EQ(reading, (TDigitizerReading{2, 129, 324}));
    uint8_t b;
    ASSERT_TRUE(SerialGetByte(b));
    EXPECT_EQ(b, 0x13);
    ASSERT_TRUE(SerialGetByte(b));
    EXPECT_EQ(b, 0x11);
    EXPECT_FALSE(SerialGetByte(b));

    // Closing the port lets go of the device.
    SerialClose();
    pollfd p{master, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 1);
    EXPECT_NE(p.revents & POLLHUP, 0);
}

// The receiver thread wakes the program's wait only when the handler asks:
// the first bytes of a record reach the buffer without waking it, the last
// one wakes it.
TEST_F(HostPty, OnlyTheLastByteOfARecordWakesTheProgram) {
    ASSERT_TRUE(SerialOpen(0, 9600, 'N', 8, 1));
    TWaitSet& waits = TWaitSet::Instance();
    while (waits.Wait(0)) {}
    EXPECT_FALSE(RecordWaiting(1));  // the look before the program sleeps
    Write({0x44, 0x01, 0x02, 0x03});
    bool woken = false;
    for (int i = 0; i < 250 && SerialDriver.ReceiveCount < 4; ++i) woken = waits.Wait(20) || woken;
    ASSERT_EQ(SerialDriver.ReceiveCount, 4);
    woken = waits.Wait(0) || woken;
    EXPECT_FALSE(woken) << "a record still arriving woke the program";
    Write({0x04});
    EXPECT_TRUE(waits.Wait(5000));
    EXPECT_TRUE(RecordWaiting(1));
}

// The program sleeps until something is due; a tablet that goes away wakes
// it, so a run sees it gone at once.
TEST_F(HostPty, ADeviceThatGoesAwayWakesTheProgram) {
    ASSERT_TRUE(SerialOpen(0, 9600, 'N', 8, 1));
    TWaitSet& waits = TWaitSet::Instance();
    while (waits.Wait(0)) {}
    close(master);
    master = -1;
    EXPECT_TRUE(waits.Wait(5000)) << "slept through the device's going";
    EXPECT_TRUE(SerialDeviceGone());
}

// Records that keep coming while the program reads them: the receiver
// thread hands each byte to the handler while the foreground takes the
// records already whole from the ring buffer, and every record arrives
// whole and in order. Each batch fits the buffer, so none is lost to a
// reader that is slow (as under a sanitizer).
TEST_F(HostPty, RecordsReadWhileMoreArriveComeWholeAndInOrder) {
    ASSERT_TRUE(SerialOpen(0, 9600, 'N', 8, 1));
    constexpr int batches = 20, perBatch = 10;
    std::vector<std::string> got, expected;
    for (int batch = 0; batch < batches; ++batch) {
        std::string bytes;
        for (int r = 0; r < perBatch; ++r) {
            char record[32];
            std::snprintf(record, sizeof record, "#1 %5d %5d", batch, r);
            expected.push_back(record);
            bytes += std::string(record) + "\r";
        }
        Write(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::string line;
        while (got.size() < expected.size() && std::chrono::steady_clock::now() < deadline) {
            if (ReadAsciiRecord(line)) got.push_back(line);
            else PortLayer().WaitForInterrupt();
        }
        ASSERT_EQ(got.size(), expected.size()) << "batch " << batch << " did not arrive whole";
    }
    EXPECT_EQ(got, expected);
}

// Bytes lost on the way are counted where they were lost: in the ring
// buffer nobody read, and in the receiver's queue while delivery was held
// off for long. A pseudo-terminal keeps no overrun count of its own.
TEST_F(HostPty, BytesThatFoundNoRoomAreCountedAndAPtyHasNoOverrunCount) {
    ASSERT_TRUE(SerialOpen(0, 9600, 'N', 8, 1));
    EXPECT_EQ(SerialLosses(), TSerialLosses{});
    Write(std::vector<uint8_t>(300, 'a'));
    for (int i = 0; i < 250 && SerialLosses().Dropped < 44; ++i) PortLayer().WaitForInterrupt();
    EXPECT_EQ(SerialDriver.ReceiveCount, 256);
    EXPECT_EQ(SerialLosses().Dropped, 44u) << "the 44 past the buffer's 256";
    EXPECT_FALSE(SerialLosses().DeviceCounts);

    // Held off: the thread keeps what it reads, up to its bound.
    PortLayer().DisableInterrupts();
    const size_t sent = 70000;
    std::vector<uint8_t> chunk(4096, 'b');
    size_t written = 0;
    for (int i = 0; i < 2000 && written < sent; ++i) {
        ssize_t n = write(master, chunk.data(), std::min(chunk.size(), sent - written));
        if (n > 0) written += size_t(n);
        else usleep(1000);
    }
    ASSERT_EQ(written, sent);
    const uint32_t overQueue = uint32_t(sent - 65536);
    for (int i = 0; i < 500 && layer->LineLosses(0x3F8).Dropped < overQueue; ++i) usleep(10000);
    EXPECT_EQ(layer->LineLosses(0x3F8).Dropped, overQueue);
    EXPECT_EQ(SerialLosses().Dropped, 44 + overQueue);
    PortLayer().EnableInterrupts();
}

TEST_F(HostPty, VanishedDeviceFailsQuietly) {
    ASSERT_TRUE(SerialOpen(0, 9600, 'N', 8, 1));
    Write({0x81, 0x05});
    ASSERT_TRUE(WaitForBuffered(2));
    // The test's own hold on the device keeps its number from going to a
    // terminal another test opens meanwhile, so the name stays vanished.
    int hold = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(hold, 0);
    close(master);  // the other end goes away, as an unplugged adapter does
    master = -1;
    EXPECT_TRUE(SerialSendByte(0x40));
    TDigitizerReading reading;
    EXPECT_FALSE(ReadMMRecord(reading));  // the record's rest never comes
    SerialClose();
    EXPECT_EQ(layer->BiosComBase(0), 0);
    EXPECT_FALSE(SerialOpen(0, 9600, 'N', 8, 1));
    close(hold);
}

// Only a terminal device is a port: /dev/null, a regular file or a FIFO
// named as COM2 cannot be opened, and the file is left as it was.
TEST_F(HostPty, OnlyATerminalDeviceOpensAsAPort) {
    char dir[] = "/tmp/vornel-port-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string file = std::string(dir) + "/records", fifo = std::string(dir) + "/fifo";
    {
        int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "#1 12 34\r", 9), 9);
        close(fd);
    }
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& device : {std::string("/dev/null"), file, fifo, std::string(dir)}) {
        setenv("VORNEL_COM2", device.c_str(), 1);
        EXPECT_EQ(layer->BiosComBase(1), 0) << device;
        EXPECT_FALSE(SerialOpen(1, 9600, 'N', 8, 1)) << device;
    }
    unsetenv("VORNEL_COM2");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 9);
    unlink(file.c_str());
    unlink(fifo.c_str());
    rmdir(dir);
}
}
