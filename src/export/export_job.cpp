/*
 * Carries the features of a data file into a GDAL dataset, in steps small enough for a caller to
 * show progress between them. Start checks the request, creates the dataset under a temporary name
 * and sets the state to Running; Step then moves features from the reader through Write until the
 * reader has no more, and Finish closes the dataset and puts the files in place. Fail and Cancel
 * close the dataset and discard the temporary files instead. Failed disk writes are noticed by
 * comparing the program-wide count of CheckedWriteFailures with its value at the start.
 */
#include "export/export_job.h"
#include <cstdint>
#include <sys/stat.h>
#include <vector>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>
#include "export/checked_files.h"
#include "export/gdal_session.h"
#include "export/map_crs.h"
#include "host/file_paths.h"
#include "toolkit/text.h"

namespace {
struct TFieldSpec {
    const char* name;
    OGRFieldType type;
};

// The attributes of each kind. Names fit a Shapefile's 10 characters. A
// figure is a number where its text is one; where it is not, the number
// is empty and the text goes to the field beside it.
const std::vector<TFieldSpec>& FieldsOf(TDataKind kind) {
    // The order in these lists is a contract with Write, which addresses fields by their place: 0
    // is the line in each of them.
    static const std::vector<TFieldSpec> points = {{"line", OFTInteger}};
    static const std::vector<TFieldSpec> wells = {{"line", OFTInteger}, {"text", OFTString}};
    static const std::vector<TFieldSpec> contours = {{"line", OFTInteger}, {"elev", OFTReal}, {"elev_txt", OFTString}};
    // Places 1 to 6 are three pairs of number and text; strike at 7 has no text beside it, and the
    // free text is at 8. A field put in between would shift the places Write uses.
    static const std::vector<TFieldSpec> outcrops = {
        {"line", OFTInteger},   {"elev", OFTReal},         {"elev_txt", OFTString},
        {"dipdir", OFTReal},    {"dipdir_txt", OFTString}, {"dip", OFTReal},
        {"dip_txt", OFTString}, {"strike", OFTReal},       {"text", OFTString}};
    switch (kind) {
    case TDataKind::Points:
    case TDataKind::Lines:
        return points;
    case TDataKind::Wells:
    case TDataKind::Positions:
        return wells;
    case TDataKind::Contours:
        return contours;
    case TDataKind::Outcrops:
        return outcrops;
    }
    return points;
}

// GIS programs take UTF-8; a byte of the file that is none is given as the
// character the program's viewer shows for it.
std::string ValidText(const std::string& text) { return EncodeUtf8(DecodeUtf8(text)); }

std::string FileStem(const std::string& path) {
    TPathParts p = SplitPath(path);
    return p.Name.empty() ? std::string("data") : p.Name;
}

// The caller owns the result and has to release it. Null means that GDAL could not make a
// reference system from the code.
OGRSpatialReferenceH TraditionalSrs(int epsg) {
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    if (!srs) return nullptr;
    if (OSRImportFromEPSG(srs, epsg) != OGRERR_NONE) {
        OSRRelease(srs);
        return nullptr;
    }
    // Easting or longitude first, as the data files and GIS programs give them.
    OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}
}

// Owns the GDAL handles of one job. The layer belongs to the dataset and goes with it; layerSrs is
// often the same handle as mapSrs.
struct TExportJob::TGdal {
    GDALDatasetH ds = nullptr;
    OGRLayerH layer = nullptr;
    OGRSpatialReferenceH mapSrs = nullptr;
    OGRSpatialReferenceH layerSrs = nullptr;
    OGRCoordinateTransformationH toLayer = nullptr;
    // False where the driver offers no transactions of its own; features are then written without
    // any commit between them.
    bool transactions = false;
    uint64_t inTransaction = 0;
    bool failed = false;
    std::string message;
    // The layer's index of each field, in the order of FieldsOf; empty for a format without
    // attributes.
    std::vector<int> fields;

    // The first failure is kept and later ones do not replace it, as they are often only its
    // consequences.
    void Note(const TGdalMessages& m) {
        if (m.Failed() && !failed) {
            failed = true;
            message = m.First();
        }
    }
    // May be called again: the handle is cleared, so the destructor does nothing more after Fail,
    // Cancel or Finish has closed the dataset.
    void Close() {
        if (ds) GDALClose(ds);
        ds = nullptr;
        layer = nullptr;
    }
    ~TGdal() {
        Close();
        if (toLayer) OCTDestroyCoordinateTransformation(toLayer);
        // Without reprojection both names hold one handle, which must be released once.
        if (layerSrs && layerSrs != mapSrs) OSRRelease(layerSrs);
        if (mapSrs) OSRRelease(mapSrs);
    }
};

TExportJob::TExportJob(TExportRequest r) : request(std::move(r)) {}

TExportJob::~TExportJob() {
    // A job dropped halfway leaves no temporary files behind as a running one; a finished, failed
    // or cancelled job is left as it is.
    if (report.State == TExportState::Running) Cancel();
}

uint64_t TExportJob::BytesRead() const { return reader ? reader->BytesRead() : 0; }

// Returns false in each case, so that Start, Step and Finish can end with it directly.
bool TExportJob::Fail(const std::string& problem) {
    if (gdal) {
        TGdalMessages quiet;
        // Closed before the files are discarded, because closing a dataset can still write to
        // them.
        gdal->Close();
    }
    if (parts) parts->Discard();
    report.State = TExportState::Failed;
    report.Problem = problem;
    return false;
}

void TExportJob::Cancel() {
    // A job that is done, failed or already cancelled keeps its state. After a cancel, Step finds
    // the state no longer Running and returns false.
    if (report.State != TExportState::Running && report.State != TExportState::Ready) return;
    if (gdal) {
        TGdalMessages quiet;
        gdal->Close();
    }
    if (parts) parts->Discard();
    report.State = TExportState::Cancelled;
    report.Problem = "Export cancelled.";
}

bool TExportJob::CreateFields() {
    if (!request.Format.Attributes) return true;
    OGRFeatureDefnH defn = OGR_L_GetLayerDefn(gdal->layer);
    for (const TFieldSpec& column : FieldsOf(request.Kind)) {
        OGRFieldDefnH field = OGR_Fld_Create(column.name, column.type);
        OGRErr err = OGR_L_CreateField(gdal->layer, field, TRUE);
        // GDAL copies the definition into the layer, so ours is destroyed at once, before the
        // error is looked at, and is freed either way.
        OGR_Fld_Destroy(field);
        if (err != OGRERR_NONE) return false;
        gdal->fields.push_back(OGR_FD_GetFieldIndex(defn, column.name));
    }
    return true;
}

bool TExportJob::Start() {
    // A job starts once. After a failure the caller makes a new job, as the state does not go back
    // to Ready.
    if (report.State != TExportState::Ready) return false;
    TGdalMessages messages;
    const TExportRequest& r = request;
    struct stat st;
    if (!input.Open(r.Input) || ::stat(r.Input.c_str(), &st) != 0) return Fail("Cannot open file " + r.Input);
    inputSize = uint64_t(st.st_size);
    if (r.Output.empty()) return Fail("No output file named.");
    if (r.Format.Wgs84Only && r.Epsg == 0)
        return Fail(r.Format.Title + " holds WGS 84 coordinates: give the map's CRS to reproject from.");
    gdal = std::make_unique<TGdal>();
    if (r.Epsg != 0) {
        gdal->mapSrs = TraditionalSrs(r.Epsg);
        if (!gdal->mapSrs) return Fail("Unknown CRS: " + CrsText(r.Epsg));
        // The layer normally takes the map's own CRS. For KML with EPSG 32633 the layer gets 4326
        // and toLayer is made; for KML with 4326, or a GeoPackage with 32633, toLayer stays null
        // and Write leaves the coordinates as they are.
        gdal->layerSrs = gdal->mapSrs;
        if (r.Format.Wgs84Only && r.Epsg != wgs84Epsg) {
            gdal->layerSrs = TraditionalSrs(wgs84Epsg);
            gdal->toLayer = gdal->layerSrs ? OCTNewCoordinateTransformation(gdal->mapSrs, gdal->layerSrs) : nullptr;
            if (!gdal->toLayer) return Fail("Cannot reproject " + CrsText(r.Epsg) + " to WGS 84.");
        }
    }
    parts = std::make_unique<TOutputParts>(r.Output, r.Format);
    // Replacing the data file by its own export, or by a part of it that
    // the format writes beside the main file, would lose the run's file.
    parts->Protect(r.Input);
    if (std::string name = parts->TargetThatIs(r.Input); !name.empty())
        return Fail("The output would replace the data file itself: " + name);
    // OutputExists tells the caller this refusal apart from the other failures, which carry only a
    // text.
    if (std::string existing = parts->ExistingTarget(); !existing.empty() && !r.Overwrite) {
        report.OutputExists = true;
        return Fail("File already exists: " + existing);
    }
    GDALDriverH driver = GDALGetDriverByName(r.Format.Driver.c_str());
    if (!driver) return Fail("This GDAL cannot write " + r.Format.Title + ".");
    std::vector<const char*> dsOptions;
    // A schema file beside the GML would name the temporary file it was
    // written for; GDAL reads the GML without one.
    if (r.Format.Driver == "GML") dsOptions.push_back("XSISCHEMA=OFF");
    // GDAL reads a list of options up to a null pointer, so this goes in last, even when there are
    // no options.
    dsOptions.push_back(nullptr);
    // The count covers the whole program and is not reset, so an earlier export's failures are in
    // it. It is noted before GDALCreate, so that a failure in the first bytes of the file counts
    // too.
    writeFailures = CheckedWriteFailures();
    gdal->ds = GDALCreate(driver, CheckedName(parts->TempName()).c_str(), 0, 0, 0, GDT_Unknown,
                          const_cast<char**>(dsOptions.data()));
    if (!gdal->ds) {
        std::string why = messages.First();
        return Fail("Cannot create " + r.Output + (why.empty() ? "" : ": " + why));
    }
    bool segments = KindHasSegments(r.Kind);
    std::vector<const char*> layerOptions;
    if (r.Format.Driver == "ESRI Shapefile") layerOptions.push_back("ENCODING=UTF-8");
    // CSV has no geometry of its own: a point becomes an X and a Y column, while a line, with its
    // varying number of points, goes into one column as WKT.
    if (r.Format.PointsAsXY) layerOptions.push_back(segments ? "GEOMETRY=AS_WKT" : "GEOMETRY=AS_XY");
    layerOptions.push_back(nullptr);
    std::string layerName = r.Layer.empty() ? FileStem(r.Input) : r.Layer;
    gdal->layer = GDALDatasetCreateLayer(gdal->ds, layerName.c_str(), gdal->layerSrs,
                                         segments ? wkbLineString : wkbPoint, const_cast<char**>(layerOptions.data()));
    if (!gdal->layer || !CreateFields()) {
        std::string why = messages.First();
        return Fail("Cannot create the layer " + layerName + " in " + r.Output + (why.empty() ? "" : ": " + why));
    }
    // FALSE asks for the driver's own transactions and refuses a slow emulation of them. A refusal
    // is no error here.
    gdal->transactions = GDALDatasetStartTransaction(gdal->ds, FALSE) == OGRERR_NONE;
    reader = std::make_unique<TDataFileReader>(input, r.Kind, r.YFirst);
    // Catches an error that GDAL reported although the calls above returned a result; the job then
    // fails before it counts as running.
    gdal->Note(messages);
    if (gdal->failed) return Fail("Cannot create " + r.Output + ": " + gdal->message);
    report.State = TExportState::Running;
    return true;
}

bool TExportJob::Write(const TDataFeature& f) {
    bool segment = KindHasSegments(request.Kind);
    // Counted for the summary and skipped. The result is true because the export goes on; false
    // would fail the whole job.
    if (segment && f.Points.size() < 2) {
        report.OnePointSegments.Add(f.FirstLine);
        return true;
    }
    OGRGeometryH g = OGR_G_CreateGeometry(segment ? wkbLineString : wkbPoint);
    if (!g) return false;
    const TDataPoint& p0 = f.Points.front();
    // GDAL picks X and Y straight out of the array of points, stepping by the size of a
    // TDataPoint, so the two must stay doubles inside that struct.
    if (segment)
        OGR_G_SetPoints(g, int(f.Points.size()), &p0.X, sizeof(TDataPoint), &p0.Y, sizeof(TDataPoint), nullptr, 0);
    else OGR_G_SetPoint_2D(g, 0, p0.X, p0.Y);
    if (gdal->toLayer && OGR_G_Transform(g, gdal->toLayer) != OGRERR_NONE) {
        OGR_G_DestroyGeometry(g);
        return false;
    }
    OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(gdal->layer));
    if (!feature) {
        OGR_G_DestroyGeometry(g);
        return false;
    }
    // The feature owns the geometry from here on, and destroying the feature frees both. Up to
    // this line each early return has to destroy g itself.
    OGR_F_SetGeometryDirectly(feature, g);
    if (request.Format.Attributes) {
        const std::vector<int>& at = gdal->fields;
        // Fills one field of a pair: a figure with a value goes to the number's field, one with
        // text alone to the text's field, and an empty one leaves both unset. For Contours a value
        // of 12.5 sets elev and not elev_txt.
        auto figure = [&](size_t number, size_t text, const TFigure& fig) {
            if (fig.Value) OGR_F_SetFieldDouble(feature, at[number], *fig.Value);
            else if (!fig.Text.empty()) OGR_F_SetFieldString(feature, at[text], ValidText(fig.Text).c_str());
        };
        // Every format takes a 32-bit number (MapInfo no larger one): a line
        // past the two billionth of a file is left empty.
        if (f.FirstLine <= uint64_t(INT32_MAX)) OGR_F_SetFieldInteger(feature, at[0], int(f.FirstLine));
        switch (request.Kind) {
        case TDataKind::Points:
        case TDataKind::Lines:
            break;
        case TDataKind::Wells:
        case TDataKind::Positions:
            OGR_F_SetFieldString(feature, at[1], ValidText(f.Text).c_str());
            break;
        case TDataKind::Contours:
            figure(1, 2, f.Elevation);
            break;
        case TDataKind::Outcrops:
            figure(1, 2, f.Elevation);
            figure(3, 4, f.DipDirection);
            figure(5, 6, f.Dip);
            if (f.Strike) OGR_F_SetFieldDouble(feature, at[7], *f.Strike);
            OGR_F_SetFieldString(feature, at[8], ValidText(f.Text).c_str());
            break;
        }
    }
    OGRErr err = OGR_L_CreateFeature(gdal->layer, feature);
    OGR_F_Destroy(feature);
    if (err != OGRERR_NONE) return false;
    ++report.Features;
    // Commits after each featuresPerTransaction features and opens the next transaction, so that
    // none grows with the size of the file. What is left over at the end is committed by Finish.
    if (gdal->transactions && ++gdal->inTransaction >= featuresPerTransaction) {
        gdal->inTransaction = 0;
        if (GDALDatasetCommitTransaction(gdal->ds) != OGRERR_NONE) return false;
        if (GDALDatasetStartTransaction(gdal->ds, FALSE) != OGRERR_NONE) return false;
    }
    return true;
}

// True means there is more to do. False covers success as well as failure and cancelling, so the
// caller has to read the report's state. A skipped segment counts towards maxFeatures too.
bool TExportJob::Step(size_t maxFeatures) {
    if (report.State != TExportState::Running) return false;
    TGdalMessages messages;
    TDataFeature feature;
    for (size_t n = 0; n < maxFeatures; ++n) {
        if (!reader->Next(feature)) return Finish();
        // The count is compared after each feature, since a driver may return success although the
        // disk refused its bytes.
        if (!Write(feature) || CheckedWriteFailures() != writeFailures) {
            gdal->Note(messages);
            // The system's reason, such as a full disk, goes before GDAL's message, which may only
            // tell of its consequences.
            std::string why = CheckedWriteFailures() != writeFailures ? LastCheckedWriteError()
                : gdal->failed                                        ? gdal->message
                                                                      : messages.First();
            return Fail("Cannot write " + request.Output + (why.empty() ? "" : ": " + why));
        }
    }
    return true;
}

bool TExportJob::Finish() {
    TGdalMessages messages;
    // Taken before the checks, so that a failed report has the unreadable lines as well.
    report.Unreadable = reader->Unreadable();
    if (reader->Failed()) return Fail("Cannot read file " + request.Input);
    if (report.Features == 0) {
        return Fail("Nothing to export: " + request.Input + " holds no " + DataKindWords(request.Kind) + ".");
    }
    // Commit, then close, then look at the messages and the count: closing writes the last
    // gathered bytes and may be where a full disk first shows, so checking earlier would miss it.
    bool committed = !gdal->transactions || GDALDatasetCommitTransaction(gdal->ds) == OGRERR_NONE;
    gdal->Close();
    gdal->Note(messages);
    bool written = CheckedWriteFailures() == writeFailures;
    if (!committed || gdal->failed || !written) {
        std::string why = written ? gdal->message : LastCheckedWriteError();
        return Fail("Cannot write " + request.Output + (why.empty() ? "" : ": " + why));
    }
    std::string problem;
    // The files take their real names here, after the checks have passed; until then an existing
    // output is not replaced.
    if (!parts->Commit(problem)) return Fail(problem);
    report.State = TExportState::Done;
    // False on success too, because Step hands this on as "nothing more to do".
    return false;
}

bool TExportJob::Run() {
    if (!Start()) return false;
    // The 1000 only sets the size of a slice; the result does not depend on it.
    while (Step(1000)) {}
    return report.State == TExportState::Done;
}

// Gives one to three lines parted by line ends, without one at the close. The remarks on segments
// and on unreadable lines appear only when their count is above zero.
std::string ExportSummary(const TExportReport& r, const std::string& output) {
    std::string t =
        std::to_string(r.Features) + (r.Features == 1 ? " feature" : " features") + " written to " + output + ".";
    if (r.OnePointSegments.Count > 0)
        t += "\n" + std::to_string(r.OnePointSegments.Count) +
            (r.OnePointSegments.Count == 1 ? " segment" : " segments") +
            " of one point skipped (a line needs two): " + r.OnePointSegments.Text() + ".";
    if (r.Unreadable.Count > 0)
        t += "\n" + std::to_string(r.Unreadable.Count) + (r.Unreadable.Count == 1 ? " line" : " lines") +
            " skipped that cannot be read: " + r.Unreadable.Text() + ".";
    return t;
}
