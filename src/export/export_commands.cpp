/*
 * Leads the user through an export and through the setting of the map's CRS. ExportToGis takes a
 * data file, guesses its kind from its lines and then goes round a loop of dialog, checks and job,
 * with one TExportChoices carrying the user's entries from turn to turn. The loop ends when the
 * user leaves the dialog or the job is done or cancelled; a refused entry or a failed job brings
 * the dialog back. Both commands keep their answers in Settings.Companion, under separate keys for
 * the export and for the map.
 */
#include "export/export_commands.h"
#include "datafiles/kind_guess.h"
#include "export/export_dialog.h"
#include "export/export_job.h"
#include "export/export_progress.h"
#include "export/export_settings.h"
#include "export/map_crs.h"
#include "export/output_parts.h"
#include "host/file_paths.h"
#include "host/host.h"
#include "settings/settings.h"
#include "toolkit/label.h"
#include "toolkit/statictext.h"
#include "toolkit/text.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/context_history.h"
#include "ui/entry_dialog.h"
#include "ui/file_name_dialog.h"
#include "ui/message_box.h"

namespace {
// The kind is guessed from the lines in the file's first megabytes, so
// that choosing a file of gigabytes does not keep the user waiting.
constexpr uint64_t guessBytes = 8u << 20;

// A driver that is not in the list gives 0, the first format, so the result is an index into the
// list as long as the list is not empty; ExportToGis checks that beforehand.
size_t FormatIndex(const std::string& driver) {
    const auto& formats = ExportFormats();
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i].Driver == driver) return i;
    return 0;
}

void ReportDone(const TExportReport& report, const std::string& output) {
    TNoteLines lines;
    uint8_t count = 0;
    std::string summary = ExportSummary(report, output);
    // Cuts the summary at its line ends into the fixed rows of the box. "3 features written to
    // a.gpkg." has no line end and gives one row; with one remark after it the second turn starts
    // behind the line end and gives two. Text beyond the last row is dropped.
    for (size_t at = 0; count < lines.size();) {
        size_t nl = summary.find('\n', at);
        lines[count++] = summary.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    MessageLinesBox("Export complete", lines, count, cmOK, hcMessageBox);
}
}

void ExportToGis() {
    if (Host().memory->LowMemory()) {
        if (AppServices()) AppServices()->OutOfMemory();
        return;
    }
    // This test has to stay ahead of the code below, which indexes the list with FormatIndex's 0
    // even when nothing matched.
    if (ExportFormats().empty()) {
        AlertBox("ERROR!", "The installed GDAL writes none of the export's formats.", cmOK, hcMessageBox);
        return;
    }
    std::string dataName;
    if (!ChooseFileName("*.*", "Select data file:", "~N~ame", exportDataFileHistory, dataName)) return;
    TKindGuess guess;
    {
        // The source lives in this block alone, so it is gone before the dialog opens and before
        // the job opens the same file for itself.
        TFileByteSource source;
        if (!source.Open(dataName)) {
            AlertBox("ERROR!", "Cannot open file " + dataName, cmOK, hcMessageBox);
            return;
        }
        guess = GuessDataKind(source, guessBytes);
    }
    // The dialog shows the whole path above the sentence; a long name is
    // cut in the sentence, so that the longest verdict keeps to its rows.
    std::string shortName = KeepTail(SplitPath(dataName).Name + SplitPath(dataName).Ext, 40);
    std::string sentence = GuessSentence(guess, shortName);
    // These three verdicts go on to the dialog with guess.Kind as the kind first shown. With
    // another verdict the sentence itself is the error message.
    bool kinds = guess.Verdict == TGuessVerdict::Sure || guess.Verdict == TGuessVerdict::Ambiguous ||
        guess.Verdict == TGuessVerdict::Mixed;
    if (!kinds) {
        AlertBox("ERROR!", sentence, cmOK, hcMessageBox);
        return;
    }
    if (guess.Verdict == TGuessVerdict::Mixed) sentence += " Lines of other kinds are skipped.";

    TExportChoices choices;
    choices.Kind = guess.Kind;
    // GPKG stands in until an export has stored a format. A stored driver that the installed GDAL
    // does not have falls back to the first format of the list.
    choices.Format = FormatIndex(Settings.Companion.Get(ExportFormatKey, "GPKG"));
    choices.Output = WithExtension(dataName, ExportFormats()[choices.Format].Extension);
    choices.Crs = OfferedCrsText(Settings);
    choices.Layer = SplitPath(dataName).Name;
    for (;;) {
        TOwnedView<TExportDialog> d = NewExportDialog(dataName, sentence, choices);
        if (!d) return;
        bool ok = d->ExecuteOkCancel();
        // The choices are read while the dialog still exists, since they come out of its input
        // lines; the next turn of the loop shows them again as typed.
        if (ok) choices = d->Choices();
        d.reset();
        if (!ok) return;
        // A name typed with the extension of another format is a file of
        // that format, as on the command line: no GeoPackage under .gml.
        if (auto typed = FindExportFormat(SplitPath(choices.Output).Ext)) choices.Format = FormatIndex(typed->Driver);
        // Taken after the typed extension may have changed the format. The list is static, so the
        // reference stays good while the job runs.
        const TExportFormat& format = ExportFormats()[choices.Format];
        int epsg = 0;
        std::string problem;
        if (!ReadCrsText(choices.Crs, epsg, problem)) {
            AlertBox("WARNING!", problem, cmOK, hcMessageBox);
            continue;
        }
        if (choices.Output.empty()) {
            AlertBox("WARNING!", "No output file named.", cmOK, hcMessageBox);
            continue;
        }
        // Stored once the CRS and the name have passed, but before the questions about existing
        // files: an export given up at those questions still leaves its format and CRS for the
        // next time.
        Settings.Companion.Set(ExportFormatKey, format.Driver);
        Settings.Companion.Set(ExportCrsKey, CrsText(epsg));
        // A part the format writes beside the output (a Shapefile's .dbf)
        // may be a file of the user's: the question names it. The data
        // file itself is never replaced.
        TOutputParts parts(choices.Output, format);
        // Asked before the question about overwriting, so that the user is not invited to
        // overwrite the data file. The job makes the same test again when it starts.
        if (std::string same = parts.TargetThatIs(dataName); !same.empty()) {
            AlertBox("ERROR!", "The output would replace the data file itself: " + same, cmOK, hcMessageBox);
            continue;
        }
        // Answering no returns to the dialog with the name still in place, to be changed there.
        std::string existing = parts.ExistingTarget();
        if (!existing.empty() &&
            !AlertBox("WARNING!",
                      existing == choices.Output ? std::string("File already exists. Overwrite it?")
                                                 : "File already exists: " + existing + ". Overwrite it?",
                      cmYes, hcMessageBox))
            continue;
        TExportRequest request;
        request.Input = dataName;
        request.Output = choices.Output;
        request.Kind = choices.Kind;
        request.YFirst = Settings.Calib.Kind == ckAxis;
        request.Format = format;
        request.Epsg = epsg;
        request.Layer = choices.Layer;
        // The question above has been answered by now; without this the job would refuse an
        // existing output.
        request.Overwrite = true;
        TExportJob job(request);
        // A job that does not start has already set its state to Failed and filled in the problem,
        // so the switch below serves both cases.
        if (job.Start()) RunExportJob(job);
        const TExportReport& report = job.Report();
        switch (report.State) {
        case TExportState::Done:
            ReportDone(report, choices.Output);
            return;
        case TExportState::Cancelled:
            NoticeBox("", "Export cancelled: nothing was written.", cmOK, hcMessageBox);
            return;
        default:
            AlertBox("ERROR!", report.Problem, cmOK, hcMessageBox);
            // A name, a folder or a format may be chosen anew.
            continue;
        }
    }
}

void MapCrsDialog() {
    std::string text = Settings.Companion.Get(MapCrsKey, "");
    for (;;) {
        TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 50, 10), "Map CRS", hcMapCrsDialog);
        if (!d) return;
        // The name is looked up when the dialog is built: it belongs to the text the dialog opens
        // with and does not follow the typing.
        std::string name = CrsName(ReadCrsTextQuietly(text));
        d->Insert(new TStaticText(TRect(3, 2, 47, 3), "The map's coordinate reference system:"));
        TRect r(16, 4, 32, 5);
        auto* line = InsertEntryWithHistory(d.get(), r, 20, mapCrsHistory, hcHistoryList);
        line->helpCtx = hcMapCrsDialog;
        line->SetText(text);
        d->Insert(new TLabel(TRect(3, 4, 15, 5), "~E~PSG code:", line));
        d->Insert(new TStaticText(TRect(3, 5, 47, 6), name.empty() ? "blank for none" : name));
        bool ok = d->ExecuteOkCancel();
        if (ok) text = line->Text();
        d.reset();
        if (!ok) return;
        int epsg = 0;
        std::string problem;
        if (!ReadCrsText(text, epsg, problem)) {
            AlertBox("WARNING!", problem, cmOK, hcMessageBox);
            continue;
        }
        // A code of 0 means none. The key is then removed, so that the next Get gives its blank
        // default.
        if (epsg) Settings.Companion.Set(MapCrsKey, CrsText(epsg));
        else Settings.Companion.Erase(MapCrsKey);
        return;
    }
}
