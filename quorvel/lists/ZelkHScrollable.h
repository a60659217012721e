#pragma once
// The horizontal scrolling list: drags the item container left and right
// within 64 points past either end, bounces back and keeps cells only on the
// rows in a buffered range around the middle of the panel.
#include "quorvel/lists/ZelkScrollable.h"

namespace QuorvelLib {

class ZelkHScrollable : public ZelkScrollable {
public:
    virtual float getCurrentRangeRight() const { return CurrentRangeRight; }
    virtual void setCurrentRangeRight(float v) { CurrentRangeRight = v; }
    virtual float getCurrentRangeLeft() const { return CurrentRangeLeft; }
    virtual void setCurrentRangeLeft(float v) { CurrentRangeLeft = v; }
    virtual void slideComplete(engine::Node* node);

    // The panel's step, then the container starts at (0, 0).
    void initAfterLoadingCCB() override;
    void onUpdate(float dt) override;
    float getCurrentPosition() override;
    void rebuildBuffer() override;
    void checkRebuildBuffer() override;
    void checkBound() override;
    void gotoPosition(const engine::Point& p) override;
    // Brings the row to the middle of the panel; nothing for an unknown id.
    void gotoToItem(int id) override;
    void scrollToItem(int id) override;

    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    ZelkHScrollable();
    // Gives the row's cell its z-order and reports it bound.
    void afterBind(ZelkItemData* row, int index);

    float CurrentRangeRight = 0.f;
    float CurrentRangeLeft = 0.f;
};

}  // namespace QuorvelLib
