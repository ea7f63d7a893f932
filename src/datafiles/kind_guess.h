#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "datafiles/byte_source.h"
#include "datafiles/data_file.h"
#include "datafiles/data_kind.h"

// Which kind of data file a file is, as far as its lines tell. Some kinds
// look alike: a points file is a lines file without ENDLINE, a wells file a
// contour file without ENDLINE (when its texts are short), and a wells file
// and an outcrop-positions file are written alike. So this is a guess that
// the user sees and may change.
enum class TGuessVerdict {
    Sure,        // only one kind fits (or wells and outcrop positions, which read alike)
    Ambiguous,   // several kinds fit every line; Kind is the likeliest
    Mixed,       // no kind fits every line: runs of different kinds wrote to it
    Empty,       // nothing but blank lines, or only ENDLINE lines
    NotData,     // no line is one that a run writes
    Binary,      // it holds NUL bytes: not a text file
    ReadFailed,  // it could not be read to its end
};

struct TKindGuess {
    TGuessVerdict Verdict = TGuessVerdict::Empty;
    TDataKind Kind = TDataKind::Points;  // the likeliest kind, when there is one
    std::vector<TDataKind> Candidates;   // every kind that fits all the data lines (or, when mixed, any)
    uint64_t DataLines = 0;              // lines with a coordinate pair
    TLineNumbers Unreadable;             // lines no run writes
    // The file can be exported as Kind without asking.
    bool Decided() const { return Verdict == TGuessVerdict::Sure; }
};

// Reads the source from where it stands: all of it, or the lines that
// begin within its first maxBytes (a guess that must not keep the user
// waiting on a file of gigabytes).
TKindGuess GuessDataKind(TByteSource& source, uint64_t maxBytes = UINT64_MAX);

// A sentence about the guess for a message, naming the file as name: "is a
// lines file", "may be a points or a lines file", ...
std::string GuessSentence(const TKindGuess& guess, const std::string& name);
