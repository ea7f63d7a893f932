/*
 * Supplies the application's attribute tables and the palettes that point into them. AppPalette
 * decodes its three tables from hex text, while the dialog and window palettes are runs of
 * consecutive indices. The shared palettes are static, built on first use, so the returned
 * references stay valid; DialogPaletteWith returns a changed copy instead.
 */
#include "toolkit/palette.h"

namespace {
TPalette FromHex(const char* hex) {
    TPalette p;
    // Expects upper-case digits: 'F' gives 70 - 65 + 10 = 15.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    for (const char* s = hex; s[0] && s[1]; s += 2) {
        while (*s == ' ') ++s;
        // Skipping spaces may have reached the end of the string, so both digits are checked again
        // before they are read.
        if (!s[0] || !s[1]) break;
        p.push_back(char(nibble(s[0]) * 16 + nibble(s[1])));
    }
    return p;
}

// Gives count consecutive indices from first on: Range(8, 8) holds 8 to 15.
TPalette Range(uint8_t first, int count) {
    TPalette p;
    for (int i = 0; i < count; ++i) p.push_back(char(first + i));
    return p;
}
}

// The toolkit's 63 entries (desktop, menus, blue, cyan and grey windows,
// dialogs) followed by the program's own: 64-67 alert boxes, 68-71 help.
const TPalette& AppPalette(TAppPaletteKind kind) {
    static const TPalette color =
        FromHex("17 30 38 34 03 03 0C 17 1F 1A 31 31 1E 71 00 37 3F 3A 13 13 3E 21 00 70 7F 7A 13 13 70 7F "
                "00 70 7F 7A 13 13 70 70 7F 7E 20 2B 2F 78 2E 70 30 3F 3E 1F 2F 1A 20 72 31 31 30 1F 3E 31 "
                "13 00 00 4E 4A 4F 40 5F 5A 5E 50 ");
    static const TPalette blackWhite =
        FromHex("07 70 78 7F 07 07 0F 07 0F 07 70 70 07 70 00 07 0F 07 70 70 07 70 00 70 7F 7F 70 07 70 07 "
                "00 70 7F 7F 70 07 70 70 7F 7F 07 0F 0F 78 0F 78 07 0F 0F 0F 70 0F 07 70 70 70 07 70 0F 07 "
                "07 00 00 7F 7F 7F 70 7F 7F 7F 70 ");
    static const TPalette monochrome =
        FromHex("07 07 07 0F 70 70 70 07 0F 07 70 70 07 70 00 07 0F 07 70 70 07 70 00 70 70 70 07 07 70 07 "
                "00 70 70 70 07 07 70 70 70 0F 07 07 0F 70 0F 70 07 0F 0F 07 70 07 07 70 07 07 07 70 0F 07 "
                "07 00 00 70 70 70 70 70 70 70 70 ");
    switch (kind) {
    case apBlackWhite:
        return blackWhite;
    case apMonochrome:
        return monochrome;
    default:
        return color;
    }
}

const TPalette& DialogPalette() {
    static const TPalette p = Range(32, 32);
    return p;
}

TPalette DialogPaletteWith(std::initializer_list<std::pair<int, uint8_t>> changes) {
    TPalette p = DialogPalette();
    // Entries count from 1 but the string from 0, so a change to entry 1 sets p[0]. An entry must
    // lie within 1 to 32, as the index is not checked.
    for (auto [entry, target] : changes) p[size_t(entry - 1)] = char(target);
    return p;
}
const TPalette& BlueWindowPalette() {
    static const TPalette p = Range(8, 8);
    return p;
}
const TPalette& CyanWindowPalette() {
    static const TPalette p = Range(16, 8);
    return p;
}
const TPalette& GrayWindowPalette() {
    static const TPalette p = Range(24, 8);
    return p;
}
