/*
 * Runs one export from start to finish without a screen: RunExportCommand parses the words,
 * settles format, setup, kind and CRS in that order, then hands a single request to the export
 * job. The steps share Settings, which LoadSetup fills and the CRS and axis-order steps read, so
 * the setup has to be loaded before them. ShellStartup must have run as well, since ProgramName
 * and the default setup names come from it. A failure ends in Usage or BadInput, which write the
 * reason to err and give the exit status.
 */
#include "app/export_command_line.h"
#include <optional>
#include <ostream>
#include <string_view>
#include "app/startup.h"
#include "datafiles/kind_guess.h"
#include "host/binary_file.h"
#include "settings/config_file.h"
#include "settings/config_format.h"
#include "settings/settings.h"
#if VORNEL_GDAL
#include "export/export_formats.h"
#include "export/export_job.h"
#include "export/export_settings.h"
#include "export/map_crs.h"
#endif

namespace {
constexpr int exitWritten = 0, exitBadInput = 1, exitBadUsage = 2;

struct TExportArgs {
    std::string input, output, kind, format, crs, layer, setup;
    // haveCrs tells an empty --crs from none at all: the empty one still goes to ReadCrsText as
    // the user's own text, while an empty --kind, --format or --setup counts as not given.
    bool haveCrs = false, overwrite = false, help = false;
};

// False with the reason for words that are not the command's.
bool ParseArgs(const std::vector<std::string>& args, TExportArgs& a, std::string& problem) {
    std::vector<std::string> positional;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string word = args[i];
        std::string value;
        bool inlineValue = false;
        // Only words that start with two dashes are split, at their first =, so a file named
        // a=b.dat stays whole. --kind=wells becomes --kind with the value wells.
        if (size_t eq = word.find('='); word.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = word.substr(eq + 1);
            word = word.substr(0, eq);
            inlineValue = true;
        }
        // Takes the value from behind the = or else from the next word. The ++i steps past that
        // word, or the loop would count it as INPUT or OUTPUT.
        auto take = [&](std::string& into) {
            if (inlineValue) {
                into = value;
                return true;
            }
            if (i + 1 >= args.size()) {
                problem = word + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (word == "--help" || word == "-h") a.help = true;
        else if (word == "--overwrite") a.overwrite = true;
        else if (word == "--kind") {
            if (!take(a.kind)) return false;
        } else if (word == "--format") {
            if (!take(a.format)) return false;
        } else if (word == "--crs") {
            if (!take(a.crs)) return false;
            a.haveCrs = true;
        } else if (word == "--layer") {
            if (!take(a.layer)) return false;
        } else if (word == "--setup") {
            if (!take(a.setup)) return false;
        } else if (word.size() > 1 && word[0] == '-') {
            // A lone - does not get here: it counts as a file name.
            problem = "unknown option " + word;
            return false;
        } else {
            positional.push_back(word);
        }
    }
    // Comes before the count, so that export --help needs no file names.
    if (a.help) return true;
    if (positional.size() != 2) {
        problem = positional.size() < 2 ? "INPUT and OUTPUT are needed" : "more than INPUT and OUTPUT given";
        return false;
    }
    a.input = positional[0];
    a.output = positional[1];
    return true;
}

// The setup as the program finds it, or the one named; no dialog speaks.
bool LoadSetup(const std::string& named, std::string& problem) {
    std::string name = named.empty() ? ConfigFileName : named;
    std::string bytes;
    TReadResult read = ReadRegularFile(name, ConfigFileSize, bytes);
    // The second place is tried just when the first file could not be opened; one that opens but
    // does not decode is reported, not passed over. A file named with --setup has no second place.
    if (read == TReadResult::NotOpened && named.empty()) {
        name = ProgramDirConfigName;
        read = ReadRegularFile(name, ConfigFileSize, bytes);
        if (read == TReadResult::NotOpened) return true;  // no setup yet: the defaults
    }
    if (read == TReadResult::NotOpened) {
        problem = "Cannot find the file " + name;
        return false;
    }
    // Anything short of a complete decode stops the export, so it does not go on with a half-read
    // setup.
    if (read != TReadResult::Read || DecodeConfig(bytes, Settings) != TConfigDecode::Complete) {
        problem = "Invalid configuration file. " + name;
        return false;
    }
    std::string companion;
    // The companion is optional: if it cannot be read, the setup still counts as loaded. Its name
    // follows the setup file that was actually read.
    if (ReadRegularFile(CompanionFileName(name), CompanionFileMax, companion) == TReadResult::Read)
        Settings.Companion.Parse(companion);
    return true;
}

int Usage(std::ostream& err, const std::string& problem) {
    err << ProgramName << " export: " << problem << "\n"
        << "Usage: " << ProgramName << " export INPUT OUTPUT [--kind K] [--format F] [--crs EPSG:N] [--layer NAME]\n"
        << "         [--setup FILE] [--overwrite]   (" << ProgramName << " export --help tells more)\n";
    return exitBadUsage;
}

int BadInput(std::ostream& err, const std::string& problem) {
    err << ProgramName << " export: " << problem << "\n";
    return exitBadInput;
}
}

bool IsExportCommand(const std::vector<std::string>& args) { return !args.empty() && args[0] == "export"; }

std::string ExportUsageText() {
    std::string p = ProgramName;
    std::string t;
    t += "Usage: " + p + " export INPUT OUTPUT [options]\n";
    t += "\n";
    t += "Writes the data file INPUT of a digitizing run into OUTPUT in a GIS format,\n";
    t += "without a terminal, and says how many features it wrote and which lines it\n";
    t += "skipped. Nothing is left under OUTPUT's name when the export fails.\n";
    t += "\n";
    t += "Options:\n";
    t += "  --kind K       points, wells, positions, lines, contours or outcrops; needed\n";
    t += "                 when the file's kind cannot be told from its lines\n";
    t += "  --format F     a GDAL format (GPKG, \"ESRI Shapefile\", GeoJSON, CSV, DXF, KML,\n";
    t += "                 ...) or its extension; default: OUTPUT's extension\n";
    t += "  --crs EPSG:N   the map's coordinate reference system, or none; default: the\n";
    t += "                 setup's Map CRS, else the export's last CRS, else EPSG:4326\n";
    t += "                 after a longitude-latitude calibration\n";
    t += "  --layer NAME   the layer's name; default: INPUT's name\n";
    t += "  --setup FILE   the setup file to read (default " + p + ".DEF, here or beside\n";
    t += "                 the program); it gives the map's CRS and the axis order\n";
    t += "  --overwrite    replace an existing OUTPUT\n";
    t += "\n";
    t += "Exit status: 0 written, 1 bad input (a message on standard error), 2 bad usage.\n";
    return t;
}

int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TExportArgs a;
    std::string problem;
    if (!ParseArgs(args, a, problem)) return Usage(err, problem);
    if (a.help) {
        out << ExportUsageText();
        return exitWritten;
    }
#if !VORNEL_GDAL
    (void)out;
    return BadInput(err, "this program was built without GDAL, which the export needs.");
#else
    std::optional<TExportFormat> format;
    if (!a.format.empty()) {
        format = FindExportFormat(a.format);
        if (!format) return Usage(err, "unknown format " + a.format);
    } else {
        // The dot must lie in the last part of the path and not open it. In maps.v2/out the dot
        // (4) is before the slash (7), and in maps/.gpkg the dot (5) is just slash + 1, so neither
        // gives a format.
        size_t dot = a.output.rfind('.'), slash = a.output.rfind('/');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
            format = FindExportFormat(a.output.substr(dot + 1));
        if (!format) return Usage(err, "no format: give --format or an OUTPUT name with the format's extension");
    }
    std::string output = a.output;
    size_t slash = output.rfind('/'), dot = output.rfind('.');
    // The same test turned round: with --format, an OUTPUT of maps.v2/out gets the format's own
    // extension. A name that has an extension keeps it, even one that is not the format's.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash + 2))
        output = WithExtension(output, format->Extension);

    if (!LoadSetup(a.setup, problem)) return BadInput(err, problem);

    TDataKind kind;
    if (!a.kind.empty()) {
        auto k = DataKindFromName(a.kind);
        if (!k) return Usage(err, "unknown kind " + a.kind);
        kind = *k;
    } else {
        TFileByteSource source;
        if (!source.Open(a.input)) return BadInput(err, "Cannot open file " + a.input);
        TKindGuess guess = GuessDataKind(source);
        if (!guess.Decided()) {
            std::string sentence = GuessSentence(guess, a.input);
            // Only these two verdicts get the advice to use --kind; for the others the guess's own
            // sentence stands alone.
            bool kinds = guess.Verdict == TGuessVerdict::Ambiguous || guess.Verdict == TGuessVerdict::Mixed;
            return BadInput(err, sentence + (kinds ? " Name its kind with --kind." : ""));
        }
        kind = guess.Kind;
    }

    int epsg = 0;
    std::string crsText = a.haveCrs ? a.crs : OfferedCrsText(Settings);
    if (!ReadCrsText(crsText, epsg, problem)) {
        // The test is on how ReadCrsText words its message, so a change of wording there would
        // turn exit status 2 into 1. The same bad code coming from the setup is bad input, not bad
        // usage.
        if (problem.rfind("Not an EPSG code", 0) == 0 && a.haveCrs) return Usage(err, problem);
        return BadInput(err, problem);
    }

    TExportRequest request;
    request.Input = a.input;
    request.Output = output;
    request.Kind = kind;
    request.YFirst = Settings.Calib.Kind == ckAxis;
    // Holds a value here: both branches above return when no format was found.
    request.Format = *format;
    request.Epsg = epsg;
    request.Layer = a.layer;
    request.Overwrite = a.overwrite;
    TExportJob job(request);
    if (!job.Run()) {
        const TExportReport& r = job.Report();
        return BadInput(err, r.Problem + (r.OutputExists ? " (give --overwrite to replace it)" : ""));
    }
    out << "Kind: " << DataKindName(kind) << ".\n" << ExportSummary(job.Report(), output) << "\n";
    std::string crs = epsg ? CrsText(epsg) + " (" + CrsName(epsg) + ")" : "none";
    // An epsg of 0 means no CRS and skips both notes. Reprojection is reported first and alone; a
    // map already in wgs84Epsg needs none, so for it only KeepsCrs decides.
    if (epsg && epsg != wgs84Epsg && format->Wgs84Only) crs += ", reprojected to WGS 84";
    else if (epsg && !format->KeepsCrs) crs += ", which " + format->Title + " does not keep";
    out << "CRS: " << crs << ".\n";
    return exitWritten;
#endif
}
