#pragma once
#include "host/clock.h"
#include "host/file_device.h"
#include "host/memory.h"
#include "host/printer.h"
#include "host/shell.h"
#include "host/speaker.h"
#include "host/ticks.h"

// The machine services the program uses, one interface each. The host's own
// implementations are installed at start; a test installs its doubles and
// puts the host ones back with ResetHost.
struct THost {
    TTickSource* ticks;
    TClockSource* clock;
    TMemoryStatus* memory;
    TSpeaker* speaker;
    TShellRunner* shell;
    TPrinterPorts* printers;
    TFileDevice* files;  // under the digitized data files
};

THost& Host();
void ResetHost();
