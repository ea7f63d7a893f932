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
    std::string param;                 // the key text shown at the right
    std::shared_ptr<TMenu> subMenu;
    bool disabled = false;             // follows the command set
    bool IsSeparator() const { return name.empty() && !subMenu && command == 0; }
};

struct TMenu {
    std::vector<TMenuItem> items;
    int defaultIndex = 0;
};

// Building a menu tree reads like the tree itself.
TMenuItem MenuItem(const std::string& name, uint16_t command, uint16_t keyCode, uint16_t helpCtx,
                   const std::string& param = {});
TMenuItem SubMenu(const std::string& name, uint16_t helpCtx, std::vector<TMenuItem> items,
                  uint16_t keyCode = 0);
TMenuItem MenuSeparator();
std::shared_ptr<TMenu> NewMenu(std::vector<TMenuItem> items);

// The shared behaviour of the menu bar and the pull-down boxes: the
// highlighted item, the hot letters, the mouse, and the run that ends with
// the chosen command (0 for none).
class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, std::shared_ptr<TMenu> menu, TMenuView* parent = nullptr);
    uint16_t Execute() override;
    void HandleEvent(TEvent& event) override;
    uint16_t GetHelpCtx() override;
    const TPalette& GetPalette() const override;
    virtual TRect GetItemRect(int index) = 0;

    std::shared_ptr<TMenu> menu;
    TMenuView* parentMenu;
    int current = -1;                  // highlighted item, -1 for none
};

// The top line: the titles side by side; F10, Alt+hot letter or a click
// opens a pull-down menu.
class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, std::shared_ptr<TMenu> menu);
    void Draw() override;
    TRect GetItemRect(int index) override;
};

// A pull-down box with a frame and a shadow.
class TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect& bounds, std::shared_ptr<TMenu> menu, TMenuView* parent);
    void Draw() override;
    TRect GetItemRect(int index) override;
};
