#pragma once
#include <gtest/gtest.h>
#include "support/support.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/palette.h"
#include "toolkit/program.h"

// An application on the headless terminal and helpers to place a dialog
// and read its cells: controls are tested as a user meets them.
class ControlsTest : public HeadlessTest {
protected:
    ControlsTest() { app.InitApplication(); }
    ~ControlsTest() override { TProgram::appPalette = apColor; }  // a test may have switched it

    // The attribute byte of an application palette entry (1-based).
    static uint8_t AppAttr(int entry, TAppPaletteKind kind = apColor) {
        return uint8_t(AppPalette(kind)[size_t(entry - 1)]);
    }
    // A view's local point on the screen.
    static TPoint At(const TView* v, int x, int y) { return v->MakeGlobal({x, y}); }
    // The text of a view's rows as shown on the screen.
    std::string Picture(const TView* v) const {
        TPoint g = v->MakeGlobal({0, 0});
        return Region(g.x, g.y, v->size.x, v->size.y);
    }
    uint8_t AttrIn(const TView* v, int x, int y) const {
        TPoint g = v->MakeGlobal({x, y});
        return Attr(g.x, g.y);
    }
    // Shows the dialog on the desktop (not modal) and draws the screen.
    void Show(TDialog& d) {
        app.deskTop->Insert(&d);
        app.Flush();
    }
    uint16_t Run(TDialog& d) { return app.deskTop->ExecView(&d); }

    // Mouse steps at a view's local point, placed when the step runs (the
    // view's screen position is known only once its dialog is shown).
    THeadlessDriver& MouseAt(uint16_t what, const TView* v, int x, int y) {
        return driver.Then([=, this] { driver.QueueMouse(what, At(v, x, y), what == evMouseUp ? 0 : mbLeftButton); });
    }
    THeadlessDriver& ClickAt(const TView* v, int x, int y, bool doubleClick = false) {
        return driver.Then([=, this] {
            driver.QueueMouse(evMouseDown, At(v, x, y), mbLeftButton, doubleClick);
            driver.QueueMouse(evMouseUp, At(v, x, y), 0);
        });
    }

    TProgram app{driver};
};
