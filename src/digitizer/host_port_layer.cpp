#include "digitizer/host_port_layer.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <linux/serial.h>
#include "digitizer/line_settings.h"
#include "digitizer/port_binding.h"
#include "host/device_open.h"
#include "host/file_holders.h"
#include "host/host.h"
#include "host/wait_set.h"

namespace {
// Set on the receiver threads: the code they run is interrupt code, whose
// own interrupt switching does not touch the foreground's.
thread_local bool inInterrupt = false;
// A handler on this receiver thread asked to wake the program.
thread_local bool wakeAsked = false;

// Bytes the thread keeps while delivery is held; a tablet streaming into a
// port nobody reads for minutes must not take all memory.
constexpr size_t QueueLimit = 65536;

void Signal(int fd) {
    uint64_t one = 1;
    ssize_t ignored = write(fd, &one, sizeof one);
    (void)ignored;
}

void Drain(int fd) {
    uint64_t value;
    ssize_t ignored = read(fd, &value, sizeof value);
    (void)ignored;
}

bool HungUp(int fd) {
    pollfd p{fd, 0, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

bool Writable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLOUT | POLLHUP | POLLERR | POLLNVAL));
}
}

struct THostPortLayer::TComPort {
    int Index = 0;
    uint16_t Base = 0;
    int Irq = 4;
    TUniqueFd KickFd;  // wakes the receiver thread: delivery may be possible, or stop
    std::atomic<bool> Stop{false};
    std::thread Thread;
    // The rest changes under the layer's mutex.
    TUniqueFd Fd;
    std::string LockFile;  // taken with the device, given back at its close
    bool Alive = false;
    uint8_t InterruptEnable = 0, LineControl = 0, ModemControl = 0, Scratch = 0;
    uint8_t DivisorLow = 0, DivisorHigh = 0, LastByte = 0;
    std::deque<uint8_t> Queue;   // received, not yet taken from the UART
    uint32_t Dropped = 0;        // received with the queue full, since the device was opened
    bool KeepsNoCounts = false;  // the device refused to give its overrun count: it keeps none
    bool LineSet = false;
    uint16_t SetDivisor = 0;
    uint8_t SetLineControl = 0;

    bool Latch() const { return LineControl & LcrDivisorLatch; }
    uint16_t Divisor() const { return uint16_t(DivisorHigh << 8 | DivisorLow); }
};

THostPortLayer::THostPortLayer() {
    for (int i = 0; i < 4; ++i) {
        auto port = std::make_unique<TComPort>();
        port->Index = i;
        port->Base = StandardComBase[i];
        port->Irq = ComIrq(i);
        port->KickFd.Reset(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
        ports[size_t(i)] = std::move(port);
    }
    for (size_t n = 0; n < 256; ++n) vectors[n].Address = 0xF0000000u | uint32_t(n * 4);
    wakeFd.Reset(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (wakeFd) TWaitSet::Instance().Add(wakeFd.Get(), true);
}

THostPortLayer::~THostPortLayer() {
    for (auto& port : ports) Close(*port);
    if (wakeFd) TWaitSet::Instance().Remove(wakeFd.Get());
}

std::string THostPortLayer::DevicePath(int index) { return PortDevicePath(index); }

THostPortLayer::TComPort* THostPortLayer::PortAt(uint16_t address, uint16_t& offset) {
    for (auto& port : ports) {
        if (address >= port->Base && address < port->Base + 8) {
            offset = uint16_t(address - port->Base);
            return port.get();
        }
    }
    return nullptr;
}

namespace {
// Sets the device's line from the UART's divisor and line-control value,
// when they changed since the last time.
void ApplyLine(THostPortLayer::TComPort& port) {
    if (!port.Alive || port.Divisor() == 0) return;
    if (port.LineSet && port.SetDivisor == port.Divisor() && port.SetLineControl == port.LineControl) return;
    termios t{};
    if (tcgetattr(port.Fd.Get(), &t) != 0) return;
    SetLine(t, port.Divisor(), port.LineControl);
    tcsetattr(port.Fd.Get(), TCSANOW, &t);
    port.LineSet = true;
    port.SetDivisor = port.Divisor();
    port.SetLineControl = port.LineControl;
}

// DTR and RTS follow the modem-control register; a device without modem
// lines (a pseudo-terminal) just refuses, which changes nothing.
void ApplyModemLines(THostPortLayer::TComPort& port) {
    if (!port.Alive) return;
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    ioctl(port.Fd.Get(), (port.ModemControl & McrDtr) ? TIOCMBIS : TIOCMBIC, &dtr);
    ioctl(port.Fd.Get(), (port.ModemControl & McrRts) ? TIOCMBIS : TIOCMBIC, &rts);
}

// With its receive interrupt off the UART holds only the latest byte, as
// the real one does; with it on, the bytes wait until they can be delivered.
void KeepReceived(THostPortLayer::TComPort& port, const uint8_t* bytes, size_t n) {
    if (!(port.InterruptEnable & IerReceivedData)) {
        port.Queue.clear();
        port.Queue.push_back(bytes[n - 1]);
        return;
    }
    size_t kept = std::min(n, QueueLimit - std::min(port.Queue.size(), QueueLimit));
    port.Queue.insert(port.Queue.end(), bytes, bytes + kept);
    port.Dropped += uint32_t(n - kept);
}

// The device's own count of received bytes it lost: the UART's overruns
// and the kernel's buffer overruns. A device that keeps no such count (a
// pseudo-terminal, many USB adapters) refuses the request.
bool DeviceOverruns(int fd, uint32_t& overruns) {
    serial_icounter_struct counts{};
    if (fd < 0 || ioctl(fd, TIOCGICOUNT, &counts) != 0) return false;
    overruns = uint32_t(counts.overrun) + uint32_t(counts.buf_overrun);
    return true;
}
}

TLineLosses THostPortLayer::LineLosses(uint16_t base) {
    std::lock_guard lock(mutex);
    TLineLosses losses;
    for (auto& port : ports) {
        if (port->Base != base) continue;
        losses.Dropped = port->Dropped;
        // A device that keeps no count is not asked again at every look.
        losses.DeviceCounts =
            port->Alive && !port->KeepsNoCounts && DeviceOverruns(port->Fd.Get(), losses.DeviceOverruns);
        if (port->Alive && !losses.DeviceCounts) port->KeepsNoCounts = true;
    }
    return losses;
}

uint8_t THostPortLayer::PortIn(uint16_t address) {
    std::lock_guard lock(mutex);
    if (address == PicMaskPort) return picMask;
    if (address == PicCommandPort) return 0;
    uint16_t offset;
    TComPort* port = PortAt(address, offset);
    if (!port) return 0xFF;
    switch (offset) {
    case UartData:
        if (port->Latch()) return port->DivisorLow;
        if (!port->Queue.empty()) {
            port->LastByte = port->Queue.front();
            port->Queue.pop_front();
        }
        return port->LastByte;
    case UartInterruptEnable:
        return port->Latch() ? port->DivisorHigh : port->InterruptEnable;
    case UartInterruptId:
        return !port->Queue.empty() && (port->InterruptEnable & IerReceivedData) ? 0x04 : 0x01;
    case UartLineControl:
        return port->LineControl;
    case UartModemControl:
        return port->ModemControl;
    case UartLineStatus: {
        // A vanished device takes every byte, so the transmitter never hangs.
        bool empty = !port->Alive || Writable(port->Fd.Get());
        return uint8_t((port->Queue.empty() ? 0 : LsrDataReady) | (empty ? LsrTransmitEmpty | LsrTransmitterIdle : 0));
    }
    case UartModemStatus:
        // Carrier, data set ready and clear to send while the device is
        // there; they drop when it goes away, as an unplugged cable's do.
        return port->Alive ? 0xB0 : 0x00;
    default:
        return port->Scratch;
    }
}

void THostPortLayer::PortOut(uint16_t address, uint8_t value) {
    bool kick = false;
    TComPort* released = nullptr;
    {
        std::lock_guard lock(mutex);
        uint16_t offset;
        TComPort* port = address == PicMaskPort || address == PicCommandPort ? nullptr : PortAt(address, offset);
        if (address == PicMaskPort) {
            picMask = value;
            kick = true;
        } else if (port) {
            switch (offset) {
            case UartData:
                if (port->Latch()) {
                    port->DivisorLow = value;
                } else if (port->Alive) {
                    ssize_t ignored = write(port->Fd.Get(), &value, 1);
                    (void)ignored;
                }
                break;
            case UartInterruptEnable:
                if (port->Latch()) {
                    port->DivisorHigh = value;
                } else {
                    port->InterruptEnable = value & 0x0F;
                    if (!(value & IerReceivedData) && port->Queue.size() > 1)
                        port->Queue.erase(port->Queue.begin(), port->Queue.end() - 1);
                    kick = true;
                }
                break;
            case UartLineControl:
                port->LineControl = value;
                if (!port->Latch()) ApplyLine(*port);
                break;
            case UartModemControl:
                port->ModemControl = value & 0x1F;
                ApplyModemLines(*port);
                // OUT2 off with the receive interrupt off: the program has
                // let go of the port, and the device is free for others.
                if (!(value & McrOut2) && !(port->InterruptEnable & IerReceivedData) && port->Fd.IsOpen())
                    released = port;
                kick = true;
                break;
            case 7:
                port->Scratch = value;
                break;
            default:
                break;
            }
        }
    }
    if (released) Close(*released);
    if (kick) KickReceivers();
}

void THostPortLayer::DisableInterrupts() {
    if (inInterrupt) return;
    // With interrupts off no handler runs: wait for one that is running.
    std::unique_lock lock(mutex);
    handlerDone.wait(lock, [this] { return !handlerRunning; });
    held = true;
}

void THostPortLayer::EnableInterrupts() {
    if (inInterrupt) return;
    {
        std::lock_guard lock(mutex);
        held = false;
    }
    KickReceivers();
}

TInterruptVector THostPortLayer::GetVector(uint8_t number) {
    std::lock_guard lock(mutex);
    return vectors[number];
}

void THostPortLayer::SetVector(uint8_t number, TInterruptVector vector) {
    {
        std::lock_guard lock(mutex);
        vectors[number] = vector;
    }
    KickReceivers();
}

uint16_t THostPortLayer::BiosComBase(int index) {
    if (index < 0 || index > 3) return 0;
    TComPort& port = *ports[size_t(index)];
    {
        std::lock_guard lock(mutex);
        if (port.Fd.IsOpen() && port.Alive && !HungUp(port.Fd.Get())) return port.Base;
    }
    Close(port);
    TOpenedDevice device = OpenSerialDevice(DevicePath(index));
    TabletOpenProblem = device.Message;
    if (!device.Fd) return 0;
    TUniqueFd fd = std::move(device.Fd);
    termios t{};
    if (tcgetattr(fd.Get(), &t) != 0) {
        CloseSerialDevice(fd, device.LockFile);
        return 0;
    }
    SetRawLine(t);
    tcsetattr(fd.Get(), TCSANOW, &t);
    tcflush(fd.Get(), TCIFLUSH);
    {
        std::lock_guard lock(mutex);
        port.Fd = std::move(fd);
        port.LockFile = device.LockFile;
        port.Alive = true;
        port.Queue.clear();
        port.Dropped = 0;
        port.KeepsNoCounts = false;
        port.LineSet = false;
        ApplyLine(port);
        ApplyModemLines(port);
    }
    port.Stop = false;
    port.Thread = std::thread([this, &port] { ReceiverLoop(port); });
    return port.Base;
}

void THostPortLayer::Close(TComPort& port) {
    port.Stop = true;
    Signal(port.KickFd.Get());
    if (port.Thread.joinable()) port.Thread.join();
    Drain(port.KickFd.Get());
    std::lock_guard lock(mutex);
    CloseSerialDevice(port.Fd, port.LockFile);
    port.Alive = false;
    port.Queue.clear();
}

uint32_t THostPortLayer::BiosTickCount() { return Host().ticks->Ticks(); }

void THostPortLayer::WaitForInterrupt() { TWaitSet::Instance().Wait(Host().ticks->MillisecondsToNextTick()); }

void THostPortLayer::WakeForeground() {
    // From a handler: once, after the batch it is part of.
    if (inInterrupt) wakeAsked = true;
    else Signal(wakeFd.Get());
}

void THostPortLayer::KickReceivers() {
    for (auto& port : ports) Signal(port->KickFd.Get());
}

bool THostPortLayer::CanDeliver(const TComPort& port) const {
    return !port.Queue.empty() && (port.InterruptEnable & IerReceivedData) && (port.ModemControl & McrOut2) &&
        !(picMask & (1 << port.Irq)) && vectors[IrqVectorNumber(port.Irq)].Handler != nullptr && !held &&
        !handlerRunning;
}

void THostPortLayer::DeliverQueued(TComPort& port) {
    bool delivered = false;
    for (;;) {
        TInterruptHandler handler;
        {
            std::lock_guard lock(mutex);
            if (port.Stop || !CanDeliver(port)) break;
            handlerRunning = true;
            handler = vectors[IrqVectorNumber(port.Irq)].Handler;
        }
        handler();
        {
            std::lock_guard lock(mutex);
            handlerRunning = false;
        }
        handlerDone.notify_all();
        delivered = true;
    }
    if (!delivered) return;
    if (wakeAsked) {
        wakeAsked = false;
        Signal(wakeFd.Get());
    }
    // Another open port's thread may have found the handler busy and gone
    // to sleep; ports without a device have no thread to wake.
    int kicks[4], n = 0;
    {
        std::lock_guard lock(mutex);
        for (auto& other : ports)
            if (other.get() != &port && other->Fd.IsOpen()) kicks[n++] = other->KickFd.Get();
    }
    for (int i = 0; i < n; ++i) Signal(kicks[i]);
}

// A UART's receive FIFO hands over the bytes that came in a while - when
// it holds its trigger level of them (fourteen at most), or after a
// silence of four characters - not every byte alone: a device that hands
// over bytes one at a time (a pseudo-terminal at the pace of the line)
// would wake the thread for each. So while bytes keep coming the thread
// waits the time of fourteen characters at the line's speed, at most the
// screen's frame time (16 ms), before each read. A record is whole only
// with its last byte, which this delays by that much at most.
void THostPortLayer::AwaitFifoTimeout(const TComPort& port) {
    constexpr long bitsPerCharacter = 10, characters = 14, longestNs = 16000000;
    uint16_t divisor;
    {
        std::lock_guard lock(mutex);
        divisor = port.Divisor();
    }
    if (divisor == 0) return;
    long ns = std::min(characters * bitsPerCharacter * long(divisor) * 1000000000L / 115200L, longestNs);
    timespec pause{0, ns};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {}
}

void THostPortLayer::ReceiverLoop(TComPort& port) {
    inInterrupt = true;
    uint8_t chunk[512];
    bool reading = true;
    while (!port.Stop) {
        DeliverQueued(port);
        pollfd fds[2] = {{port.KickFd.Get(), POLLIN, 0}, {port.Fd.Get(), POLLIN, 0}};
        if (poll(fds, reading ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents & POLLIN) Drain(port.KickFd.Get());
        if (port.Stop) break;
        if (!reading || !fds[1].revents) continue;
        // While bytes keep coming they are taken a FIFO's worth at a time,
        // without waiting for each one.
        bool streaming = fds[1].revents == POLLIN;
        do {
            if (streaming) AwaitFifoTimeout(port);
            ssize_t got = read(port.Fd.Get(), chunk, sizeof chunk);
            int error = errno;
            {
                std::lock_guard lock(mutex);
                if (got > 0) {
                    KeepReceived(port, chunk, size_t(got));
                } else if (got == 0 || (error != EAGAIN && error != EINTR) ||
                           (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
                    // The device went away (an adapter pulled, the other end
                    // of a pseudo-terminal closed): stop reading; what is
                    // queued still goes, and the program wakes to see the
                    // device gone.
                    port.Alive = false;
                    reading = false;
                    Signal(wakeFd.Get());
                }
            }
            streaming = streaming && got > 0 && !port.Stop;
            if (streaming) DeliverQueued(port);
        } while (streaming);
    }
}
