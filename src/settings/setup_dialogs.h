#pragma once
#include <cstdint>
#include <string>

// The printer-port and output-precision dialogs of the Setup menu, and the
// notice of the commands that are not built.

// The output precision typed into its dialog, judged as the dialog does:
// both texts must be decimal integers (leading blanks allowed); a width not
// greater than the decimals grows by 2; then the width must lie in 1..12
// and the decimals in 0..10. Width and decimals hold the values on Accepted.
enum class TPrecisionCheck { Accepted, Invalid, OutOfRange };
TPrecisionCheck CheckPrecision(const std::string& widthText, const std::string& decimalsText, int& width,
                               int& decimals);

void PrinterPortDialog();
void PrecisionDialog();
void NotImplemented();
