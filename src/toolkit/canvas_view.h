#pragma once
#include <memory>
#include <vector>
#include "toolkit/canvas_layer.h"
#include "toolkit/canvas_projection.h"
#include "toolkit/dot_raster.h"
#include "toolkit/view.h"

// A view that draws layers of points and strokes as braille dots, each
// layer in its colour where the screen has colours, with a cross of dots
// for a cursor (the cross). Both axes have the same scale (see
// TCanvasProjection). Layers that are not visible are left out.
//
// Until the user zooms or pans, the view follows what it shows: it fits
// everything in sight (the base box and every visible layer; the cross
// alone when there is nothing else), and fits again, with room to spare, when a point
// added falls outside. Home goes back to that.
//
// Keys while it has the focus (and whatever its owner passes on): '+' and
// '-' zoom in and out at the cross (at the centre while the cross is out
// of sight), the arrows pan by a quarter of the view, Home shows everything.
// The wheel zooms at the mouse, and dragging with the button held pans.
//
// Changes do not draw at once: Update draws them, once, however many came,
// so a caller fed by a fast source calls it once per pass of its loop.
// What the keys and the mouse change is drawn at once.
class TCanvasView : public TView {
public:
    explicit TCanvasView(const TRect& bounds);

    // Layers draw in the order added, a later one over an earlier one.
    // The same layer may be shown by several views.
    size_t AddLayer(std::shared_ptr<TCanvasLayer> layer);
    size_t LayerCount() const { return layers.size(); }
    TCanvasLayer& Layer(size_t i) { return *layers[i]; }

    // Changes to a layer made through the view cost only what they add to
    // the picture.
    void AddMark(size_t layer, TWorldPoint at, TMarkKind kind, double bearing = 0);
    void StrokeTo(size_t layer, TWorldPoint p);
    void EndStroke(size_t layer) { layers[layer]->EndStroke(); }
    // Any other change to a layer: the picture is made again.
    void LayersChanged();

    // What "everything" includes besides the layers.
    void SetBaseBox(const TWorldBox& box);
    void SetXScale(double factor);
    void SetCross(TWorldPoint p);
    void HideCross();
    bool CrossShown() const { return crossShown; }
    TWorldPoint Cross() const { return crossAt; }
    // The cross's colour, 0 to 15.
    uint8_t crossColour = 0x0C;

    void ZoomIn();
    void ZoomOut();
    void Pan(int across, int up);  // in quarters of the view, right and up positive
    void ShowAll();
    // Shows the box as large as it fits, centred, and stops following.
    void ShowArea(const TWorldBox& box);
    bool Following() const { return following; }
    const TCanvasProjection& Projection() const { return projection; }

    // Draws what changed since the last drawing, if anything did.
    void Update();
    bool UpdatePending() const { return pending; }

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    const TPalette& GetPalette() const override;

private:
    void Fit();
    // Fits again when following and p is out of sight; true when it did.
    bool Refollow(TWorldPoint p);
    void Changed() { pending = true; }
    void Invalidate();
    void Rasterize();
    void DrawMark(const TMark& mark, uint8_t ink);
    void DrawStroke(std::span<const TWorldPoint> stroke, uint8_t ink);
    void DrawSegment(TWorldPoint a, TWorldPoint b, uint8_t ink);
    void DrawFarSegment(TWorldPoint a, TWorldPoint b, uint8_t ink);
    void DrawCross(TDotRaster& raster) const;
    uint8_t InkAttr(uint8_t ink, uint8_t normal) const;
    TWorldPoint ZoomPoint() const;
    void ZoomBy(TWorldPoint at, double factor);
    void DragPan(TEvent& event);
    void SyncSize();

    std::vector<std::shared_ptr<TCanvasLayer>> layers;
    TCanvasProjection projection;
    TDotRaster raster;
    TWorldBox baseBox;
    TWorldPoint crossAt;
    bool crossShown = false;
    bool following = true;
    bool rasterValid = false;
    bool pending = true;
};
