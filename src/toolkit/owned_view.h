#pragma once
#include <memory>
#include <utility>
#include "toolkit/group.h"

// A dialog, prompt or window that a procedure makes, shows or runs, and
// gets rid of again is held by a TOwnedView: whichever way the procedure
// ends, the view leaves the group it stands in (so that what it covered is
// drawn again and no group keeps a pointer to it) and is deleted. A view
// handed on to a group that keeps it (a window put on the desktop for good)
// leaves its holder with release().
struct TViewDisposer {
    void operator()(TView* p) const {
        if (p && p->owner) p->owner->Destroy(p);
        else delete p;
    }
};

template <class T> using TOwnedView = std::unique_ptr<T, TViewDisposer>;

// A new view of type T held for the procedure that makes it.
template <class T, class... TArgs> TOwnedView<T> MakeOwnedView(TArgs&&... args) {
    return TOwnedView<T>(new T(std::forward<TArgs>(args)...));
}
