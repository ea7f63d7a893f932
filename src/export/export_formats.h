#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The formats an export can write: GDAL's vector drivers that make files,
// as far as the installed GDAL has them. Not every format holds everything
// a data file has; each says what it keeps, and the export follows it.
// EPSG's code of longitude and latitude in WGS 84, what KML holds.
constexpr int wgs84Epsg = 4326;

struct TExportFormat {
    std::string Driver;       // GDAL's name of it: "GPKG"
    std::string Title;        // what the dialog shows: "GeoPackage"
    std::string Extension;    // of the file GDAL chooses it by, without the dot: "gpkg"
    bool Attributes = true;   // takes attribute fields (DXF takes none)
    bool KeepsCrs = true;     // stores the coordinate reference system
    bool Wgs84Only = false;   // holds longitude and latitude in WGS 84 only (KML): needs a CRS to reproject from
    bool PointsAsXY = false;  // points as X and Y columns, lines as WKT (CSV)
    bool ManyFiles = false;   // one file beside another with the same name (Shapefile)
};

// GeoPackage, Shapefile, GeoJSON, CSV, DXF and KML first, then the other
// file formats of the installed GDAL that take features of any kind.
const std::vector<TExportFormat>& ExportFormats();

// A format by GDAL's driver name or by its extension, without regard to case.
std::optional<TExportFormat> FindExportFormat(std::string_view name);

// path with its extension made the format's: "map.dat" becomes "map.gpkg";
// a name without extension gets one.
std::string WithExtension(const std::string& path, const std::string& extension);
