/*
 * Scrolls a list vertically while keeping cells just for the rows around the view. The container's
 * y is H when the start of the list is in view and max(H, CH) at its end, and dragging, bouncing,
 * jumping and the navigator thumb all work on that one value. Unless FullInit is set, each update
 * rebuilds the buffer around the panel's middle, so drags, flings and running actions get their
 * cells without asking. Jumps call checkRebuildBuffer themselves to fill the view at once.
 */
#include "quorvel/lists/ZelkVScrollable.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

namespace {
// The range that lets every row pass when the list binds all rows.
constexpr float kFullTop = 2147483648.f;
constexpr float kFullBottom = -2147483648.f;
// The container's range test: corners truncated toward zero.
bool outOfRange(const ZelkItemData& row, float top, float bottom) {
    // Touching an edge still counts as inside. A row at -250.7 with height 80.5 becomes -250 to
    // -169, so it is out for a top of -260 and in for a top of -250.
    const double y0 = std::trunc(static_cast<double>(row.getLBPos().y));
    const double y1 = std::trunc(y0 + row.getSize().height);
    return y0 > top || y1 < bottom;
}
}  // namespace

float ZelkVScrollable::getCurrentPosition() {
    return ItemContainer != nullptr ? ItemContainer->getPositionY() : 0.f;
}

void ZelkVScrollable::onUpdate(float dt) {
    ZelkScrollable::onUpdate(dt);
    // With FullInit the rows are bound regardless of position, so scrolling needs no refill.
    if (!FullInit) rebuildBuffer();
    // While the thumb is dragged it moves the list; placing it from the list at the same time
    // would work against the finger.
    if (!InNavigating) setNavigatorPosition();
}

void ZelkVScrollable::rebuildBuffer() {
    if (ItemContainer == nullptr) return;
    const engine::Size size = getContentSize();
    // The middle of the panel in the container's space, where the row positions are. It is the
    // starting point for the search in both directions.
    const float c = panelToContainer(engine::Vec2(size.width / 2.f, size.height / 2.f)).y;
    const int count = ItemContainer->getItemsCount();
    if (count == 0) return;
    const int nearest = ItemContainer->findNearestItemByY(c);
    // A range shorter than half the panel would leave rows in view without a
    // cell (a device whose size is not known yet gives 0).
    const float range = std::max(ShowRange, size.height / 2.f);
    const float top = c + range;
    const float bottom = c - range;
    // Kept for checkRebuildBuffer, which compares the view with the range last filled.
    CurrentRangeTop = top;
    CurrentRangeBottom = bottom;
    // Cells out of range are given up before bindCollected asks for new ones.
    if (!FullInit) ItemContainer->freeItemsOutOfVRange(top, bottom);
    const float testTop = FullInit ? kFullTop : top;
    const float testBottom = FullInit ? kFullBottom : bottom;

    // The collection holds the rows themselves: a screen's handler of the
    // row-bound event may change the list while it is being filled.
    const std::vector<ZelkItemDataPtr>& rows = ItemContainer->getItemDatas();
    // Starts as an empty result and moves up the list until a row fails the range test. Stopping
    // at the first failure relies on the rows being in order of position.
    int first = nearest + 1;
    for (int i = nearest; i >= 0; --i) {
        if (!ItemContainer->tryBindItemsWithVRange(testTop, testBottom,
                                                   rows[static_cast<std::size_t>(i)].get()))
            break;
        first = i;
    }
    // If even the nearest row failed, this makes the copy below empty: with nearest 5, first is 6
    // and last 4, so it runs from 6 to 6. If rows 3 to 8 pass, first is 3, last becomes 8 and
    // those six are copied.
    int last = first > nearest ? nearest - 1 : nearest;
    for (int i = nearest + 1; first <= nearest && i < count; ++i) {
        if (!ItemContainer->tryBindItemsWithVRange(testTop, testBottom,
                                                   rows[static_cast<std::size_t>(i)].get()))
            break;
        last = i;
    }
    std::vector<ZelkItemDataPtr> batch;
    // Takes over the member's memory to avoid an allocation per frame. Being local, the batch
    // stays intact if a handler called during binding triggers another rebuild.
    batch.swap(collected);
    batch.assign(rows.begin() + first, rows.begin() + std::max(first, last + 1));
    bindCollected(batch, testTop, testBottom);
    // Cleared before the memory is handed back, so the kept buffer holds no rows alive.
    batch.clear();
    if (collected.capacity() < batch.capacity()) collected.swap(batch);
}

void ZelkVScrollable::bindCollected(const std::vector<ZelkItemDataPtr>& rows, float top,
                                    float bottom) {
    int k = 0;
    for (const ZelkItemDataPtr& row : rows) {
        // Counted for skipped rows too, so the drawing order follows a row's place in the batch
        // whether or not it already had a cell.
        const int z = k++;
        if (row->getLinkItem() != nullptr || row->getState() == ITEM_STATE_DELETED) continue;
        // A deleting row far from the panel would get a cell only to play its
        // delete animation out of sight; after a large refresh that means a
        // cell for every removed row.
        if (row->getState() == ITEM_STATE_DELETING && outOfRange(*row, top, bottom)) continue;
        ZelkItem* cell = ItemContainer->useOne(row->getCCBFile().c_str(), ItemContainer);
        // The row stays without a cell and is tried again by a later rebuild.
        if (cell == nullptr) continue;
        row->setIsInEditMode(ItemContainer->getIsInEditMode());
        row->bindItem(cell, ItemContainer->getIsInEditMode());
        onCreateAItem(cell);
        // Checked again because the binding or the hook above may have changed the link; the event
        // then carries the cell the row really has.
        if (row->getLinkItem() != nullptr) {
            ItemContainer->reorderChild(row->getLinkItem(), z);
            excuteEvent(10242, row->getLinkItem());
        }
        // An adding row keeps its state here, since _updateState still has to play its animation.
        if (row->getState() == ITEM_STATE_NOT_PLACED) row->setState(ITEM_STATE_NORMAL);
    }
}

void ZelkVScrollable::checkRebuildBuffer() {
    if (ItemContainer == nullptr) return;
    const engine::Size size = getContentSize();
    const float b = panelToContainer(engine::Vec2(0.f, 0.f)).y;
    const float t = panelToContainer(engine::Vec2(size.width, size.height)).y;
    // The view reaches past the filled range, so rows could be missing right now.
    if (t > CurrentRangeTop || b < CurrentRangeBottom) {
        rebuildBuffer();
        LastUpdatePos = t;
    }
    DeltaPos = t - LastUpdatePos;
    // Refills early once the view has drifted an eighth of the range: with 960 to either side that
    // is 1920 / 8 = 240 points. After the rebuild above the drift is zero, so the work isn't done
    // twice.
    if (std::fabs(DeltaPos) > std::fabs(CurrentRangeTop - CurrentRangeBottom) / 8.f) {
        rebuildBuffer();
        DeltaPos = 0.f;
        LastUpdatePos = t;
    }
}

void ZelkVScrollable::checkBound() {
    if (ItemContainer == nullptr) return;
    const float H = getContentSize().height;
    const float CH = ItemContainer->getHeight();
    float Y = ItemContainer->getPositionY();
    // Also true for a list resting exactly at its start, where the bounce has no distance to
    // cover.
    if (Y <= H) {
        const bool started = bounceTo(engine::Point(0.f, H));
        // Event 256 needs a fresh bounce and a pull of the full 64 points. Drags are held at
        // exactly H - 64, so a full pull does reach it.
        if (started && Y <= H - kOverscroll) excuteEvent(256, this);
    }
    // Read again, because a handler of event 256 may have moved the list.
    Y = ItemContainer->getPositionY();
    if (Y - CH >= 0.f) {
        if (CH > H) {
            bounceTo(engine::Point(0.f, CH));
            excuteEvent(257, this);
        } else {
            // Content that fits the panel goes back to its start. With H 400, CH 300 and y 400 the
            // first test has already begun that bounce, and bounceTo refuses this second one.
            bounceTo(engine::Point(0.f, H));
        }
    }
}

void ZelkVScrollable::slideComplete(engine::Node*) { checkBound(); }

// With the distance at zero, getSlideTime and getSlideDistance give 0 unless it is set again.
void ZelkVScrollable::onGotoEnd(engine::Ref*) { MoveDistanceCount = 0.f; }

void ZelkVScrollable::gotoInitPosition() {
    if (ItemContainer == nullptr) return;
    ItemContainer->setPositionY(getContentSize().height);
    checkRebuildBuffer();
}

// The point is taken as it is, without holding it to the ends.
void ZelkVScrollable::gotoPosition(const engine::Point& p) {
    if (ItemContainer == nullptr) return;
    ItemContainer->setPosition(p);
    checkRebuildBuffer();
}

void ZelkVScrollable::scrollToPosition(const engine::Point& p) {
    if (ItemContainer == nullptr) return;
    const float H = getContentSize().height;
    const float Y = ItemContainer->getPositionY();
    // Half a second per panel height: 800 points with H 400 take 1 second. A panel without height
    // moves at once instead of dividing by zero.
    const float duration = H != 0.f ? std::fabs(Y - p.y) / H * 0.5f : 0.f;
    ItemContainer->runAction(
        engine::Sequence::create({engine::EaseSineOut::create(engine::MoveTo::create(duration, p)),
                                  engine::CallFunc::create([this]() { onGotoEnd(this); })}));
}

void ZelkVScrollable::scrollToInitPosition() {
    if (ItemContainer == nullptr) return;
    scrollToPosition(engine::Point(ItemContainer->getPositionX(), getContentSize().height));
}

void ZelkVScrollable::scrollToItem(int id) {
    ZelkItemData* row = getItemDataByGuid(id);
    if (row == nullptr || ItemContainer == nullptr) return;
    const float H = getContentSize().height;
    const float CH = ItemContainer->getHeight();
    const float cy = row->getLBPos().y + row->getSize().height / 2.f;
    // Puts the row's middle at half the panel's height. Rows lie below the container's origin, so
    // cy is negative: -700 with H 400 gives 900.
    engine::Point target(ItemContainer->getPositionX(), H / 2.f - cy);
    // Keeps the target between the ends, so the move needs no bounce. With H 400 and CH 1000, a
    // row at -50 gives 250 and becomes 400, and one at -950 gives 1150 and becomes 1000.
    if (target.y <= H) target = engine::Point(0.f, H);
    if (target.y - CH >= 0.f) target = engine::Point(0.f, std::max(CH, H));
    ItemContainer->runAction(engine::MoveTo::create(0.3f, target));
}

void ZelkVScrollable::gotoToItem(int id) {
    ZelkItemData* row = getItemDataByGuid(id);
    if (row == nullptr || ItemContainer == nullptr) return;
    const float H = getContentSize().height;
    const float CH = ItemContainer->getHeight();
    const float cy = row->getLBPos().y + row->getSize().height / 2.f;
    ItemContainer->setPosition(engine::Point(ItemContainer->getPositionX(), H / 2.f - cy));
    checkRebuildBuffer();
    // Read after the rebuild, whose handlers may have moved the list; the position is then brought
    // back between the ends.
    const float Y = ItemContainer->getPositionY();
    if (Y <= H)
        ItemContainer->setPosition(engine::Point(0.f, H));
    else if (Y - CH >= 0.f)
        ItemContainer->setPosition(engine::Point(0.f, std::max(CH, H)));
}

// ---- Navigator ----------------------------------------------------------------

void ZelkVScrollable::setNavigatorPosition() {
    if (NavigatorSprite == nullptr || ItemContainer == nullptr) return;
    const float W = getContentSize().width;
    const float H = getContentSize().height;
    const float CH = ItemContainer->getHeight();
    const float sh = NavigatorSprite->getContentSize().height;
    const float d = CH - H;
    // Content shorter than the panel has nothing to scroll, so the thumb is parked at the bottom.
    if (d < 0.f) {
        NavigatorSprite->setPosition(engine::Vec2(W * 19.f / 20.f, 0.f));
        return;
    }
    const float Y = ItemContainer->getPositionY();
    // Maps the list's travel onto the thumb's. With H 400, CH 1000 and a thumb of 40, y 400 gives
    // 380, 700 gives 200 and 1000 gives 20. Equal heights would divide by zero and get the top
    // place.
    const float y = d == 0.f ? H - sh / 2.f : (H - sh / 2.f) - (Y - H) * (H - sh) / d;
    NavigatorSprite->setPosition(engine::Vec2(W * 19.f / 20.f, y));
}

void ZelkVScrollable::navigatorLocate(float dy) {
    if (NavigatorSprite == nullptr || ItemContainer == nullptr) return;
    const float W = getContentSize().width;
    const float H = getContentSize().height;
    const float CH = ItemContainer->getHeight();
    const float sh = NavigatorSprite->getContentSize().height;
    float y = NavigatorSprite->getPositionY() + dy;
    y = std::max(sh / 2.f, std::min(H - sh / 2.f, y));
    NavigatorSprite->setPosition(engine::Vec2(W * 19.f / 20.f, y));
    // A thumb as tall as the panel has nowhere to go; the list stays.
    if (H - sh == 0.f) return;
    // The inverse of setNavigatorPosition, so the thumb doesn't jump when the drag ends: with the
    // same sizes, 380 gives 400, 200 gives 700 and 20 gives 1000. The two formulas must be changed
    // together.
    ItemContainer->setPositionY(H + ((H - sh) - y + sh / 2.f) * (CH - H) / (H - sh));
}

// ---- Touches ----------------------------------------------------------------

bool ZelkVScrollable::onTouchBegan(engine::Touch* touch) {
    if (touchLocked || getIsLocked()) return false;
    // Asked before the list itself, which would otherwise claim a touch on the thumb as a drag.
    if (checkNavigatorMode(touch->getLocationInView())) return true;
    return baseTouchBegan(touch);
}

void ZelkVScrollable::onTouchMoved(engine::Touch* touch) {
    if (LockScroll || touchLocked || ItemContainer == nullptr) return;
    if (InNavigating) {
        const engine::Vec2 now = viewPoint2Local(touch->getLocationInView());
        const engine::Vec2 before = viewPoint2Local(touch->getPreviousLocationInView());
        navigatorLocate(now.y - before.y);
        return;
    }
    showNavigator();
    baseTouchMoved(touch);
    const engine::Vec2 d = parentDelta(touch);
    // A move wider than it is high doesn't scroll. The sideways event asks for six times the
    // height, so a move of (6, 5) does neither.
    if (std::labs(static_cast<long>(d.x)) > std::labs(static_cast<long>(d.y))) return;
    const float H = getContentSize().height;
    const float CH = ItemContainer->getHeight();
    float y = ItemContainer->getPositionY() + d.y;
    // The same limits as in the fling, applied just in the outward direction so that the list can
    // be dragged back in from beyond them.
    if (d.y < 0.f && y < H - kOverscroll) y = H - kOverscroll;
    if (d.y > 0.f && y - std::max(H, CH) >= kOverscroll) y = std::max(H, CH) + kOverscroll;
    ItemContainer->setPositionY(y);
}

void ZelkVScrollable::onTouchEnded(engine::Touch* touch) {
    if (touchLocked) return;
    if (InNavigating) {
        // Letting go of the thumb starts no fling, so the ends are checked here; after a normal
        // drag the deceleration does that when it stops.
        checkBound();
        InNavigating = false;
        hideNavigator();
        return;
    }
    hideNavigator();
    baseTouchEnded(touch);
}

}  // namespace QuorvelLib
