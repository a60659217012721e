// The ball's flights and shows that the command lines call. A flight takes
// the ball from its holder, runs it to a named point after a lead time and
// lifts its inner node along an arc; both runs share one tag, so a flight
// can be told from the ball's other actions.
#include <string>
#include <string_view>

#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "match/BattleNodeHelpers.h"
#include "match/BattleSounds.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/util/SoundUtils.h"

namespace ferv {

namespace {

using engine::ActionInterval;
using engine::Vec2;

std::string_view nameOf(const char* text) { return text != nullptr ? text : ""; }

// Up by `rise` over the first part, then down by `fall` over the rest.
ActionInterval* sineArc(float rise, float riseSeconds, float fall, float fallSeconds) {
    // The two times should add up to the flight's seconds, so that the arc ends with the run. The
    // height left over is rise minus fall: 300 and 100 end 200 above the start, 200 and 200 end
    // level with it.
    return engine::Sequence::create(
        {engine::EaseSineOut::create(engine::MoveBy::create(riseSeconds, Vec2(0.f, rise))),
         engine::EaseSineIn::create(engine::MoveBy::create(fallSeconds, Vec2(0.f, -fall)))});
}

// The run starts fast and slows down towards the target, unlike the plain MoveTo of the lobbed
// flights.
ActionInterval* easedRun(float seconds, const Vec2& target) {
    return engine::EaseOut::create(engine::MoveTo::create(seconds, target), 2.f);
}

// The target is absolute, so the inner node comes down to 0 from whatever height an earlier arc or
// handBall left it at.
ActionInterval* dropToGround(float seconds) {
    return engine::EaseSineIn::create(engine::MoveTo::create(seconds, Vec2(0.f, 0.f)));
}

}  // namespace

void ScnAmazingBattle::flyBall(const BallFlight& flight) {
    // The holder is dealt with before the ball is checked, so the throw plays and holder_ is
    // cleared even without a ball. moveBall passes no throw timeline and so releases the holder
    // silently.
    if (holder_ != nullptr) {
        if (flight.throwTimeline != nullptr) battlenodes::playOnce(holder_, flight.throwTimeline);
        holder_ = nullptr;
    }
    if (ball_ == nullptr) return;
    ActionInterval* run =
        flight.lead > 0.f
            ? engine::Sequence::create({engine::DelayTime::create(flight.lead), flight.move})
            : flight.move;
    // The tag is set on the outermost action, after the lead has been wrapped around it, because
    // that is the one the node runs.
    run->setTag(kBallFlightTag);
    ball_->runAction(run);
    if (flight.arc != nullptr) {
        // The run moves the ball over the pitch while the arc moves only its inner node, so the
        // height never disturbs the target. Both get the same lead and so leave together.
        if (engine::Node* ballRoot = ball_->getControlByName("ballRoot")) {
            ActionInterval* arc =
                flight.lead > 0.f
                    ? engine::Sequence::create({engine::DelayTime::create(flight.lead), flight.arc})
                    : flight.arc;
            arc->setTag(kBallFlightTag);
            ballRoot->runAction(arc);
        }
    }
    // The timeline starts at once and does not wait for the lead. shotOnGoal passes none here and
    // starts "shoot" itself after the delay.
    if (flight.ballTimeline != nullptr) battlenodes::loopTimeline(ball_, flight.ballTimeline);
    if (flight.shakeHeight > 0.f) shake(flight.shakeHeight, flight.shakeDelay);
}

void ScnAmazingBattle::shake(float height, float delay) {
    engine::Node* node = getControlByName("shakeNode");
    if (node == nullptr) return;
    // The jump has no distance and a negative height, so the node dips and is back in its place
    // after 0.1 seconds.
    node->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay),
                                  engine::JumpBy::create(0.1f, Vec2(0.f, 0.f), -height, 1)}));
}

void ScnAmazingBattle::passBall(const char* point, float seconds) {
    // No arc is given, so the inner node keeps its height during a pass.
    flyBall({"passball", 0.5f, easedRun(seconds, getPoint(nameOf(point))), nullptr, "longpass",
             20.f, 0.5f});
}

void ScnAmazingBattle::longPassBall(const char* point, float seconds) {
    flyBall({"passball", 0.5f, engine::MoveTo::create(seconds, getPoint(nameOf(point))),
             sineArc(300.f, 0.7f * seconds, 100.f, 0.3f * seconds), "longpass", 0.f, 0.f});
}

void ScnAmazingBattle::longPassBallFall(const char* point, float seconds) {
    flyBall({"passball", 0.5f, engine::MoveTo::create(seconds, getPoint(nameOf(point))),
             sineArc(200.f, 0.5f * seconds, 200.f, 0.5f * seconds), "longpass", 30.f, 0.5f});
}

void ScnAmazingBattle::throwBall(const char* point, float seconds, float delay) {
    // The ball rises by 200 and falls by 160, so it ends 40 above the height it started from.
    flyBall({"throwball", delay, engine::MoveTo::create(seconds, getPoint(nameOf(point))),
             sineArc(200.f, 0.6f * seconds, 160.f, 0.4f * seconds), "longpass", 0.f, 0.f});
}

void ScnAmazingBattle::shotOnGoal(const char* throwTimeline, const char* point, float delay,
                                  float seconds) {
    // The height is drawn for each shot and reached by an absolute move, so the height before the
    // shot does not add to it.
    const float rise = static_cast<float>(engine::Random::nextInt(0, 159));
    flyBall({throwTimeline, delay, engine::MoveTo::create(seconds, getPoint(nameOf(point))),
             engine::MoveTo::create(seconds, Vec2(0.f, rise)), nullptr, 40.f, delay});
    if (ball_ != nullptr) ball_->playActionAfterDelay("shoot", delay, true);
}

void ScnAmazingBattle::shoot(const char* point, float delay, float seconds) {
    shotOnGoal("shoot", point, delay, seconds);
}

void ScnAmazingBattle::headShoot(const char* point, float delay, float seconds) {
    shotOnGoal("headshoot", point, delay, seconds);
}

void ScnAmazingBattle::freeKickShoot(const char* point, float delay, float seconds) {
    flyBall({"freekick", delay, engine::MoveTo::create(seconds, getPoint(nameOf(point))),
             sineArc(160.f, seconds / 2.f, 80.f, seconds / 2.f), "shoot", 40.f, 0.5f});
    if (ball_ == nullptr) return;
    // The curl bends away from the goal the attack runs at.
    const float bend = leftAttacks_ ? -160.f : 160.f;
    // The curl moves along y by the bend and then back by the same amount, so it adds nothing in
    // the end and the run still ends at its point. It waits for the same delay as the run and
    // takes the same seconds.
    ball_->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), sineArc(bend, seconds / 2.f, bend, seconds / 2.f)}));
}

void ScnAmazingBattle::moveBall(const char* point, float seconds) {
    flyBall({nullptr, 0.f, easedRun(seconds, getPoint(nameOf(point))), dropToGround(seconds),
             "move", 0.f, 0.f});
}

void ScnAmazingBattle::moveBall2(const char* point, float seconds, float delay) {
    flyBall({nullptr, delay, easedRun(seconds, getPoint(nameOf(point))), dropToGround(seconds),
             "move", 0.f, 0.f});
}

void ScnAmazingBattle::goalBall() {
    if (ball_ == nullptr) return;
    // The target exists only after regPoint has registered a shot with code 1000 or -1000, as that
    // call sets "goalpos".
    ball_->runAction(
        engine::EaseBounceOut::create(engine::MoveTo::create(0.3f, getPoint("goalpos"))));
    battlenodes::loopTimeline(ball_, "goal");
    QuorvelLib::SoundUtils::playSfx(battlesounds::kGoalIn);
    QuorvelLib::SoundUtils::playSfx(battlesounds::kGoalMissed);
}

void ScnAmazingBattle::ballAnim(const char* timeline) {
    if (timeline != nullptr) battlenodes::loopTimeline(ball_, timeline);
}

void ScnAmazingBattle::pauseBall() {
    if (ball_ != nullptr) ball_->pauseAnimation();
}

void ScnAmazingBattle::resumeBall() {
    if (ball_ != nullptr) ball_->resumeAnimation();
}

void ScnAmazingBattle::handBall() {
    if (ball_ == nullptr) return;
    // The arcs built by sineArc are relative and start from this height: a throwBall from here
    // ends at 160 + 200 - 160 = 200.
    if (engine::Node* ballRoot = ball_->getControlByName("ballRoot")) ballRoot->setPositionY(160.f);
}

}  // namespace ferv
