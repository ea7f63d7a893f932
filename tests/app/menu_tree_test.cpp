#include <gtest/gtest.h>
#include <string>
#include "app/menus.h"
#include "toolkit/text.h"

namespace {
// Every box of the tree, the bar first, each named by the path to it.
void Boxes(const TMenu& menu, const std::string& path, std::vector<std::pair<std::string, const TMenu*>>& out) {
    out.push_back({path, &menu});
    for (const TMenuItem& item : menu.items)
        if (item.subMenu) Boxes(*item.subMenu, path + " > " + item.name, out);
}
}

// A letter picks the first entry that carries it, so an entry whose letter
// another entry of its box has already taken cannot be reached by it.
TEST(MenuTree, EveryEntryOfEveryBoxHasAHotLetterOfItsOwn) {
    std::shared_ptr<TMenu> bar = DigitizerMenu();
    std::vector<std::pair<std::string, const TMenu*>> boxes;
    Boxes(*bar, "(bar)", boxes);
    ASSERT_EQ(boxes.size(), 9u) << "the bar, five menus and three submenus";
    for (const auto& [path, menu] : boxes) {
        for (size_t i = 0; i < menu->items.size(); ++i) {
            const TMenuItem& item = menu->items[i];
            if (item.IsSeparator()) continue;
            char hot = HotKey(item.name);
            ASSERT_NE(hot, 0) << path << ": " << item.name;
            EXPECT_EQ(FindHotItem(*menu, hot), int(i)) << path << ": " << item.name << " shares its letter " << hot;
        }
    }
}
