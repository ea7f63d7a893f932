/*
 * Reads an exported file back with GDAL's C API and copies its first layer into plain structs,
 * which stay usable after the dataset is closed. ReadBack fills one TReadLayer with a TReadFeature
 * per feature; if the open fails, opened stays false and the rest empty. Ogrinfo takes the other
 * road and runs the command-line tool, returning its text and status.
 */
#pragma once
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>
#include "export/gdal_session.h"
#include "support/support.h"

// An export's output as GDAL reads it back: every feature's points and
// fields as text, the layer's CRS.
struct TReadFeature {
    std::vector<std::pair<double, double>> points;
    std::map<std::string, std::optional<std::string>> fields;  // empty for a null field
};
struct TReadLayer {
    bool opened = false;
    std::string name;
    std::string epsg;  // the layer's CRS as its EPSG code, if it has one
    std::string geometry;
    std::vector<TReadFeature> features;
};

inline TReadLayer ReadBack(const std::string& path, std::vector<const char*> openOptions = {}) {
    TGdalMessages quiet;
    TReadLayer out;
    // GDAL takes the options as an array ended by a null pointer, so even an empty list needs this
    // entry.
    openOptions.push_back(nullptr);
    GDALDatasetH ds = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, openOptions.data(), nullptr);
    if (!ds) return out;
    out.opened = true;
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    if (layer) {
        out.name = OGR_L_GetName(layer);
        OGRSpatialReferenceH srs = OGR_L_GetSpatialRef(layer);
        if (srs) {
            // The layer owns srs, and identifying the EPSG code can write to the object, so a
            // clone is used. The code string belongs to the clone and must be copied before
            // OSRRelease.
            OGRSpatialReferenceH copy = OSRClone(srs);
            OSRAutoIdentifyEPSG(copy);
            const char* code = OSRGetAuthorityCode(copy, nullptr);
            if (code) out.epsg = code;
            OSRRelease(copy);
        }
        out.geometry = OGRGeometryTypeToName(OGR_L_GetGeomType(layer));
        OGRFeatureDefnH defn = OGR_L_GetLayerDefn(layer);
        OGR_L_ResetReading(layer);
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            TReadFeature rf;
            if (OGRGeometryH g = OGR_F_GetGeometryRef(f)) {
                int n = OGR_G_GetPointCount(g);
                for (int i = 0; i < n; ++i) rf.points.push_back({OGR_G_GetX(g, i), OGR_G_GetY(g, i)});
            }
            for (int i = 0; i < OGR_FD_GetFieldCount(defn); ++i) {
                std::string name = OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(defn, i));
                if (OGR_F_IsFieldSetAndNotNull(f, i)) rf.fields[name] = std::string(OGR_F_GetFieldAsString(f, i));
                else rf.fields[name] = std::nullopt;
            }
            out.features.push_back(rf);
            // A feature from OGR_L_GetNextFeature belongs to the caller; its geometry g is freed
            // with it.
            OGR_F_Destroy(f);
        }
    }
    GDALClose(ds);
    return out;
}

// What ogrinfo (gdal-bin) says of a file, and its exit status.
inline std::string Ogrinfo(const std::string& args, int& status) {
    std::string out;
    FILE* p = ::popen(("ogrinfo " + args + " 2>&1").c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // This is the wait status of the shell: 0 means success, but an exit code of 1 arrives as 256
    // on Linux.
    status = ::pclose(p);
    return out;
}
