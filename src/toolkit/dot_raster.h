#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A raster of dots shown with braille characters (U+2800 to U+28FF): each
// cell holds two columns of four dots. Dot (0, 0) is the top-left dot of
// the top-left cell; x grows to the right, y downwards. Each cell also keeps
// the ink of the dot drawn there last, so that the cell can take its colour.
class TDotRaster {
public:
    void Resize(int cellsWide, int cellsHigh);  // and clears
    void Clear();
    int CellsWide() const { return width; }
    int CellsHigh() const { return height; }
    int DotsWide() const { return width * 2; }
    int DotsHigh() const { return height * 4; }

    // Dots outside the raster are left out.
    void SetDot(int x, int y, uint8_t ink);
    bool Dot(int x, int y) const;
    // The dots of the straight line between two dot positions, both ends
    // included. The ends are real numbers, rounded to the nearest dot; a
    // line far outside the raster costs no more than its part inside, and
    // one with an end that is not a finite number draws nothing.
    void Line(double x0, double y0, double x1, double y1, uint8_t ink);

    // The braille dots of a cell (bit 0 is dot 1 ... bit 7 is dot 8) and
    // the ink of its last dot.
    uint8_t Bits(int cellX, int cellY) const { return bits[Index(cellX, cellY)]; }
    uint8_t Ink(int cellX, int cellY) const { return inks[Index(cellX, cellY)]; }

private:
    size_t Index(int cellX, int cellY) const { return size_t(cellY) * size_t(width) + size_t(cellX); }
    int width = 0, height = 0;
    std::vector<uint8_t> bits, inks;
};

// The braille character with these dots.
constexpr char32_t BrailleChar(uint8_t bits) { return char32_t(0x2800 + bits); }
// The dot bit of a dot at (column 0..1, row 0..3) within its cell.
uint8_t BrailleDotBit(int column, int row);
