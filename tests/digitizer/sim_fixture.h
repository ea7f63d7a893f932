#pragma once
#include <gtest/gtest.h>
#include "digitizer/serial_driver.h"
#include "digitizer/simulated_pc.h"
#include "support/case_names.h"

// A simulated PC installed as the port layer, with the driver at its start
// state; both are put back afterwards.
class SimulatedPCTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSerialDriver();
        SetPortLayer(&pc);
    }
    void TearDown() override {
        SetPortLayer(nullptr);
        ResetSerialDriver();
    }
    // COM1 at 9600 baud, no parity, 8 data bits, 1 stop bit, with the log
    // of the opening cleared.
    void OpenCom1() {
        ASSERT_TRUE(SerialOpen(0, 9600, 'N', 8, 1));
        pc.ClearLog();
    }
    // Every byte the buffer gives, and never more than it can hold: a
    // driver that gave bytes without end would fail the test, not hang it.
    std::vector<uint8_t> ReadAll() {
        std::vector<uint8_t> bytes;
        uint8_t b;
        while (bytes.size() <= 256 && SerialGetByte(b)) bytes.push_back(b);
        return bytes;
    }

    TSimulatedPC pc;
};
