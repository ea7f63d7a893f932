#include "app/status_line.h"
#include "app/startup.h"
#include "digitizing/run_output.h"
#include "toolkit/text.h"
#include "ui/commands.h"

TDigitizerStatusLine::TDigitizerStatusLine(const TRect& bounds) : TStatusLine(bounds, StatusDefinitions()) {}

std::string TDigitizerStatusLine::Hint(uint16_t helpCtx) {
    // A run's file deep in the folders: its name, at the end, is what the
    // user needs to see.
    if (IsRunContext(helpCtx)) return KeepTail(OutputFileName, size_t(HintRoom()));
    return HintText(helpCtx);
}

std::vector<TStatusDef> StatusDefinitions() {
    constexpr uint16_t label = 2;  // handled by nobody: the item is only a text
    // clang-format off: one definition a row
    return {
        {0x0401,
         0x0401,
         {{"", kbF1, cmHelp},
          {"", kbF3, cmClose},
          {"~F10~ Menu", kbF10, cmMenu},
          {"~F9~ Coords on/off", kbF9, cmCoordsToggle},
          {"", kbAltX, cmQuit}}},
        {0x0500, 0x1FFF, {{"", kbF1, cmHelp}, {"~Alt-X~ Exit program", kbAltX, cmQuit}}},
        {0x2000, 0x20FF, {{"~F1~ Help", kbF1, cmHelp}, {"~F3~ Close window", kbF3, cmClose}}},
        {0x3100, 0x400E, {{"~F1~ Help", kbF1, cmHelp}, {"~F3~ Close window", kbF3, cmClose}}},
        // The dialogs that ask for a well's or an outcrop's data during a
        // run show no keys, but F1 gives the run's help there as anywhere.
        {0x4200, 0x42FF, {{"", kbF1, cmHelp}}},
        {0x03FF, 0x040E, {{"", kbF1, cmHelp}, {"~F3~ Close", kbF3, cmClose}}},
        {0x2120, 0x212F, {{"~F1~ Help", kbF1, cmHelp}, {"~F9~ Ok", kbF9, cmOK}, {"~Esc~ Cancel", kbEsc, cmClose}}},
        {0x2100, 0x21FF, {{"~F1~ Help", kbF1, cmHelp}, {"~Esc~ Cancel", kbEsc, cmClose}}},
        {0x2200, 0x22FF, {{"~F1~ Help", kbF1, cmHelp}, {"~F3~ Done", kbF3, cmClose}}},
        {0x2310, 0x231F, {{"", kbF1, cmHelp}, {"Hit any key to continue...", 0, label}}},
        {0x2320,
         0x232F,
         {{"", kbF1, cmHelp},
          {"~F3~ Close", kbF3, cmClose},
          {"~F5~ Zoom", kbF5, cmZoom},
          {"~F6~ Next", kbF6, cmNext},
          {"~^F5~ Resize", kbCtrlF5, cmResize}}},
        {0x2330, 0x233F, {{"", kbF3, cmClose}, {"~Esc~ Close", kbEsc, cmCancel}, {"~^F5~ Move", kbCtrlF5, cmResize}}},
        // The Map window's own keys are its view's: the items only name
        // them. The map is watched while the tablet is used, so the keys of
        // the desktop work here too.
        {0x2340,
         0x234F,
         {{"~F1~ Help", kbF1, cmHelp},
          {"~F3~ Close", kbF3, cmClose},
          {"~F9~ Coords on/off", kbF9, cmCoordsToggle},
          {"~+~/~-~ Zoom", 0, label},
          {"~↑↓←→~ Pan", 0, label},
          {"~Home~ All", 0, label},
          {"", kbF10, cmMenu}}},
        {0x0001, 0x0001, {{"Hold down mouse button or arrow keys to drag window...", 0, label}}},
        {0x0000, 0x0000, {{"", kbF1, cmHelp}, {"", 0, label}}},
    };
    // clang-format on
}

bool IsRunContext(uint16_t ctx) { return ctx >= 0x2200 && ctx <= 0x230E; }

std::string HintText(uint16_t ctx) {
    // The device choosers tell what they are for, beside the setup dialogs
    // that show no hint.
    if (ctx == hcPortDeviceDialog) return "Choose the serial device the tablet is connected to.";
    if (ctx == hcInputDeviceDialog) return "Choose the USB tablet's input device.";
    if (ctx > 0x3100) ctx = 0x2000;
    struct THint {
        uint16_t ctx;
        const char* text;
    };
    static const THint hints[] = {
        {0x0799, "About Vornel."},
        {0x0899, "Help!"},
        {0x0510, "View a file on screen."},
        {0x0520, "Send a file to printer."},
        {0x0530, "Draw a file of digitized data on a map."},
        {0x1300, "Convert a file of digitized lines to HPGL."},
        {0x1400, "Export a digitized file to a GIS format."},
        {0x0540, "Temporarily exit to DOS."},
        {0x0550, "Tile multiple file viewer windows onto desktop."},
        {0x0560, "Cascade multiple file viewer windows onto desktop."},
        {0x0570, "Show what is digitized on a map."},
        {0x2340, "Map window"},
        {0x1110, "Set serial port communications parameters."},
        {0x1120, "Specify ASCII or binary data format."},
        {0x1130, "Calibrate digitizer to map coordinates."},
        {0x1140, "Calibrate digitizer to geophysical log."},
        {0x1150, "Calibrate digitizer to map north for outcrops."},
        {0x1160, "Select parallel port for printer output."},
        {0x11A0, "Set output data precision."},
        {0x11B0, "Set the map's coordinate reference system."},
        {0x1170, "Load previously saved setup configuration."},
        {0x1180, "Save setup configuration to disk."},
        {0x1190, "Reset some or all configuration items."},
        {0x1210, "Digitize point data."},
        {0x1220, "Digitize line data."},
        {0x1230, "Digitize well coordinates & data from a map."},
        {0x1240, "Digitize contour lines from a map."},
        {0x1250, "Digitize outcrop coordinates & data from a map."},
        {0x1260, "Position outcrops & data onto a map."},
        {0x1280, "Digitize common geophysical logs."},
        {0x1270, "Digitize dipmeter logs."},
        {0x0601, "File options..."},
        {0x0602, "Calibration, reset, save and load configuration..."},
        {0x0604, "Calibrate for map, log or north direction..."},
        {0x0603, "Comm settings, data format, printer port..."},
        {0x0605, "Digitizer options..."},
        {0x0606, "Outcrop digitizing options..."},
        {0x0607, "Log digitizing options..."},
        {0x0608, "Window options..."},
        {0x0609, "Help and Info..."},
        {0x2320, "          Vornel File Viewer"},
        {0x2010, "Enter filename or select from list..."},
        {0x2330, "                  Vornel Help Screen"},
        {0x2120, "Figures of the fit; * marks the worst point."},
        {0x2121, "Digitize one more known point."},
        {0x2122, "Digitize the highlighted point again."},
        {0x2123, "Take the point out of the fit, or back."},
        {0x2124, "Projective, affine or similarity fit."},
        {0x2125, "Use this fit; north follows."},
    };
    for (const THint& h : hints)
        if (h.ctx == ctx) return h.text;
    // Shorter than the banner of the About box and the usage text, so that
    // it fits beside the desktop's key items on an 80-column line.
    if (ctx == hcDesktop)
        return "        " + ProgramName + " " + std::string(ProgramVersionText) + "  -  map digitizing";
    if (ctx >= 0x2011 && ctx <= 0x201F) return "Enter file name or select one from the list...";
    if (ctx >= 0x03FF && ctx <= 0x040E) return "Select an entry from the list...";
    if (ctx == 0x2020) return "Hit <Enter> to select highlighted button";
    if (IsRunContext(ctx)) return OutputFileName;
    return {};
}
