#include "app/digitizer_app.h"
#include "app/about.h"
#include "app/app_state.h"
#include "app/memory_view.h"
#include "app/menus.h"
#include "app/pattern_background.h"
#include "app/startup.h"
#include "app/status_line.h"
#include "app/tablet_notice.h"
#include "app/time_view.h"
#include "digitizing/map_calibration.h"
#include "digitizing/north_calibration.h"
#include "digitizer/comm_dialog.h"
#include "digitizer/data_format_dialog.h"
#include "digitizer/digitizer.h"
#include "digitizer/input_choice.h"
#include "digitizer/serial_driver.h"
#include "digitizing/modes.h"
#include "export/export_commands.h"
#include "files/file_viewer.h"
#include "files/help_topics.h"
#include "files/help_window.h"
#include "files/print_file.h"
#include "host/host.h"
#include "hpgl/convert_to_hpgl.h"
#include "mapview/live_map.h"
#include "mapview/plot_file.h"
#include "settings/config_file.h"
#include "settings/settings.h"
#include "settings/setup_commands.h"
#include "settings/setup_dialogs.h"
#include "toolkit/critical.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "ui/background_work.h"
#include "ui/commands.h"
#include "ui/message_box.h"
#include <iostream>

namespace {
constexpr uint32_t aboutTicks = 182;
constexpr int timeViewWidth = 12;
constexpr int memoryViewLeft = 40, memoryViewRight = 50;
}

TDigitizerApp::TDigitizerApp(TDriver& driver) : TApplication(driver) {
    SetAppServices(this);
    MinWinSize = {15, 5};
    Host().memory->SetThreshold(4352u * 16u);
}

TDigitizerApp::~TDigitizerApp() {
    CloseViews();
    if (AppServices() == this) SetAppServices(nullptr);
}

void TDigitizerApp::CloseViews() {
    if (TimeView) Destroy(TimeView);
    if (MemoryView) Destroy(MemoryView);
    TimeView = nullptr;
    MemoryView = nullptr;
    HideCoords();
    // The clock that HideCoords puts back goes with the application's views.
    TimeView = nullptr;
}

void TDigitizerApp::Done() {
    if (done) return;
    done = true;
    CloseViews();
    // The screen is still there, so a failed save can still say so.
    if (!NotConfigured) SaveConfig();
}

void TDigitizerApp::Init(const std::vector<std::string>& args) {
    InitApplication();
    InitBackground();
    ShowAbout(aboutTicks);
    NotConfigured = true;
    ParseCommandLine(args);
    if (!LoadConfig()) ResetSettings(rgAll);
    UpdateDisplayWidth();
    InsertTimeView();
    if (StartOptions & soMemoryView) InsertMemoryView();
}

TDesktop* TDigitizerApp::InitDesktop(const TRect& r) {
    TDesktop* d = TApplication::InitDesktop(r);
    SetHelpContext(hcDesktop);
    return d;
}

TStatusLine* TDigitizerApp::InitStatusLine(const TRect& r) { return new TDigitizerStatusLine(r); }

TView* TDigitizerApp::InitMenuBar(const TRect& r) { return new TMenuBar(r, DigitizerMenu()); }

void TDigitizerApp::SetHelpContext(uint16_t ctx) { helpCtx = ctx; }

void TDigitizerApp::InitBackground() {
    if (!deskTop) return;
    if (deskTop->background) {
        deskTop->Destroy(deskTop->background);
        deskTop->background = nullptr;
    }
    auto* b = new TPatternBackground(deskTop->GetExtent(), DesktopPattern, DesktopAttr);
    deskTop->background = b;
    deskTop->Insert(b);
}

void TDigitizerApp::InsertTimeView() {
    TRect r = GetExtent();
    r.a.x = r.b.x - timeViewWidth;
    r.b.y = r.a.y + 1;
    TimeView = new TTimeView(r);
    Insert(TimeView);
}

void TDigitizerApp::InsertMemoryView() {
    MemoryView = new TMemoryView(TRect(memoryViewLeft, 0, memoryViewRight, 1));
    Insert(MemoryView);
}

void TDigitizerApp::ShowAbout(uint32_t ticks) {
    if (!deskTop) return;
    TOwnedView<TAboutDialog> d = NewAboutDialog(ticks);
    deskTop->ExecView(d.get());
}

// Help works everywhere, also inside dialogs, prompts and open menus: every
// event passes here. The context is the one the status line shows, that of
// the innermost modal view (an open menu's highlighted item); with nothing
// modal above the application it is the desktop's, 0 on an empty desktop.
// A dialog's context shows the topic of its command.
void TDigitizerApp::GetEvent(TEvent& event) {
    TApplication::GetEvent(event);
    if (event.what == evCommand && event.message.command == cmHelp) {
        TView* top = TopView();
        TView* inFront = top && top != this ? top : Current();
        uint16_t ctx = inFront ? inFront->GetHelpCtx() : hcNoContext;
        ClearEvent(event);
        ShowHelp(TopicContext(ctx), HelpFileName);
    }
}

void TDigitizerApp::HandleEvent(TEvent& event) {
    TApplication::HandleEvent(event);
    if (event.what == evCommand) {
        if (Dispatch(event.message.command)) ClearEvent(event);
    } else if (event.what == evBroadcast) {
        switch (event.message.command) {
        case cmOutputError:
            ClearEvent(event);
            AlertBox("OUTPUT ERROR!", "Disk possibly full.", cmOK, hcMessageBox);
            break;
        case cmNotConfigured:
            ClearEvent(event);
            ShowNotConfigured();
            break;
        default:
            break;
        }
    }
}

// One procedure per command; a command not listed passes untouched.
bool TDigitizerApp::Dispatch(uint16_t command) {
    switch (command) {
    case cmAbout:
        ShowAbout(aboutTicks);
        return true;
    case cmDosShell:
        DosShell();
        return true;
    case cmViewFile:
        ViewFile("*.*");
        return true;
    case cmPrintFile:
        PrintFile("*.*");
        return true;
    case cmPlotFile:
        PlotFile("*.*");
        return true;
    case cmConvertHpgl:
        ConvertToHpgl();
        return true;
    case cmExportGis:
        ExportToGis();
        return true;
    case cmMapCrs:
        MapCrsDialog();
        return true;
    case cmCommSettings:
        CommSettingsDialog();
        return true;
    case cmDataFormat:
        DataFormatDialog();
        return true;
    case cmPrinterPort:
        PrinterPortDialog();
        return true;
    case cmPrecision:
        PrecisionDialog();
        return true;
    case cmCoordsToggle:
        ToggleCoords();
        return true;
    case cmCalibrateMap:
        CalibrateMap();
        return true;
    case cmCalibrateNorth:
        CalibrateNorth();
        return true;
    case cmDigitizeLines:
        DigitizeLines(hcLinesRun);
        return true;
    case cmDigitizePoints:
        DigitizePoints(hcPointsRun);
        return true;
    case cmDigitizeWells:
        DigitizePoints(hcWellsRun);
        return true;
    case cmDigitizeContours:
        DigitizeLines(hcContoursRun);
        return true;
    case cmPositionOutcrops:
        DigitizePoints(hcPositionRun);
        return true;
    case cmDigitizeOutcrops:
        DigitizeOutcrops();
        return true;
    case cmLoadSetup:
        LoadSetup();
        return true;
    case cmSaveSetup:
        SaveSetup();
        return true;
    case cmResetConfig:
        ResetDialog();
        return true;
    case cmCommonLogs:
    case cmDipmeterLogs:
    case cmCalibrateLog:
        NotImplemented();
        return true;
    case cmTile:
        TileMode = true;
        Tile();
        return true;
    case cmCascade:
        TileMode = false;
        Cascade();
        return true;
    case cmMapWindow:
        ShowLiveMap();
        return true;
    default:
        return false;
    }
}

void TDigitizerApp::DosShell() {
    HideCoords();
    Flush();
    CriticalErrorsEnabled = false;
    Suspend();
    // A line end of its own: the shell's prompt follows at once, where
    // the DOS command interpreter began with an empty line.
    std::cout << "Type EXIT to return to Vornel...\n" << std::flush;
    Host().shell->Run(CommandInterpreter());
    Resume();
    CriticalErrorsEnabled = true;
}

void TDigitizerApp::Idle() {
    TApplication::Idle();
    PollTablet();
    RunBackgroundWork();
    if (TabletNotice && CoordView) TabletNotice->Update(CoordView->origin.x);
    UpdateLiveMap();
    if (TimeView) TimeView->Update();
    if (MemoryView) MemoryView->Update();
}

// Every record the tablet has sent whole is read in this pass, each one
// shown and its press handled before the next is read; the terminal then
// gets the last position once, however many came. The display is looked up
// again after every record, since handling a press may close or re-create
// it. Bytes are counted first, so a pass ends even while records keep
// coming: each read takes at least one byte.
void TDigitizerApp::PollTablet() {
    if (!CoordView) return;
    size_t budget = TabletUnread();
    CoordView->Poll();
    while (budget-- > 0 && CoordView && RecordWaiting(ActiveFormat())) CoordView->Poll();
}

// A whole record arrived after this pass counted its bytes: read it
// without sleeping, so the ring buffer cannot fill.
bool TDigitizerApp::IdleWorkPending() {
    return (CoordView && RecordWaiting(ActiveFormat())) || BackgroundWorkPending();
}

void TDigitizerApp::OutOfMemory() { AlertBox("WARNING!", "Not enough memory available.", cmOK, hcMessageBox); }

// A tablet that went away shows so in the coordinates' place; once it is
// back, F9 opens it again at once.
void TDigitizerApp::ToggleCoords() {
    if (CoordsOff || (CoordView && CoordView->Gone())) ShowCoords();
    else HideCoords();
}

void TDigitizerApp::MakeCoordView() {
    TRect r = GetExtent();
    r.a.x = r.b.x - DisplayWidth;
    r.b.y = r.a.y + 1;
    // The application keeps the display while the coordinates show.
    CoordView = CreateDigitizer(r).release();
    if (CoordView) CoordView->growMode = gfGrowLoX | gfGrowHiX;
}

bool TDigitizerApp::ShowCoords() {
    if (!CoordsOff) HideCoords();
    Lock();
    if (TimeView) {
        Destroy(TimeView);
        TimeView = nullptr;
    }
    MakeCoordView();
    bool shown = false;
    if (CoordView) {
        CoordsOff = false;
        Insert(CoordView);
        TabletNotice = new TTabletNotice();
        Insert(TabletNotice);
        shown = true;
    }
    Unlock();
    return shown;
}

bool TDigitizerApp::CoordsShown() { return !CoordsOff; }

void TDigitizerApp::HideCoords() {
    Lock();
    if (TabletNotice) {
        Destroy(TabletNotice);
        TabletNotice = nullptr;
    }
    if (!CoordsOff && CoordView) Remove(CoordView);
    if (CoordView) {
        delete CoordView;
        CoordView = nullptr;
    }
    CoordsOff = true;
    if (!TimeView && deskTop) InsertTimeView();
    Unlock();
}

TView* TDigitizerApp::CoordDisplay() { return CoordsOff ? nullptr : CoordView; }

void TDigitizerApp::Broadcast(uint16_t command) { Message(this, evBroadcast, command, nullptr); }

TDesktop* TDigitizerApp::Desktop() { return deskTop; }

void TDigitizerApp::ShowNotConfigured() {
    TNoteLines lines;
    lines[0] = "The program has not been configured for your";
    lines[1] = "digitizer or the configuration file has not";
    lines[2] = "been found.  Be sure to configure Vornel for";
    lines[3] = "your digitizer using the Setup/Advanced menu";
    lines[4] = "options and then save your setup to disk.";
    MessageLinesBox("NOTE:", lines, 5, cmOK, hcNotConfiguredNote);
}
