#pragma once
#include <memory>
#include <string>
#include <vector>
#include "toolkit/view.h"

struct TMenu;

// One entry of a menu: a command item (name with '~' around the hot
// letter, command, key, help context, key text), a submenu, or a separator
// (empty name, no command, no submenu).
struct TMenuItem {
    std::string name;
    uint16_t command = 0;
    uint16_t keyCode = 0;
    uint16_t helpCtx = hcNoContext;
    std::string param;  // the key text shown at the right
    std::shared_ptr<TMenu> subMenu;
    bool disabled = false;  // follows the command set
    bool IsSeparator() const { return name.empty() && !subMenu && command == 0; }
};

struct TMenu {
    std::vector<TMenuItem> items;
    int defaultIndex = 0;  // where a box opens its highlight
    // The item at an index the views keep as an int (0 or more).
    const TMenuItem& Item(int index) const { return items[size_t(index)]; }
};

// Building a menu tree reads like the tree itself.
TMenuItem MenuItem(const std::string& name, uint16_t command, uint16_t keyCode, uint16_t helpCtx,
                   const std::string& param = {});
TMenuItem SubMenu(const std::string& name, uint16_t helpCtx, std::vector<TMenuItem> items, uint16_t keyCode = 0);
TMenuItem MenuSeparator();
std::shared_ptr<TMenu> NewMenu(std::vector<TMenuItem> items);

// Walks of a menu tree.
// The command item anywhere in the tree (submenus included) whose key is
// keyCode, or null.
const TMenuItem* FindKeyItem(const TMenu& menu, uint16_t keyCode);
// The index of the first entry of this menu (not its submenus) whose hot
// letter is c (any case), or -1.
int FindHotItem(const TMenu& menu, char c);
// Sets each command item's disabled flag from the command set, in the
// whole tree; true when a flag changed.
bool UpdateMenu(TMenu& menu);

// The shared behaviour of the menu bar and the pull-down boxes: the
// highlighted item, the hot letters, the mouse, and the run that ends with
// the chosen command (0 for none).
//
// While the menus are closed, the top-level view (the bar) answers F10 and
// cmMenu (open with the first title highlighted), Alt+hot letter (open that
// title's box), a click on a title, and the key of any item of the tree
// (its command is sent). Once open, the menus run modally: each open view
// is the innermost modal view, so the status line follows the highlighted
// entry's help context, and the chosen command is sent as a command event
// after all menus have closed.
class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, std::shared_ptr<TMenu> menu, TMenuView* parent = nullptr);
    uint16_t Execute() override;
    void HandleEvent(TEvent& event) override;
    uint16_t GetHelpCtx() override;
    const TPalette& GetPalette() const override;
    virtual TRect GetItemRect(int index) = 0;
    // The box that shows the submenu of entry index of this view.
    virtual TMenuView* NewSubView(int index);

    // Opens this top-level view at entry index (its box too when openBox),
    // runs the menus and sends the chosen command. A mouse press given in
    // replay is handled first, as if it had just happened.
    void OpenMenus(int index, bool openBox, const TEvent* replay = nullptr);
    // The outermost menu view of this chain.
    TMenuView* TopMenu();

    std::shared_ptr<TMenu> menu;
    TMenuView* parentMenu;
    int current = -1;  // highlighted item, -1 for none

protected:
    enum class TAction { none, select, leave };
    bool IsBar() const { return size.y == 1; }
    bool Choosable(int index) const;      // neither a separator nor disabled
    int Step(int from, int delta) const;  // next choosable entry, wrapping; -1 for none
    int ItemAt(TPoint where);             // the entry under a screen point, -1 for none
    bool MouseInOwner(const TEvent& e);   // over the parent's highlighted entry
    bool MouseInMenus(const TEvent& e);   // over one of the parent menus
    void TrackMouse(const TEvent& e);
    TAction KeyAction(TEvent& e, uint16_t& result);
    TAction MouseAction(TEvent& e);
    uint16_t RunSubMenu();
    // While true, the bar opens the box of its highlighted title by itself,
    // so Left and Right go from one open box to the next.
    bool autoOpen = false;
    // The Right key that comes back from a submenu box goes on to the bar.
    bool rightFromSubmenu = false;
    // A press on the open title of this box's bar: releasing it there
    // closes the menus.
    bool pressOnTitle = false;
    // A submenu asked for every menu to close.
    bool closeAll = false;
};

// The top line: the titles side by side, one blank before and after each;
// F10, Alt+hot letter or a click opens a pull-down menu.
class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, std::shared_ptr<TMenu> menu);
    void Draw() override;
    TRect GetItemRect(int index) override;
};

// A pull-down box with a frame and a shadow: names at the left with their
// hot letters, key texts right-aligned, '►' after a submenu.
class TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect& bounds, std::shared_ptr<TMenu> menu, TMenuView* parent);
    void Draw() override;
    TRect GetItemRect(int index) override;
    // The box for menu with its top-left corner at anchor, moved as little
    // as needed to stay inside limits (all in the owner's coordinates).
    static TRect Place(const TMenu& menu, TPoint anchor, const TRect& limits);
    static TPoint BoxSize(const TMenu& menu);
};
