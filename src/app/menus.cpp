/*
 * Builds the menu tree as one nested expression, submenus inside their parents, and hands it back
 * for shared ownership. An item joins its label to the command it sends, a shortcut key and a help
 * context. For most items the command number serves as the help context too; Exit, Tile and
 * Cascade have contexts of their own. HintText in the status line looks its texts up by context
 * number, so renumbering a command can also change the hint its item shows.
 */
#include "app/menus.h"
#include "ui/commands.h"

// clang-format off: the tree reads as the menus look.
std::shared_ptr<TMenu> DigitizerMenu() {
    // The letter between tildes picks the entry, and within one menu no two entries share a
    // letter. That is why Plot is marked on its l, as Print has the P, and Exit on its x, as
    // Export has the E. A new entry needs a letter still free in its own menu. The key and the
    // text shown for it are separate arguments, as in kbAltX and "Alt-X", so they must be changed
    // together. The status line binds Alt-X and F1 to the same two commands.
    return NewMenu({
        SubMenu("~F~ile", hcFileMenu,
                {
                    MenuItem("~V~iew A File...", cmViewFile, kbNoKey, cmViewFile),
                    MenuItem("~P~rint A File...", cmPrintFile, kbNoKey, cmPrintFile),
                    MenuItem("P~l~ot A File...", cmPlotFile, kbNoKey, cmPlotFile),
                    MenuItem("~C~onvert To HPGL...", cmConvertHpgl, kbNoKey, cmConvertHpgl),
                    MenuItem("~E~xport To GIS...", cmExportGis, kbNoKey, cmExportGis),
                    MenuSeparator(),
                    MenuItem("~D~os Shell", cmDosShell, kbNoKey, cmDosShell),
                    MenuItem("E~x~it Program", cmQuit, kbAltX, hcExit, "Alt-X"),
                }),
        SubMenu("~S~etup", hcSetupMenu,
                {
                    SubMenu("~C~alibrate", hcCalibrateMenu,
                            {
                                MenuItem("Calibrate ~M~ap...", cmCalibrateMap, kbNoKey, cmCalibrateMap),
                                MenuItem("Calibrate ~N~orth...", cmCalibrateNorth, kbNoKey, cmCalibrateNorth),
                            }),
                    SubMenu("~A~dvanced Setup", hcAdvancedMenu,
                            {
                                MenuItem("~C~omm Settings...", cmCommSettings, kbNoKey, cmCommSettings),
                                MenuItem("~D~ata Format...", cmDataFormat, kbNoKey, cmDataFormat),
                                MenuItem("~P~rinter Port...", cmPrinterPort, kbNoKey, cmPrinterPort),
                            }),
                    MenuItem("Set ~P~recision...", cmPrecision, kbNoKey, cmPrecision),
                    MenuItem("~M~ap CRS...", cmMapCrs, kbNoKey, cmMapCrs),
                    MenuSeparator(),
                    MenuItem("~L~oad Setup...", cmLoadSetup, kbNoKey, cmLoadSetup),
                    MenuItem("~S~ave Setup...", cmSaveSetup, kbNoKey, cmSaveSetup),
                    MenuItem("~R~eset...", cmResetConfig, kbNoKey, cmResetConfig),
                }),
        SubMenu("~D~igitize", hcDigitizeMenu,
                {
                    MenuItem("~P~oints...", cmDigitizePoints, kbNoKey, cmDigitizePoints),
                    MenuItem("~W~ell Locations...", cmDigitizeWells, kbNoKey, cmDigitizeWells),
                    MenuItem("~L~ines...", cmDigitizeLines, kbNoKey, cmDigitizeLines),
                    MenuItem("~C~ontours...", cmDigitizeContours, kbNoKey, cmDigitizeContours),
                    SubMenu("~O~utcrops", hcOutcropsMenu,
                            {
                                MenuItem("~D~igitize Outcrops...", cmDigitizeOutcrops, kbNoKey, cmDigitizeOutcrops),
                                MenuItem("~P~osition Outcrops...", cmPositionOutcrops, kbNoKey, cmPositionOutcrops),
                            }),
                }),
        SubMenu("~W~indow", hcWindowMenu,
                {
                    MenuItem("~T~ile", cmTile, kbNoKey, hcTileItem),
                    MenuItem("~C~ascade", cmCascade, kbNoKey, hcCascadeItem),
                    MenuItem("~M~ap", cmMapWindow, kbNoKey, cmMapWindow),
                }),
        SubMenu("~H~elp", hcHelpMenu,
                {
                    MenuItem("~H~elp!", cmHelp, kbF1, cmHelp, "F1"),
                    MenuItem("~A~bout...", cmAbout, kbNoKey, cmAbout),
                }),
    });
}
// clang-format on
