#pragma once

// Ties the tablet to a paper map: the user chooses X-Y or longitude-
// latitude coordinates, digitizes four known points of the map and types
// the map coordinates of each; the transform is then built and the north
// calibration follows.
void CalibrateMap();

// Converts the texts typed for known point PointCounter into the map
// coordinates of that point (a text that is not a number gives 0); false,
// after "Invalid input data.", when either is not a number.
[[nodiscard]] bool CheckMapEntry();
