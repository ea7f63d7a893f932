#include <gtest/gtest.h>
#include "toolkit/owned_view.h"
#include "window_fixture.h"

namespace {
class OwnedViewTest : public WindowTest {
protected:
    // The window shown on the desktop and held by the procedure that made it.
    TOwnedView<TWatchedWindow> Shown(const std::string& title) {
        auto w = MakeOwnedView<TWatchedWindow>(TRect(10, 2, 40, 12), title, int16_t{1});
        app.deskTop->Insert(w.get());
        app.Flush();
        return w;
    }
};
}

// Whichever way a procedure ends, what it showed goes: out of the desktop,
// the desktop drawn again where it stood, and deleted.
TEST_F(OwnedViewTest, AShownViewLeavesTheDesktopAndIsDeletedWithItsHolder) {
    const size_t before = app.deskTop->Children().size();
    std::shared_ptr<bool> deleted;
    {
        TOwnedView<TWatchedWindow> w = Shown("Held");
        deleted = w->deleted;
        ASSERT_NE(Find("Held").x, -1);
        ASSERT_EQ(app.deskTop->Children().size(), before + 1);
    }
    EXPECT_TRUE(*deleted);
    EXPECT_EQ(app.deskTop->Children().size(), before) << "no pointer to it stays behind";
    app.Flush();
    EXPECT_EQ(Find("Held").x, -1) << "what it covered is drawn again";
}

TEST_F(OwnedViewTest, AViewNeverShownIsDeletedAllTheSame) {
    auto w = MakeOwnedView<TWatchedWindow>(TRect(10, 2, 40, 12), "Unseen", int16_t{1});
    std::shared_ptr<bool> deleted = w->deleted;
    w.reset();
    EXPECT_TRUE(*deleted);
}

// A window put on the desktop for good is the desktop's from then on.
TEST_F(OwnedViewTest, AReleasedViewStaysWithTheGroupItWasGivenTo) {
    std::shared_ptr<bool> deleted;
    TWatchedWindow* kept = nullptr;
    {
        TOwnedView<TWatchedWindow> w = Shown("Kept");
        deleted = w->deleted;
        kept = w.release();
    }
    EXPECT_FALSE(*deleted);
    EXPECT_GE(app.deskTop->IndexOf(kept), 0);
    app.Flush();
    EXPECT_NE(Find("Kept").x, -1);
    app.deskTop->Destroy(kept);
    EXPECT_TRUE(*deleted);
}
