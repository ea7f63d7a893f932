#pragma once
#include <cstdint>
#include <string>

// The kind of message, which gives the box its title.
constexpr uint16_t mfWarning = 0x0000;       // "Warning"
constexpr uint16_t mfError = 0x0001;         // "Error"
constexpr uint16_t mfInformation = 0x0002;   // "Information"
constexpr uint16_t mfConfirmation = 0x0003;  // "Confirm"

// Its buttons, placed in this order and centred on the bottom rows.
constexpr uint16_t mfYesButton = 0x0100;
constexpr uint16_t mfNoButton = 0x0200;
constexpr uint16_t mfOKButton = 0x0400;
constexpr uint16_t mfCancelButton = 0x0800;

constexpr int messageBoxWidth = 40, messageBoxHeight = 9;

// The toolkit's own message box: 40 x 9, centred on the desktop, the text
// wrapped from column 3, the first button focused (so Enter presses it). A
// text of more than four rows makes the box taller, never past the desktop.
// Runs modally and returns the ending command: the command of the button
// pressed, or cmCancel for Esc and the close icon (also without a desktop).
uint16_t MessageBox(const std::string& text, uint16_t options);
