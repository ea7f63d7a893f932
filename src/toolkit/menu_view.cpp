/*
 * Opens menus, places and runs their submenus, and turns keys, clicks and cmMenu into commands.
 * HandleEvent of the outermost view calls OpenMenus, which runs Execute modally; RunSubMenu does
 * the same for a box opened from the current entry. The open views form a chain through
 * parentMenu, which the help lookup, the mouse tests and the search for the host group walk
 * upwards. A nonzero result of Execute is posted as a command once the modal run is over.
 */
#include <memory>
#include "toolkit/group.h"
#include "toolkit/menu.h"
#include "toolkit/modal.h"

namespace {
// Runs a menu view as the innermost modal view without moving the focus:
// opening a menu must not take the focus from the window below it, yet the
// status line and the help hook must see the menu as the top view.
class TModalMenuRun {
public:
    explicit TModalMenuRun(TMenuView* v) : view(v) {
        view->SetState(sfModal, true);
        PushModal(view);
    }
    // Undoes the constructor's steps in reverse, also when Execute throws, so that no finished run
    // stays on the modal stack.
    ~TModalMenuRun() {
        PopModal(view);
        view->SetState(sfModal, false);
    }
    TModalMenuRun(const TModalMenuRun&) = delete;
    TModalMenuRun& operator=(const TModalMenuRun&) = delete;

private:
    TMenuView* view;
};
}

TMenuView::TMenuView(const TRect& bounds, std::shared_ptr<TMenu> m, TMenuView* parent)
    : TView(bounds), menu(std::move(m)), parentMenu(parent) {
    // The other methods use menu without a null check, so a missing one becomes an empty menu
    // here.
    if (!menu) menu = NewMenu({});
    eventMask |= evBroadcast;
    // Commands may have been switched since the entries were made, so their disabled flags are
    // renewed.
    UpdateMenu(*menu);
}

const TPalette& TMenuView::GetPalette() const {
    static const TPalette p = MakePalette({0x02, 0x03, 0x04, 0x05, 0x06, 0x07});
    return p;
}

uint16_t TMenuView::GetHelpCtx() {
    // The innermost highlighted entry with a context of its own speaks for
    // the whole open chain: an item, else its submenu, else the title.
    for (TMenuView* v = this; v; v = v->parentMenu)
        if (v->current >= 0 && v->menu->Item(v->current).helpCtx != hcNoContext)
            return v->menu->Item(v->current).helpCtx;
    return helpCtx;
}

TMenuView* TMenuView::TopMenu() {
    TMenuView* v = this;
    while (v->parentMenu) v = v->parentMenu;
    return v;
}

bool TMenuView::Choosable(int index) const {
    if (index < 0 || index >= int(menu->items.size())) return false;
    const TMenuItem& item = menu->Item(index);
    if (item.IsSeparator() || item.disabled) return false;
    // The disabled flag can lag behind until the next cmCommandSetChanged broadcast, so the
    // command itself is asked as well.
    return item.subMenu || CommandEnabled(item.command);
}

// Goes from one entry to the next choosable one in the direction of delta, wrapping at the ends,
// and gives -1 when n tries find none. With n = 5, a step of 1 from 4 tries 0 first, and a step of
// -1 from 0 tries (-1 % 5 + 5) % 5 = 4.
int TMenuView::Step(int from, int delta) const {
    int n = int(menu->items.size());
    if (n == 0) return -1;
    int i = from;
    // A start outside the list counts as just before the first or just past the last entry, so
    // Step(-1, 1) tries entry 0 first.
    if (i < 0 || i >= n) i = delta > 0 ? -1 : n;
    for (int tries = 0; tries < n; ++tries) {
        i = ((i + delta) % n + n) % n;
        if (Choosable(i)) return i;
    }
    return -1;
}

int TMenuView::ItemAt(TPoint where) {
    TPoint local = MakeLocal(where);
    for (int i = 0; i < int(menu->items.size()); ++i)
        if (!menu->Item(i).IsSeparator() && GetItemRect(i).Contains(local)) return i;
    return -1;
}

// Tests the parent's current entry, the one from which RunSubMenu opened this box.
bool TMenuView::MouseInOwner(const TEvent& e) {
    if (!parentMenu || parentMenu->current < 0) return false;
    TRect r = parentMenu->GetItemRect(parentMenu->current);
    return r.Contains(parentMenu->MakeLocal(e.mouse.where));
}

bool TMenuView::MouseInMenus(const TEvent& e) {
    for (TMenuView* p = parentMenu; p; p = p->parentMenu)
        if (p->MouseInView(e.mouse.where)) return true;
    return false;
}

void TMenuView::TrackMouse(const TEvent& e) { current = ItemAt(e.mouse.where); }

TMenuView* TMenuView::NewSubView(int index) {
    // RunSubMenu puts each box into the group that owns the outermost view, so the origins along
    // the chain share one coordinate system.
    TGroup* host = TopMenu()->owner;
    TRect item = GetItemRect(index);
    // Under a title of the bar; beside the entry of a box, its first item
    // level with the entry.
    TPoint anchor =
        IsBar() ? TPoint{origin.x + item.a.x, origin.y + item.b.y} : TPoint{origin.x + size.x, origin.y + item.a.y - 1};
    TRect limits = host ? host->GetExtent() : TRect(anchor, anchor + TMenuBox::BoxSize(*menu));
    const std::shared_ptr<TMenu>& sub = menu->Item(index).subMenu;
    return new TMenuBox(TMenuBox::Place(*sub, anchor, limits), sub, this);
}

uint16_t TMenuView::RunSubMenu() {
    TGroup* host = TopMenu()->owner;
    if (!host) return 0;
    std::unique_ptr<TMenuView> box(NewSubView(current));
    host->Insert(box.get());
    // Declared after box, so it is destroyed first: the view leaves the modal stack before it is
    // deleted.
    TModalMenuRun run(box.get());
    return box->Execute();
}

void TMenuView::OpenMenus(int index, bool openBox, const TEvent* replay) {
    current = index;
    autoOpen = openBox;
    // Put back before Execute starts, so that the modal run can read the click that opened the
    // menus.
    if (replay) PutEvent(*replay);
    uint16_t command;
    {
        // The inner block ends the modal run before the command is posted, so the command is not
        // handled while the menu still counts as modal.
        TModalMenuRun run(this);
        command = Execute();
    }
    if (command) {
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        PutEvent(e);
    }
}

void TMenuView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast) {
        if (event.message.command == cmCommandSetChanged) {
            UpdateMenu(*menu);
            DrawView();
        }
        return;
    }
    // Only the outermost view answers while the menus are closed.
    if (parentMenu || (state & sfModal)) return;
    switch (event.what) {
    case evMouseDown:
        OpenMenus(-1, false, &event);
        ClearEvent(event);
        break;
    case evKeyDown: {
        int title = FindHotItem(*menu, GetAltChar(event.keyDown.keyCode));
        if (title >= 0 && menu->Item(title).subMenu) {
            OpenMenus(title, true);
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbF10) {
            OpenMenus(Step(-1, 1), false);
            ClearEvent(event);
        } else {
            // A hot title without a submenu is itself the item to run; only when no title matches
            // is the whole tree searched for the shortcut.
            const TMenuItem* item = title >= 0 ? &menu->Item(title) : FindKeyItem(*menu, event.keyDown.keyCode);
            if (item && !item->disabled && CommandEnabled(item->command)) {
                event.what = evCommand;
                event.message.command = item->command;
                event.message.infoPtr = nullptr;
                // The event must be queued as a command before ClearEvent marks the key as
                // handled.
                PutEvent(event);
                ClearEvent(event);
            }
        }
        break;
    }
    case evCommand:
        if (event.message.command == cmMenu) {
            OpenMenus(Step(-1, 1), false);
            ClearEvent(event);
        }
        break;
    default:
        break;
    }
}
