#pragma once
#include <array>
#include <cstdint>
#include <string>

// The digitizing runs behind the Digitize menu.

// Points (hcPointsRun): every spaced press is written at once. Wells
// (hcWellsRun) and outcrop positions (hcPositionRun): each press asks for
// the data that go with it, then writes one line.
void DigitizePoints(uint16_t mode);
// Lines (hcLinesRun) and contours (hcContoursRun): every record with a
// button held is written; Enter ends the line segment.
void DigitizeLines(uint16_t mode);
// Outcrops: centre, then the two ends of the strike line, then the
// "Outcrop Data" dialog; one line per outcrop.
void DigitizeOutcrops();

void WritePointRecord(const std::string& position, const std::string& data);

// The data of the "Outcrop Data" dialog, in its order.
struct TOutcropData {
    std::string Dip;        // up to 6 characters
    std::string Elevation;  // up to 10
    std::string Other;      // up to 128
};
void WriteOutcropRecord(const std::string& position, const std::string& dipDirection, const TOutcropData& data);
