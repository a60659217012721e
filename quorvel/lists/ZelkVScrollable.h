#pragma once
// The vertical scrolling list: drags the item container up and down within
// 64 points past either end, bounces back, keeps cells only on the rows in a
// buffered range around the middle of the panel and drives the navigator
// thumb. The layouts that derive from it place the rows.
#include "quorvel/lists/ZelkScrollable.h"

namespace QuorvelLib {

class ZelkVScrollable : public ZelkScrollable {
public:
    virtual float getCurrentRangeTop() const { return CurrentRangeTop; }
    virtual void setCurrentRangeTop(float v) { CurrentRangeTop = v; }
    virtual float getCurrentRangeBottom() const { return CurrentRangeBottom; }
    virtual void setCurrentRangeBottom(float v) { CurrentRangeBottom = v; }
    // Moves the thumb by dy and scrolls to match.
    virtual void navigatorLocate(float dy);

    void setNavigatorPosition() override;
    void onUpdate(float dt) override;
    float getCurrentPosition() override;
    void rebuildBuffer() override;
    void checkRebuildBuffer() override;
    void checkBound() override;
    void gotoInitPosition() override;
    void gotoPosition(const engine::Point& p) override;
    void scrollToInitPosition() override;
    void scrollToPosition(const engine::Point& p) override;
    // Brings the row to the middle of the panel; nothing for an unknown id.
    void gotoToItem(int id) override;
    void scrollToItem(int id) override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void slideComplete(engine::Node* node);
    void onGotoEnd(engine::Ref* sender);

protected:
    ZelkVScrollable() = default;
    // Fills the rows of the collection that have no cell yet.
    void bindCollected(const std::vector<ZelkItemDataPtr>& rows, float top, float bottom);

    float CurrentRangeTop = 0.f;
    float CurrentRangeBottom = 0.f;
    // Kept between refills so that a refill allocates nothing.
    std::vector<ZelkItemDataPtr> collected;
};

}  // namespace QuorvelLib
