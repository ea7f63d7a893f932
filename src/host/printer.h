#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The parallel printers LPT1 to LPT4 (ports 0 to 3, as the BIOS counts them).

// The BIOS printer status bits.
constexpr uint8_t psTimeOut = 0x01;
constexpr uint8_t psIoError = 0x08;
constexpr uint8_t psSelected = 0x10;
constexpr uint8_t psOutOfPaper = 0x20;
constexpr uint8_t psAcknowledge = 0x40;
constexpr uint8_t psNotBusy = 0x80;
// What a printer that takes bytes reports: not busy and selected.
constexpr uint8_t psReady = psNotBusy | psSelected;

// The BIOS bits for the status register a parallel port device reports
// (the kernel's LPGETSTATUS): busy, paper out and selected pass as they are
// (the register's busy line is already the inverted one, set when not
// busy); the error and acknowledge lines are active low, so they turn over.
// The register has no time-out bit.
uint8_t BiosPrinterStatus(int lpStatus);

// Where the bytes for a port go: $VORNEL_LPT1 .. $VORNEL_LPT4 when set and
// not empty; else /dev/lp0 .. /dev/lp3 when it exists; else "|lp" (the
// system's default printer) when an lp command is on the PATH; else the
// /dev/lp name, which then cannot be opened. A target that begins with '|'
// is a command (run by /bin/sh -c) that takes the bytes on its standard
// input; anything else is a path. Ports beyond LPT4 have no target.
std::string PrinterTarget(uint16_t port);

// An open printer. Bytes go out unchanged.
class TPrinterDevice {
public:
    virtual ~TPrinterDevice() = default;
    // Sends the bytes. False when not all of them could be sent: written
    // then counts those that were, and reason says why in a few words.
    [[nodiscard]] virtual bool Write(std::string_view bytes, size_t& written, std::string& reason) = 0;
    // Ends the output (for a command: its input ends and it is let finish);
    // false with the reason when the command failed.
    [[nodiscard]] virtual bool Close(std::string& reason) = 0;
};

class TPrinterPorts {
public:
    virtual ~TPrinterPorts() = default;
    // The BIOS status bits of the port.
    virtual uint8_t Status(uint16_t port) = 0;
    // The port opened for printing, or none with the reason.
    virtual std::unique_ptr<TPrinterDevice> Open(uint16_t port, std::string& reason) = 0;
};

// The host's printers, at their targets. A path that cannot be opened reads
// as time-out; a parallel port device gives its own status; any other file,
// a pipe or a command counts as ready. A printer that takes no byte for
// writeTimeoutMs has timed out, and the write fails.
class THostPrinterPorts : public TPrinterPorts {
public:
    uint8_t Status(uint16_t port) override;
    std::unique_ptr<TPrinterDevice> Open(uint16_t port, std::string& reason) override;
    int writeTimeoutMs = 20000;
};

// Asked again and again while a printer is waited for (a device or a
// command that takes nothing, a command that has not ended): when it says
// yes the wait ends at once, as at the time-out, so that a request to end
// the program never waits for a printer. None (the default) waits on.
void SetPrinterWaitEnd(std::function<bool()> ask);

// A test's printers: one status for every port, the bytes taken, the ports
// asked and opened, and writes that fail on demand.
class TRecordingPrinter : public TPrinterPorts {
public:
    uint8_t Status(uint16_t port) override;
    std::unique_ptr<TPrinterDevice> Open(uint16_t port, std::string& reason) override;

    uint8_t status = psReady;
    std::string bytes;
    std::vector<uint16_t> asked, opened;
    int closes = 0;
    // The next failWrites writes fail with failReason, each taking only the
    // first takenOnFailure bytes.
    int failWrites = 0;
    std::string failReason = "out of paper";
    size_t takenOnFailure = 0;
    int failedWrites = 0;
    // Called after each write that took its bytes.
    std::function<void()> afterWrite;
};
