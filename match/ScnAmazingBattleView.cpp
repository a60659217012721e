// The battle's camera, land views and per-frame upkeep: the ball on its
// holder, the camera on the ball, the scale and depth order of the pitch
// items, the clock and the buttons. They run every frame, also while the
// battle is paused, and allocate nothing once the items are in place.
#include <algorithm>
#include <cstdio>

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/FadeRecursively.h"
#include "quorvel/util/NodeGeometry.h"

namespace ferv {

namespace {

// Where the land's centre goes in each view, relative to the pitch width.
constexpr float kSideViewInset = 200.f;
// Passed to EaseElasticOut, so it sets how slowly the land swings around its target before
// settling; it is not the length of the move.
constexpr float kElasticPeriod = 2.f;
constexpr float kBallFadeSeconds = 0.5f;

}  // namespace

// Slides the land until its centre reaches the view's target point on the screen. The result is
// not clamped, so unlike the ball camera a side view can show space beyond the pitch edge.
void ScnAmazingBattle::moveLand(LandView view, float seconds) {
    if (land_ == nullptr || landScreen_ == nullptr) return;
    const engine::Size& screen = landScreen_->getContentSize();
    const engine::Size& pitch = land_->getContentSize();
    engine::Vec2 target(screen.width / 2.f, screen.height / 2.f);
    // With a pitch 1600 wide the centre goes to x 600, which puts the pitch's left edge at -200.
    // The right view mirrors this: on a screen 960 wide the centre goes to 360 and the right edge
    // to 1160.
    if (view == LandView::Left) target.x = pitch.width / 2.f - kSideViewInset;
    if (view == LandView::Right) target.x = screen.width - pitch.width / 2.f + kSideViewInset;
    engine::Node* centre = pitchNode("landCenter");
    const engine::Vec2 now =
        centre != nullptr
            ? QuorvelLib::positionOfNode(landScreen_, centre)
            : land_->getPosition() + engine::Vec2(pitch.width / 2.f, pitch.height / 2.f);
    // Only the offset between the two centres is applied, so the result holds whatever point of
    // the pitch the landCenter node marks.
    const engine::Vec2 position = land_->getPosition() + (target - now);
    // A land move still running would keep writing its own positions over this one, so it ends
    // before either branch below.
    land_->stopActionByTag(kLandMoveTag);
    if (seconds <= 0.f) {
        land_->setPosition(position);
        return;
    }
    engine::ActionInterval* move =
        engine::EaseElasticOut::create(engine::MoveTo::create(seconds, position), kElasticPeriod);
    move->setTag(kLandMoveTag);
    land_->runAction(move);
}

// Takes a land position measured at the pitch's lower left corner. With a screen 960 wide and a
// pitch of 1600, x stays within -640 to 0, so -700 becomes -640. The lower bound is applied last
// and wins if the pitch is smaller than the screen.
engine::Vec2 ScnAmazingBattle::clampToPitch(const engine::Vec2& position) const {
    const engine::Size& screen = landScreen_->getContentSize();
    const engine::Size& pitch = land_->getContentSize();
    engine::Vec2 clamped = position;
    clamped.x = std::max(std::min(clamped.x, 0.f), screen.width - pitch.width);
    clamped.y = std::max(std::min(clamped.y, 0.f), screen.height - pitch.height);
    return clamped;
}

// Returns the land position that brings the ball to mid-screen, as far as the pitch edges allow.
// Callers must check ball_, land_ and landScreen_ first, as nothing here does.
engine::Vec2 ScnAmazingBattle::cameraPosition() const {
    engine::Node* ballRoot = ball_->getControlByName("ballRoot");
    if (ballRoot == nullptr) ballRoot = ball_;
    const engine::Size& screen = landScreen_->getContentSize();
    const engine::Vec2 ballAt = QuorvelLib::positionOfNode(landScreen_, ballRoot);
    const engine::Vec2 middle(screen.width / 2.f, screen.height / 2.f);
    return clampToPitch(land_->getPosition() + (middle - ballAt));
}

// Glides to the ball instead of jumping. The target is computed once, at the start; updateCamera
// holds off while the tagged move runs and then picks up whatever distance the ball has covered
// meanwhile.
void ScnAmazingBattle::focusBall(float seconds) {
    if (ball_ == nullptr || land_ == nullptr || landScreen_ == nullptr) return;
    if (land_->getActionByTag(kFocusTag) != nullptr) return;
    engine::ActionInterval* move = engine::MoveTo::create(seconds, cameraPosition());
    move->setTag(kFocusTag);
    land_->runAction(move);
}

void ScnAmazingBattle::updateBall() {
    if (ball_ == nullptr || holder_ == nullptr || realLand_ == nullptr) return;
    // Visibility doubles as the trigger: the fade starts once, on the frame the ball turns
    // visible, and not again on later frames.
    if (!ball_->isVisible()) {
        ball_->setVisible(true);
        engine::ActionInterval* fade = FadeInRecursively::create(kBallFadeSeconds);
        fade->setTag(kFadeInTag);
        ball_->runAction(fade);
    }
    engine::Node* spot = holder_->getControlByName("controlBallNode");
    // A card without its ball spot carries the ball at its own place.
    ball_->setPosition(QuorvelLib::positionOfNode(realLand_, spot != nullptr ? spot : holder_));
}

void ScnAmazingBattle::updateCamera() {
    const int current = getState();
    // In these states the land stays where other code puts it; following the ball here would
    // overwrite a moveLand glide every frame.
    if (current == GAME_ROUND_CLOSE || current == GAME_LAND_TO_BATTLE ||
        current == GAME_LAND_TO_BATTLE_WAITING)
        return;
    if (ball_ == nullptr || land_ == nullptr || landScreen_ == nullptr) return;
    if (land_->getActionByTag(kFocusTag) != nullptr) return;
    land_->setPosition(cameraPosition());
}

void ScnAmazingBattle::updateItemOrder() {
    if (items_.empty()) return;
    // Equal heights would make span zero and the division below fail. Without usable markers the
    // items keep their scale but are still sorted.
    const bool scaled = landTop_ != nullptr && landBottom_ != nullptr &&
                        landBottom_->getPositionY() != landTop_->getPositionY();
    const float yTop = scaled ? landTop_->getPositionY() : 0.f;
    const float sTop = scaled ? landTop_->getScale() : 1.f;
    const float span = scaled ? landBottom_->getPositionY() - yTop : 1.f;
    const float sSpan = scaled ? landBottom_->getScale() - sTop : 0.f;

    depth_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        QuorvelLib::Actor* item = items_[i];
        const float y = item->getPositionY();
        // Linear between the two markers: with top y 600 at scale 0.8 and bottom y 100 at 1.2, an
        // item at y 350 gets 0.8 + 0.4 * (-250) / (-500) = 1.0. Items beyond a marker are
        // extrapolated, not clamped.
        if (scaled) item->setScale(sTop + sSpan * (y - yTop) / span);
        depth_[i] = {item, y, item->getTag() == kRoundTag, item == ball_};
    }
    // A stable insertion sort on one key (untagged before tagged, then the
    // greater y first, then the ball last): the items barely move from frame
    // to frame, and it needs no buffer.
    auto before = [](const DepthEntry& a, const DepthEntry& b) {
        if (a.tagged != b.tagged) return !a.tagged;
        if (a.y != b.y) return a.y > b.y;
        return !a.ball && b.ball;
    };
    for (size_t i = 1; i < depth_.size(); ++i) {
        const DepthEntry entry = depth_[i];
        size_t j = i;
        // The comparison is strict, so items with equal keys keep their items_ order and do not
        // swap depth from frame to frame.
        for (; j > 0 && before(entry, depth_[j - 1]); --j) depth_[j] = depth_[j - 1];
        depth_[j] = entry;
    }
    // Later entries get the higher z and are drawn in front: a player at y 500, the ball at 500
    // and a player at 300 get 0, 1 and 2.
    for (size_t i = 0; i < depth_.size(); ++i) {
        QuorvelLib::Actor* item = depth_[i].item;
        const int z = static_cast<int>(i);
        if (item->getLocalZOrder() != z) item->setLocalZOrder(z);
    }
}

// The clock node's x position carries the battle time in seconds. The fraction is cut off, so
// 125.7 shows as 02' 05", and the label is rewritten only when the whole second changes.
void ScnAmazingBattle::updateClock() {
    if (clockNode_ == nullptr) return;
    const int seconds = static_cast<int>(clockNode_->getPositionX());
    if (seconds == shownClockSecond_) return;
    shownClockSecond_ = seconds;
    char text[32];
    std::snprintf(text, sizeof text, "%02d' %02d\"", seconds / 60, seconds % 60);
    battlenodes::setText(clockLabel_, text);
}

void ScnAmazingBattle::updateButtons() {
    if (skipButton_ != nullptr) {
        const bool allowed = isSkipAllowed();
        // Acting only when permission and visibility disagree keeps the grow animation from
        // restarting each frame.
        if (allowed && !skipButton_->isVisible()) {
            skipButton_->setVisible(true);
            skipButton_->setScale(0.f);
            skipButton_->runAction(
                engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.3f)));
        } else if (!allowed && skipButton_->isVisible()) {
            skipButton_->setVisible(false);
        }
    }
    if (speedButton_ != nullptr) {
        const bool allowed = isSpeedAllowed();
        if (allowed && !speedButton_->isVisible()) {
            speedButton_->setVisible(true);
            speedButton_->setScale(1.5f);
        } else if (!allowed && speedButton_->isVisible()) {
            speedButton_->setVisible(false);
        }
    }
}

}  // namespace ferv
