#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include "toolkit/drawbuffer.h"
#include "toolkit/event.h"
#include "toolkit/geometry.h"
#include "toolkit/palette.h"

class TGroup;

// Commands 0 to 255 that are switched on.
using TCommandSet = std::bitset<256>;

// View state bits.
constexpr uint16_t sfVisible = 0x001, sfCursorVis = 0x002, sfCursorIns = 0x004;
constexpr uint16_t sfShadow = 0x008, sfActive = 0x010, sfSelected = 0x020;
constexpr uint16_t sfFocused = 0x040, sfDragging = 0x080, sfDisabled = 0x100;
constexpr uint16_t sfModal = 0x200, sfDefault = 0x400, sfExposed = 0x800;

// View option bits.
constexpr uint16_t ofSelectable = 0x001, ofTopSelect = 0x002, ofFirstClick = 0x004;
constexpr uint16_t ofFramed = 0x008, ofPreProcess = 0x010, ofPostProcess = 0x020;
constexpr uint16_t ofBuffered = 0x040, ofTileable = 0x080, ofCenterX = 0x100;
constexpr uint16_t ofCenterY = 0x200, ofCentered = 0x300, ofValidate = 0x400;

// How a view follows its owner's size.
constexpr uint8_t gfGrowLoX = 0x01, gfGrowLoY = 0x02, gfGrowHiX = 0x04, gfGrowHiY = 0x08;
constexpr uint8_t gfGrowAll = 0x0F, gfGrowRel = 0x10;

// How a view may be dragged.
constexpr uint8_t dmDragMove = 0x01, dmDragGrow = 0x02;
constexpr uint8_t dmLimitLoX = 0x10, dmLimitLoY = 0x20, dmLimitHiX = 0x40, dmLimitHiY = 0x80;
constexpr uint8_t dmLimitAll = 0xF0;

// Phases of focused event delivery in a group.
enum TPhase { phFocused, phPreProcess, phPostProcess };

// The smallest window the toolkit lets the user make.
extern TPoint MinWinSize;

class TView {
public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    virtual void Draw();
    virtual void HandleEvent(TEvent& event);
    virtual void SetState(uint16_t aState, bool enable);
    virtual const TPalette& GetPalette() const;
    virtual uint16_t GetHelpCtx();
    virtual bool Valid(uint16_t command);
    virtual size_t DataSize();
    virtual void GetData(uint8_t* rec);
    virtual void SetData(const uint8_t* rec);
    virtual void ChangeBounds(const TRect& bounds);
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    virtual uint16_t Execute();
    virtual void EndModal(uint16_t command);
    virtual void EventError(TEvent& event);
    virtual void Awaken() {}
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    virtual bool EventWaiting();  // an input event is waiting, without waiting for one

    // Geometry.
    TRect GetBounds() const;
    TRect GetExtent() const;
    TRect GetClipRect() const;  // in own coordinates: the part inside every owner
    void Locate(TRect bounds);
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    TPoint MakeGlobal(TPoint p) const;
    TPoint MakeLocal(TPoint p) const;
    bool MouseInView(TPoint where) const;
    bool ContainsMouse(const TEvent& event) const;

    // State.
    bool GetState(uint16_t aState) const { return (state & aState) == aState; }
    void Show();
    void Hide();
    void Select();
    void Focus();
    void MakeFirst();
    void PutInFrontOf(TView* target);
    void BlockCursor();
    void NormalCursor();
    void ShowCursor();
    void HideCursor();
    void SetCursor(int x, int y);
    TView* TopView();

    // Drawing.
    void DrawView();
    bool Exposed() const;
    uint16_t GetColor(uint16_t color) const;  // two colour indexes -> two attributes
    uint8_t MapColor(uint8_t color) const;
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf);
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf);
    void WriteChar(int x, int y, char32_t ch, uint8_t color, int count);
    void WriteStr(int x, int y, std::string_view s, uint8_t color);

    // Events.
    void ClearEvent(TEvent& event);
    bool MouseEvent(TEvent& event, uint16_t mask);
    void KeyEvent(TEvent& event);
    void DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // Commands that are switched off are not offered by menus and buttons.
    static bool CommandEnabled(uint16_t command);
    static void EnableCommand(uint16_t command);
    static void DisableCommand(uint16_t command);
    static bool commandSetChanged;
    static void ResetCommands();  // back to the start state, for tests
    static TCommandSet GetCommands();
    static void SetCommands(const TCommandSet& commands);

    TGroup* owner = nullptr;
    TPoint origin, size, cursor;
    uint8_t growMode = 0;
    uint8_t dragMode = dmLimitLoY;
    uint16_t helpCtx = hcNoContext;
    uint16_t state = sfVisible;
    uint16_t options = 0;
    uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

protected:
    void WriteCells(int x, int y, int w, const TScreenCell* cells);

private:
    void Moved();
};

// Delivers an event to a view at once and returns the handler's answer:
// the info pointer of a handled event, null when nobody took it.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);
