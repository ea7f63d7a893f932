/*
 * Drives an export job to its end through repeated calls of Step. Under the size limit a plain
 * loop does it; otherwise background work steps the job while the box runs modally, refreshes the
 * figures after each piece and closes the box once Step has no more to do. Success or failure is
 * read from the job's report afterwards.
 */
#include "export/export_progress.h"
#include <string>
#include "toolkit/button.h"
#include "toolkit/dialog.h"
#include "toolkit/owned_view.h"
#include "toolkit/statictext.h"
#include "toolkit/text.h"
#include "ui/background_work.h"
#include "ui/commands.h"
#include "ui/message_box.h"

namespace {
class TProgressBox : public TDialog {
public:
    TProgressBox(const std::string& name) : TDialog(TRect(0, 0, 50, 9), "Exporting") {
        helpCtx = hcExportDialog;
        Insert(new TStaticText(TRect(3, 2, 47, 3), KeepTail(name, 44)));
        figures = new TStaticText(TRect(3, 3, 47, 4), "");
        Insert(figures);
        Insert(new TButton(TRect(19, 5, 31, 7), "Cancel", cmCancel, bfDefault));
    }
    void Show(const TExportJob& job) {
        // 1,000,000 bytes read of 3,000,000 give 33%. An empty input counts as 100%, which also
        // avoids dividing by zero, and unchanged text is not drawn again.
        uint64_t size = job.InputSize();
        unsigned percent = size ? unsigned(job.BytesRead() * 100 / size) : 100;
        std::string t = std::to_string(percent > 100 ? 100 : percent) + "% read, " +
            std::to_string(job.Report().Features) + " features written";
        if (t == figures->text) return;
        figures->text = t;
        figures->DrawView();
    }

private:
    TStaticText* figures;
};
}

void RunExportJob(TExportJob& job) {
    if (job.InputSize() < progressBoxBytes) {
        while (job.Step(featuresPerPiece)) {}
        return;
    }
    TOwnedView<TProgressBox> box = MakeOwnedView<TProgressBox>(job.Request().Input);
    CentreOnDesktop(box.get());
    box->Show(job);
    TProgressBox* shown = box.get();
    // The work goes with the box, however its run ends.
    struct TWorkHolder {
        // Declared after box, so destroyed before it: the work holds a bare pointer to the box and
        // must be cleared first.
        ~TWorkHolder() { ClearBackgroundWork(); }
    } holder;
    SetBackgroundWork([&job, shown] {
        bool more = job.Step(featuresPerPiece);
        shown->Show(job);
        // A failed export ends with cmOK too, since Step then also returns false; any other result
        // leads to Cancel below.
        if (!more) shown->EndModal(cmOK);
        return more;
    });
    uint16_t ended = ExecOnDesktop(box.get());
    // Cancel, Esc, the close icon or the program's end before the export was done.
    if (ended != cmOK) job.Cancel();
}
