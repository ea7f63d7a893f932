#include "export/export_dialog.h"
#include "host/file_paths.h"
#include "host/host.h"
#include "settings/settings.h"
#include "toolkit/cluster.h"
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
constexpr int dialogWidth = 68, dialogHeight = 20;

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
    Insert(new TStaticText(TRect(3, 2, 3 + textWidth, 3), KeepTail("Data file: " + dataName, size_t(textWidth))));
    Insert(new TStaticText(TRect(3, 3, 3 + textWidth, 4), KeepTail(guessSentence, size_t(textWidth))));

    std::vector<std::string> kinds;
    kinds.reserve(std::size(AllDataKinds));
    for (TDataKind k : AllDataKinds) kinds.emplace_back(DataKindTitle(k));
    kind = new TRadioButtons(TRect(3, 6, 26, 12), kinds);
    kind->helpCtx = hcExportDialog;
    Insert(kind);
    Insert(new TLabel(TRect(2, 5, 9, 6), "~K~ind", kind));

    for (const TExportFormat& f : ExportFormats()) formatNames.push_back(f.Title + " (." + f.Extension + ")");
    auto* bar = new TScrollBar(TRect(dialogWidth - 4, 6, dialogWidth - 3, 12));
    Insert(bar);
    formats = new TFormatList(TRect(28, 6, dialogWidth - 4, 12), bar, *this);
    formats->helpCtx = hcExportDialog;
    formats->NewList(&formatNames);
    Insert(formats);
    Insert(new TLabel(TRect(27, 5, 36, 6), "~F~ormat", formats));

    TRect r(17, 13, dialogWidth - 6, 14);
    output = Input(this, r, FileNameMax, choices.Output);
    HistoryBoundsAfter(r);
    Insert(new TContextHistory(r, output, exportOutputHistory, hcHistoryList));
    Insert(new TLabel(TRect(2, 13, 16, 14), "Output ~n~ame:", output));

    r = TRect(17, 15, 31, 16);
    crs = Input(this, r, 20, choices.Crs);
    HistoryBoundsAfter(r);
    Insert(new TContextHistory(r, crs, exportCrsHistory, hcHistoryList));
    Insert(new TLabel(TRect(2, 15, 16, 16), "~C~RS:", crs));
    Insert(new TStaticText(TRect(35, 15, dialogWidth - 3, 16), "EPSG code, or blank"));

    layer = Input(this, TRect(17, 16, dialogWidth - 6, 17), 63, choices.Layer);
    Insert(new TLabel(TRect(2, 16, 16, 17), "~L~ayer:", layer));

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
