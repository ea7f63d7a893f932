#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include "digitizer/port_layer.h"

// The program's own driver for one serial port: received bytes come in by
// interrupt into a 256-byte ring buffer, bytes go out by polling the
// transmitter, and one tick deadline times the silences inside a record. It
// reaches the machine only through the port layer (digitizer/port_layer.h).

// The driver's state: one set, since one port is open at a time.
struct TSerialDriverState {
    uint16_t PortBase = 0;         // I/O base of the open UART; 0: no such port
    uint8_t IrqVector = 0;         // 0x0C (IRQ 4) or 0x0B (IRQ 3)
    uint8_t PicEnableMask = 0xFF;  // AND-mask that clears the IRQ's bit at port 0x21
    TInterruptVector SavedVector;  // the vector that was there before the open
    std::array<uint8_t, 256> ReceiveBuffer{};
    // Unread bytes, 0..256. The interrupt handler increments it and the
    // foreground decrements it, each in one indivisible step.
    std::atomic<uint16_t> ReceiveCount{0};
    uint8_t ReceiveHead = 0;  // where the handler stores the next byte
    uint8_t ReceiveTail = 0;  // the oldest unread byte
    uint32_t Deadline = 0;    // tick count after which the timeout has run out
    // The tick count when the newest byte came: the silence after it times
    // a record still arriving. The handler sets it before it counts the byte.
    std::atomic<uint32_t> LastByteTick{0};
    // When the handler wakes the program: once this many bytes are unread,
    // or when the byte WakeByte comes (-1: no such byte), or when the buffer
    // is full. The readers set both after each look that finds no whole
    // record, to what could first complete one; the handler, once it has
    // woken the program, only for a full buffer until the next look. Until
    // the first look every byte wakes.
    std::atomic<uint16_t> WakeCount{1};
    std::atomic<int16_t> WakeByte{-1};
    bool Open = false;  // between a successful open and its close
    // Bytes the handler found no room for since the open.
    std::atomic<uint32_t> BytesDropped{0};
    // What the machine had lost on the port when it was opened.
    TLineLosses LossesAtOpen;
};

// The received bytes lost since the port was opened: Dropped counts those
// the ring buffer or the machine found no room for; DeviceOverruns those
// the device itself lost, when it counts them.
using TSerialLosses = TLineLosses;

extern TSerialDriverState SerialDriver;

// Puts the driver back to its start state (closed, empty buffer). For tests.
void ResetSerialDriver();

// Port is 0..3 for COM1..COM4. Parity is N, I (none), O, E, M or S in either
// case; DataBits 5..8; StopBits 1 or 2; Baud any non-zero rate. False, with
// nothing touched, for anything else or a port the BIOS does not know.
[[nodiscard]] bool SerialOpen(uint8_t Port, uint16_t Baud, char Parity, uint16_t DataBits, uint16_t StopBits);
void SerialClose();
// False when the transmitter did not become ready within 91 ticks.
[[nodiscard]] bool SerialSendByte(uint8_t Value);
// False at once when no byte is waiting; never waits.
[[nodiscard]] bool SerialGetByte(uint8_t& Value);
// True when the open port's device has gone away (a tablet unplugged, an
// adapter pulled): its modem lines, data set ready and clear to send, have
// dropped. What it sent before may still wait in the buffer.
bool SerialDeviceGone();
// The received bytes lost since the open; nothing while the port is closed.
TSerialLosses SerialLosses();
// The unread byte Offset places after the oldest one, left in the buffer;
// false when fewer bytes have come.
[[nodiscard]] bool SerialPeekByte(uint16_t Offset, uint8_t& Value);
// The handler wakes the program once Count bytes are unread (at most the
// buffer's 256) or when Byte comes (-1: no such byte). Bytes that came while
// this was being decided are looked at too: when Count is already reached,
// or Byte is already among the unread bytes, the program wakes at once.
void SerialWakeWhen(uint16_t Count, int16_t Byte = -1);
// The line has been silent for longer than Ticks since the newest unread
// byte came.
bool SilentFor(uint16_t Ticks);
void StartTimeout(uint16_t Ticks);
// True once the tick count has passed the deadline (strictly later).
bool TimeoutElapsed();
void SerialInterruptHandler();

void ClearReceiveBuffer();
void DrainUart();
void EnableUartInterrupt();
void DisableUartInterrupt();

// The line-control value for the line parameters; false when one of them is
// not accepted.
[[nodiscard]] bool LineControlValue(char Parity, uint16_t DataBits, uint16_t StopBits, uint8_t& Value);
// 115200 / Baud; rates too slow for the UART's 16-bit divisor get its
// slowest setting.
uint16_t BaudDivisor(uint16_t Baud);

constexpr uint16_t ByteTimeoutTicks = 4;
constexpr uint16_t TransmitTimeoutTicks = 91;
