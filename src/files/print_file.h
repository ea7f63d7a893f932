#pragma once
#include <cstdint>
#include <string>

// The Print A File command: choose a text file and send it to the printer
// port of the settings, each line followed by CR LF and the whole by a form
// feed, while a prompt offers to stop at any key.
void PrintFile(const std::string& wildCard);

// The printer on the port (0 to 3 = LPT1 to LPT4) reports time-out, an I/O
// error or no paper, or is busy.
bool PrinterNotReady(uint16_t port);
