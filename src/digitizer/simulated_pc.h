#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>
#include "digitizer/port_layer.h"

// One 8250-family UART of the simulated PC. Its fields are open so that a
// test can read what the driver programmed and hold the transmitter busy.
struct TSimulatedUart {
    int Irq = 4;
    uint8_t ReceiveBuffer = 0;
    bool DataReady = false;
    uint8_t InterruptEnable = 0;
    uint8_t LineControl = 0;
    uint8_t ModemControl = 0;
    uint8_t Scratch = 0;
    uint8_t DivisorLow = 0;
    uint8_t DivisorHigh = 0;
    // Carrier, data set ready and clear to send; 0 once the tablet is unplugged.
    uint8_t ModemStatus = 0xB0;
    // Bytes on the line that the UART has not yet passed on by interrupt.
    std::deque<uint8_t> Pending;
    // Every byte written to the transmit holding register.
    std::vector<uint8_t> Transmitted;
    // The transmitter stays busy for this many more ticks, or for ever.
    uint32_t TransmitterBusyTicks = 0;
    bool TransmitterStuck = false;
    // What the machine reports lost on this port's line; a test sets it.
    TLineLosses Losses;

    uint16_t Divisor() const { return uint16_t(DivisorHigh << 8 | DivisorLow); }
    bool TransmitterEmpty() const { return !TransmitterStuck && TransmitterBusyTicks == 0; }
};

// A PC for the serial driver to run on in tests: UARTs, the master interrupt
// controller (mask register at 0x21, end of interrupt at 0x20), the vector
// table, the BIOS COM table and tick count. A received byte interrupts the
// program at once when the UART's receive interrupt and OUT2 are on, the
// controller's mask bit is clear, no interrupt is in service and the
// processor's interrupts are on; otherwise it waits on the line until they
// are. WaitForInterrupt lets one tick pass; the handler's requests to wake
// the program are counted.
class TSimulatedPC : public TPortLayer {
public:
    struct TAccess {
        bool Write;
        uint16_t Address;
        uint8_t Value;
        bool InterruptsOn;  // the processor's interrupt flag at the access
        bool operator==(const TAccess&) const = default;
    };

    // UARTs at the four standard addresses; the BIOS knows COM1 and COM2.
    TSimulatedPC();

    uint8_t PortIn(uint16_t address) override;
    void PortOut(uint16_t address, uint8_t value) override;
    void DisableInterrupts() override;
    void EnableInterrupts() override;
    TInterruptVector GetVector(uint8_t number) override { return vectors[number]; }
    void SetVector(uint8_t number, TInterruptVector vector) override;
    uint16_t BiosComBase(int index) override;
    uint32_t BiosTickCount() override { return ticks; }
    void WaitForInterrupt() override;
    void WakeForeground() override { ++wakes; }
    TLineLosses LineLosses(uint16_t base) override;

    // A base of 0 removes the port from the BIOS table; another base puts a
    // UART there (with the IRQ of that COM number) if there is none.
    void SetBiosComBase(int index, uint16_t base);
    TSimulatedUart& Uart(uint16_t base);

    // Bytes arriving on the line of the UART at base, now or when the tick
    // count reaches a given tick.
    void Receive(const std::vector<uint8_t>& bytes, uint16_t base = 0x3F8);
    void ReceiveAt(uint32_t tick, const std::vector<uint8_t>& bytes, uint16_t base = 0x3F8);

    void SetTicks(uint32_t tick) { ticks = tick; }
    void AdvanceTicks(uint32_t n);
    int WaitCount() const { return waits; }
    int ForegroundWakes() const { return wakes; }

    bool InterruptsEnabled() const { return interruptsOn; }
    uint8_t PicMask() const { return picMask; }
    void SetPicMask(uint8_t mask) { picMask = mask; }
    int InterruptCount() const { return interrupts; }
    int EndOfInterruptCount() const { return endsOfInterrupt; }

    // Every port access in order, and the writes alone.
    const std::vector<TAccess>& Log() const { return log; }
    std::vector<TAccess> Writes() const;
    void ClearLog() { log.clear(); }

private:
    TSimulatedUart* UartAt(uint16_t address, uint16_t& offset);
    uint8_t UartIn(TSimulatedUart& uart, uint16_t offset);
    void UartOut(TSimulatedUart& uart, uint16_t offset, uint8_t value);
    bool CanInterrupt(const TSimulatedUart& uart) const;
    void Deliver();
    void ReleaseScheduled();

    std::map<uint16_t, TSimulatedUart> uarts;
    std::array<uint16_t, 4> comTable{};
    std::array<TInterruptVector, 256> vectors{};
    struct TScheduled {
        uint32_t Tick;
        uint16_t Base;
        uint8_t Value;
    };
    std::vector<TScheduled> scheduled;  // in arrival order
    std::vector<TAccess> log;
    uint32_t ticks = 0;
    int waits = 0;
    int wakes = 0;
    uint8_t picMask = 0xB8;
    bool interruptsOn = true;
    bool inService = false;
    bool delivering = false;
    int interrupts = 0;
    int endsOfInterrupt = 0;
};
