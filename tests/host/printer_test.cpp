/*
 * Checks how a printer port is turned into a target, and how that target is probed, opened,
 * written and closed. The target comes from the environment or from a default and is either a path
 * or, after a '|', a command. Most tests follow the same path: set the target, open the port,
 * write bytes while watching the count and the reason, then close, where a command's exit status
 * comes to light. Real files, FIFOs, /dev/full and short shell commands play the printer.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include "host/printer.h"
#include "support/support.h"

namespace {

// A folder of its own, and VORNEL_LPT1 and PATH put back afterwards.
class PrinterTest : public ::testing::Test {
protected:
    PrinterTest() {
        std::filesystem::create_directories(dir);
        // PATH is saved before a test can replace it, and the destructor writes it back. The port
        // settings of the surrounding shell are cleared so that they cannot steer the tests.
        if (const char* p = std::getenv("PATH")) path = p;
        unsetenv("VORNEL_LPT1");
        unsetenv("VORNEL_LPT2");
    }
    ~PrinterTest() override {
        unsetenv("VORNEL_LPT1");
        unsetenv("VORNEL_LPT2");
        setenv("PATH", path.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    // Tests call this several times with one printers object and expect the next call to see the
    // new target.
    void Lpt1(const std::string& target) { setenv("VORNEL_LPT1", target.c_str(), 1); }
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornel-printer-" + std::to_string(::getpid()));
    std::string path;
    THostPrinterPorts printers;
};

struct StatusCase {
    const char* name;
    int lpStatus;
    uint8_t bios;
};

// The cast makes the byte print as a number; a uint8_t would go out as a character.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name << ": register 0x" << std::hex << c.lpStatus << " -> BIOS 0x" << int(c.bios);
}

class BiosStatusTest : public ::testing::TestWithParam<StatusCase> {};
}

// The result keeps the upper five bits and inverts the two lines that are active when low,
// acknowledge and error. For 0xD8 that is 0xD8 with 0x48 flipped, giving 0x90: not busy and
// selected. For 0xDF the low three bits are dropped first, which leads to the same 0x90.
TEST_P(BiosStatusTest, MapsTheParallelPortsStatusRegister) {
    EXPECT_EQ(BiosPrinterStatus(GetParam().lpStatus), GetParam().bios);
}

// The register: 0x80 not busy, 0x40 acknowledge (low when acknowledging),
// 0x20 paper out, 0x10 selected, 0x08 error (low on an error).
INSTANTIATE_TEST_SUITE_P(Table, BiosStatusTest,
                         ::testing::Values(StatusCase{"ReadyAndIdle", 0xD8, 0x90}, StatusCase{"Busy", 0x58, 0x10},
                                           StatusCase{"OutOfPaper", 0xF8, 0xB0}, StatusCase{"ErrorLineLow", 0xD0, 0x98},
                                           StatusCase{"Acknowledging", 0x98, 0xD0}, StatusCase{"OffLine", 0xC8, 0x80},
                                           StatusCase{"AllLinesLow", 0x00, 0x48},
                                           StatusCase{"UnusedBitsIgnored", 0xDF, 0x90}),
                         [](const ::testing::TestParamInfo<StatusCase>& testCase) {
                             // GoogleTest accepts letters, digits and underscores in a case name,
                             // and each must be unique, so the names in the table carry no spaces.
                             return std::string(testCase.param.name);
                         });

TEST_F(PrinterTest, TheEnvironmentNamesATargetForEachPort) {
    Lpt1("/tmp/office-printer");
    setenv("VORNEL_LPT2", "|lp -d office", 1);
    EXPECT_EQ(PrinterTarget(0), "/tmp/office-printer");
    EXPECT_EQ(PrinterTarget(1), "|lp -d office");
    // Ports count from 0, so LPT1 is 0 and LPT4 is 3.
    EXPECT_EQ(PrinterTarget(4), "") << "there is no LPT5";
}

TEST_F(PrinterTest, WithoutAParallelPortDeviceAnLpOnThePathPrintsToTheDefaultPrinter) {
    std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "lp") << "#!/bin/sh\ncat > /dev/null\n";
    // Without the execute permission a search of the path would not accept the file as a command.
    chmod((bin / "lp").c_str(), 0755);
    // The machine running the test may have a real parallel port, and the device goes before lp,
    // so the expected target depends on it.
    bool haveDevice = access("/dev/lp0", F_OK) == 0;
    // The first folder does not exist; the search has to pass over it and go on to the second.
    setenv("PATH", (dir.string() + "/nothing:" + bin.string()).c_str(), 1);
    EXPECT_EQ(PrinterTarget(0), haveDevice ? "/dev/lp0" : "|lp");
    setenv("PATH", (dir / "nothing").c_str(), 1);
    EXPECT_EQ(PrinterTarget(0), "/dev/lp0") << "no lp: the device name, which then reads as time-out";
    Lpt1("");
    EXPECT_EQ(PrinterTarget(0), "/dev/lp0") << "an empty setting counts as none";
}

TEST_F(PrinterTest, APathThatCannotBeOpenedReadsAsTimeOutAndAFileOrACommandAsReady) {
    // The parent folder is missing, so the file cannot be created on opening either.
    Lpt1((dir / "missing" / "printer").string());
    EXPECT_EQ(printers.Status(0), psTimeOut);
    Lpt1((dir / "printer").string());
    EXPECT_EQ(printers.Status(0), psReady);
    // The command would leave a file behind if it ran, which makes an unwanted start visible.
    Lpt1("|touch " + (dir / "ran").string());
    EXPECT_EQ(printers.Status(0), psReady);
    EXPECT_FALSE(std::filesystem::exists(dir / "ran")) << "reading the status runs no command";
    EXPECT_EQ(printers.Status(7), psTimeOut) << "a port beyond LPT4";
}

TEST_F(PrinterTest, AFifoWithoutAReaderIsNotOnLine) {
    // Nobody opens the reading end. A plain open for writing would wait for a reader, so the test
    // would hang here if the port were opened that way.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    Lpt1((dir / "fifo").string());
    EXPECT_EQ(printers.Status(0), psTimeOut);
    std::string reason;
    EXPECT_EQ(printers.Open(0, reason), nullptr);
    EXPECT_FALSE(reason.empty());
}

TEST_F(PrinterTest, AFileNamedAsPrinterIsCreatedAndEachPrintAddsToIt) {
    Lpt1((dir / "printer").string());
    for (const char* text : {"one\r\n\f", "two\r\n\f"}) {
        std::string reason;
        // Each round opens the port afresh, so the second text survives next to the first just
        // because opening does not truncate the file.
        auto device = printers.Open(0, reason);
        ASSERT_NE(device, nullptr) << reason;
        size_t written = 0;
        EXPECT_TRUE(device->Write(text, written, reason)) << reason;
        // Three letters, CR, LF and form feed make 6 bytes.
        EXPECT_EQ(written, 6u);
        EXPECT_TRUE(device->Close(reason)) << reason;
    }
    EXPECT_EQ(ReadWholeFile(dir / "printer"), "one\r\n\ftwo\r\n\f");
}

TEST_F(PrinterTest, ACommandReceivesTheBytesOnItsInput) {
    Lpt1("|cat > " + (dir / "out").string());
    // This is more than a Linux pipe holds by default (65536 bytes), so the write can finish just
    // if the command reads meanwhile.
    std::string reason, bytes(100000, 'x');
    bytes += "\f";
    auto device = printers.Open(0, reason);
    ASSERT_NE(device, nullptr) << reason;
    size_t written = 0;
    EXPECT_TRUE(device->Write(bytes, written, reason)) << reason;
    // The close waits for the command to end, so the output file is complete when it is read next.
    EXPECT_TRUE(device->Close(reason)) << reason;
    EXPECT_EQ(ReadWholeFile(dir / "out"), bytes);
}

TEST_F(PrinterTest, ACommandThatStopsReadingGivesAFailedWriteAndTheProgramGoesOn) {
    Lpt1("|echo 'no default destination' >&2; exit 1");
    std::string reason;
    auto device = printers.Open(0, reason);
    ASSERT_NE(device, nullptr) << reason;
    size_t written = 0;
    // The command never reads, and 300000 bytes do not fit in the pipe, so the write has to fail
    // part way. The broken pipe must come back as an error and not as a signal that ends the
    // process.
    EXPECT_FALSE(device->Write(std::string(300000, 'x'), written, reason));
    EXPECT_LT(written, 300000u);
    EXPECT_EQ(reason, "no default destination") << "the command's own word";
    // Cleared so that the text checked after the second write cannot be left over from the first.
    reason.clear();
    EXPECT_FALSE(device->Write("again", written, reason)) << "a retry cannot reach a command that has ended";
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(reason, "no default destination");
    EXPECT_FALSE(device->Close(reason));
}

TEST_F(PrinterTest, ACommandThatFailsAfterTakingEverythingIsReportedAtTheEnd) {
    Lpt1("|cat > /dev/null; exit 3");
    std::string reason;
    auto device = printers.Open(0, reason);
    ASSERT_NE(device, nullptr);
    size_t written = 0;
    // cat takes everything, so the write succeeds; the exit status is known no earlier than the
    // close. The command prints no error of its own, so the reason names the status instead.
    EXPECT_TRUE(device->Write("line\r\n\f", written, reason));
    EXPECT_FALSE(device->Close(reason));
    EXPECT_EQ(reason, "the print command failed (exit status 3)");
}

TEST_F(PrinterTest, AFileOnAFullDiskFailsTheWriteWithTheReason) {
    Lpt1("/dev/full");
    EXPECT_EQ(printers.Status(0), psReady) << "not a parallel port: nothing to say against it";
    std::string reason;
    auto device = printers.Open(0, reason);
    ASSERT_NE(device, nullptr) << reason;
    // Starts at a value the write cannot produce, so the 0 checked below must have been stored by
    // the call.
    size_t written = 99;
    EXPECT_FALSE(device->Write("line\r\n", written, reason));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(reason, "No space left on device");
}

// A request to end the program must not wait for a printer that takes
// nothing: the wait ends as soon as the program asks for its end, long
// before the printer's own time-out (here far longer than the command).
TEST_F(PrinterTest, AWaitForAPrinterEndsWhenTheProgramAsksForItsEnd) {
    // Ten minutes in milliseconds, against a command that ends after three seconds.
    printers.writeTimeoutMs = 10 * 60 * 1000;
    Lpt1("|sleep 3");
    std::string reason;
    auto device = printers.Open(0, reason);
    ASSERT_NE(device, nullptr) << reason;
    int asked = 0;
    // The function answers no three times and yes on the fourth call, so a count of 4 shows that
    // the write stopped at the first yes.
    SetPrinterWaitEnd([&] { return ++asked > 3; });
    size_t written = 0;
    // One MiB is far beyond what the pipe holds, so the write is bound to wait.
    EXPECT_FALSE(device->Write(std::string(1 << 20, 'x'), written, reason));
    EXPECT_EQ(reason, "printer time-out") << "ended by the request, not by the command's end";
    EXPECT_EQ(asked, 4);
    asked = 0;
    // How the close went is not the point here, only that its wait asks.
    (void)device->Close(reason);
    EXPECT_GT(asked, 0) << "the wait for the command's end is asked too";
    // The function refers to the local counter and is kept outside the fixture, so it must be
    // taken out before the counter goes. The checks since it was set are of the kind that do not
    // leave the test early.
    SetPrinterWaitEnd({});
}

TEST_F(PrinterTest, APrinterThatTakesNothingTimesOut) {
    // The time-out is a tenth of the command's one second, so it runs out while the command still
    // holds the pipe open without reading.
    printers.writeTimeoutMs = 100;
    Lpt1("|sleep 1");
    std::string reason;
    auto device = printers.Open(0, reason);
    ASSERT_NE(device, nullptr);
    size_t written = 0;
    EXPECT_FALSE(device->Write(std::string(1 << 20, 'x'), written, reason));
    EXPECT_EQ(reason, "printer time-out");
    EXPECT_GT(written, 0u) << "the pipe took what it holds";
    EXPECT_LT(written, size_t(1 << 20));
}
