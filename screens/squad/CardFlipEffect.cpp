/*
 * Builds the two action chains that carry a card to the centre and back, with the caller's work
 * hung in as callbacks. Both functions only start the actions and return at once, so whatever must
 * follow belongs in the callbacks. A null card starts nothing and none of the callbacks run.
 */
#include "screens/squad/CardFlipEffect.h"

#include <utility>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "quorvel/base/ScreenMetrics.h"

namespace ferv {
namespace squad {

namespace {

constexpr float kStep = 0.5f;
constexpr float kLarge = 1.5f;

}  // namespace

void runCardFlip(engine::Node* card, std::function<void()> onFlip, std::function<void()> onStar,
                 std::function<void()> onDone) {
    if (card == nullptr) return;
    // Used as a position in the card's parent, so the parent should share the design-size
    // coordinates of the screen.
    const engine::Vec2 centre(QuorvelLib::ScreenMetrics::s_designWidth * 0.5f,
                              QuorvelLib::ScreenMetrics::s_designHeight * 0.5f);
    // The engine has no camera orbit: the card narrows to edge-on and widens
    // again, which is the same quarter turn seen head-on.
    auto* turn = engine::Sequence::create({engine::ScaleTo::create(kStep, 0.f, kLarge),
                                           engine::CallFunc::create(std::move(onFlip)),
                                           engine::ScaleTo::create(kStep, kLarge, kLarge),
                                           engine::CallFunc::create(std::move(onStar))});
    // The steps last 0.5 for the move, 0.5 of waiting, 1 for the turn and 1 of pause: onDone comes
    // after three seconds. The ease wraps the whole turn, so onFlip follows eased progress, not
    // the clock.
    card->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::MoveTo::create(kStep, centre), engine::ScaleTo::create(kStep, kLarge)}),
         engine::DelayTime::create(kStep), engine::EaseBackOut::create(turn),
         engine::DelayTime::create(1.f), engine::CallFunc::create(std::move(onDone))}));
}

// onEnd runs from inside the card's own action.
void runCardReturn(engine::Node* card, const engine::Vec2& home, std::function<void()> onEnd) {
    if (card == nullptr) return;
    auto* back =
        engine::Sequence::create({engine::Spawn::create({engine::MoveTo::create(kStep, home),
                                                         engine::ScaleTo::create(kStep, 1.f)}),
                                  engine::CallFunc::create(std::move(onEnd))});
    card->runAction(engine::EaseBackOut::create(back));
}

}  // namespace squad
}  // namespace ferv
