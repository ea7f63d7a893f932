#pragma once
#include <cstddef>
#include <string>
#include "digitizing/output_file.h"

// The output file of the digitizing run in progress.
extern std::string OutputFileName;  // also the hint of the run's prompt
extern TOutputFile OutputFile;

// Opens OutputFileName for appending, or creates it when there is no such
// file; false when neither can be done (an existing file is never emptied).
[[nodiscard]] bool OpenOutputFile();
// Writes what is still held, then closes the file. A failure not yet told
// (lines still held, or failed since the last segment's end) is told
// first. False when the system reported an error on closing (its sync
// included).
[[nodiscard]] bool CloseOutputFile();

// How a line whose write fails is dealt with.
enum class TLineKind {
    // Points, wells, outcrops: told at once ("OUTPUT ERROR!", "Disk
    // possibly full."); the line is not kept.
    Told,
    // A traced line or contour's coordinates, which come too fast for a
    // box: kept in memory, in order, and written before the next line;
    // OutputTroubleText says so meanwhile.
    Kept,
    // The end of a traced segment (ENDLINE): kept as above, and a failure
    // since the segment before is told as for Told.
    KeptAndTold,
};

// The bytes of failed lines kept in memory at the most. Coordinates that
// fail beyond it are lost (and counted); segment ends are always kept.
constexpr size_t HeldBytesMax = 4u << 20;

// Writes text as one line, after the lines still held, and draws it on the
// Map window unless it is lost. True when it and
// every line before it are in the file, and, for the told kinds, no failure
// is left untold.
bool WriteOutputLine(const std::string& text, TLineKind kind);
// Puts what the run wrote on the disk; a failure is told like a write's
// (unless tell is false: it was told already).
void FlushOutputFile(bool tell = true);

// The lines waiting in memory for the disk, and those lost past the bound.
size_t HeldLineCount();
size_t LostLineCount();
// The run's output trouble in words ("Write failed: 3 lines held"), or
// empty while every line is in the file.
std::string OutputTroubleText();

// Closes the file and forgets the run's state, as at program start.
void ResetRunOutput();
