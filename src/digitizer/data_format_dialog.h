#pragma once
#include <array>
#include <string>

// The "Data Format" dialog: which of the five record formats the tablet
// sends, or that it is a USB tablet read as an input device; for ASCII it
// goes on to the "ASCII Format Parameters" dialog, where the button
// character and the two numbers stand in a line, and for the input device
// to the "Input Device" dialog. The chosen format takes effect at once
// when the coordinates show.
void DataFormatDialog();

// The texts of the ASCII format dialog in its order: button position, X
// start, X length, Y start, Y length. Filled from the layout each time the
// data-format dialog starts.
extern std::array<std::string, 5> AsciiLayoutTexts;

// Stores the five texts in the ASCII layout when each is an integer
// (decimal, or '$' and hexadecimal digits); otherwise says "Invalid input
// data." and stores nothing. No range is checked: cutting the record's
// fields copes with any position.
[[nodiscard]] bool CheckAsciiLayout();
