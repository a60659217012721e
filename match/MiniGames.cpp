/*
 * Runs three tapping games on one scheme: the init method loads the layout, the registered touch
 * handlers judge each tap, and a decided game ends in markWon or, in the colour game alone,
 * markFailed. Each judgement starts by asking isOver, so a game that is over takes no more taps.
 * Progress sits in a different place in each game: an index into the drawn colours, the width of
 * the bar node itself, or the position of a needle kept moving by an action. The balance game also
 * depends on its frame update, which ends the hold begun by a miss.
 */
#include "match/MiniGames.h"

#include <cmath>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {

// The button that is tapped bounces gently for as long as the game runs.
void bounceButton(engine::Node* button) {
    if (button == nullptr) return;
    button->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.f)})));
}

}  // namespace

// ---- Colour sequence ----------------------------------------------------------------------

void miniGameTouch123::onInitMiniGame() {
    loadCCB(kLayoutFile);
    static const engine::Color3B kColours[] = {
        engine::Color3B(255, 0, 0), engine::Color3B(0, 255, 0), engine::Color3B(0, 0, 255)};
    for (int i = 0; i < kLength; ++i) {
        // The drawn number picks the tint from kColours and is also what tap compares with, so it
        // must match both the table order and the 0, 1, 2 passed by the handlers.
        colours_[i] = engine::Random::nextInt(0, 2);
        // A layout without this node loses only the hint; the drawn colour still has to be tapped.
        if (engine::Node* node = getControlByName(QuorvelLib::string_format("c%d", i)))
            node->setColor(kColours[colours_[i]]);
    }
}

void miniGameTouch123::registerCallBackFuncsMiniGame() {
    registerControlEventHandle("onTouchRed", &miniGameTouch123::onTouchRed);
    registerControlEventHandle("onTouchGreen", &miniGameTouch123::onTouchGreen);
    registerControlEventHandle("onTouchBlue", &miniGameTouch123::onTouchBlue);
}

void miniGameTouch123::onTouchRed(engine::Ref*, unsigned) { tap(0); }
void miniGameTouch123::onTouchGreen(engine::Ref*, unsigned) { tap(1); }
void miniGameTouch123::onTouchBlue(engine::Ref*, unsigned) { tap(2); }

void miniGameTouch123::tap(int colour) {
    if (isOver()) return;
    // One wrong colour ends the game at once, with no second try at the same position.
    if (colours_[next_] != colour) {
        playActionWithTimes("failed", 1);
        markFailed();
        return;
    }
    // The first five right taps bring next_ to 1 through 5 and wait for more; the sixth makes it
    // 6, equal to kLength, and wins.
    if (++next_ < kLength) return;
    playActionWithTimes("showresult", 1);
    markWon();
}

// ---- Power bar ------------------------------------------------------------------------------

void miniGamePowerBar::onInitMiniGame() {
    loadCCB(kLayoutFile);
    // The bar's width is the only progress counter, so it has to start at 0 whatever the layout
    // holds.
    if (engine::Node* bar = getControlByName("powerBar"))
        bar->setContentSize(engine::Size(0.f, bar->getContentSize().height));
    bounceButton(getControlByName("btnTouch"));
}

void miniGamePowerBar::registerCallBackFuncsMiniGame() {
    registerControlEventHandle("onTouch", &miniGamePowerBar::onTouch);
}

void miniGamePowerBar::onTouch(engine::Ref*, unsigned) {
    if (isOver()) return;
    engine::Node* bar = getControlByName("powerBar");
    engine::Node* full = getControlByName("full");
    engine::Node* target = getControlByName("tgt");
    if (bar == nullptr || full == nullptr || target == nullptr) return;
    const engine::Size size = bar->getContentSize();
    bar->setContentSize(engine::Size(size.width + kGrowth, size.height));
    // With a full width of 300 and a target of 60 the bar must exceed 240: eight taps reach
    // exactly 240 and are not enough, the ninth gives 270 and wins.
    if (bar->getContentSize().width >
        full->getContentSize().width - target->getContentSize().width) {
        playActionWithTimes("showresult", 1);
        markWon();
    }
}

// ---- Balance ------------------------------------------------------------------------------------

void miniGameBalance::onInitMiniGame() {
    loadCCB(kLayoutFile);
    if (engine::Node* needle = getControlByName("navigator")) {
        // Starting at the left end closes the loop: the four legs run -500, 0, 500, 0, -500 in two
        // seconds. Easing in towards the centre and out from it makes the needle fastest at the
        // middle.
        needle->setPositionX(-kSwing);
        const float y = needle->getPositionY();
        needle->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::EaseIn::create(engine::MoveTo::create(0.5f, engine::Vec2(0.f, y)), 2.f),
             engine::EaseOut::create(engine::MoveTo::create(0.5f, engine::Vec2(kSwing, y)), 2.f),
             engine::EaseIn::create(engine::MoveTo::create(0.5f, engine::Vec2(0.f, y)), 2.f),
             engine::EaseOut::create(engine::MoveTo::create(0.5f, engine::Vec2(-kSwing, y)),
                                     2.f)})));
    }
    bounceButton(getControlByName("btnTouch"));
}

void miniGameBalance::registerCallBackFuncsMiniGame() {
    registerControlEventHandle("onTouch", &miniGameBalance::onTouch);
}

void miniGameBalance::onTouch(engine::Ref*, unsigned) {
    if (isOver()) return;
    engine::Node* needle = getControlByName("navigator");
    engine::Node* target = getControlByName("tgt");
    if (needle == nullptr || target == nullptr) return;
    // The offset is taken from x 0, where the swing is centred. A target 120 wide accepts offsets
    // below 60 on either side.
    if (std::fabs(needle->getPositionX()) < target->getContentSize().width / 2.f) {
        needle->stopAllActions();
        playActionWithTimes("showresult", 1);
        markWon();
        return;
    }
    // A miss holds the needle's swing for a moment while it bounces larger.
    // The paused needle runs none of its own actions, so the bounce is
    // stepped from this screen's frames.
    needle->pause();
    // A tap during the hold finds the needle at the same x, so it misses again and restarts the
    // hold; the earlier bounce is dropped first.
    engine::releaseAndClear(missBounce_);
    missBounce_ = engine::EaseBounceOut::create(engine::ScaleTo::create(kMissHold, 1.5f));
    // The bounce is not handed to runAction, so this reference keeps it alive between frames until
    // the update or the destructor releases it.
    missBounce_->retain();
    missBounce_->startWithTarget(needle);
    missHoldLeft_ = kMissHold;
}

void miniGameBalance::onUpdateMiniGame(float dt) {
    if (missBounce_ == nullptr) return;
    engine::Node* needle = getControlByName("navigator");
    // The time is taken off before stepping, so the frame that uses up the hold ends it instead of
    // stepping once more.
    missHoldLeft_ -= dt;
    if (needle != nullptr && missHoldLeft_ > 0.f) {
        missBounce_->step(dt);
        return;
    }
    engine::releaseAndClear(missBounce_);
    if (needle == nullptr) return;
    // The bounce leaves the needle enlarged and the swing moves only its position, so the scale
    // has to be put back here.
    needle->setScale(1.f);
    needle->resume();
}

// A game closed in the middle of a hold still owns its bounce.
miniGameBalance::~miniGameBalance() { engine::releaseAndClear(missBounce_); }

}  // namespace ferv
