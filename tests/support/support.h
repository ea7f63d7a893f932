#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "host/host.h"
#include "support/case_names.h"
#include "toolkit/driver/headless.h"
#include "toolkit/program.h"
#include "toolkit/screen.h"

// Puts test doubles in place of the machine's services: a hand clock, a
// fixed time of day, a forced memory answer and a counting speaker, and a
// headless terminal of 80 x 25 that the test scripts.
class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest();
    ~HeadlessTest() override;

    // The screen's rows from..to (inclusive), joined by newlines, with
    // trailing blanks removed from each row.
    std::string Rows(int from, int to) const;
    std::string Row(int y) const { return Rows(y, y); }
    // The region's text exactly as shown.
    std::string Region(int x, int y, int w, int h) const;
    uint8_t Attr(int x, int y) const { return TheScreen().AttrAt(x, y); }
    // The screen position of the first occurrence of text, or (-1, -1).
    TPoint Find(const std::string& text) const;

    THandClock ticks;
    TFixedClock clock;
    TForcedMemory memory;
    TCountingSpeaker speaker;
    TRecordingShell shell;
    THeadlessDriver driver{80, 25, &ticks};
};

std::string RightTrim(const std::string& s);

// Fills what a pseudo-terminal holds for the reader of its master side
// with bytes that show nothing (bells), as a terminal that stopped reading
// has its fill: from then on whatever writes to it has nowhere to go until
// the master is read again. How many bytes it took.
size_t FillPseudoTerminal(int master);

// A file's bytes as they are on the disk; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// The names of what a folder holds, sorted, so a file left behind shows.
std::vector<std::string> FilesIn(const std::filesystem::path& dir);

// The standard output of a shell command, and its wait status.
std::string RunCommandOutput(const std::string& command, int& status);

// Puts the command in front of the program's events, as a menu choice would.
void PutCommand(TProgram& app, uint16_t command);

// Points and rectangles print as cells, so a failed comparison says where.
void PrintTo(const TPoint& p, std::ostream* os);
void PrintTo(const TRect& r, std::ostream* os);
struct TWorldPoint;
void PrintTo(const TWorldPoint& p, std::ostream* os);
