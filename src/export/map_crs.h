#pragma once
#include <string>
#include <string_view>

// The map's coordinate reference system as the user gives it: an EPSG code
// ("EPSG:32633", or the number alone), or nothing.

// The code of text, 0 for none (an empty text or "none"). False, with a
// message naming what was typed, for anything else and for a code GDAL
// does not know as a coordinate reference system.
[[nodiscard]] bool ReadCrsText(std::string_view text, int& epsg, std::string& problem);

// The code of text when it names one GDAL knows, else 0; nothing is said.
int ReadCrsTextQuietly(std::string_view text);

// "EPSG:32633", or empty for none.
std::string CrsText(int epsg);

// The name GDAL gives the system ("WGS 84 / UTM zone 33N"), or empty.
std::string CrsName(int epsg);
