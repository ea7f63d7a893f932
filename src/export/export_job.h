#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "datafiles/byte_source.h"
#include "datafiles/data_file.h"
#include "datafiles/data_kind.h"
#include "export/export_formats.h"
#include "export/output_parts.h"

// One export of a data file into a GIS format, done a piece at a time so
// that the program goes on serving keys and the tablet meanwhile; the same
// for the dialog and the command line. Features are streamed: only the
// segment being written is held, and they are committed a few thousand at
// a time.

struct TExportRequest {
    std::string Input;
    std::string Output;  // with the format's extension
    TDataKind Kind = TDataKind::Points;
    bool YFirst = false;  // the file's pairs hold Y before X (the axis transform)
    TExportFormat Format;
    int Epsg = 0;       // the map's CRS, 0 for none
    std::string Layer;  // empty: the input's name
    bool Overwrite = false;
};

enum class TExportState {
    Ready,      // not started
    Running,    // Step has more to do
    Done,       // the output is in place
    Failed,     // nothing was left under the output's name; Problem says why
    Cancelled,  // the same, at the user's word
};

struct TExportReport {
    TExportState State = TExportState::Ready;
    std::string Problem;
    bool OutputExists = false;  // the failure was an existing output without Overwrite
    uint64_t Features = 0;
    TLineNumbers OnePointSegments;  // skipped: a line needs two points
    TLineNumbers Unreadable;        // lines that do not fit the kind
};

class TExportJob {
public:
    explicit TExportJob(TExportRequest request);
    ~TExportJob();  // an export not finished is cancelled
    TExportJob(const TExportJob&) = delete;
    TExportJob& operator=(const TExportJob&) = delete;

    // Opens the input and creates the output under its temporary name.
    // False when that cannot be done (Report says why).
    [[nodiscard]] bool Start();
    // Writes up to maxFeatures features; at the end of the input the output
    // is closed and put in place. True while there is more to do.
    bool Step(size_t maxFeatures);
    void Cancel();
    // Start, then Step until done.
    [[nodiscard]] bool Run();

    const TExportReport& Report() const { return report; }
    uint64_t BytesRead() const;
    uint64_t InputSize() const { return inputSize; }
    const TExportRequest& Request() const { return request; }

    // Features committed at once; a transaction per so many.
    static constexpr uint64_t featuresPerTransaction = 4000;

private:
    struct TGdal;
    bool Fail(const std::string& problem);
    [[nodiscard]] bool Finish();
    [[nodiscard]] bool CreateFields();
    [[nodiscard]] bool Write(const TDataFeature& feature);
    TExportRequest request;
    TExportReport report;
    TFileByteSource input;
    uint64_t inputSize = 0;
    uint64_t writeFailures = 0;  // the count of failed writes when the output was created
    std::unique_ptr<TDataFileReader> reader;
    std::unique_ptr<TOutputParts> parts;
    std::unique_ptr<TGdal> gdal;
};

// The end of a report for the user: "1200 features written to roads.gpkg;
// 2 segments of one point skipped (lines 4 and 9); ..." on one line each.
std::string ExportSummary(const TExportReport& report, const std::string& output);
