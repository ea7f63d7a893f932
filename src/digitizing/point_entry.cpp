/*
 * Pairs a press on the tablet with map coordinates typed by the user. TakeControlPoint runs the
 * prompt, then EnterMapCoordinates, whose check converts the typed texts through
 * MapCoordinatesFrom. Bad numbers reopen the dialog, while cancelling the dialog goes back to the
 * prompt.
 */
#include "digitizing/point_entry.h"

#include "digitizer/number_format.h"
#include "digitizing/prompt.h"
#include "host/number_text.h"
#include "toolkit/statictext.h"
#include "ui/commands.h"
#include "ui/entry_dialog.h"
#include "ui/message_box.h"

namespace {

constexpr uint8_t mapHistoryId = 3;

TEntryInputLine* AddCoordinateField(TEntryDialog* d, int row, const char* label) {
    TRect r;
    InputBounds12(24, row, r);
    auto* line = InsertEntryWithHistory(d, r, KnownPointTextMax, mapHistoryId, hcListSelect);
    d->Insert(new TStaticText(TRect(2, row, 22, row + 1), label));
    return line;
}

// Prefers the exact text and otherwise gives up decimals until it fits. Were the limit 12, the 15
// characters of -123.4567890123 would be retried with 12 decimals, then 11, down to 7, where
// -123.4567890 fits.
std::string FieldText(long double value) {
    std::string exact = RealToText(value);
    if (exact.size() <= KnownPointTextMax) return exact;
    for (int decimals = int(KnownPointTextMax); decimals >= 0; --decimals) {
        std::string text = FormatNumber(value, 0, decimals);
        if (text.size() <= KnownPointTextMax) return text;
    }
    return exact.substr(0, KnownPointTextMax);
}

}  // namespace

TEntryEnd EnterMapCoordinates(const std::string& caption, TKnownPointText& texts, uint16_t helpCtx,
                              const std::function<bool()>& check) {
    for (;;) {
        TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 50, 11), "Map Coordinates", helpCtx);
        if (!d) return TEntryEnd::NotCreated;
        bool lonLat = Settings.Calib.LonLat;
        d->Insert(new TStaticText(TRect(15, 2, 35, 3), caption));
        TEntryInputLine* x = AddCoordinateField(d.get(), 4, lonLat ? "   Enter Longitude:" : "Enter X coordinate:");
        TEntryInputLine* y = AddCoordinateField(d.get(), 6, lonLat ? "    Enter Latitude:" : "Enter Y coordinate:");
        x->SetText(texts.X);
        y->SetText(texts.Y);
        bool ok = d->ExecuteOkCancel();
        // Stored before the check because the callers' checks read these same texts; a failed
        // check then offers them again for correction.
        if (ok) texts = {x->Text(), y->Text()};
        d.reset();
        if (!ok) return TEntryEnd::Cancelled;
        if (check()) return TEntryEnd::Valid;
    }
}

bool MapCoordinatesFrom(const TKnownPointText& texts, long double& x, long double& y) {
    // Both texts are converted before either result is tested, so one message covers both fields.
    bool xValid = TextToReal(texts.X, x);
    bool yValid = TextToReal(texts.Y, y);
    if (xValid && yValid) return true;
    AlertBox("ERROR!", "Invalid input data.", cmOK, hcMessageBox);
    return false;
}

TKnownPointText TextsOf(const TControlPoint& point) { return {FieldText(point.MapX), FieldText(point.MapY)}; }

bool TakeControlPoint(const std::string& promptText, const std::string& caption, TKnownPointText& texts,
                      TControlPoint& point) {
    // The prompt counts its presses as points of the four; those stay as
    // they are.
    const uint16_t taken4 = PointCounter;
    for (;;) {
        const uint16_t end = RunPrompt(50, "Calibrate...", hcCalibratePrompt, promptText);
        PointCounter = taken4;
        if (end != cmOK) return false;
        // The raw position is copied before the dialog opens, and the caller's point is written
        // only once the coordinates are valid.
        TControlPoint taken{Settings.LastRawX, Settings.LastRawY, 0, 0, true};
        const TEntryEnd entry = EnterMapCoordinates(caption, texts, hcPointCoordinatesDialog,
                                                    [&] { return MapCoordinatesFrom(texts, taken.MapX, taken.MapY); });
        if (entry == TEntryEnd::NotCreated) return false;
        if (entry == TEntryEnd::Valid) {
            point = taken;
            return true;
        }
    }
}
