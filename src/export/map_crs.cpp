/*
 * Turns the user's CRS text into an EPSG code and a code into text or a name, with GDAL deciding
 * which codes exist. Each lookup makes a spatial reference, uses it briefly and releases it.
 */
#include "export/map_crs.h"
#include <charconv>
#include <ogr_srs_api.h>
#include "export/gdal_session.h"
#include "host/utf8.h"

namespace {
// The system of a code, in the order GIS programs give coordinates
// (easting or longitude first), or none when GDAL does not know it.
OGRSpatialReferenceH MakeSrs(int epsg) {
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    if (!srs) return nullptr;
    if (OSRImportFromEPSG(srs, epsg) != OGRERR_NONE) {
        OSRRelease(srs);
        return nullptr;
    }
    return srs;
}
}

bool ReadCrsText(std::string_view text, int& epsg, std::string& problem) {
    std::string t = TrimRight(TrimLeft(text));
    std::string upper = UpperCase(t);
    // Cleared first, so a refused text leaves 0 behind.
    epsg = 0;
    if (t.empty() || upper == "NONE") return true;
    std::string_view digits = upper;
    if (digits.substr(0, 5) == "EPSG:") digits.remove_prefix(5);
    int code = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // The whole text must be one positive number that fits an int: "epsg:32633" gives 32633, while
    // "32633x", "EPSG:" and "-5" are refused.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || code <= 0) {
        problem = "Not an EPSG code: " + t;
        return false;
    }
    // Takes GDAL's own complaint about an unknown code, so that only the message in problem
    // reaches the caller.
    TGdalMessages quiet;
    OGRSpatialReferenceH srs = MakeSrs(code);
    if (!srs) {
        problem = "Unknown CRS: EPSG:" + std::to_string(code);
        return false;
    }
    OSRRelease(srs);
    epsg = code;
    return true;
}

int ReadCrsTextQuietly(std::string_view text) {
    int epsg = 0;
    std::string problem;
    return ReadCrsText(text, epsg, problem) ? epsg : 0;
}

std::string CrsText(int epsg) { return epsg > 0 ? "EPSG:" + std::to_string(epsg) : std::string(); }

std::string CrsName(int epsg) {
    if (epsg <= 0) return {};
    TGdalMessages quiet;
    OGRSpatialReferenceH srs = MakeSrs(epsg);
    if (!srs) return {};
    const char* name = OSRGetName(srs);
    // Copied before the release, because the name belongs to the spatial reference.
    std::string result = name ? name : "";
    OSRRelease(srs);
    return result;
}
