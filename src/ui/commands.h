#pragma once
#include <cstdint>
#include "toolkit/event.h"

// The program's commands. The toolkit's own (cmQuit, cmMenu, cmClose,
// cmZoom, cmResize, cmNext, cmOK, cmCancel, cmYes, cmNo, cmDefault, cmTile,
// cmCascade) keep their values.
constexpr uint16_t cmViewFile = 0x0510;
constexpr uint16_t cmPrintFile = 0x0520;
constexpr uint16_t cmPlotFile = 0x0530;
constexpr uint16_t cmDosShell = 0x0540;
constexpr uint16_t cmMapWindow = 0x0570;
constexpr uint16_t cmAbout = 0x0799;
constexpr uint16_t cmHelp = 0x0899;
constexpr uint16_t cmCoordsToggle = 0x1001;
constexpr uint16_t cmButtonPressed = 0x1002;
constexpr uint16_t cmOutputError = 0x1003;
constexpr uint16_t cmNotConfigured = 0x1004;
constexpr uint16_t cmTabletLost = 0x1005;  // ends a prompt whose tablet went away
constexpr uint16_t cmCommSettings = 0x1110;
constexpr uint16_t cmPortDevice = 0x1111;  // the communication dialog's device chooser
constexpr uint16_t cmDataFormat = 0x1120;
constexpr uint16_t cmInputDevice = 0x1121;  // the input device chooser
constexpr uint16_t cmCalibrateMap = 0x1130;
// The buttons and the fit choice of the "Calibration" window.
constexpr uint16_t cmAddPoint = 0x1131;
constexpr uint16_t cmRedoPoint = 0x1132;
constexpr uint16_t cmDropPoint = 0x1133;
constexpr uint16_t cmFitChoice = 0x1134;     // broadcast when the fit chosen changes
constexpr uint16_t cmPointFocused = 0x1135;  // broadcast when the list's highlight moves
constexpr uint16_t cmCalibrateLog = 0x1140;
constexpr uint16_t cmCalibrateNorth = 0x1150;
constexpr uint16_t cmPrinterPort = 0x1160;
constexpr uint16_t cmLoadSetup = 0x1170;
constexpr uint16_t cmSaveSetup = 0x1180;
constexpr uint16_t cmResetConfig = 0x1190;
constexpr uint16_t cmPrecision = 0x11A0;
constexpr uint16_t cmDigitizePoints = 0x1210;
constexpr uint16_t cmDigitizeLines = 0x1220;
constexpr uint16_t cmDigitizeWells = 0x1230;
constexpr uint16_t cmDigitizeContours = 0x1240;
constexpr uint16_t cmDigitizeOutcrops = 0x1250;
constexpr uint16_t cmPositionOutcrops = 0x1260;
constexpr uint16_t cmDipmeterLogs = 0x1270;
constexpr uint16_t cmCommonLogs = 0x1280;
constexpr uint16_t cmConvertHpgl = 0x1300;
constexpr uint16_t cmExportGis = 0x1400;
constexpr uint16_t cmMapCrs = 0x11B0;

// Help contexts. A menu item's context is its command; a dialog's is its
// command plus 0x2000.
constexpr uint16_t hcListSelect = 0x03FF;  // 0x03FF..0x040E except 0x0401
constexpr uint16_t hcDesktop = 0x0401;
constexpr uint16_t hcTileItem = 0x0550;
constexpr uint16_t hcCascadeItem = 0x0560;
constexpr uint16_t hcFileMenu = 0x0601;
constexpr uint16_t hcSetupMenu = 0x0602;
constexpr uint16_t hcAdvancedMenu = 0x0603;
constexpr uint16_t hcCalibrateMenu = 0x0604;
constexpr uint16_t hcDigitizeMenu = 0x0605;
constexpr uint16_t hcOutcropsMenu = 0x0606;
constexpr uint16_t hcLogMenu = 0x0607;
constexpr uint16_t hcWindowMenu = 0x0608;
constexpr uint16_t hcHelpMenu = 0x0609;
constexpr uint16_t hcExit = 0x0999;
constexpr uint16_t hcFileDialog = 0x2010;
constexpr uint16_t hcMessageBox = 0x2020;
constexpr uint16_t hcCalibratePrompt = 0x2100;
constexpr uint16_t hcNorthPrompt = 0x2110;
// The "Calibration" window, the list of control points, and its controls.
constexpr uint16_t hcCalibrationWindow = 0x2120;
constexpr uint16_t hcAddPointButton = 0x2121;
constexpr uint16_t hcRedoPointButton = 0x2122;
constexpr uint16_t hcDropPointButton = 0x2123;
constexpr uint16_t hcFitChoice = 0x2124;
constexpr uint16_t hcCalibrationOk = 0x2125;
constexpr uint16_t hcPointsRun = 0x2210;
constexpr uint16_t hcLinesRun = 0x2220;
constexpr uint16_t hcWellsRun = 0x2230;
constexpr uint16_t hcContoursRun = 0x2240;
constexpr uint16_t hcOutcropsRun = 0x2250;
constexpr uint16_t hcPositionRun = 0x2260;
constexpr uint16_t hcContourElevation = 0x2270;
constexpr uint16_t hcAboutBox = 0x2310;
constexpr uint16_t hcViewer = 0x2320;
constexpr uint16_t hcHelpWindow = 0x2330;
constexpr uint16_t hcMapWindow = 0x2340;  // 0x2340..0x234F
constexpr uint16_t hcCommDialog = 0x3110;
constexpr uint16_t hcPortDeviceDialog = 0x3111;
constexpr uint16_t hcDataFormatDialog = 0x3120;
constexpr uint16_t hcInputDeviceDialog = 0x3121;
constexpr uint16_t hcCalibrateDialog = 0x3130;
constexpr uint16_t hcReusePointsDialog = 0x3131;       // reuse the saved control points?
constexpr uint16_t hcPointCoordinatesDialog = 0x3132;  // map coordinates of a point past the fourth, or redone
constexpr uint16_t hcPrinterDialog = 0x3160;
constexpr uint16_t hcLoadSetupDialog = 0x3170;
constexpr uint16_t hcSaveSetupDialog = 0x3180;
constexpr uint16_t hcResetDialog = 0x3190;
constexpr uint16_t hcPrecisionDialog = 0x31A0;
constexpr uint16_t hcNotConfiguredNote = 0x3200;
constexpr uint16_t hcOutcropDataDialog = 0x3250;
constexpr uint16_t hcHpglDialog = 0x3300;
// The HPGL dialog's fields take the contexts 0x3310..0x3360 (the topics
// 0x1310..0x1360), so the export has the next free block: its dialog and
// its progress box share the dialog's topic.
constexpr uint16_t hcExportDialog = 0x3400;
constexpr uint16_t hcMapCrsDialog = 0x31B0;

// The context every history list gets, inside hcListSelect's range.
constexpr uint16_t hcHistoryList = 1023;
