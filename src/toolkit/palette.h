#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

// A palette maps a view's colour index (1-based) to an index of its owner's
// palette; the application's palette finally gives the attribute byte.
using TPalette = std::string;

inline TPalette MakePalette(std::initializer_list<uint8_t> bytes) {
    TPalette p;
    for (uint8_t b : bytes) p.push_back(char(b));
    return p;
}

// The application palette in its three variants.
enum TAppPaletteKind { apColor = 0, apBlackWhite = 1, apMonochrome = 2 };
const TPalette& AppPalette(TAppPaletteKind kind);
const TPalette& DialogPalette();  // 32 entries, application entries 32..63
// The dialog palette with some entries pointed at other application entries.
TPalette DialogPaletteWith(std::initializer_list<std::pair<int, uint8_t>> changes);
const TPalette& BlueWindowPalette();  // application entries 8..15
const TPalette& CyanWindowPalette();  // 16..23
const TPalette& GrayWindowPalette();  // 24..31

constexpr uint8_t errorAttr = 0xCF;
constexpr uint8_t shadowAttr = 0x08;
