/*
 * Picks the CRS text to offer; a remembered empty choice still beats the longitude-latitude
 * default.
 */
#include "export/export_settings.h"

std::string OfferedCrsText(const TSettings& s) {
    std::string map = s.Companion.Get(MapCrsKey, "");
    if (!map.empty()) return map;
    if (auto last = s.Companion.Get(ExportCrsKey)) return *last;
    return s.Calib.LonLat ? "EPSG:4326" : "";
}
