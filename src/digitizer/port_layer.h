#pragma once
#include <cstdint>

// An interrupt handler of the program: called with no arguments, like the
// code an interrupt vector points at.
using TInterruptHandler = void (*)();

// One entry of the interrupt vector table. A vector the program installed
// holds its handler; a vector that points at code outside the program (the
// machine's own) holds only that code's segment:offset address, which the
// program keeps and puts back but never calls.
struct TInterruptVector {
    TInterruptHandler Handler = nullptr;
    uint32_t Address = 0;
    bool operator==(const TInterruptVector&) const = default;
};

// Bytes received on a port's line that the machine lost before the
// interrupt handler could take them, counted since its device was opened.
struct TLineLosses {
    // Dropped by the machine itself: more came than it could keep while
    // the program did not take them.
    uint32_t Dropped = 0;
    // The device's own count of bytes it could not pass on in time (its
    // overruns), when it keeps one.
    bool DeviceCounts = false;
    uint32_t DeviceOverruns = 0;
    bool operator==(const TLineLosses&) const = default;
};

// All the serial driver needs of the machine: port input and output, the
// processor's interrupt flag, the interrupt vectors, the BIOS table of COM
// port base addresses and the BIOS tick count.
class TPortLayer {
public:
    virtual ~TPortLayer() = default;
    virtual uint8_t PortIn(uint16_t address) = 0;
    virtual void PortOut(uint16_t address, uint8_t value) = 0;
    virtual void DisableInterrupts() = 0;
    virtual void EnableInterrupts() = 0;
    virtual TInterruptVector GetVector(uint8_t number) = 0;
    virtual void SetVector(uint8_t number, TInterruptVector vector) = 0;
    // The base address of COM1..COM4 (index 0..3) as the BIOS knows it; 0
    // when there is no such port.
    virtual uint16_t BiosComBase(int index) = 0;
    virtual uint32_t BiosTickCount() = 0;
    // The processor's halt: sleeps until an interrupt handler wakes the
    // program (WakeForeground) or the next timer tick, whichever comes first.
    virtual void WaitForInterrupt() = 0;
    // Called by an interrupt handler once it has received something the
    // program must act on: the program, asleep until the next timer tick
    // (in the event loop or in WaitForInterrupt), wakes now. A byte
    // received without it wakes nothing, so that a record arriving byte by
    // byte costs one wake-up, not one a byte.
    virtual void WakeForeground() = 0;
    // What the machine lost of the bytes received on the port at base (none
    // on a machine that loses nothing).
    virtual TLineLosses LineLosses(uint16_t) { return {}; }
};

// The port layer the serial driver uses. The host's own layer (the Linux
// serial devices) until a test installs a simulated PC; installing nullptr
// puts the host's layer back.
TPortLayer& PortLayer();
void SetPortLayer(TPortLayer* layer);

// The master interrupt controller's ports.
constexpr uint16_t PicCommandPort = 0x20;
constexpr uint16_t PicMaskPort = 0x21;
constexpr uint8_t PicEndOfInterrupt = 0x20;

// Offsets of the UART's registers from its base address.
constexpr uint16_t UartData = 0;             // receive buffer / transmit holding / divisor low
constexpr uint16_t UartInterruptEnable = 1;  // IER / divisor high
constexpr uint16_t UartInterruptId = 2;      // IIR
constexpr uint16_t UartLineControl = 3;      // LCR
constexpr uint16_t UartModemControl = 4;     // MCR
constexpr uint16_t UartLineStatus = 5;       // LSR
constexpr uint16_t UartModemStatus = 6;      // MSR

constexpr uint8_t LcrDivisorLatch = 0x80;
constexpr uint8_t IerReceivedData = 0x01;
constexpr uint8_t LsrDataReady = 0x01;
constexpr uint8_t LsrTransmitEmpty = 0x20;
constexpr uint8_t LsrTransmitterIdle = 0x40;
constexpr uint8_t McrDtr = 0x01;
constexpr uint8_t McrRts = 0x02;
constexpr uint8_t McrOut2 = 0x08;

// The standard base addresses of COM1..COM4, and the IRQ each port's line
// usually has (COM1 and COM3 share IRQ 4, COM2 and COM4 IRQ 3).
constexpr uint16_t StandardComBase[4] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
constexpr int ComIrq(int index) { return index % 2 == 0 ? 4 : 3; }
constexpr uint8_t IrqVectorNumber(int irq) { return uint8_t(0x08 + irq); }
