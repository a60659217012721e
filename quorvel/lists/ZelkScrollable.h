#pragma once
// The common base of the scrolling lists: touch handling with a per-frame
// velocity, deceleration after the finger lifts with a hard limit of 64
// points past either end, the flush of row states that plays add, delete and
// move animations and refuses touches while they run, and the row operations
// screens call. The geometry that differs by direction is left to the
// vertical and horizontal lists.
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/Types.h"
#include "quorvel/lists/ZelkPanel.h"

namespace engine {
class Touch;
}

namespace QuorvelLib {

class ZelkItem;

typedef int AnimationAddType;

class ZelkScrollable : public ZelkPanel {
public:
    // Touch priority of the lists unless their layout sets another.
    static constexpr int kDefaultTouchPrio = 2048;
    // How far past either end a drag or a fling may carry the list.
    static constexpr float kOverscroll = 64.f;
    // Tag of the bounce-back move on the item container.
    static constexpr int kBounceTag = 1;

    ~ZelkScrollable() override;

    virtual engine::Point getLastPos() const { return LastPos; }
    virtual void setLastPos(const engine::Point& v) { LastPos = v; }
    virtual float getFreezeTimeCount() const { return FreezeTimeCount; }
    virtual void setFreezeTimeCount(float v) { FreezeTimeCount = v; }
    virtual float getMoveTimeCount() const { return MoveTimeCount; }
    virtual void setMoveTimeCount(float v) { MoveTimeCount = v; }
    virtual float getMoveDistanceCount() const { return MoveDistanceCount; }
    virtual void setMoveDistanceCount(float v) { MoveDistanceCount = v; }
    virtual float getShowRange() const { return ShowRange; }
    virtual void setShowRange(float v) { ShowRange = v; }
    virtual bool getUseAddAnim() const { return UseAddAnim; }
    virtual void setUseAddAnim(bool v) { UseAddAnim = v; }
    virtual bool getm_useDeleteAnim() const { return useDeleteAnim; }
    virtual void setm_useDeleteAnim(bool v) { useDeleteAnim = v; }
    virtual bool getm_useMoveAnim() const { return useMoveAnim; }
    virtual void setm_useMoveAnim(bool v) { useMoveAnim = v; }
    virtual AnimationAddType getAnimationAddType() const { return animationAddType; }
    virtual void setAnimationAddType(AnimationAddType v) { animationAddType = v; }
    virtual bool getForceSetPositionAfterAnim() const { return ForceSetPositionAfterAnim; }
    virtual void setForceSetPositionAfterAnim(bool v) { ForceSetPositionAfterAnim = v; }
    virtual engine::Point getDeltaMove() const { return DeltaMove; }
    virtual void setDeltaMove(const engine::Point& v) { DeltaMove = v; }
    virtual bool getInDeaccelerateScrolling() const { return InDeaccelerateScrolling; }
    virtual void setInDeaccelerateScrolling(bool v) { InDeaccelerateScrolling = v; }
    virtual bool getFullInit() const { return FullInit; }
    virtual void setFullInit(bool v) { FullInit = v; }
    virtual int getTouchPrio() const { return TouchPrio; }
    // Also the layer's touch priority, so a running list registers again.
    virtual void setTouchPrio(const int& v);
    virtual bool getLockScroll() const { return LockScroll; }
    virtual void setLockScroll(bool v) { LockScroll = v; }
    virtual bool getEatTouch() const { return EatTouch; }
    virtual void setEatTouch(bool v) { EatTouch = v; }
    virtual float getDeltaPos() const { return DeltaPos; }
    virtual void setDeltaPos(float v) { DeltaPos = v; }
    virtual float getLastUpdatePos() const { return LastUpdatePos; }
    virtual void setLastUpdatePos(float v) { LastUpdatePos = v; }
    virtual float getReverseSpaceSize() const { return ReverseSpaceSize; }
    virtual void setReverseSpaceSize(float v) { ReverseSpaceSize = v; }

    // The per-frame step: the velocity measure.
    virtual void onUpdate(float dt);
    virtual float getCurrentPosition() { return 0.f; }
    virtual void computePositions() = 0;
    // Lays out, refills the visible range and plays the row animations.
    virtual void flushItemsState();
    // Rows ticked for deletion go to deleting first.
    virtual void flushItemsStateWithDelete();
    virtual void rebuildBuffer() = 0;
    virtual void checkRebuildBuffer() = 0;
    virtual void _updateState();
    virtual void doItemAddAnim(ZelkItem* cell, float& delay, int index);
    virtual void doItemDeleteAnim(ZelkItem* cell, float& delay, int index);
    virtual void doItemMoveAnim(ZelkItem* cell, float& delay, int index);
    // Bounces the list back inside its ends; the subclasses give it meaning.
    virtual void checkBound() {}
    virtual void onCreateAItem(ZelkItem*) {}
    virtual void deaccelerateScrolling(float dt);
    // The row goes to deleting; nothing else until the next flush.
    virtual void deleteItem(int id);
    virtual void deleteItemAndFlush(int id);
    // Merges rows into the list by id; front puts new rows in front.
    virtual void refreshItems(std::vector<ZelkItemDataPtr>& rows, bool front);
    virtual void append(const ZelkItemDataPtr& row, bool flush);
    virtual void lockTouch() { touchLocked = true; }
    virtual void unlockTouch() { touchLocked = false; }
    virtual void gotoInitPosition() {}
    virtual void gotoPosition(const engine::Point&) {}
    virtual void scrollToInitPosition() {}
    virtual void scrollToPosition(const engine::Point&) {}
    virtual void gotoToItem(int) {}
    virtual void scrollToItem(int) {}

    bool isTouchLocked() const { return touchLocked; }
    // The first row of rows with that id; null when none.
    static ZelkItemDataPtr getItems(const std::vector<ZelkItemDataPtr>& rows, int id);
    static void deleteItemWithGuid(std::vector<ZelkItemDataPtr>& rows, int id);
    int getValidItemCount() const;
    // Replays the add animation on the settled rows on screen.
    void doPureAnimation();
    // Lays the rows out again and snaps every cell to its rectangle.
    void forceSetPosition();
    void onUnlock(engine::Ref* sender);
    float getSlideTime() const;
    float getSlideDistance() const;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    ZelkScrollable();

    // refreshItems with rows that stay whatever the new rows hold (a grouped
    // list's headers, which the new rows never carry).
    void mergeItems(std::vector<ZelkItemDataPtr>& rows, bool front,
                    const std::unordered_set<const ZelkItemData*>* keep);

    // The base steps that the lists run inside their own callbacks.
    bool baseTouchBegan(engine::Touch* touch);
    void baseTouchMoved(engine::Touch* touch);
    void baseTouchEnded(engine::Touch* touch);
    // The move of the touch since its previous point, in the parent's space.
    engine::Vec2 parentDelta(engine::Touch* touch);
    void startDeceleration();
    void stopDeceleration();
    // Locks touches for min(delay, 1) seconds, then onUnlock.
    void lockFor(float delay);
    // Starts an eased bounce with tag 1 unless one runs; false when one runs.
    bool bounceTo(const engine::Point& target);
    // The panel point in the item container's space.
    engine::Vec2 panelToContainer(const engine::Vec2& p) const;

    engine::Point LastPos{0.f, 0.f};
    float FreezeTimeCount = 0.f;
    float MoveTimeCount = 0.f;
    float MoveDistanceCount = 0.f;
    float ShowRange = 0.f;
    bool UseAddAnim = true;
    bool useDeleteAnim = true;
    bool useMoveAnim = true;
    AnimationAddType animationAddType = 0;
    bool ForceSetPositionAfterAnim = false;
    engine::Point DeltaMove{0.f, 0.f};
    bool InDeaccelerateScrolling = false;
    bool FullInit = false;
    int TouchPrio = kDefaultTouchPrio;
    bool LockScroll = false;
    bool EatTouch = true;
    float DeltaPos = 0.f;
    float LastUpdatePos = 0.f;
    float ReverseSpaceSize = 0.f;
    bool touchLocked = false;
};

}  // namespace QuorvelLib
