#pragma once

// Finds the direction of map north on the tablet: the user digitizes the
// south and then the north end of a line parallel to north. Only the
// outcrop runs use it, for the dip directions.
void CalibrateNorth();
