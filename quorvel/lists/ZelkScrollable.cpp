/*
 * Carries the scrolling, touch and row animation work shared by the lists. While no fling runs,
 * the per-frame update measures how far the item container moved; when the finger lifts, that last
 * displacement becomes the starting speed of a deceleration, which ends in the subclass's
 * checkBound. Row operations just set states and wait for a flush, which lays the rows out, gives
 * cells to those in range and then plays the animations, in that order. A flush also locks touches
 * for a while, and baseTouchBegan refuses them until onUnlock runs.
 */
#include "quorvel/lists/ZelkScrollable.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

namespace {
// Short enough to be kept inside the string, so that a fling schedules its
// deceleration without an allocation.
const char* const kUpdateKey = "scroll.update";
const char* const kDecelerateKey = "scroll.decel";
// Points per frame, not per second: DeltaMove is the difference between two frames' positions and
// is added once per deceleration step.
constexpr float kMaxSpeed = 64.f;
// A fling goes on while either axis is faster than this. From the top speed of 64, a friction of
// 0.95 needs 55 steps to get below 4, about 1200 points of travel if no end stops it sooner.
constexpr float kStopSpeed = 4.f;
constexpr float kFriction = 0.95f;
// Upper limit of the touch lock in seconds, so a long run of staggered rows can't keep the list
// blocked.
constexpr float kMaxLock = 1.f;
// Pause in seconds before the first added row comes in, which leaves room for the delete and move
// animations started by the same flush.
constexpr float kAddLead = 0.3f;

float clampSpeed(float v) { return std::max(-kMaxSpeed, std::min(kMaxSpeed, v)); }

// Cells are placed by their centre while rows store a corner, so half the size is added: a row at
// (0, -100) of 200 by 80 gives (100, -60). With last set, the corner is the one from before the
// latest layout.
engine::Vec2 centreOf(const ZelkItemData& row, bool last) {
    const engine::Point p = last ? row.getLastLBPos() : row.getLBPos();
    const engine::Size s = row.getSize();
    return engine::Vec2(p.x + s.width / 2.f, p.y + s.height / 2.f);
}
}  // namespace

// The device height is copied here; if it changes later, this list keeps the old range until
// setShowRange is called.
ZelkScrollable::ZelkScrollable() : ShowRange(ScreenMetrics::s_deviceHeight) {}

ZelkScrollable::~ZelkScrollable() = default;

// The member is stored first because registerWithTouchDispatcher reads it when the layer registers
// again.
void ZelkScrollable::setTouchPrio(const int& v) {
    TouchPrio = v;
    setTouchPriority(v);
}

// The callback goes through the virtual onUpdate, so a subclass's version runs. The key is what
// lets onExit take it off again.
void ZelkScrollable::onEnter() {
    ZelkPanel::onEnter();
    schedule([this](float dt) { onUpdate(dt); }, kUpdateKey);
}

// Both scheduled callbacks hold a bare this pointer, so they are removed as the list leaves the
// stage. A fling cut off here doesn't resume on the next onEnter.
void ZelkScrollable::onExit() {
    unschedule(kUpdateKey);
    stopDeceleration();
    ZelkPanel::onExit();
}

// The check keeps the list from being added twice. TouchPrio and EatTouch are read at this moment,
// so setEatTouch on a registered list has no effect until it registers again.
void ZelkScrollable::registerWithTouchDispatcher() {
    engine::TouchDispatcher* d = engine::Director::getInstance()->getTouchDispatcher();
    if (!d->isDelegateRegistered(this)) d->addTargetedDelegate(this, TouchPrio, EatTouch);
}

// Goes through world space, so the result depends on where the container stands now and must be
// computed again after it moves. Without a container the point comes back unchanged.
engine::Vec2 ZelkScrollable::panelToContainer(const engine::Vec2& p) const {
    if (ItemContainer == nullptr) return p;
    return ItemContainer->convertToNodeSpace(convertToWorldSpace(p));
}

// Both points are converted before subtracting, so the parent's own offset cancels out and the
// result is a move in the space where the panel is positioned.
engine::Vec2 ZelkScrollable::parentDelta(engine::Touch* touch) {
    const engine::Vec2 now = viewPoint2ParentLocal(touch->getLocationInView());
    const engine::Vec2 before = viewPoint2ParentLocal(touch->getPreviousLocationInView());
    return engine::Vec2(now.x - before.x, now.y - before.y);
}

// ---- Touches ----------------------------------------------------------------

bool ZelkScrollable::onTouchBegan(engine::Touch* touch) { return baseTouchBegan(touch); }
void ZelkScrollable::onTouchMoved(engine::Touch* touch) { baseTouchMoved(touch); }
void ZelkScrollable::onTouchEnded(engine::Touch* touch) { baseTouchEnded(touch); }
void ZelkScrollable::onTouchCancelled(engine::Touch* touch) { baseTouchEnded(touch); }

// Returns whether the touch lies in the panel, and with it whether the list receives the rest of
// the touch.
bool ZelkScrollable::baseTouchBegan(engine::Touch* touch) {
    // Rows are animating: the touch passes to the delegates below.
    if (getIsLocked()) return false;
    const bool claimed = isPointInMe(touch->getLocationInView());
    if (claimed) {
        // Ends a running bounce or scroll so that it doesn't pull against the finger. It also
        // frees the bounce tag, which lets bounceTo start a new bounce later.
        if (ItemContainer != nullptr) ItemContainer->stopAllActions();
        MoveDeltaXForAction = 0.f;
    }
    // Runs for touches outside the panel too. Clearing the flag makes onUpdate measure again, so
    // the drag that follows gets its own speed.
    stopDeceleration();
    return claimed;
}

// Reports sideways swipes as event 260. The move must be more than six times as wide as it is
// high, after cutting both values to whole numbers: (13, 2) passes with 13 against 12, (12, 2)
// doesn't, and neither does (0.9, 0), which becomes 0 against 0.
void ZelkScrollable::baseTouchMoved(engine::Touch* touch) {
    const engine::Vec2 d = parentDelta(touch);
    const long dx = static_cast<long>(d.x);
    const long dy6 = static_cast<long>(6.f * d.y);
    if (std::labs(dx) > std::labs(dy6)) {
        MoveDeltaXForAction += d.x;
        excuteEvent(260, this);
    }
}

void ZelkScrollable::baseTouchEnded(engine::Touch*) {
    // The event goes out before the total is cleared, so its handler can still read how far the
    // finger went sideways.
    excuteEvent(66, this);
    MoveDeltaXForAction = 0.f;
    // Freezes DeltaMove at the last measured frame. If the finger was resting, that is zero, and
    // the first deceleration step goes straight to checkBound.
    InDeaccelerateScrolling = true;
    unschedule(kDecelerateKey);
    if (!getScheduler()->isTargetPaused(this)) startDeceleration();
}

void ZelkScrollable::startDeceleration() {
    InDeaccelerateScrolling = true;
    schedule([this](float dt) { deaccelerateScrolling(dt); }, kDecelerateKey);
}

// The flag and the schedule are cleared together: with the flag left on, onUpdate would stop
// measuring for good.
void ZelkScrollable::stopDeceleration() {
    InDeaccelerateScrolling = false;
    unschedule(kDecelerateKey);
}

// ---- Velocity and deceleration ---------------------------------------------

void ZelkScrollable::onUpdate(float) {
    // During a fling DeltaMove belongs to deaccelerateScrolling, and measuring here would
    // overwrite the speed it is reducing.
    if (ItemContainer == nullptr || InDeaccelerateScrolling) return;
    const engine::Vec2 p = ItemContainer->getPosition();
    // The clamp also tames jumps made by setting the position directly: a leap of 500 points
    // between two frames counts as 64.
    DeltaMove = engine::Point(clampSpeed(p.x - LastPos.x), clampSpeed(p.y - LastPos.y));
    LastPos = p;
}

// One step of the fling: move by the current speed, stop at an overscroll limit, otherwise slow
// down. The frame time is ignored, so a lower frame rate makes the fling last longer.
void ZelkScrollable::deaccelerateScrolling(float) {
    // The fling is ended before checkBound, so the speed is measured again while the bounce
    // started there is running.
    auto stop = [this]() {
        stopDeceleration();
        checkBound();
    };
    if (ItemContainer == nullptr) return stop();
    const engine::Vec2 v = DeltaMove;
    if (std::fabs(v.x) <= kStopSpeed && std::fabs(v.y) <= kStopSpeed) return stop();

    const float W = getContentSize().width;
    const float H = getContentSize().height;
    const float CW = ItemContainer->getWidth();
    const float CH = ItemContainer->getHeight();
    engine::Vec2 p = ItemContainer->getPosition();
    p.x += v.x;
    p.y += v.y;
    ItemContainer->setPosition(p);

    // At rest the container's y lies between H and max(H, CH), and a fling may pass either end by
    // 64. With H 400 and CH 1000 it is held to 336 through 1064. Testing the direction of v as
    // well lets a list beyond an end move back inward without being pinned there.
    if (v.y < 0.f && p.y < H - kOverscroll) {
        ItemContainer->setPositionY(H - kOverscroll);
        return stop();
    }
    if (v.y > 0.f && p.y - std::max(H, CH) >= kOverscroll) {
        ItemContainer->setPositionY(std::max(H, CH) + kOverscroll);
        return stop();
    }
    // Sideways the rest range is W - max(W, CW) to 0. With W 300 and CW 900 the limits are -664
    // and 64.
    if (v.x < 0.f && p.x + std::max(W, CW) < W - kOverscroll) {
        ItemContainer->setPositionX(W - kOverscroll - std::max(W, CW));
        return stop();
    }
    if (v.x > 0.f && p.x >= kOverscroll) {
        ItemContainer->setPositionX(kOverscroll);
        return stop();
    }
    DeltaMove = engine::Point(v.x * kFriction, v.y * kFriction);
}

// Time is speed divided by 10000, and getSlideDistance multiplies it by the speed again, keeping
// the sign: 2000 points in 0.5 give a speed of 4000, a time of 0.4 and a distance of 1600. A time
// count of zero gives 0 instead of a division by zero.
float ZelkScrollable::getSlideTime() const {
    if (MoveTimeCount == 0.f) return 0.f;
    const float v = MoveDistanceCount / MoveTimeCount;
    return std::fabs(v) / 10000.f;
}

float ZelkScrollable::getSlideDistance() const {
    if (MoveTimeCount == 0.f) return 0.f;
    const float v = MoveDistanceCount / MoveTimeCount;
    return std::fabs(v) / 10000.f * v;
}

// The tag marks a running bounce, so repeated checkBound calls don't restart it from the
// beginning. False also comes back without a container.
bool ZelkScrollable::bounceTo(const engine::Point& target) {
    if (ItemContainer == nullptr || ItemContainer->getActionByTag(kBounceTag) != nullptr)
        return false;
    engine::Action* move = engine::EaseSineOut::create(engine::MoveTo::create(0.5f, target));
    move->setTag(kBounceTag);
    ItemContainer->runAction(move);
    return true;
}

// ---- Rows -------------------------------------------------------------------

void ZelkScrollable::flushItemsState() {
    // The order matters: rebuildBuffer picks rows by their new positions, and _updateState can
    // animate just the rows that have a cell by then.
    computePositions();
    rebuildBuffer();
    _updateState();
}

void ZelkScrollable::flushItemsStateWithDelete() {
    if (ItemContainer != nullptr) {
        // Rows already deleted are left out, since going back to deleting would play their
        // animation a second time.
        for (const ZelkItemDataPtr& row : ItemContainer->getItemDatas())
            if (row->getIsDeleteChecked() && row->getState() != ITEM_STATE_DELETED)
                row->setState(ITEM_STATE_DELETING);
    }
    flushItemsState();
}

// An unknown id is ignored. The row leaves the container two flushes later: the first plays the
// animation and marks it deleted, the second removes it.
void ZelkScrollable::deleteItem(int id) {
    if (ItemContainer == nullptr) return;
    auto& ids = ItemContainer->getId2ItemData();
    auto it = ids.find(id);
    if (it == ids.end()) return;
    it->second->setState(ITEM_STATE_DELETING);
}

void ZelkScrollable::deleteItemAndFlush(int id) {
    deleteItem(id);
    flushItemsState();
}

void ZelkScrollable::append(const ZelkItemDataPtr& row, bool flush) {
    if (ItemContainer == nullptr || !row) return;
    // Set before the row is added, so that the next flush plays its add animation. With flush
    // false, several rows can be appended and come in together.
    row->setState(ITEM_STATE_ADDING);
    ItemContainer->addItem(row);
    if (flush) flushItemsState();
}

ZelkItemDataPtr ZelkScrollable::getItems(const std::vector<ZelkItemDataPtr>& rows, int id) {
    for (const ZelkItemDataPtr& row : rows)
        if (row && row->getGUID() == id) return row;
    return nullptr;
}

void ZelkScrollable::deleteItemWithGuid(std::vector<ZelkItemDataPtr>& rows, int id) {
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (*it && (*it)->getGUID() == id) {
            rows.erase(it);
            // Returns at once, because erase invalidates the iterator. Later rows with the same id
            // stay.
            return;
        }
    }
}

int ZelkScrollable::getValidItemCount() const {
    return ItemContainer != nullptr ? ItemContainer->getValidItemCount() : 0;
}

void ZelkScrollable::refreshItems(std::vector<ZelkItemDataPtr>& rows, bool front) {
    mergeItems(rows, front, nullptr);
}

// Matches present and new rows by id. With 1, 2, 3 in the list and 2, 4 coming in, row 2 takes the
// new values, 1 and 3 go to deleting and 4 is added. The caller's vector is emptied, except when
// there is no container.
void ZelkScrollable::mergeItems(std::vector<ZelkItemDataPtr>& rows, bool front,
                                const std::unordered_set<const ZelkItemData*>* keep) {
    if (ItemContainer == nullptr) return;
    // The new rows by id, each id's rows in their given order, so that every
    // present row finds the first unclaimed new row of its id at once.
    std::unordered_map<int, std::vector<std::size_t>> byId;
    byId.reserve(rows.size());
    // Walking backwards puts the highest index first, so taking from the back yields the given
    // order: an id at 0 and 3 is stored as {3, 0} and hands out 0 first.
    for (std::size_t i = rows.size(); i-- > 0;)
        if (rows[i]) byId[rows[i]->getGUID()].push_back(i);
    std::vector<bool> taken(rows.size(), false);

    // Copy: deleteItem and rebindItem may touch the container's rows.
    const std::vector<ZelkItemDataPtr> present = ItemContainer->getItemDatas();
    for (const ZelkItemDataPtr& row : present) {
        if (keep != nullptr && keep->count(row.get()) != 0) continue;
        auto found = byId.find(row->getGUID());
        if (found != byId.end() && !found->second.empty()) {
            const std::size_t i = found->second.back();
            found->second.pop_back();
            taken[i] = true;
            // The present row object stays in the list and takes over just the value map, so its
            // state and position survive the refresh.
            row->getValueMap() = rows[i]->getValueMap();
            row->rebindItem(row->getCCBFile().c_str());
        } else {
            deleteItem(row->getGUID());
        }
    }

    std::vector<ZelkItemDataPtr> fresh;
    fresh.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!taken[i] && rows[i]) fresh.push_back(rows[i]);
    rows.clear();
    if (front) {
        // Each row goes on top of the one before, so the reverse walk keeps the given order: for
        // A, B, first B is put on top, then A above it.
        for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
            (*it)->setState(ITEM_STATE_ADDING);
            ItemContainer->addItemToTop(*it);
        }
    } else {
        for (const ZelkItemDataPtr& row : fresh) {
            row->setState(ITEM_STATE_ADDING);
            ItemContainer->addItem(row);
        }
    }
    flushItemsState();
}

// ---- The state flush ----------------------------------------------------------

void ZelkScrollable::_updateState() {
    // Plays the pending row changes in the order delete, move, add, and leaves the rows in settled
    // states.
    if (ItemContainer == nullptr) return;
    // Removes what the previous flush marked deleted. Rows marked further down stay until the next
    // flush, while their cells finish the animation.
    ItemContainer->deleteDeletedItems();
    for (const ZelkItemDataPtr& row : ItemContainer->getItemDatas())
        if (row->getState() == ITEM_STATE_NOT_PLACED) row->setState(ITEM_STATE_NORMAL);

    // One running start delay, handed by reference through the three passes. The base delete and
    // move animations don't advance it, so they start together, while added rows follow one after
    // another.
    float t = 0.f;
    const std::vector<ZelkItemDataPtr>& rows = ItemContainer->getItemDatas();
    int k = 0;
    for (const ZelkItemDataPtr& row : rows) {
        if (row->getState() != ITEM_STATE_DELETING) continue;
        if (ZelkItem* cell = row->getLinkItem()) {
            // The cell stays visible: the delete animation hides it at its end
            // (without the animation doItemDeleteAnim hides it at once).
            doItemDeleteAnim(cell, t, k);
            ++k;
        }
        // Also done for a row without a cell, which has nothing to play, so that the next flush
        // removes it as well.
        row->setState(ITEM_STATE_DELETED);
    }
    int n = 0;
    for (const ZelkItemDataPtr& row : rows) {
        if (row->getState() != ITEM_STATE_NORMAL) continue;
        const engine::Point now = row->getLBPos();
        const engine::Point last = row->getLastLBPos();
        // A row that kept its place is skipped; otherwise its cell would needlessly replay a move
        // to where it already is.
        if (now.x == last.x && now.y == last.y) continue;
        if (ZelkItem* cell = row->getLinkItem()) {
            doItemMoveAnim(cell, t, n);
            ++n;
        }
    }
    int a = 0;
    for (const ZelkItemDataPtr& row : rows) {
        if (row->getState() != ITEM_STATE_ADDING) continue;
        row->storeLastPos();
        if (ZelkItem* cell = row->getLinkItem()) {
            doItemAddAnim(cell, t, a);
            ++a;
        }
        // Done after the move pass, so a new row isn't given a move animation on top of its add
        // animation.
        row->setState(ITEM_STATE_NORMAL);
    }
    lockFor(t);
}

// The action runs on the panel and not on the container, whose actions a touch stops, so the
// unlock can't be lost that way. The delay sums up start delays: twenty rows sliding in give 0.3 +
// 20 * 0.1 = 2.3, which is cut to 1.
void ZelkScrollable::lockFor(float delay) {
    setIsLocked(true);
    runAction(engine::Sequence::create({engine::DelayTime::create(std::min(delay, kMaxLock)),
                                        engine::CallFunc::create([this]() { onUnlock(this); })}));
}

void ZelkScrollable::doItemAddAnim(ZelkItem* cell, float& delay, int index) {
    // Comes before the check of UseAddAnim, so the lead counts towards the lock even when nothing
    // is animated.
    if (index == 0) delay += kAddLead;
    if (cell == nullptr || !UseAddAnim) return;
    const engine::Vec2 p = cell->getPosition();
    const float W = getContentSize().width;
    const float H = getContentSize().height;
    const float w = cell->getContentSize().width;
    // The place to end at is read from the cell itself, so the cell must already stand there; one
    // caught in mid-move would settle where it was caught.
    const engine::Vec2 home(p.x, p.y);
    switch (animationAddType) {
        // Slides in from the right for 0 and from the left for 1, overshoots by 4 points and
        // settles. With W 300, a cell 100 wide and home at x 150, the start is 550 or -250,
        // outside the panel.
        case 0:
        case 1: {
            cell->setPositionX(animationAddType == 0 ? p.x + W + w : p.x - W - w);
            cell->setVisible(true);
            cell->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay), engine::MoveTo::create(0.2f, home),
                 engine::MoveTo::create(0.1f, engine::Vec2(p.x + 4.f, p.y)),
                 engine::MoveTo::create(0.1f, home)}));
            delay += 0.1f;
            break;
        }
        // Rises from two panel heights below its place.
        case 2: {
            cell->setPositionY(p.y - 2.f * H);
            cell->setVisible(true);
            cell->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay), engine::MoveTo::create(0.2f, home),
                 engine::MoveTo::create(0.1f, engine::Vec2(p.x, p.y - 4.f)),
                 engine::MoveTo::create(0.1f, home)}));
            delay += 0.05f;
            break;
        }
        // Grows in place from nothing with two small overshoots and ends at scale 1.
        case 3: {
            cell->setScale(0.f);
            cell->setVisible(true);
            cell->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay), engine::ScaleTo::create(0.2f, 1.2f),
                 engine::ScaleTo::create(0.1f, 1.0f), engine::ScaleTo::create(0.05f, 1.1f),
                 engine::ScaleTo::create(0.05f, 1.0f)}));
            delay += 0.04f;
            break;
        }
        default:
            break;
    }
}

void ZelkScrollable::doItemDeleteAnim(ZelkItem* cell, float& delay, int) {
    if (cell == nullptr) return;
    // Shrinks, recovers, then vanishes within 0.5 seconds after the delay. Hide comes last, so the
    // cell stays visible until then.
    if (useDeleteAnim) {
        cell->setVisible(true);
        cell->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::ScaleTo::create(0.1f, 0.8f),
             engine::ScaleTo::create(0.1f, 1.0f), engine::ScaleTo::create(0.3f, 0.f),
             engine::Hide::create()}));
    } else {
        cell->setVisible(false);
    }
}

void ZelkScrollable::doItemMoveAnim(ZelkItem* cell, float& delay, int) {
    if (cell == nullptr) return;
    ZelkItemData* row = cell->getLinkItemData();
    if (row == nullptr) return;
    const engine::Vec2 to = centreOf(*row, false);
    if (useMoveAnim) {
        // The layout has already moved on, so the cell is put back at its old place first and then
        // eased to the new one.
        cell->setPosition(centreOf(*row, true));
        cell->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::EaseOut::create(engine::MoveTo::create(0.4f, to), 10.f)}));
    } else {
        cell->setPosition(to);
    }
}

void ZelkScrollable::onUnlock(engine::Ref*) {
    // Snaps the cells while touches are still refused, so a drag can't begin in the middle of it.
    if (ForceSetPositionAfterAnim) forceSetPosition();
    setIsLocked(false);
}

void ZelkScrollable::forceSetPosition() {
    if (ItemContainer == nullptr) return;
    computePositions();
    for (const ZelkItemDataPtr& row : ItemContainer->getItemDatas()) {
        ZelkItem* cell = row->getLinkItem();
        const ItemStates s = row->getState();
        if (s == ITEM_STATE_DELETING || s == ITEM_STATE_DELETED) {
            // A row on its way out keeps its state and is not shown again.
            if (cell != nullptr) {
                cell->stopAllActions();
                cell->setVisible(false);
            }
            continue;
        }
        // Rows still waiting to be added become settled too, so the next flush doesn't animate
        // them.
        row->setState(ITEM_STATE_NORMAL);
        if (cell != nullptr) {
            // A move still running would carry the cell away again after it is placed.
            cell->stopAllActions();
            cell->setPosition(centreOf(*row, false));
        }
    }
}

void ZelkScrollable::doPureAnimation() {
    if (ItemContainer == nullptr) return;
    float t = 0.f;
    int n = 0;
    for (const ZelkItemDataPtr& row : ItemContainer->getItemDatas()) {
        if (row->getState() != ITEM_STATE_NORMAL) continue;
        row->storeLastPos();
        ZelkItem* cell = row->getLinkItem();
        // Cells out of view aren't counted and add no delay, so the visible ones follow each other
        // without gaps.
        if (cell != nullptr && isInClipper(cell)) {
            doItemAddAnim(cell, t, n);
            ++n;
        }
    }
    lockFor(t);
}

}  // namespace QuorvelLib
