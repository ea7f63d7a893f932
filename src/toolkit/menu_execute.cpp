#include <utility>
#include "toolkit/menu.h"
#include "toolkit/modal.h"

// The run of one open menu view. Events that belong to an outer menu (a
// title's letter, Left and Right under the bar, a press elsewhere, a
// command) end this run and are put back, so the parent handles them next.
uint16_t TMenuView::Execute() {
    uint16_t result = 0;
    TEvent e;
    TAction action = TAction::none;
    if (parentMenu) current = Step(menu->defaultIndex - 1, 1);
    int shown = current;
    DrawView();
    for (;;) {
        // Each event may open the highlighted submenu or choose the item;
        // the bar also opens the box of a newly highlighted title while
        // boxes are open.
        if (current >= 0 && (action == TAction::select || (action == TAction::none && autoOpen))) {
            const TMenuItem& item = menu->Item(current);
            if (item.subMenu) {
                if (Choosable(current)) result = RunSubMenu();
            } else if (action == TAction::select && Choosable(current)) {
                result = item.command;
            }
            if (result) break;
            if (std::exchange(closeAll, false)) {
                ClearEvent(e);
                break;
            }
        }
        if (action == TAction::leave) break;
        if (EndOfRunsRequested()) {
            ClearEvent(e);
            break;
        }
        GetEvent(e);
        switch (e.what) {
        case evKeyDown:
            action = KeyAction(e, result);
            break;
        case evMouseDown:
        case evMouseUp:
        case evMouseMove:
        case evMouseAuto:
            action = MouseAction(e);
            break;
        case evCommand:
            action = TAction::leave;
            if (e.message.command == cmMenu && !parentMenu) {
                action = autoOpen ? TAction::none : TAction::leave;
                autoOpen = false;
                ClearEvent(e);
            }
            break;
        default:
            action = TAction::none;
            break;
        }
        if (current != shown) {
            shown = current;
            DrawView();
        }
    }
    if (result) ClearEvent(e);
    if (e.what != evNothing && (parentMenu || e.what == evCommand)) PutEvent(e);
    current = -1;
    DrawView();
    return result;
}

TMenuView::TAction TMenuView::KeyAction(TEvent& e, uint16_t& result) {
    uint16_t key = CtrlToArrow(e.keyDown.keyCode);
    bool rightFromSubmenu = std::exchange(this->rightFromSubmenu, false);
    switch (key) {
    case kbUp:
    case kbDown:
        if (!IsBar()) {
            current = Step(current, key == kbDown ? 1 : -1);
            return TAction::none;
        }
        if (key == kbUp) return TAction::none;
        autoOpen = true;
        return TAction::select;
    case kbLeft:
    case kbRight:
        if (IsBar()) {
            current = Step(current, key == kbRight ? 1 : -1);
            return TAction::none;
        }
        if (key == kbRight && !rightFromSubmenu && current >= 0 && menu->Item(current).subMenu) return TAction::select;
        if (parentMenu && parentMenu->IsBar()) return TAction::leave;  // the bar moves on
        if (key == kbRight && parentMenu && TopMenu()->IsBar()) {
            // Right passes through the boxes above to the bar, which opens
            // its next title; the box on the way must not reopen this one.
            parentMenu->rightFromSubmenu = true;
            return TAction::leave;
        }
        if (key == kbLeft && parentMenu) {
            ClearEvent(e);
            return TAction::leave;
        }
        return TAction::none;
    case kbHome:
        current = Step(-1, 1);
        return TAction::none;
    case kbEnd:
        current = Step(-1, -1);
        return TAction::none;
    case kbEnter:
        if (IsBar()) autoOpen = true;
        return TAction::select;
    case kbEsc:
        if (parentMenu) parentMenu->autoOpen = false;
        ClearEvent(e);
        return TAction::leave;
    case kbF10:
        if (parentMenu) return TAction::leave;  // back to the bar, which closes its box
        ClearEvent(e);
        if (!autoOpen) return TAction::leave;
        autoOpen = false;
        return TAction::none;
    default:
        break;
    }
    // Hot letters: a plain letter picks an entry of this view, Alt+letter a
    // title of the bar.
    char alt = GetAltChar(e.keyDown.keyCode);
    TMenuView* target = alt ? TopMenu() : this;
    uint8_t ch = e.keyDown.CharCode();
    char c = alt ? alt : (ch > ' ' && ch < 0x7F ? char(ch) : char(0));
    int i = FindHotItem(*target->menu, c);
    if (i >= 0) {
        if (target != this) {
            if (target == parentMenu && parentMenu->current == i) return TAction::none;
            return TAction::leave;
        }
        if (!Choosable(i)) return TAction::none;
        current = i;
        if (IsBar()) autoOpen = true;
        return TAction::select;
    }
    // The key of an item anywhere in the tree chooses it.
    const TMenuItem* item = FindKeyItem(*TopMenu()->menu, e.keyDown.keyCode);
    if (item && !item->disabled && CommandEnabled(item->command)) {
        result = item->command;
        return TAction::leave;
    }
    return TAction::none;
}

TMenuView::TAction TMenuView::MouseAction(TEvent& e) {
    bool inView = MouseInView(e.mouse.where);
    switch (e.what) {
    case evMouseDown:
        if (!inView && !MouseInOwner(e)) return TAction::leave;
        pressOnTitle = !inView && parentMenu && parentMenu->IsBar();
        TrackMouse(e);
        if (IsBar()) autoOpen = true;
        return TAction::none;
    case evMouseUp:
        if (MouseInOwner(e) && std::exchange(pressOnTitle, false)) {
            // A second click on the title of the open box closes the menus.
            for (TMenuView* p = parentMenu; p; p = p->parentMenu) p->closeAll = true;
            ClearEvent(e);
            return TAction::leave;
        }
        if (MouseInOwner(e)) {
            // Released on the title that opened this box: the box stays.
            current = Step(menu->defaultIndex - 1, 1);
            return TAction::none;
        }
        TrackMouse(e);
        if (current >= 0) return TAction::select;
        return inView && !IsBar() ? TAction::none : TAction::leave;
    default:  // moved or held
        if (!e.mouse.buttons) return TAction::none;
        TrackMouse(e);
        if (!inView && !MouseInOwner(e) && MouseInMenus(e)) return TAction::leave;
        return TAction::none;
    }
}
