/*
 * Builds the About box and closes it on a key, a mouse press or a timeout. The factory turns a
 * tick count into an absolute deadline, then stacks the block-letter rows, the version banner and
 * the tag line as static text. The dialog checks the deadline whenever an event reaches it, and
 * closes by way of the base dialog's cancel command.
 */
#include "app/about.h"
#include "app/startup.h"
#include "host/host.h"
#include "host/wake_times.h"
#include "toolkit/statictext.h"
#include "ui/commands.h"

namespace {
constexpr int letterWidth = 7, letterHeight = 8, letterGap = 2;
const char* const letters[6][letterHeight] = {
    {"##   ##", "##   ##", "##   ##", "##   ##", " ## ## ", " ## ## ", "  ###  ", "   #   "},
    {" ##### ", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", " ##### "},
    {"###### ", "##   ##", "##   ##", "###### ", "## ##  ", "##  ## ", "##   ##", "##   ##"},
    {"##   ##", "###  ##", "#### ##", "## ####", "##  ###", "##   ##", "##   ##", "##   ##"},
    {"#######", "##     ", "##     ", "#####  ", "##     ", "##     ", "##     ", "#######"},
    {"##     ", "##     ", "##     ", "##     ", "##     ", "##     ", "##     ", "#######"},
};
const char* const tagLine = "A quick and easy digitizing program for geologists.";
constexpr int boxWidth = 61, boxHeight = 19, innerWidth = boxWidth - 2;

std::string Centred(const std::string& s, int width) {
    // Counts bytes, so it suits single-byte text; text wider than the field gets no padding. The
    // 51-character tag line in 59 columns gets (59 - 51) / 2 = 4 spaces.
    size_t pad = size_t(std::max(0, (width - int(s.size())) / 2));
    return std::string(pad, ' ') + s;
}
}

std::vector<std::string> BlockLetterRows() {
    const size_t width = size_t(6) * (letterWidth + letterGap);
    // One row more than the letters have, so that the bottom row's shadow has somewhere to fall.
    std::vector<std::string> grid(letterHeight + 1, std::string(width, ' '));
    for (size_t l = 0; l < 6; ++l)
        for (size_t y = 0; y < letterHeight; ++y)
            for (size_t x = 0; x < letterWidth; ++x)
                if (letters[l][y][x] == '#') grid[y][l * (letterWidth + letterGap) + x] = '#';
    std::vector<std::string> rows;
    for (size_t y = 0; y <= letterHeight; ++y) {
        std::string row;
        for (size_t x = 0; x < width; ++x) {
            bool solid = grid[y][x] == '#';
            // A blank cell is shaded when its upper-left neighbour is solid.
            bool shade = !solid && x > 0 && y > 0 && grid[y - 1][x - 1] == '#';
            row += solid ? "█" : shade ? "░" : " ";
        }
        rows.push_back(row);
    }
    return rows;
}

TAboutDialog::TAboutDialog(const TRect& bounds, uint32_t deadline) : TDialog(bounds, ""), Deadline(deadline) {}

void TAboutDialog::HandleEvent(TEvent& event) {
    // The signed difference survives a wrap of the tick counter: at 0xFFFFFFFE with deadline 5 it
    // is -7, not yet due.
    bool due = int32_t(Host().ticks->Ticks() - Deadline) >= 0;
    if (!due) WakeAtTick(Deadline);
    if (event.what == evKeyDown || event.what == evMouseDown || due) {
        event = TEvent{};
        event.what = evCommand;
        event.message.command = cmCancel;
    }
    TDialog::HandleEvent(event);
}

TOwnedView<TAboutDialog> NewAboutDialog(uint32_t ticks) {
    auto d = MakeOwnedView<TAboutDialog>(TRect(0, 0, boxWidth, boxHeight), Host().ticks->Ticks() + ticks);
    d->helpCtx = hcAboutBox;
    d->options |= ofCentered;
    d->flags = 0;
    int row = 2;
    const int artWidth = 6 * (letterWidth + letterGap) - letterGap;
    // (59 - 52) / 2 = 3 columns; Centred would miscount here, since a block character takes
    // several bytes.
    int indent = (innerWidth - artWidth) / 2;
    for (const std::string& line : BlockLetterRows()) {
        d->Insert(new TStaticText(TRect(1, row, boxWidth - 1, row + 1), std::string(size_t(indent), ' ') + line));
        ++row;
    }
    std::string banner = "Version " + std::string(ProgramVersionText) + BannerText;
    d->Insert(new TStaticText(TRect(1, 11, boxWidth - 1, 12), Centred(banner, innerWidth)));
    d->Insert(new TStaticText(TRect(1, 13, boxWidth - 1, 14), Centred(tagLine, innerWidth)));
    return d;
}
