#include "digitizer/serial_driver.h"
#include <algorithm>
#include "digitizer/port_layer.h"

TSerialDriverState SerialDriver;

namespace {
// More than the buffer holds: no count wakes the program.
constexpr uint16_t NoWakeCount = 0xFFFF;

struct TPortEntry {
    uint8_t IrqVector;
    uint8_t PicEnableMask;
};

constexpr TPortEntry PortTable[4] = {
    {0x0C, 0xEF},  // COM1: IRQ 4
    {0x0B, 0xF7},  // COM2: IRQ 3
    {0x0C, 0xEF},  // COM3: IRQ 4
    {0x0B, 0xF7},  // COM4: IRQ 3
};

uint16_t Register(uint16_t offset) { return uint16_t(SerialDriver.PortBase + offset); }

void EndOfInterrupt() {
    TPortLayer& port = PortLayer();
    port.DisableInterrupts();
    port.PortOut(PicCommandPort, PicEndOfInterrupt);
    port.EnableInterrupts();
}
}

void ResetSerialDriver() {
    TSerialDriverState& s = SerialDriver;
    s.PortBase = 0;
    s.IrqVector = 0;
    s.PicEnableMask = 0xFF;
    s.SavedVector = {};
    s.ReceiveBuffer.fill(0);
    s.ReceiveCount = 0;
    s.ReceiveHead = 0;
    s.ReceiveTail = 0;
    s.Deadline = 0;
    s.LastByteTick = 0;
    s.WakeCount = 1;
    s.WakeByte = -1;
    s.Open = false;
    s.BytesDropped = 0;
    s.LossesAtOpen = {};
}

bool LineControlValue(char Parity, uint16_t DataBits, uint16_t StopBits, uint8_t& Value) {
    uint8_t parityBits;
    switch (Parity) {
    case 'N':
    case 'n':
    case 'I':
    case 'i':
        parityBits = 0x00;
        break;
    case 'O':
    case 'o':
        parityBits = 0x08;
        break;
    case 'E':
    case 'e':
        parityBits = 0x18;
        break;
    case 'M':
    case 'm':
        parityBits = 0x28;
        break;
    case 'S':
    case 's':
        parityBits = 0x38;
        break;
    default:
        return false;
    }
    if (DataBits < 5 || DataBits > 8) return false;
    if (StopBits != 1 && StopBits != 2) return false;
    Value = uint8_t(parityBits | (DataBits - 5) | (StopBits == 2 ? 0x04 : 0x00));
    return true;
}

uint16_t BaudDivisor(uint16_t Baud) {
    uint32_t divisor = 115200u / Baud;
    return divisor > 0xFFFF ? 0xFFFF : uint16_t(divisor);
}

bool SerialOpen(uint8_t Port, uint16_t Baud, char Parity, uint16_t DataBits, uint16_t StopBits) {
    if (Port > 3) return false;
    uint8_t lineControl;
    if (!LineControlValue(Parity, DataBits, StopBits, lineControl) || Baud == 0) return false;
    // A second open without a close would save the driver's own handler as
    // the vector to put back; close the port that is open first.
    if (SerialDriver.Open) SerialClose();
    TPortLayer& port = PortLayer();
    uint16_t base = port.BiosComBase(Port);
    if (base == 0) return false;

    SerialDriver.PortBase = base;
    SerialDriver.IrqVector = PortTable[Port].IrqVector;
    SerialDriver.PicEnableMask = PortTable[Port].PicEnableMask;

    SerialDriver.SavedVector = port.GetVector(SerialDriver.IrqVector);
    port.SetVector(SerialDriver.IrqVector, TInterruptVector{SerialInterruptHandler, 0});

    uint16_t divisor = BaudDivisor(Baud);
    port.DisableInterrupts();
    port.PortOut(Register(UartLineControl), LcrDivisorLatch);
    port.PortOut(Register(UartData), uint8_t(divisor & 0xFF));
    port.PortOut(Register(UartInterruptEnable), uint8_t(divisor >> 8));
    port.PortOut(Register(UartLineControl), lineControl);
    port.EnableInterrupts();

    DrainUart();
    ClearReceiveBuffer();
    SerialDriver.BytesDropped = 0;
    SerialDriver.LossesAtOpen = port.LineLosses(base);
    EnableUartInterrupt();
    SerialDriver.Open = true;
    return true;
}

void SerialClose() {
    if (!SerialDriver.Open) return;
    DisableUartInterrupt();
    PortLayer().SetVector(SerialDriver.IrqVector, SerialDriver.SavedVector);
    SerialDriver.Open = false;
}

bool SerialDeviceGone() {
    if (!SerialDriver.Open) return false;
    constexpr uint8_t present = 0x20 | 0x10;  // data set ready, clear to send
    return (PortLayer().PortIn(Register(UartModemStatus)) & present) == 0;
}

TSerialLosses SerialLosses() {
    if (!SerialDriver.Open) return {};
    TLineLosses now = PortLayer().LineLosses(SerialDriver.PortBase);
    const TLineLosses& before = SerialDriver.LossesAtOpen;
    TSerialLosses losses;
    losses.Dropped = SerialDriver.BytesDropped.load() + (now.Dropped - before.Dropped);
    losses.DeviceCounts = now.DeviceCounts;
    if (now.DeviceCounts)
        losses.DeviceOverruns = now.DeviceOverruns - (before.DeviceCounts ? before.DeviceOverruns : 0);
    return losses;
}

void ClearReceiveBuffer() {
    SerialDriver.ReceiveCount = 0;
    SerialDriver.ReceiveHead = 0;
    SerialDriver.ReceiveTail = 0;
    SerialDriver.WakeCount = 1;
    SerialDriver.WakeByte = -1;
}

void DrainUart() {
    TPortLayer& port = PortLayer();
    port.PortIn(Register(UartInterruptId));
    port.PortIn(Register(UartLineStatus));
    port.PortIn(Register(UartModemStatus));
    port.PortIn(Register(UartData));
    EndOfInterrupt();
}

void EnableUartInterrupt() {
    TPortLayer& port = PortLayer();
    port.PortOut(PicMaskPort, uint8_t(port.PortIn(PicMaskPort) & SerialDriver.PicEnableMask));
    port.PortOut(Register(UartLineControl), uint8_t(port.PortIn(Register(UartLineControl)) & 0x7F));
    port.PortOut(Register(UartModemControl), McrDtr | McrRts | McrOut2);
    port.PortOut(Register(UartInterruptEnable), IerReceivedData);
    EndOfInterrupt();
}

void DisableUartInterrupt() {
    TPortLayer& port = PortLayer();
    port.PortOut(PicMaskPort, uint8_t(port.PortIn(PicMaskPort) | uint8_t(~SerialDriver.PicEnableMask)));
    port.PortOut(Register(UartLineControl), uint8_t(port.PortIn(Register(UartLineControl)) & 0x7F));
    port.PortOut(Register(UartInterruptEnable), 0x00);
    port.PortOut(Register(UartModemControl), 0x00);
    EndOfInterrupt();
}

void SerialInterruptHandler() {
    TPortLayer& port = PortLayer();
    port.EnableInterrupts();
    uint8_t value = port.PortIn(Register(UartData));
    SerialDriver.LastByteTick = port.BiosTickCount();
    // Only this handler raises the count, so it cannot pass 256 between the
    // test and the increment; the byte is in place before the count shows it.
    uint16_t count = SerialDriver.ReceiveCount.load();
    bool stored = count < 256;
    if (stored) {
        SerialDriver.ReceiveBuffer[SerialDriver.ReceiveHead] = value;
        SerialDriver.ReceiveHead = uint8_t(SerialDriver.ReceiveHead + 1);
        count = uint16_t(SerialDriver.ReceiveCount.fetch_add(1) + 1);
    } else {
        SerialDriver.BytesDropped.fetch_add(1);
    }
    // The program sleeps while a record is still arriving, and wakes when
    // one may be whole, or when the buffer has just filled and further bytes
    // would be lost. It is woken once for what it asked: its next look asks
    // again.
    if (count >= SerialDriver.WakeCount.load() || value == SerialDriver.WakeByte.load() || (stored && count == 256)) {
        SerialDriver.WakeCount = NoWakeCount;
        SerialDriver.WakeByte = -1;
        port.WakeForeground();
    }
    port.DisableInterrupts();
    port.PortOut(PicCommandPort, PicEndOfInterrupt);
}

bool SerialGetByte(uint8_t& Value) {
    if (SerialDriver.ReceiveCount.load() == 0) return false;
    Value = SerialDriver.ReceiveBuffer[SerialDriver.ReceiveTail];
    SerialDriver.ReceiveTail = uint8_t(SerialDriver.ReceiveTail + 1);
    SerialDriver.ReceiveCount.fetch_sub(1);
    return true;
}

bool SerialPeekByte(uint16_t Offset, uint8_t& Value) {
    // The handler writes only past the unread bytes, so these stay put.
    if (Offset >= SerialDriver.ReceiveCount.load()) return false;
    Value = SerialDriver.ReceiveBuffer[uint8_t(SerialDriver.ReceiveTail + Offset)];
    return true;
}

bool SerialSendByte(uint8_t Value) {
    TPortLayer& port = PortLayer();
    StartTimeout(TransmitTimeoutTicks);
    while (!(port.PortIn(Register(UartLineStatus)) & LsrTransmitEmpty)) {
        if (TimeoutElapsed()) return false;
        port.WaitForInterrupt();
    }
    port.PortOut(Register(UartData), Value);
    return true;
}

namespace {
// The byte is among the unread ones. Asked for only when the look before
// found none, so one there now came while the look was being made.
bool ByteUnread(int16_t Byte) {
    uint8_t b;
    for (uint16_t i = 0; Byte >= 0 && SerialPeekByte(i, b); ++i)
        if (b == Byte) return true;
    return false;
}
}

void SerialWakeWhen(uint16_t Count, int16_t Byte) {
    Count = std::clamp<uint16_t>(Count, 1, 256);
    SerialDriver.WakeByte = Byte;
    SerialDriver.WakeCount = Count;
    // A byte the handler stored before it could see what is asked here
    // woke nothing; it is looked for among the unread bytes instead.
    if (SerialDriver.ReceiveCount.load() >= Count || ByteUnread(Byte)) PortLayer().WakeForeground();
}

bool SilentFor(uint16_t Ticks) {
    return int32_t(PortLayer().BiosTickCount() - SerialDriver.LastByteTick.load() - Ticks) > 0;
}

void StartTimeout(uint16_t Ticks) { SerialDriver.Deadline = PortLayer().BiosTickCount() + Ticks; }

bool TimeoutElapsed() {
    // The count never restarts, but it may wrap past 2^32; the signed
    // difference keeps "later than the deadline" true across the wrap.
    return int32_t(PortLayer().BiosTickCount() - SerialDriver.Deadline) > 0;
}
