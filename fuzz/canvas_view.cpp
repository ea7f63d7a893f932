// The Map window's canvas fed fuzzed points (any doubles, from the largest
// to the smallest, and the none numbers a file cannot hold but a sum can
// make), marks, ends of strokes, zooms, pans, Home, a cross and sizes, and
// drawn after each step: nothing crashes and every drawing ends (a line
// far out of a deep zoom is cut to what is in sight, never walked dot by
// dot), and the view's centre and scale stay finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "toolkit/canvas_view.h"
#include "toolkit/desktop.h"
#include "toolkit/driver/headless.h"
#include "toolkit/program.h"

namespace {
// Takes the next 8 bytes as a double; 0 once the bytes run out.
double NextDouble(const uint8_t*& data, size_t& size) {
    double v = 0;
    if (size >= sizeof v) {
        std::memcpy(&v, data, sizeof v);
        data += sizeof v;
        size -= sizeof v;
    }
    return v;
}

void CheckView(const TCanvasView& canvas) {
    const TCanvasProjection& p = canvas.Projection();
    if (!IsFinite(p.Centre()) || !std::isfinite(p.Scale()) || !(p.Scale() > 0)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static THeadlessDriver driver(80, 25);
    static TProgram* app = [] {
        auto* program = new TProgram(driver);
        program->InitApplication();
        return program;
    }();
    auto* canvas = new TCanvasView(TRect(0, 0, 20, 6));
    app->deskTop->Insert(canvas);
    canvas->AddLayer(std::make_shared<TCanvasLayer>(0x0E));
    canvas->AddLayer(std::make_shared<TCanvasLayer>(0x0A));
    while (size > 0) {
        const uint8_t op = *data++;
        --size;
        const size_t layer = op & 1;
        switch ((op >> 1) % 12) {
        case 0:
        case 1:
        case 2: {
            double x = NextDouble(data, size), y = NextDouble(data, size);
            canvas->StrokeTo(layer, {x, y});
            break;
        }
        case 3: {
            double x = NextDouble(data, size), y = NextDouble(data, size), bearing = NextDouble(data, size);
            canvas->AddMark(layer, {x, y}, TMarkKind(op % 3), bearing);
            break;
        }
        case 4:
            canvas->EndStroke(layer);
            break;
        case 5:
            canvas->ZoomIn();
            break;
        case 6:
            canvas->ZoomOut();
            break;
        case 7:
            canvas->Pan(int(op % 5) - 2, int(op / 5 % 5) - 2);
            break;
        case 8:
            canvas->ShowAll();
            break;
        case 9: {
            double x = NextDouble(data, size), y = NextDouble(data, size);
            canvas->SetCross({x, y});
            break;
        }
        case 10:
            canvas->SetXScale(NextDouble(data, size));
            break;
        case 11:
            canvas->ChangeBounds(TRect(0, 0, 1 + op % 70, 1 + op / 70 % 20));
            break;
        }
        canvas->Update();
        CheckView(*canvas);
    }
    app->deskTop->Remove(canvas);
    delete canvas;
    return 0;
}
