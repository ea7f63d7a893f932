#pragma once
#include <cstddef>
#include <string>

// The HPGL command: asks for a line file and the plot parameters (kept in
// Settings.Hpgl), protects an existing output file and writes the plot.
void ConvertToHpgl();

// The notice shown when a plot is complete, with the count of lines that
// were skipped when there are any.
std::string HpglCompleteText(size_t skipped);
