#pragma once
#include <string_view>
#include <vector>
#include "datafiles/data_kind.h"
#include "settings/control_points.h"
#include "toolkit/canvas_layer.h"
#include "toolkit/event.h"

class TMapViewWindow;
class TView;

// The Map window that draws what is digitized as it happens: the control
// points of the calibration and their outline, the features of the run
// and the puck's cross. There is at most one; what it shows is kept while
// it is closed and shown again when it opens.

// Where its positions are: map coordinates, or tablet counts while a map
// calibration takes its points (there is no map transform yet).
enum class TMapSpace { map, tablet };

// The live Map window in front, opened when it is closed; none (after the
// out-of-memory notice) when memory is too low to open it.
TMapViewWindow* ShowLiveMap();
// The live Map window, or none while it is closed.
TMapViewWindow* LiveMap();
TMapSpace LiveMapSpace();

// Once a pass of the event loop: the cross follows the puck while the
// tablet is open and its position gives a place on the map (else there is
// no cross), and what changed since the last pass is drawn.
void UpdateLiveMap();

// The prompt the live map stands beside (none between prompts): placed
// there now, and again whenever the desktop has changed its size.
void SetLiveMapPrompt(const TView* prompt);

// A map calibration takes its points: the map shows them in tablet
// counts, with the puck.
void MapShowCalibrationPoints(const std::vector<TWorldPoint>& tabletPoints);
// Control points in map coordinates (those of a calibration under review):
// a ring at each one in use and their outline, a dot at each one left out.
void MapShowControlPoints(const TControlPoints& points);
// Back to map coordinates and the control points of the calibration in
// use (the setup's), after a map calibration, completed or not.
void MapShowControlPointsInUse();

// A digitizing run begins: the map forgets the features of the run before
// and draws this run's as it writes them, each line read as a file of this
// kind is read when it is plotted.
void MapRunStarts(TDataKind kind);
// A line the run writes to its file. (A press that writes nothing, as one
// where the tablet gives no map position, draws nothing either.)
void MapRunLine(std::string_view line);

// Where the run's picture stands now; MapRunBackTo forgets what the run
// drew since (lines held for the disk that it never took: they are not in
// the file).
TLayerPlace MapRunPlace();
void MapRunBackTo(const TLayerPlace& place);

// What a prompt passes on, since it runs modally: '+', '-', the arrows
// and Home, and the wheel turned over the live Map window. True when the
// map took the event (it is then cleared).
bool PassToLiveMap(TEvent& event);

// Puts the live map back as at program start (for tests).
void ResetLiveMap();
