#pragma once
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include "digitizer/port_layer.h"
#include "host/file_holders.h"

// The port layer on Linux: a virtual UART for each of COM1..COM4, bridged
// to a serial device (/dev/ttyS0..3, the device the port is bound to, or the
// device the environment variable VORNEL_COM1..VORNEL_COM4 names: a USB
// adapter, a pseudo-terminal; digitizer/port_binding.h).
//
// The BIOS table holds a port's standard base address while its device can
// be opened, and 0 otherwise (TabletOpenProblem then says why); looking a
// port up opens its device, locked against other programs, and the
// driver's close (OUT2 and the receive interrupt off) closes it. Divisor and
// line-control writes set the device's line through termios, transmit
// writes go to the device, and a receiver thread per open device hands each
// received byte to the handler on the port's IRQ vector while the UART's
// receive interrupt and OUT2 are on, the controller's mask bit is clear and
// the foreground has not turned interrupts off. While delivery is held the
// bytes wait in the thread's queue. After a batch of bytes in which the
// handler asked for it (WakeForeground) the thread signals a descriptor in
// the program's wait set, so the event loop wakes; bytes that only add to
// a record still arriving wake nothing.
// A device that goes away (a read error, end of file, hangup) stops
// delivering, takes writes without complaint, and reads as absent at the
// next look-up.
class THostPortLayer : public TPortLayer {
public:
    THostPortLayer();
    ~THostPortLayer() override;
    THostPortLayer(const THostPortLayer&) = delete;
    THostPortLayer& operator=(const THostPortLayer&) = delete;

    uint8_t PortIn(uint16_t address) override;
    void PortOut(uint16_t address, uint8_t value) override;
    void DisableInterrupts() override;
    void EnableInterrupts() override;
    TInterruptVector GetVector(uint8_t number) override;
    void SetVector(uint8_t number, TInterruptVector vector) override;
    uint16_t BiosComBase(int index) override;
    uint32_t BiosTickCount() override;
    void WaitForInterrupt() override;
    void WakeForeground() override;
    // The bytes dropped with the receiver's queue full, and the device's
    // own overrun count where it keeps one.
    TLineLosses LineLosses(uint16_t base) override;

    // The device path of COM1..COM4 (index 0..3).
    static std::string DevicePath(int index);

    struct TComPort;

private:
    TComPort* PortAt(uint16_t address, uint16_t& offset);
    void ReceiverLoop(TComPort& port);
    void DeliverQueued(TComPort& port);
    bool CanDeliver(const TComPort& port) const;
    void KickReceivers();
    void Close(TComPort& port);

    std::mutex mutex;
    std::condition_variable handlerDone;
    std::array<std::unique_ptr<TComPort>, 4> ports;
    std::array<TInterruptVector, 256> vectors{};
    uint8_t picMask = 0xB8;
    bool held = false;            // the foreground turned interrupts off
    bool handlerRunning = false;  // a receiver thread is inside the handler
    TUniqueFd wakeFd;             // signalled after bytes were delivered
};
