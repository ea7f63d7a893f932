#include "toolkit/critical.h"
#include "toolkit/modal.h"
#include "toolkit/owned_view.h"
#include "toolkit/program.h"
#include "toolkit/text.h"

bool CriticalErrorsEnabled = true;

namespace {
constexpr const char* retryOrCancel = "~Enter~ Retry  ~Esc~ Cancel";
// Text and highlight: white and yellow on red, or the plain inverse.
constexpr uint16_t colorAttrs = 0x4E4F, monoAttrs = 0x7070;

// The question lies over the bottom row as a view of its own, on top of
// every other, so a redraw of the screen while it waits (an idle update, a
// terminal resize) keeps it shown; taking it away lets the row beneath
// show again.
class TCriticalLine : public TView {
public:
    TCriticalLine(const TRect& bounds, const std::string& t) : TView(bounds), text(t) {
        growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    }
    void Draw() override {
        uint16_t attrs = TProgram::appPalette == apMonochrome ? monoAttrs : colorAttrs;
        TDrawBuffer b(std::max(size.x, 1));
        b.MoveChar(0, U' ', uint8_t(attrs), size.x);
        b.MoveStr(1, text, uint8_t(attrs));
        int question = int(CStrLen(retryOrCancel));
        b.MoveCStr(size_t(std::max(size.x - 1 - question, 0)), retryOrCancel, attrs);
        WriteLine(0, 0, size.x, 1, b);
    }
    std::string text;
};
}

bool CriticalErrorRetry(const std::string& what) {
    TProgram* app = TProgram::application;
    if (!CriticalErrorsEnabled || !app) return false;
    TRect r = app->GetExtent();
    auto line = MakeOwnedView<TCriticalLine>(TRect(r.a.x, r.b.y - 1, r.b.x, r.b.y), what);
    app->Insert(line.get());
    app->Flush();
    bool retry = false;
    // The program ending answers Cancel.
    while (!EndOfRunsRequested()) {
        TEvent e;
        app->GetEvent(e);
        if (e.what == evKeyDown && e.keyDown.keyCode == kbEnter) {
            retry = true;
            break;
        }
        // The status line may have turned Esc into its cancel command.
        if ((e.what == evKeyDown && e.keyDown.keyCode == kbEsc) ||
            (e.what == evCommand && e.message.command == cmCancel))
            break;
    }
    line.reset();
    app->Flush();
    return retry;
}
