/*
 * Runs the interactive conversion of a line file to HPGL. ConvertToHpgl picks and opens the data
 * file once, then loops: edit the parameters, check them, confirm an overwrite, write the plot and
 * report. A failed check or a declined overwrite returns to the dialog, and Report decides whether
 * an outcome does too. Settings.Hpgl carries the typed values from one round to the next.
 */
#include "hpgl/convert_to_hpgl.h"
#include <filesystem>
#include <system_error>
#include "host/host.h"
#include "hpgl/hpgl_conversion.h"
#include "hpgl/hpgl_dialog.h"
#include "hpgl/hpgl_record.h"
#include "settings/settings.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/file_name_dialog.h"
#include "ui/message_box.h"
#include "ui/prompt_window.h"

namespace {
constexpr uint16_t completeTicks = 20;

// Runs the dialog on Settings.Hpgl; OK keeps what was typed there.
bool EditParameters() {
    TOwnedView<TEntryDialog> d = NewHpglDialog();
    if (!d) return false;
    TDataRecord record = HpglRecord(Settings.Hpgl);
    d->SetData(record.Data());
    bool ok = d->ExecuteOkCancel();
    if (ok) {
        TDataRecord typed(d->DataSize());
        d->GetData(typed.Data());
        // Stored before ReadPlotParams checks them, so a rejected entry is there to correct when
        // the dialog opens again.
        Settings.Hpgl = HpglParamsFrom(typed);
    }
    return ok;
}

// A file already there that the plot would replace. A directory or a device
// is no such file: it cannot be replaced, which the attempt then says.
bool OutputExists(const std::string& name) {
    std::error_code error;
    // The overload with an error code gives false instead of throwing when the name cannot be
    // examined.
    return std::filesystem::is_regular_file(name, error);
}

enum class TNext { End, BackToDialog };

// Outcomes that other parameters or another output name may cure lead back to the dialog; trouble
// with the data file or with memory ends the command.
TNext Report(const THpglResult& result, const std::string& dataName, const std::string& outputName) {
    switch (result.Outcome) {
    case THpglOutcome::Done:
        TimedNotice(HpglCompleteText(result.Skipped), completeTicks);
        return TNext::End;
    case THpglOutcome::NoCoordinates:
        AlertBox("WARNING!", "No coordinate lines in " + dataName, cmOK, hcMessageBox);
        return TNext::End;
    case THpglOutcome::ReadFailed:
        AlertBox("ERROR!", "Cannot read file " + dataName, cmOK, hcMessageBox);
        return TNext::End;
    case THpglOutcome::NothingInWindow:
        AlertBox("WARNING!", "No point lies between the minimum and maximum coordinates.", cmOK, hcMessageBox);
        return TNext::BackToDialog;
    case THpglOutcome::CannotCreate:
        AlertBox("WARNING!", "Cannot open " + outputName, cmOK, hcMessageBox);
        return TNext::BackToDialog;
    case THpglOutcome::WriteFailed:
        AlertBox("OUTPUT ERROR!", "Disk possibly full.", cmOK, hcMessageBox);
        return TNext::BackToDialog;
    case THpglOutcome::OutOfMemory:
        if (AppServices()) AppServices()->OutOfMemory();
        return TNext::End;
    }
    return TNext::End;
}
}

std::string HpglCompleteText(size_t skipped) {
    std::string text = "Conversion to HPGL complete.";
    // Zero adds nothing, 1 adds " 1 line skipped." and 3 adds " 3 lines skipped."
    if (skipped == 1) text += " 1 line skipped.";
    else if (skipped > 1) text += " " + std::to_string(skipped) + " lines skipped.";
    return text;
}

void ConvertToHpgl() {
    if (Host().memory->LowMemory()) {
        if (AppServices()) AppServices()->OutOfMemory();
        return;
    }
    std::string dataName;
    if (!ChooseFileName("*.*", "Select data file:", "~N~ame", hpglDataFileHistory, dataName)) return;
    // The data file stays open from here to the end of the command.
    TFileByteSource data;
    if (!data.Open(dataName)) {
        AlertBox("ERROR!", "Cannot open file " + dataName, cmOK, hcMessageBox);
        return;
    }
    for (;;) {
        // Cancelling the dialog, or failing to create it, ends the command here; the only other
        // way out of the loop is through Report.
        if (!EditParameters()) return;
        TPlotParams params;
        std::string problem;
        if (!ReadPlotParams(Settings.Hpgl, Settings.Calib.Kind == ckAxis, params, problem)) {
            AlertBox("WARNING!", problem, cmOK, hcMessageBox);
            continue;
        }
        const std::string outputName = Settings.Hpgl.OutputFile;
        if (OutputExists(outputName) &&
            !AlertBox("WARNING!", "File already exists. Overwrite it?", cmYes, hcMessageBox))
            continue;
        // WriteHpglFile rewinds the data before reading it, so each round can use the same open
        // file.
        THpglResult result = WriteHpglFile(data, params, outputName);
        if (Report(result, dataName, outputName) == TNext::End) return;
    }
}
