#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "datafiles/data_kind.h"
#include "export/export_formats.h"
#include "toolkit/owned_view.h"
#include "ui/entry_dialog.h"

class TInputLine;
class TRadioButtons;
class TListBox;

// History lists of the export's fields.
constexpr uint8_t exportDataFileHistory = 40;
constexpr uint8_t exportOutputHistory = 41;
constexpr uint8_t exportCrsHistory = 42;
constexpr uint8_t mapCrsHistory = 43;

// What the "Export To GIS" dialog shows and gives back.
struct TExportChoices {
    TDataKind Kind = TDataKind::Points;
    size_t Format = 0;  // into ExportFormats()
    std::string Output;
    std::string Crs;  // as typed: "EPSG:32633", or blank for none
    std::string Layer;
};

// The dialog: the data file and what its lines tell of its kind, the kind
// (the guess, which the user may change), the format (GDAL's writers; the
// output's extension follows it), the output file, the CRS and the layer.
class TExportDialog : public TEntryDialog {
public:
    TExportDialog(const std::string& dataName, const std::string& guessSentence, const TExportChoices& choices);
    TExportChoices Choices() const;
    // Gives the output name the extension of the format now chosen.
    void FormatChosen(size_t format);

private:
    TRadioButtons* kind = nullptr;
    TListBox* formats = nullptr;
    TInputLine* output = nullptr;
    TInputLine* crs = nullptr;
    TInputLine* layer = nullptr;
    std::vector<std::string> formatNames;
};

// The dialog built (none when memory is low; the warning has been shown).
TOwnedView<TExportDialog> NewExportDialog(const std::string& dataName, const std::string& guessSentence,
                                          const TExportChoices& choices);
