#pragma once
#include <functional>
#include <vector>
#include "toolkit/view.h"

// A view that owns other views in Z-order: the last inserted is on top.
// Keyboard and command events follow the focus (current) with pre- and
// post-process views around it; mouse events go to the topmost view under
// the pointer; broadcasts go to every child.
class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    uint16_t GetHelpCtx() override;
    bool Valid(uint16_t command) override;
    size_t DataSize() override;
    void GetData(uint8_t* rec) override;
    void SetData(const uint8_t* rec) override;
    void ChangeBounds(const TRect& bounds) override;
    uint16_t Execute() override;
    void EndModal(uint16_t command) override;
    void EventError(TEvent& event) override;
    void Awaken() override;

    void Insert(TView* p);
    void InsertBefore(TView* p, TView* target);  // target null: at the bottom
    // Moves p to the middle of this group along the axes named by the
    // ofCenterX and ofCenterY bits of `axes`. Insert does it for the
    // view's own options; a caller that places a view itself centres it
    // first and then moves it, without those options.
    void Centre(TView* p, uint16_t axes) const;
    void Remove(TView* p);   // takes p out; the caller owns it
    void Destroy(TView* p);  // takes p out and deletes it
    void RemoveAll();
    uint16_t ExecView(TView* p);
    void SelectNext(bool backwards);
    void SetCurrent(TView* p);
    void ResetCurrent();  // the topmost visible selectable view becomes current
    void Lock();
    void Unlock();
    bool Locked() const { return lockFlag > 0; }

    TView* Current() const { return current; }
    const std::vector<TView*>& Children() const { return children; }
    TView* FirstThat(const std::function<bool(TView*)>& test) const;  // from the top down
    void ForEach(const std::function<void(TView*)>& action);          // in insertion order
    int IndexOf(const TView* p) const;
    TView* First() const { return children.empty() ? nullptr : children.front(); }
    TView* Last() const { return children.empty() ? nullptr : children.back(); }

    TPhase phase = phFocused;
    uint16_t endState = 0;

protected:
    friend class TView;
    void MoveToTop(TView* p);
    void MoveBefore(TView* p, TView* target);
    bool redrawPending = false;

private:
    void FocusView(TView* p, bool enable);
    void SelectView(TView* p, bool enable);
    TView* FindNext(bool backwards) const;
    void DoHandleEvent(TView* p, TEvent& event);

    std::vector<TView*> children;
    TView* current = nullptr;
    int lockFlag = 0;
};
