/*
 * Keeps the list of formats an export can write and finds formats in it by name. The list is built
 * on the first call of ExportFormats, from two tables checked against the drivers GDAL has, and
 * does not change afterwards, so an index or a reference into it stays good for the run.
 * WithExtension works on the text of a path alone and does not look at the disk.
 */
#include "export/export_formats.h"
#include <algorithm>
#include <gdal.h>
#include "export/gdal_session.h"
#include "host/utf8.h"

namespace {
// What the six formats a geologist most often wants keep.
const TExportFormat mainFormats[] = {
    {"GPKG", "GeoPackage", "gpkg", true, true, false, false, false},
    {"ESRI Shapefile", "Shapefile", "shp", true, true, false, false, true},
    {"GeoJSON", "GeoJSON", "geojson", true, true, false, false, false},
    {"CSV", "CSV", "csv", true, false, false, true, false},
    {"DXF", "DXF", "dxf", false, false, false, false, false},
    {"KML", "KML", "kml", true, true, true, false, false},
};

// Further file formats that take points and lines with any fields; the
// rest of GDAL's writers want a schema of their own (S-57, Interlis, GPX),
// write folders of tiles, or, as the spreadsheets do, drop the geometry.
struct TOtherFormat {
    const char* driver;
    bool keepsCrs;
    bool wgs84Only;
    bool manyFiles;
};
// The values follow the order of the struct: LIBKML's "true, true, false" keeps the CRS, holds WGS
// 84 only and makes a single file. What the table does not tell, Attributes and PointsAsXY, keeps
// the defaults of TExportFormat.
const TOtherFormat otherFormats[] = {
    {"FlatGeobuf", true, false, false}, {"GML", true, false, false},    {"MapInfo File", true, false, true},
    {"GeoJSONSeq", true, false, false}, {"SQLite", true, false, false}, {"JML", true, false, false},
    {"OGR_GMT", true, false, false},    {"LIBKML", true, true, false},
};

// A driver may name one extension or a list parted by spaces; of a list such as "abc def" the
// first, "abc", is taken. An empty result makes Installed pass the driver over.
std::string DriverExtension(GDALDriverH driver) {
    const char* ext = GDALGetMetadataItem(driver, GDAL_DMD_EXTENSION, nullptr);
    if (ext && *ext) return ext;
    const char* exts = GDALGetMetadataItem(driver, GDAL_DMD_EXTENSIONS, nullptr);
    if (!exts) return {};
    std::string first(exts);
    return first.substr(0, first.find(' '));
}

bool Writes(GDALDriverH driver) {
    return driver && GDALGetMetadataItem(driver, GDAL_DCAP_VECTOR, nullptr) &&
        GDALGetMetadataItem(driver, GDAL_DCAP_CREATE, nullptr);
}

std::vector<TExportFormat> Installed() {
    TGdalMessages quiet;
    std::vector<TExportFormat> formats;
    for (const TExportFormat& f : mainFormats)
        if (Writes(GDALGetDriverByName(f.Driver.c_str()))) formats.push_back(f);
    // Gathered apart, so that sorting by title leaves the main formats first and in their table's
    // order.
    std::vector<TExportFormat> others;
    for (const TOtherFormat& o : otherFormats) {
        GDALDriverH driver = GDALGetDriverByName(o.driver);
        if (!Writes(driver)) continue;
        std::string ext = DriverExtension(driver);
        if (ext.empty()) continue;
        const char* longName = GDALGetMetadataItem(driver, GDAL_DMD_LONGNAME, nullptr);
        TExportFormat f;
        f.Driver = o.driver;
        f.Title = longName && *longName ? longName : o.driver;
        f.Extension = ext;
        f.KeepsCrs = o.keepsCrs;
        f.Wgs84Only = o.wgs84Only;
        f.ManyFiles = o.manyFiles;
        others.push_back(f);
    }
    std::sort(others.begin(), others.end(),
              [](const TExportFormat& a, const TExportFormat& b) { return UpperCase(a.Title) < UpperCase(b.Title); });
    formats.insert(formats.end(), others.begin(), others.end());
    return formats;
}
}

const std::vector<TExportFormat>& ExportFormats() {
    static const std::vector<TExportFormat> formats = Installed();
    return formats;
}

// Driver names and titles are tried over the whole list before any extension. ".shp" loses its
// dot, matches no driver or title and is then found as the Shapefile's extension. An empty name
// finds nothing.
std::optional<TExportFormat> FindExportFormat(std::string_view name) {
    std::string wanted = UpperCase(name);
    if (!wanted.empty() && wanted.front() == '.') wanted.erase(0, 1);
    for (const TExportFormat& f : ExportFormats())
        if (UpperCase(f.Driver) == wanted || UpperCase(f.Title) == wanted) return f;
    // By extension, the first format that has it (KML before LIBKML).
    for (const TExportFormat& f : ExportFormats())
        if (UpperCase(f.Extension) == wanted) return f;
    return std::nullopt;
}

std::string WithExtension(const std::string& path, const std::string& extension) {
    size_t slash = path.rfind('/');
    size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    // The last dot counts only behind the start of the file's name. In "/data.d/map" the dot is at
    // 5 and the name starts at 8, so the path is kept whole and becomes "/data.d/map.gpkg";
    // "a.b.dat" loses just its last part and becomes "a.b.gpkg".
    size_t dot = path.rfind('.');
    // A dot that starts the name (".hidden") is no extension.
    std::string stem = dot != std::string::npos && dot > nameAt ? path.substr(0, dot) : path;
    return stem + "." + extension;
}
