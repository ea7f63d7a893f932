#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "settings/control_points.h"
#include "settings/settings.h"

// Taking one known point of a map calibration: the press on the tablet and
// the "Map Coordinates" dialog in which its map coordinates are typed.

enum class TEntryEnd { Valid, Cancelled, NotCreated };

// The "Map Coordinates" dialog with caption over the two fields, which
// open with texts; texts takes what was typed at every Ok. After an Ok,
// check decides (it says why when it refuses), and the dialog opens again
// with the texts just typed until check is content or the dialog is
// cancelled.
TEntryEnd EnterMapCoordinates(const std::string& caption, TKnownPointText& texts, uint16_t helpCtx,
                              const std::function<bool()>& check);

// The map coordinates the texts stand for. Both conversions take place, a
// text that is not a number giving 0; when either is not one, the user is
// told "Invalid input data." and the result is false.
bool MapCoordinatesFrom(const TKnownPointText& texts, long double& x, long double& y);

// The texts a point's map coordinates are offered with: as short as they
// read back exactly, or as many decimals as the field's room allows.
TKnownPointText TextsOf(const TControlPoint& point);

// A control point past the first four, or one digitized again: the
// prompt with promptText until a press, then the map coordinates under
// caption, offered with texts (which take what was typed). Cancelling the
// dialog asks for the press again. False, with point unchanged, when the
// prompt was cancelled, the tablet went away or a dialog could not be made.
[[nodiscard]] bool TakeControlPoint(const std::string& promptText, const std::string& caption, TKnownPointText& texts,
                                    TControlPoint& point);
