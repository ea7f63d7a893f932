/*
 * Runs a serial driver against hardware held in memory: each port access is logged and goes to the
 * interrupt controller's two ports or to the UART that covers the address. Arriving bytes queue in
 * a UART's Pending, directly or by way of the scheduled list once their tick is due, and Deliver
 * passes them on one at a time by calling the handler in the vector table. Port writes,
 * EnableInterrupts, arrivals and each tick end in Deliver. SetVector does not, so a byte held back
 * for want of a handler waits for the next of these.
 */
#include "digitizer/simulated_pc.h"
#include <algorithm>

namespace {
// A standard base fixes the IRQ whatever slot it is put in: 0x3E8 gives 4 even at index 3. Other
// bases take the IRQ of the index.
int StandardIrq(uint16_t base, int index) {
    if (base == 0x3F8 || base == 0x3E8) return 4;
    if (base == 0x2F8 || base == 0x2E8) return 3;
    return ComIrq(index);
}
}

TSimulatedPC::TSimulatedPC() {
    // Indexing the map creates the UART. All four exist although the table below lists two, so a
    // port unknown to the BIOS still answers.
    for (int i = 0; i < 4; ++i) uarts[StandardComBase[i]].Irq = ComIrq(i);
    comTable = {StandardComBase[0], StandardComBase[1], 0, 0};
    // Every vector points somewhere different in the machine's own code, so
    // a test can tell which one was put back.
    for (size_t n = 0; n < 256; ++n) vectors[n].Address = 0xF0000000u | uint32_t(n * 4);
}

void TSimulatedPC::SetBiosComBase(int index, uint16_t base) {
    // Throws for an index outside 0 to 3, where BiosComBase returns 0.
    comTable.at(size_t(index)) = base;
    // A UART already at the base keeps its state and IRQ. Base 0 clears only the table entry; the
    // UART still answers at its address.
    if (base != 0 && !uarts.count(base)) uarts[base].Irq = StandardIrq(base, index);
}

uint16_t TSimulatedPC::BiosComBase(int index) { return index >= 0 && index < 4 ? comTable[size_t(index)] : 0; }

// Throws when no UART was set up at the base; it must not create one by accident, as indexing the
// map would.
TSimulatedUart& TSimulatedPC::Uart(uint16_t base) { return uarts.at(base); }

TLineLosses TSimulatedPC::LineLosses(uint16_t base) {
    auto uart = uarts.find(base);
    return uart == uarts.end() ? TLineLosses{} : uart->second.Losses;
}

TSimulatedUart* TSimulatedPC::UartAt(uint16_t address, uint16_t& offset) {
    // The candidate is the UART with the highest base not above the address. 0x3FD finds 0x3F8
    // with offset 5; 0x300 finds 0x2F8 with offset 8, one past its eight registers, and so no
    // UART.
    auto it = uarts.upper_bound(address);
    if (it == uarts.begin()) return nullptr;
    --it;
    offset = uint16_t(address - it->first);
    return offset < 8 ? &it->second : nullptr;
}

uint8_t TSimulatedPC::PortIn(uint16_t address) {
    // An address that nothing answers reads as 0xFF.
    uint8_t value = 0xFF;
    uint16_t offset;
    if (address == PicMaskPort) value = picMask;
    else if (address == PicCommandPort) value = 0;
    else if (TSimulatedUart* uart = UartAt(address, offset)) value = UartIn(*uart, offset);
    log.push_back({false, address, value, interruptsOn});
    return value;
}

void TSimulatedPC::PortOut(uint16_t address, uint8_t value) {
    // Logged before it takes effect, because Deliver below may run a handler whose own accesses
    // belong after this one.
    log.push_back({true, address, value, interruptsOn});
    uint16_t offset;
    if (address == PicMaskPort) {
        picMask = value;
    } else if (address == PicCommandPort) {
        if (value == PicEndOfInterrupt) {
            inService = false;
            ++endsOfInterrupt;
        }
    } else if (TSimulatedUart* uart = UartAt(address, offset)) {
        UartOut(*uart, offset, value);
    }
    // The write may have opened the mask, switched on the receive interrupt or OUT2, or ended the
    // interrupt, so a waiting byte may now get through.
    Deliver();
}

uint8_t TSimulatedPC::UartIn(TSimulatedUart& uart, uint16_t offset) {
    bool latch = uart.LineControl & LcrDivisorLatch;
    switch (offset) {
    case UartData:
        // With the latch bit set, offsets 0 and 1 are the divisor, and reading it leaves a
        // received byte unread.
        if (latch) return uart.DivisorLow;
        uart.DataReady = false;
        return uart.ReceiveBuffer;
    case UartInterruptEnable:
        return latch ? uart.DivisorHigh : uart.InterruptEnable;
    case UartInterruptId:
        return uart.DataReady && (uart.InterruptEnable & IerReceivedData) ? 0x04 : 0x01;
    case UartLineControl:
        return uart.LineControl;
    case UartModemControl:
        return uart.ModemControl;
    case UartLineStatus:
        return uint8_t((uart.DataReady ? LsrDataReady : 0) |
                       (uart.TransmitterEmpty() ? LsrTransmitEmpty | LsrTransmitterIdle : 0));
    case UartModemStatus:
        return uart.ModemStatus;
    default:
        return uart.Scratch;
    }
}

void TSimulatedPC::UartOut(TSimulatedUart& uart, uint16_t offset, uint8_t value) {
    bool latch = uart.LineControl & LcrDivisorLatch;
    switch (offset) {
    case UartData:
        if (latch) uart.DivisorLow = value;
        else uart.Transmitted.push_back(value);
        break;
    case UartInterruptEnable:
        if (latch) uart.DivisorHigh = value;
        else uart.InterruptEnable = value & 0x0F;
        break;
    case UartLineControl:
        uart.LineControl = value;
        break;
    case UartModemControl:
        uart.ModemControl = value & 0x1F;
        break;
    case 7:
        uart.Scratch = value;
        break;
    default:  // the FIFO control and the status registers: nothing to keep
        break;
    }
}

void TSimulatedPC::DisableInterrupts() { interruptsOn = false; }

void TSimulatedPC::EnableInterrupts() {
    interruptsOn = true;
    Deliver();
}

void TSimulatedPC::SetVector(uint8_t number, TInterruptVector vector) { vectors[number] = vector; }

void TSimulatedPC::Receive(const std::vector<uint8_t>& bytes, uint16_t base) {
    TSimulatedUart& uart = Uart(base);
    uart.Pending.insert(uart.Pending.end(), bytes.begin(), bytes.end());
    Deliver();
}

void TSimulatedPC::ReceiveAt(uint32_t tick, const std::vector<uint8_t>& bytes, uint16_t base) {
    Uart(base);  // the UART must exist
    for (uint8_t b : bytes) scheduled.push_back({tick, base, b});
    ReleaseScheduled();
    Deliver();
}

void TSimulatedPC::ReleaseScheduled() {
    // The signed difference keeps this right when the tick count wraps: at tick 5 a byte set for
    // 0xFFFFFFFE is 7 ticks past due. It holds while the two are less than 2^31 apart.
    auto due = [this](const TScheduled& s) { return int32_t(ticks - s.Tick) >= 0; };
    for (const TScheduled& s : scheduled)
        if (due(s)) uarts.at(s.Base).Pending.push_back(s.Value);
    // remove_if keeps the order of the rest, so bytes for the same tick still reach a port in the
    // order they were scheduled.
    scheduled.erase(std::remove_if(scheduled.begin(), scheduled.end(), due), scheduled.end());
}

void TSimulatedPC::AdvanceTicks(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        // One tick at a time, so that a handler run on the way sees the count of its own tick and
        // not the final one.
        ++ticks;
        for (auto& [base, uart] : uarts)
            if (uart.TransmitterBusyTicks > 0) --uart.TransmitterBusyTicks;
        ReleaseScheduled();
        Deliver();
    }
}

void TSimulatedPC::WaitForInterrupt() {
    ++waits;
    AdvanceTicks(1);
}

// The conditions that belong to one UART; Deliver checks the processor's flag and the interrupt in
// service. The starting mask 0xB8 has bits 3 and 4 set and blocks both COM interrupts; 0xA8 lets
// IRQ 4 through.
bool TSimulatedPC::CanInterrupt(const TSimulatedUart& uart) const {
    return !uart.Pending.empty() && (uart.InterruptEnable & IerReceivedData) && (uart.ModemControl & McrOut2) &&
        !(picMask & (1 << uart.Irq)) && vectors[IrqVectorNumber(uart.Irq)].Handler != nullptr;
}

void TSimulatedPC::Deliver() {
    // The handler's own accesses come back here; the interrupt in service
    // keeps them from nesting, and this loop takes the next byte after it.
    if (delivering) return;
    delivering = true;
    bool more = true;
    // A handler that returns without writing the end of interrupt leaves inService set, which
    // stops the loop after that byte. The write that clears it later starts delivery again.
    while (more && interruptsOn && !inService) {
        more = false;
        // IRQ 3 has the higher priority at the controller.
        for (int irq : {3, 4}) {
            for (auto& [base, uart] : uarts) {
                if (uart.Irq != irq || !CanInterrupt(uart)) continue;
                uart.ReceiveBuffer = uart.Pending.front();
                uart.Pending.pop_front();
                uart.DataReady = true;
                inService = true;
                ++interrupts;
                interruptsOn = false;  // the processor enters the handler with interrupts off
                vectors[IrqVectorNumber(irq)].Handler();
                interruptsOn = true;  // and the return restores the flag that was on
                more = true;
                break;
            }
            // Starting over after each byte lets a byte waiting on IRQ 3 go ahead of the rest of a
            // queue on IRQ 4.
            if (more) break;
        }
    }
    delivering = false;
}

std::vector<TSimulatedPC::TAccess> TSimulatedPC::Writes() const {
    std::vector<TAccess> writes;
    std::copy_if(log.begin(), log.end(), std::back_inserter(writes), [](const TAccess& a) { return a.Write; });
    return writes;
}
