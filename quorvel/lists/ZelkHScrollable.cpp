/*
 * Scrolls a list sideways by moving its item container, and keeps cells on the rows near the
 * middle of the panel. Drags and jumps change the container's x; each update then compares the
 * visible edges with the stored range and rebuilds the buffer when they leave it or have drifted
 * far enough. A rebuild frees the cells out of range, then binds rows outward from the nearest
 * one. Row positions and sizes must be computed beforehand, since both the binding and the jumps
 * to a row read them.
 */
#include "quorvel/lists/ZelkHScrollable.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionInterval.h"
#include "engine/Touch.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

namespace {
// With FullInit set these limits replace the real range, so that rows at ordinary coordinates all
// pass the test and get cells.
constexpr float kFullLeft = -2147483648.f;
constexpr float kFullRight = 2147483648.f;
}  // namespace

ZelkHScrollable::ZelkHScrollable() { ShowRange = ScreenMetrics::s_deviceWidth; }

void ZelkHScrollable::initAfterLoadingCCB() {
    ZelkScrollable::initAfterLoadingCCB();
    if (ItemContainer != nullptr) ItemContainer->setPosition(engine::Vec2(0.f, 0.f));
}

float ZelkHScrollable::getCurrentPosition() {
    return ItemContainer != nullptr ? ItemContainer->getPositionX() : 0.f;
}

void ZelkHScrollable::onUpdate(float dt) {
    ZelkScrollable::onUpdate(dt);
    checkRebuildBuffer();
}

// Runs for each row the walk passes, including rows bound by an earlier rebuild, so event 10242
// can reach the same cell many times. A row without a cell, such as a deleted one, is left alone.
// The state is read again after the event, as a handler may have changed it.
void ZelkHScrollable::afterBind(ZelkItemData* row, int index) {
    ZelkItem* cell = row->getLinkItem();
    if (cell == nullptr) return;
    ItemContainer->reorderChild(cell, index);
    if (row->getState() != ITEM_STATE_DELETED) excuteEvent(10242, cell);
    if (row->getState() == ITEM_STATE_NOT_PLACED) row->setState(ITEM_STATE_NORMAL);
}

void ZelkHScrollable::rebuildBuffer() {
    if (ItemContainer == nullptr) return;
    const engine::Size size = getContentSize();
    const float c = panelToContainer(engine::Vec2(size.width / 2.f, size.height / 2.f)).x;
    const int count = ItemContainer->getItemsCount();
    // Leaves before the range is stored, so an empty list keeps its old range.
    if (count == 0) return;
    const int nearest = ItemContainer->findNearestItemByX(c);
    // As the vertical list: never less than half the panel.
    const float range = std::max(ShowRange, size.width / 2.f);
    const float left = c - range;
    const float right = c + range;
    CurrentRangeLeft = left;
    CurrentRangeRight = right;
    if (!FullInit) ItemContainer->freeItemsOutOfHRange(left, right);
    const float testLeft = FullInit ? kFullLeft : left;
    const float testRight = FullInit ? kFullRight : right;
    // Each row is held while it is bound: a screen's handler of the
    // row-bound event may change the list during the walk.
    for (int i = nearest; i < ItemContainer->getItemsCount(); ++i) {
        ZelkItemDataPtr row = ItemContainer->getItemData(i);
        // Stopping at the first refused row relies on the rows being in order of x. Deleted and
        // already bound rows are accepted, so they do not end the walk.
        if (!ItemContainer->tryBindItemsWithHRange(testLeft, testRight, row.get())) break;
        afterBind(row.get(), i);
    }
    // A handler may have shortened the list, so the start is limited to the last row; an emptied
    // list gives -1 and skips the loop. The nearest row is passed a second time here.
    for (int i = std::min(nearest, ItemContainer->getItemsCount() - 1); i >= 0; --i) {
        ZelkItemDataPtr row = ItemContainer->getItemData(i);
        if (!ItemContainer->tryBindItemsWithHRange(testLeft, testRight, row.get())) break;
        afterBind(row.get(), i);
    }
}

void ZelkHScrollable::checkRebuildBuffer() {
    if (ItemContainer == nullptr) return;
    const engine::Size size = getContentSize();
    const float l = panelToContainer(engine::Vec2(0.f, 0.f)).x;
    const float r = panelToContainer(engine::Vec2(size.width, size.height)).x;
    // The range starts as 0 to 0, so the first check of a panel with some width rebuilds at once.
    if (r > CurrentRangeRight || l < CurrentRangeLeft) {
        rebuildBuffer();
        LastUpdatePos = l;
    }
    DeltaPos = l - LastUpdatePos;
    // Rebuilds before the edge is reached, after an eighth of the range. A panel 640 wide with
    // ShowRange 960 has a range of 1920, so a drift of more than 240 is enough.
    if (std::fabs(DeltaPos) > std::fabs(CurrentRangeRight - CurrentRangeLeft) / 8.f) {
        rebuildBuffer();
        DeltaPos = 0.f;
        LastUpdatePos = l;
    }
}

void ZelkHScrollable::checkBound() {
    if (ItemContainer == nullptr) return;
    const float W = getContentSize().width;
    const float CW = ItemContainer->getWidth();
    float X = ItemContainer->getPositionX();
    // The content's right end has come inside the panel. With a panel of 640 and content of 1000
    // the resting x is -360; content that fits rests at 0.
    if (W >= X + CW) {
        if (CW > W) {
            const bool started = bounceTo(engine::Point(W - CW, 0.f));
            if (started && W - kOverscroll >= X + CW) excuteEvent(259, this);
        } else {
            bounceTo(engine::Point(0.f, 0.f));
        }
    }
    X = ItemContainer->getPositionX();
    if (X >= 0.f) {
        bounceTo(engine::Point(0.f, 0.f));
        if (X >= kOverscroll) excuteEvent(258, this);
    }
}

void ZelkHScrollable::slideComplete(engine::Node*) { checkBound(); }

void ZelkHScrollable::gotoPosition(const engine::Point& p) {
    if (ItemContainer == nullptr) return;
    ItemContainer->setPosition(p);
    checkRebuildBuffer();
}

void ZelkHScrollable::scrollToItem(int id) {
    ZelkItemData* row = getItemDataByGuid(id);
    if (row == nullptr || ItemContainer == nullptr) return;
    const float W = getContentSize().width;
    const float CW = ItemContainer->getWidth();
    const float cx = row->getLBPos().x + row->getSize().width / 2.f;
    engine::Point target(W / 2.f - cx, ItemContainer->getPositionY());
    // Limits the target so that no gap opens at either end. With a panel of 640, content of 1000
    // and a row centred at 950, the target is 320 - 950 = -630, which becomes -360.
    if (W >= target.x + CW) target.x = CW > W ? W - CW : 0.f;
    if (target.x >= 0.f) target.x = 0.f;
    ItemContainer->runAction(engine::MoveTo::create(0.5f, target));
}

void ZelkHScrollable::gotoToItem(int id) {
    ZelkItemData* row = getItemDataByGuid(id);
    if (row == nullptr || ItemContainer == nullptr) return;
    const float W = getContentSize().width;
    const float CW = ItemContainer->getWidth();
    const float cx = row->getLBPos().x + row->getSize().width / 2.f;
    // The buffer is checked with the row exactly centred, and only then is x limited to the
    // content's ends. The final x gets its own check on the next update.
    ItemContainer->setPositionX(W / 2.f - cx);
    checkRebuildBuffer();
    float x = ItemContainer->getPositionX();
    if (W >= x + CW) x = CW > W ? W - CW : 0.f;
    if (x >= 0.f) x = 0.f;
    ItemContainer->setPositionX(x);
}

void ZelkHScrollable::onTouchMoved(engine::Touch* touch) {
    if (LockScroll || ItemContainer == nullptr) return;
    baseTouchMoved(touch);
    const engine::Vec2 d = parentDelta(touch);
    // Whole points are compared, so a mostly vertical drag does not move the list, while a tie
    // does.
    if (std::labs(static_cast<long>(d.x)) < std::labs(static_cast<long>(d.y))) return;
    const float W = getContentSize().width;
    const float CW = ItemContainer->getWidth();
    float x = ItemContainer->getPositionX() + d.x;
    // Taking the larger width lets short content be dragged too. With a panel of 640 and an
    // overscroll of 64, x stops at -424 for content of 1000 and at -64 for content of 300.
    if (d.x < 0.f && x + std::max(W, CW) < W - kOverscroll) x = W - kOverscroll - std::max(W, CW);
    if (d.x > 0.f && x > kOverscroll) x = kOverscroll;
    ItemContainer->setPositionX(x);
}

void ZelkHScrollable::onTouchEnded(engine::Touch* touch) { baseTouchEnded(touch); }

}  // namespace QuorvelLib
