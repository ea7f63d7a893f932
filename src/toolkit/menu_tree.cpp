/*
 * Builds menu trees and searches them for a shortcut key or a hot letter. An entry with a subMenu
 * holds a further menu, so FindKeyItem and UpdateMenu recurse, while FindHotItem looks at one
 * level. The disabled flag is a copy of the command's state, which UpdateMenu renews.
 */
#include <cctype>
#include "toolkit/menu.h"
#include "toolkit/text.h"

TMenuItem MenuItem(const std::string& name, uint16_t command, uint16_t keyCode, uint16_t helpCtx,
                   const std::string& param) {
    TMenuItem item;
    item.name = name;
    item.command = command;
    item.keyCode = keyCode;
    item.helpCtx = helpCtx;
    item.param = param;
    item.disabled = !TView::CommandEnabled(command);
    return item;
}

TMenuItem SubMenu(const std::string& name, uint16_t helpCtx, std::vector<TMenuItem> items, uint16_t keyCode) {
    TMenuItem item;
    item.name = name;
    item.keyCode = keyCode;
    item.helpCtx = helpCtx;
    item.subMenu = NewMenu(std::move(items));
    return item;
}

TMenuItem MenuSeparator() { return TMenuItem{}; }

std::shared_ptr<TMenu> NewMenu(std::vector<TMenuItem> items) {
    auto menu = std::make_shared<TMenu>();
    menu->items = std::move(items);
    return menu;
}

const TMenuItem* FindKeyItem(const TMenu& menu, uint16_t keyCode) {
    // Without this test, a search for kbNoKey would match the first command entry that has no
    // shortcut.
    if (keyCode == kbNoKey) return nullptr;
    for (const TMenuItem& item : menu.items) {
        if (item.subMenu) {
            if (const TMenuItem* found = FindKeyItem(*item.subMenu, keyCode)) return found;
        } else if (item.command != 0 && item.keyCode == keyCode) {
            return &item;
        }
    }
    return nullptr;
}

int FindHotItem(const TMenu& menu, char c) {
    if (c == 0) return -1;
    // The cast keeps characters above 127 from reaching toupper as negative values, for which its
    // result is undefined.
    c = char(std::toupper(uint8_t(c)));
    for (size_t i = 0; i < menu.items.size(); ++i)
        if (!menu.items[i].IsSeparator() && HotKey(menu.items[i].name) == c) return int(i);
    return -1;
}

bool UpdateMenu(TMenu& menu) {
    bool changed = false;
    for (TMenuItem& item : menu.items) {
        if (item.subMenu) {
            // The |= still makes the call when changed is already true, so later submenus are
            // refreshed too.
            changed |= UpdateMenu(*item.subMenu);
        } else if (item.command != 0) {
            bool off = !TView::CommandEnabled(item.command);
            changed |= off != item.disabled;
            item.disabled = off;
        }
    }
    return changed;
}
