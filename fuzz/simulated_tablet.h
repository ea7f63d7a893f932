#pragma once
// COM1 of a simulated PC, open at 9600 baud 8N1, for the record readers'
// fuzz targets: each input gets a fresh machine and a closed, empty driver.
#include <cstdlib>
#include <string>
#include "digitizer/records.h"
#include "digitizer/serial_driver.h"
#include "digitizer/simulated_pc.h"

class TSimulatedTablet {
public:
    TSimulatedTablet() {
        ResetSerialDriver();
        SetPortLayer(&pc);
        if (!SerialOpen(0, 9600, 'N', 8, 1)) std::abort();
    }
    ~TSimulatedTablet() {
        SerialClose();
        SetPortLayer(nullptr);
        ResetSerialDriver();
    }
    TSimulatedTablet(const TSimulatedTablet&) = delete;
    TSimulatedTablet& operator=(const TSimulatedTablet&) = delete;

    // One record in the format (0 ASCII, 1..4 binary), into line or reading.
    static bool Read(int format, std::string& line, TDigitizerReading& reading) {
        return format == 0 ? ReadAsciiRecord(line) : ReadBinaryRecord(format, reading);
    }

    TSimulatedPC pc;
};
