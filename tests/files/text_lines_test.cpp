/*
 * Checks the line reader against real files: tests write bytes into a temporary folder, read them
 * back into a TLineCollection and compare the line count, the text, the reported width and the Cut
 * flag. The fixture's Write returns the path that Read or a direct call to ReadTextLines then
 * takes. Two tests hand over callbacks that end the reading early, one by lines stored and one by
 * reads made.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "files/text_lines.h"

namespace {
class TextLinesTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vornel-lines-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file closed before the path is returned. Binary mode keeps line ends exactly as
        // given.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    TLineCollection Read(const std::string& path, int& width) {
        TLineCollection lines(100, 25);
        // EXPECT rather than ASSERT: the ASSERT macros return without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(ReadTextLines(path, lines, width, nullptr));
        return lines;
    }
};
}

TEST_F(TextLinesTest, LinesEndWithLfOrCrLfAndEmptyLinesCount) {
    int width = -1;
    // "four" has no line end and still counts, which makes four lines with the empty one.
    TLineCollection lines = Read(Write("a.txt", "one\r\n\r\nthree\nfour"), width);
    ASSERT_EQ(lines.Count(), 4);
    EXPECT_EQ(lines.Line(0), "one");
    EXPECT_EQ(lines.At(1), nullptr) << "an empty line is stored as no string";
    EXPECT_EQ(lines.Line(2), "three");
    EXPECT_EQ(lines.Line(3), "four");
    // The longest line is "three", 5 bytes; the "\r" before a line end is not counted.
    EXPECT_EQ(width, 5);
}

TEST_F(TextLinesTest, AnEmptyFileHasNoLines) {
    // Starting at -1 shows that the reader itself sets the width to 0.
    int width = -1;
    EXPECT_EQ(Read(Write("empty", ""), width).Count(), 0);
    EXPECT_EQ(width, 0);
}

TEST_F(TextLinesTest, LongLinesKeepTheirFirst255BytesWithoutSplittingACharacter) {
    int width = 0;
    std::string longLine(300, 'x');
    std::string huge(100000, 'y');
    // "é" takes two bytes in UTF-8, here the 255th and 256th. Keeping 255 bytes would leave half
    // of it, so only the 254 before it stay.
    std::string utf8 = std::string(254, 'a') + "é" + "tail";
    TLineCollection lines = Read(Write("long", longLine + "\n" + huge + "\nnext\n" + utf8 + "\n"), width);
    ASSERT_EQ(lines.Count(), 4);
    EXPECT_EQ(lines.Line(0), std::string(255, 'x'));
    EXPECT_EQ(lines.Line(1), std::string(255, 'y'));
    EXPECT_EQ(lines.Line(2), "next") << "the rest of a long line is skipped, not taken as lines";
    EXPECT_EQ(lines.Line(3), std::string(254, 'a'));
    EXPECT_EQ(width, 255);
}

TEST_F(TextLinesTest, ReadingStopsWhenTheLineStoreIsFullOrMemoryRunsLow) {
    std::string many;
    for (int i = 0; i < 20000; ++i) many += "line\n";
    std::string path = Write("many", many);
    int width = 0;
    TLineCollection full = Read(path, width);
    EXPECT_EQ(full.Count(), maxCollectionSize);
    EXPECT_TRUE(full.Cut);
    TLineCollection lines(100, 25);
    int calls = 0;
    // The callback says no three times and yes on the fourth call, and three lines are stored. A
    // reading cut short this way still returns true; only Cut tells that lines are left out.
    EXPECT_TRUE(ReadTextLines(path, lines, width, [&] { return ++calls > 3; }));
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_TRUE(lines.Cut);
}

TEST_F(TextLinesTest, AFileThatFitsExactlyIsNotCut) {
    std::string exact;
    // The line end after the last line that fits must not be taken for the start of one more, or
    // Cut would be set.
    for (int i = 0; i < maxCollectionSize; ++i) exact += "line\n";
    int width = 0;
    TLineCollection lines = Read(Write("exact", exact), width);
    EXPECT_EQ(lines.Count(), maxCollectionSize);
    EXPECT_FALSE(lines.Cut);
}

TEST_F(TextLinesTest, MissingFilesAndDirectoriesCannotBeOpened) {
    EXPECT_FALSE(CanOpenTextFile((dir / "missing").string()));
    // Linux lets a directory be opened for reading and fails only at the read, so a successful
    // open alone does not prove a text file.
    EXPECT_FALSE(CanOpenTextFile(dir.string()));
    EXPECT_FALSE(CanOpenTextFile(""));
    EXPECT_TRUE(CanOpenTextFile(Write("ok", "x")));
    TLineCollection lines(10, 4);
    int width = 0;
    EXPECT_FALSE(ReadTextLines(dir.string(), lines, width, nullptr));
}

TEST_F(TextLinesTest, AHundredMegabyteFileWithoutLineEndsReadsAsOneCutLine) {
    std::string path = (dir / "huge").string();
    { std::ofstream(path, std::ios::binary); }
    // Growing the file fills it with zero bytes without writing them here. The file must exist
    // first, hence the stream opened and closed above.
    std::filesystem::resize_file(path, uintmax_t(100) * 1024 * 1024);
    int width = 0;
    TLineCollection lines = Read(path, width);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Line(0).size(), 255u);
}

TEST_F(TextLinesTest, BinaryBytesAreKeptAsRead) {
    int width = 0;
    // The length 5 is needed because the bytes include a zero; without it the string would end
    // after three.
    TLineCollection lines = Read(Write("bin", std::string("\x01\x02\xff\x00z", 5)), width);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Line(0), std::string("\x01\x02\xff\x00z", 5));
}

// A file of gigabytes, or one line of them without a line end, would keep
// the program reading long after the user asked it to end: the reader asks
// before every read whether to go on and takes the file as ended there.
TEST_F(TextLinesTest, AStopAskedForEndsTheReadingInsideALongLine) {
    std::string path = Write("stop", "first\n" + std::string(size_t(64) * 1024, 'x') + "\nlast\n");
    int asked = 0;
    // Calls one and two let a read go ahead and the third stops. Two reads bring in "first" and
    // only part of the 64 KB line, so the stop falls inside it.
    auto stopAfterTwoReads = [&] { return ++asked > 2; };
    TLineCollection lines(10, 4);
    int width = 0;
    ASSERT_TRUE(ReadTextLines(path, lines, width, nullptr, stopAfterTwoReads));
    EXPECT_EQ(asked, 3) << "asked before each read, and no read after the yes";
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Line(0), "first");
    EXPECT_EQ(lines.Line(1), std::string(255, 'x')) << "the line read so far";
    EXPECT_TRUE(lines.Cut) << "not all of the file";

    // The same file with a callback that never stops gives all three lines, so the cut above came
    // from the stop alone.
    TLineCollection all(10, 4);
    ASSERT_TRUE(ReadTextLines(path, all, width, nullptr, [] { return false; }));
    ASSERT_EQ(all.Count(), 3);
    EXPECT_EQ(all.Line(2), "last");
    EXPECT_FALSE(all.Cut);
}
