#pragma once
#include <cstdint>
#include <string>
#include "toolkit/geometry.h"

// Event classes.
constexpr uint16_t evNothing = 0x0000;
constexpr uint16_t evMouseDown = 0x0001;
constexpr uint16_t evMouseUp = 0x0002;
constexpr uint16_t evMouseMove = 0x0004;
constexpr uint16_t evMouseAuto = 0x0008;
constexpr uint16_t evKeyDown = 0x0010;
constexpr uint16_t evMouseWheel = 0x0020;  // the wheel turned; mouse.wheel says how far
constexpr uint16_t evCommand = 0x0100;
constexpr uint16_t evBroadcast = 0x0200;
constexpr uint16_t evMouse = 0x000F;
constexpr uint16_t evKeyboard = 0x0010;
constexpr uint16_t evMessage = 0xFF00;
// Events that go to the view under the mouse, and those that follow the focus.
constexpr uint16_t positionalEvents = evMouse | evMouseWheel;
constexpr uint16_t focusedEvents = evKeyboard | evCommand;

// Mouse buttons.
constexpr uint8_t mbLeftButton = 0x01;
constexpr uint8_t mbRightButton = 0x02;

// Shift state bits of a key event.
constexpr uint8_t kbRightShift = 0x01;
constexpr uint8_t kbLeftShift = 0x02;
constexpr uint8_t kbShift = 0x03;
constexpr uint8_t kbCtrlShift = 0x04;
constexpr uint8_t kbAltShift = 0x08;

struct TEvent {
    uint16_t what = evNothing;
    struct Mouse {
        TPoint where;  // screen position
        uint8_t buttons = 0;
        bool doubleClick = false;
        // Notches the wheel turned: negative away from the user (up),
        // positive towards the user (down).
        int wheel = 0;
    } mouse;
    struct Key {
        uint16_t keyCode = 0;  // PC key code: scan code high, character low
        uint8_t shift = 0;
        char32_t unicode = 0;  // the character typed, 0 for none
        uint8_t CharCode() const { return uint8_t(keyCode & 0xFF); }
        uint8_t ScanCode() const { return uint8_t(keyCode >> 8); }
        std::string Text() const;  // the typed character as UTF-8
    } keyDown;
    struct Message {
        uint16_t command = 0;
        void* infoPtr = nullptr;
        long infoLong = 0;
    } message;
};

// Key codes of the PC keyboard.
constexpr uint16_t kbNoKey = 0x0000;
constexpr uint16_t kbEsc = 0x011B;
constexpr uint16_t kbBack = 0x0E08;
constexpr uint16_t kbTab = 0x0F09;
constexpr uint16_t kbShiftTab = 0x0F00;
constexpr uint16_t kbEnter = 0x1C0D;
constexpr uint16_t kbSpace = 0x3920;
constexpr uint16_t kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00;
constexpr uint16_t kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400;
constexpr uint16_t kbShiftF1 = 0x5400, kbCtrlF1 = 0x5E00, kbAltF1 = 0x6800;
constexpr uint16_t kbCtrlF5 = 0x6200;
constexpr uint16_t kbHome = 0x4700, kbUp = 0x4800, kbPgUp = 0x4900, kbLeft = 0x4B00;
constexpr uint16_t kbRight = 0x4D00, kbEnd = 0x4F00, kbDown = 0x5000, kbPgDn = 0x5100;
constexpr uint16_t kbIns = 0x5200, kbDel = 0x5300;
constexpr uint16_t kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400, kbCtrlEnd = 0x7500;
constexpr uint16_t kbCtrlPgDn = 0x7600, kbCtrlHome = 0x7700, kbCtrlPgUp = 0x8400;
constexpr uint16_t kbAltX = 0x2D00;
constexpr uint16_t kbCtrlA = 0x1E01;

// Commands of the toolkit.
constexpr uint16_t cmValid = 0, cmQuit = 1, cmError = 2, cmMenu = 3, cmClose = 4;
constexpr uint16_t cmZoom = 5, cmResize = 6, cmNext = 7, cmPrev = 8, cmHelpKey = 9;
constexpr uint16_t cmOK = 10, cmCancel = 11, cmYes = 12, cmNo = 13, cmDefault = 14;
constexpr uint16_t cmTile = 25, cmCascade = 26;
// Broadcasts among the toolkit's views.
constexpr uint16_t cmReceivedFocus = 50, cmReleasedFocus = 51, cmCommandSetChanged = 52;
constexpr uint16_t cmScrollBarChanged = 53, cmScrollBarClicked = 54, cmSelectWindowNum = 55;
constexpr uint16_t cmListItemSelected = 56, cmRecordHistory = 60, cmGrabDefault = 61;
constexpr uint16_t cmReleaseDefault = 62;
// The file dialog.
constexpr uint16_t cmFileOpen = 800, cmFileReplace = 801, cmFileClear = 802;
constexpr uint16_t cmFileInit = 803, cmChangeDir = 804, cmFileFocused = 806;
constexpr uint16_t cmFileDoubleClicked = 807;

// Help contexts of the toolkit.
constexpr uint16_t hcNoContext = 0;
constexpr uint16_t hcDragging = 1;

// A key-down event, as a terminal driver or a test makes one.
TEvent KeyDownEvent(uint16_t keyCode, uint8_t shift = 0, char32_t unicode = 0);

// Key helpers.
uint16_t GetAltCode(char c);             // Alt+letter or digit -> key code, 0 for none
char GetAltChar(uint16_t keyCode);       // the letter of an Alt key code, 0 for none
uint16_t CtrlToArrow(uint16_t keyCode);  // WordStar control keys -> cursor keys
