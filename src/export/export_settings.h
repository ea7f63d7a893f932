#pragma once
#include <string>
#include <string_view>
#include "settings/settings.h"

// What the export keeps in the setup's companion file. None of it belongs
// to a reset group: a reset leaves the map's CRS and the export's last
// choices as they are.
constexpr std::string_view MapCrsKey = "map.crs";              // "EPSG:32633", or absent
constexpr std::string_view ExportCrsKey = "export.crs";        // the dialog's last CRS ("" for none)
constexpr std::string_view ExportFormatKey = "export.format";  // GDAL's name of the last format

// The CRS an export offers: the setup's Map CRS when set, else the
// export's last choice, else EPSG:4326 after a longitude-latitude
// calibration, else none (empty).
std::string OfferedCrsText(const TSettings& settings);
