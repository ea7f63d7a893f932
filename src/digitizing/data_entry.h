#pragma once
#include <cstdint>
#include <string>

// Asks for the data of a well (hcWellsRun), an outcrop position
// (hcPositionRun) or the elevation of a contour (hcContoursRun). The field
// starts empty; earlier entries are in its history list. True on Ok, with
// text the typed data; false when cancelled or memory was short.
[[nodiscard]] bool DataEntryDialog(std::string& text, uint16_t mode);
