#include "export/export_dialog.h"
#include "host/file_paths.h"
#include "host/host.h"
#include "settings/settings.h"
#include "toolkit/cluster.h"
#include "toolkit/filedialog.h"
#include "toolkit/label.h"
#include "toolkit/listviewer.h"
#include "toolkit/scrollbar.h"
#include "toolkit/statictext.h"
#include "toolkit/text.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/context_history.h"
#include "ui/message_box.h"

namespace {
constexpr int dialogWidth = 68, dialogHeight = 21;
// What the lines tell of the data file: three rows, room for the longest
// verdict, a file of five kinds of line.
constexpr int guessRows = 3;

// The format list tells the dialog when another format has the highlight.
class TFormatList : public TListBox {
public:
    TFormatList(const TRect& bounds, TScrollBar* bar, TExportDialog& dialog)
        : TListBox(bounds, 1, bar), dialog(dialog) {}
    void FocusItem(int item) override {
        TListBox::FocusItem(item);
        dialog.FormatChosen(size_t(focused));
    }

private:
    TExportDialog& dialog;
};

TEntryInputLine* Input(TEntryDialog* d, const TRect& r, size_t maxLen, const std::string& text) {
    auto* line = new TEntryInputLine(r, maxLen);
    line->helpCtx = hcExportDialog;
    line->SetText(text);
    d->Insert(line);
    return line;
}
}

TExportDialog::TExportDialog(const std::string& dataName, const std::string& guessSentence,
                             const TExportChoices& choices)
    : TEntryDialog(TRect(0, 0, dialogWidth, dialogHeight), "Export To GIS") {
    helpCtx = hcExportDialog;
    const int textWidth = dialogWidth - 6;
    // The label stays; a long path keeps its end, where the file's name is.
    const std::string label = "Data file: ";
    Insert(
        new TStaticText(TRect(3, 2, 3 + textWidth, 3), label + KeepTail(dataName, size_t(textWidth) - label.size())));
    // The sentence is wrapped, never cut at its start.
    Insert(new TStaticText(TRect(3, 3, 3 + textWidth, 3 + guessRows), guessSentence));

    const int top = 3 + guessRows;  // the row of the Kind and Format labels
    std::vector<std::string> kinds;
    for (TDataKind k : AllDataKinds) kinds.emplace_back(DataKindTitle(k));
    kind = new TRadioButtons(TRect(3, top + 1, 26, top + 7), kinds);
    kind->helpCtx = hcExportDialog;
    Insert(kind);
    Insert(new TLabel(TRect(2, top, 9, top + 1), "~K~ind", kind));

    for (const TExportFormat& f : ExportFormats()) formatNames.push_back(f.Title + " (." + f.Extension + ")");
    auto* bar = new TScrollBar(TRect(dialogWidth - 4, top + 1, dialogWidth - 3, top + 7));
    Insert(bar);
    formats = new TFormatList(TRect(28, top + 1, dialogWidth - 4, top + 7), bar, *this);
    formats->helpCtx = hcExportDialog;
    formats->NewList(&formatNames);
    Insert(formats);
    Insert(new TLabel(TRect(27, top, 36, top + 1), "~F~ormat", formats));

    // The output is no name of the setup file: it takes a path as long as
    // the file dialog gives, so that it can stand beside a deep data file.
    TRect r(17, top + 8, dialogWidth - 6, top + 9);
    output = Input(this, r, fileNameLength, choices.Output);
    HistoryBoundsAfter(r);
    Insert(new TContextHistory(r, output, exportOutputHistory, hcHistoryList));
    Insert(new TLabel(TRect(2, top + 8, 16, top + 9), "Output ~n~ame:", output));

    r = TRect(17, top + 10, 31, top + 11);
    crs = Input(this, r, 20, choices.Crs);
    HistoryBoundsAfter(r);
    Insert(new TContextHistory(r, crs, exportCrsHistory, hcHistoryList));
    Insert(new TLabel(TRect(2, top + 10, 16, top + 11), "~C~RS:", crs));
    Insert(new TStaticText(TRect(35, top + 10, dialogWidth - 3, top + 11), "EPSG code, or blank"));

    layer = Input(this, TRect(17, top + 11, dialogWidth - 6, top + 12), 63, choices.Layer);
    Insert(new TLabel(TRect(2, top + 11, 16, top + 12), "~L~ayer:", layer));

    kind->value = uint16_t(choices.Kind);
    kind->DrawView();
    // The list's focus is put where the last export left it, without
    // touching the output's extension, which the caller gave.
    formats->TListViewer::FocusItem(int(choices.Format < formatNames.size() ? choices.Format : 0));
}

void TExportDialog::FormatChosen(size_t format) {
    if (format >= ExportFormats().size() || !output) return;
    std::string name = output->Text();
    if (name.empty()) return;
    output->SetText(WithExtension(name, ExportFormats()[format].Extension));
    output->DrawView();
}

TExportChoices TExportDialog::Choices() const {
    TExportChoices c;
    c.Kind = AllDataKinds[kind->value < AllDataKinds.size() ? kind->value : 0];
    c.Format = size_t(formats->focused);
    c.Output = output->Text();
    c.Crs = crs->Text();
    c.Layer = layer->Text();
    return c;
}

TOwnedView<TExportDialog> NewExportDialog(const std::string& dataName, const std::string& guessSentence,
                                          const TExportChoices& choices) {
    if (Host().memory->LowMemory()) {
        if (AppServices()) AppServices()->OutOfMemory();
        return nullptr;
    }
    auto d = MakeOwnedView<TExportDialog>(dataName, guessSentence, choices);
    CentreOnDesktop(d.get());
    return d;
}
