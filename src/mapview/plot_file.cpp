#include "mapview/plot_file.h"
#include <algorithm>
#include <memory>
#include "datafiles/byte_source.h"
#include "datafiles/data_file.h"
#include "host/host.h"
#include "mapview/feature_marks.h"
#include "mapview/live_map.h"
#include "mapview/map_window.h"
#include "settings/settings.h"
#include "toolkit/desktop.h"
#include "toolkit/owned_view.h"
#include "toolkit/program.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/file_name_dialog.h"
#include "ui/message_box.h"

namespace {
// Features read between two looks at the memory and at an end request.
constexpr int checkEvery = 4096;

void OutOfMemory() {
    if (AppServices()) AppServices()->OutOfMemory();
}

bool Cannot(const std::string& text) {
    AlertBox("ERROR!", text, cmOK, hcMessageBox);
    return false;
}

// The kind to read the file as; none when there is nothing to draw (the
// user was told why).
std::optional<TDataKind> KindToPlot(const TKindGuess& guess, const std::string& name) {
    switch (guess.Verdict) {
    case TGuessVerdict::ReadFailed:
        Cannot("Cannot read file " + name);
        return std::nullopt;
    case TGuessVerdict::Empty:
    case TGuessVerdict::NotData:
    case TGuessVerdict::Binary:
        Cannot(GuessSentence(guess, name));
        return std::nullopt;
    default:
        break;
    }
    std::optional<TJoinChoice> choice = JoinChoice(guess);
    if (!choice) return guess.Kind;
    TNoteLines lines;
    lines[0] = GuessSentence(guess, name);
    lines[1] = "Join its points into lines?";
    return MessageLinesBox("Plot A File", lines, 2, cmYes, hcMessageBox) ? choice->joined : choice->apart;
}

// Reads the file as kind into the layer; false when reading must stop
// before its end and nothing is to be shown.
bool ReadLayer(TByteSource& source, TDataKind kind, TCanvasLayer& layer, TLineNumbers& unreadable,
               const std::string& name) {
    TDataFileReader reader(source, kind, Settings.Calib.Kind == ckAxis);
    TDataFeature feature;
    for (int n = 1; reader.Next(feature); ++n) {
        AddFeature(layer, kind, feature);
        if (n % checkEvery) continue;
        if (ProgramEndAsked()) return false;
        if (Host().memory->LowMemory()) {
            // What fits is shown, and the user told that it is not all.
            OutOfMemory();
            break;
        }
    }
    unreadable = reader.Unreadable();
    if (reader.Failed()) return Cannot("Cannot read file " + name);
    return true;
}

// A plot's window in front takes the file; the live map keeps to the
// calibration and the run.
TMapViewWindow* PlotWindowInFront(TDesktop* desk) {
    auto* map = dynamic_cast<TMapViewWindow*>(desk->Current());
    return map && map != LiveMap() ? map : nullptr;
}
}

std::optional<TJoinChoice> JoinChoice(const TKindGuess& guess) {
    if (guess.Decided()) return std::nullopt;
    const auto& c = guess.Candidates;
    auto has = [&](TDataKind k) { return std::find(c.begin(), c.end(), k) != c.end(); };
    std::optional<TDataKind> joined, apart;
    for (TDataKind k : {TDataKind::Lines, TDataKind::Contours})
        if (!joined && has(k)) joined = k;
    for (TDataKind k : {TDataKind::Points, TDataKind::Wells, TDataKind::Positions})
        if (!apart && has(k)) apart = k;
    if (!joined || !apart) return std::nullopt;
    return TJoinChoice{*joined, *apart};
}

bool PlotFileNamed(const std::string& name) {
    TDesktop* desk = AppServices() ? AppServices()->Desktop() : nullptr;
    if (!desk) return false;
    TFileByteSource source;
    if (!source.Open(name)) return Cannot("Cannot open file " + name);
    TKindGuess guess = GuessDataKind(source);
    std::optional<TDataKind> kind = KindToPlot(guess, name);
    if (!kind) return false;
    if (!source.Rewind()) return Cannot("Cannot read file " + name);
    TMapViewWindow* map = PlotWindowInFront(desk);
    auto layer = std::make_shared<TCanvasLayer>(PlotColour(map ? map->plotted : 0));
    TLineNumbers unreadable;
    if (!ReadLayer(source, *kind, *layer, unreadable, name)) return false;
    if (layer->Empty()) return Cannot(name + " holds no coordinates.");
    if (!map) {
        if (Host().memory->LowMemory()) {
            OutOfMemory();
            return false;
        }
        auto window = MakeOwnedView<TMapViewWindow>(MapWindowBounds(*desk), name);
        window->Canvas()->SetXScale(LongitudeScale(Settings.Calib.LonLat, layer->Bounds().Centre().y));
        // The desktop keeps it until it is closed.
        map = window.release();
        desk->Insert(map);
    }
    ++map->plotted;
    map->Canvas()->AddLayer(layer);
    map->Canvas()->ShowAll();
    map->Select();
    map->Canvas()->Update();
    if (unreadable.Count) AlertBox("WARNING!", "Cannot read " + unreadable.Text() + " of " + name, cmOK, hcMessageBox);
    return true;
}

void PlotFile(const std::string& wildCard) {
    if (Host().memory->LowMemory()) {
        OutOfMemory();
        return;
    }
    std::string name;
    if (!ChooseFileName(wildCard, "Select file to plot:", "~N~ame", 1, name)) return;
    PlotFileNamed(name);
}
