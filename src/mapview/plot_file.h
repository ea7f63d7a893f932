#pragma once
#include <optional>
#include <string>
#include "datafiles/kind_guess.h"

// File > Plot A File...: a data file chosen in the file dialog is drawn in a
// Map window, in a colour of its own: added as a layer to the plot's Map
// window in front, or in a new Map window titled with its name (the live
// Map window keeps to the calibration and the run). Lines it cannot read
// are counted and named in a message.
void PlotFile(const std::string& wildCard);
// The same for a file named; false (after the message) when nothing of it
// could be drawn.
bool PlotFileNamed(const std::string& name);

// Whether the points of a file of this guess may be read either joined into
// lines or one by one (a points file is a lines file without ENDLINE): the
// kinds to choose between, segments first.
struct TJoinChoice {
    TDataKind joined, apart;
};
std::optional<TJoinChoice> JoinChoice(const TKindGuess& guess);
