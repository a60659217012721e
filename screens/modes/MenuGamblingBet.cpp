/*
 * Lets the user change the stake on one outcome of one match and sends the result to the server.
 * onInit takes the match and outcome from the client state, works out the allowed range and builds
 * the slider; the slider and the step buttons then change amount_, and setBet redraws the labels
 * from it. onOk turns amount_ into a difference to the stored stake and sends the request.
 * solveFinished books stake and money only after a successful reply, from the amount_ and
 * difference_ that onOk left, and has the hub refresh its row.
 */
#include "screens/modes/MenuGamblingBet.h"

#include <cstdint>
#include <string>

#include "bidGambling_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ControlSlider.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "quorvel/scene/Director.h"
#include "screens/modes/GamblingRules.h"
#include "screens/modes/MenuGambling.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Returns a reference, so the same helper reads a stake and writes it. Any outcome other than 0 or
// 1 lands on Draw, so the range 0 to 2 has to be checked before the call.
int32_t& stakeOf(ks::UserGamblingMatchInfo& bet, int outcome) {
    return outcome == 0 ? bet.AWin : outcome == 1 ? bet.BWin : bet.Draw;
}

}  // namespace

bool MenuGamblingBet::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "bet dialog")) return false;
    setShouldRenderParent(true);
    GlobalData* state = ui::data();
    matchId_ = state->getCurGamblingMatch();
    outcome_ = state->getCurGamblingBet();
    GlobalData::GamblingInfoMap& bets = state->getGambingMatchInfo();
    auto bet = bets.find(matchId_);
    if (bet != bets.end() && outcome_ >= 0 && outcome_ <= 2)
        amount_ = stakeOf(bet->second, outcome_);
    // The stored stake can be moved back, so it counts towards the limit: 300 staked and 200 in
    // hand give a maximum of 500. The sum is taken in 64 bits because two 32-bit values could
    // overflow. With nothing staked and no money the maximum is 1, which keeps the slider's range
    // from being empty; onOk still checks the balance.
    const int64_t sum = static_cast<int64_t>(amount_) + state->getUserbase().GamblingMoney;
    maximum_ = sum > 0 ? clampTo<int32_t>(sum) : 1;
    ui::setLabel(this, "max", std::to_string(maximum_));
    // An outcome outside 0 to 2 also ends as a null match, and onOk returns on null, so stakeOf is
    // not reached there with a bad outcome.
    match_ = outcome_ >= 0 && outcome_ <= 2 ? state->findGamblingMatchById(matchId_) : nullptr;
    if (match_ == nullptr) {
        // Nothing to bet on: the dialog goes at its first frame.
        engine::log("bet dialog: no match %d for outcome %d, closed", matchId_, outcome_);
        scheduleOnce([this](float) { close(); }, 0.f, kCloseKey);
    } else {
        ui::setLabel(this, "team",
                     outcome_ == 0   ? match_->TeamA
                     : outcome_ == 1 ? match_->TeamB
                                     : GamblingRules::text(kDrawText));
    }
    buildSlider();
    setBet();
    return true;
}

void MenuGamblingBet::buildSlider() {
    engine::Sprite* parts[3] = {getControlByName<engine::Sprite>("sliderBG"),
                                getControlByName<engine::Sprite>("sliderBar"),
                                getControlByName<engine::Sprite>("sliderThumb")};
    for (engine::Sprite* part : parts)
        if (part == nullptr) return;
    for (engine::Sprite* part : parts) {
        // The parent may hold the last reference, so each part is retained before it is detached
        // and released once the slider has been created from it.
        part->retain();
        part->removeFromParent();
    }
    slider_ = engine::ControlSlider::create(parts[0], parts[1], parts[2]);
    for (engine::Sprite* part : parts) part->release();
    if (slider_ == nullptr) return;
    slider_->setMinimumValue(0.f);
    slider_->setMaximumValue(static_cast<float>(maximum_));
    slider_->setValue(static_cast<float>(amount_));
    // Registered after the start value is set, so that setting it does not run
    // onSliderValueChanged.
    slider_->addTargetWithActionForControlEvents(
        this, static_cast<engine::ControlAction>(&MenuGamblingBet::onSliderValueChanged),
        engine::Control::VALUE_CHANGED);
    if (engine::Node* holder = getControlByName("nodeSlider")) holder->addChild(slider_);
}

void MenuGamblingBet::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuGamblingBet::onBack);
    registerMenuEventHandle("onOk", &MenuGamblingBet::onOk);
    registerMenuEventHandle("onInc", &MenuGamblingBet::onInc);
    registerMenuEventHandle("onDec", &MenuGamblingBet::onDec);
}

void MenuGamblingBet::onBack(engine::Ref*) { close(); }

void MenuGamblingBet::close() {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuGamblingBet::setBet() {
    const std::string amount = std::to_string(amount_);
    ui::setLabel(this, "curBet", amount);
    ui::setLabel(this, "bet", amount);
    double odds = 0.0;
    if (match_ != nullptr)
        odds = outcome_ == 0   ? match_->OddsAWin
               : outcome_ == 1 ? match_->OddsBWin
                               : match_->OddsDraw;
    ui::setLabel(this, "earn", std::to_string(GamblingRules::winnings(amount_, odds)));
}

void MenuGamblingBet::onSliderValueChanged(engine::Ref*, unsigned) {
    if (slider_ == nullptr) return;
    // The slider needs a span, so its bounds may be wider than ours.
    int value = saturateCast<int32_t>(slider_->getValue());
    if (value < 0) value = 0;
    // Floats cannot hold every large integer: a maximum of 2147483647 becomes 2147483648 on the
    // slider. The saturating cast and this cap bring the value back into range.
    if (value > maximum_) value = maximum_;
    amount_ = value;
    setBet();
}

void MenuGamblingBet::onDec(engine::Ref*) {
    if (amount_ <= 0) return;
    --amount_;
    if (slider_ != nullptr) slider_->setValue(static_cast<float>(amount_));
    setBet();
}

void MenuGamblingBet::onInc(engine::Ref*) {
    if (amount_ >= maximum_) return;
    ++amount_;
    if (slider_ != nullptr) slider_->setValue(static_cast<float>(amount_));
    setBet();
}

void MenuGamblingBet::onOk(engine::Ref*) {
    if (match_ == nullptr) return;
    ks::UserGamblingMatchInfo& bet = ui::data()->getGambingMatchInfo()[matchId_];
    bet.__set_GamblingMatchId(matchId_);
    // Positive is a charge, negative a refund: with 300 stored, choosing 500 gives 200 and
    // choosing 100 gives -200. A first bet compares with the fresh entry that the map lookup has
    // just added.
    difference_ = clampTo<int32_t>(static_cast<int64_t>(amount_) - stakeOf(bet, outcome_));
    if (difference_ == 0) {
        close();
        return;
    }
    // A lowered stake needs no money, so only a raise is checked against the balance.
    if (difference_ > 0 && !checkIsGamblingMoneyEnough(difference_, true)) return;
    tr::bidGambling::Request request;
    fillEnvelope(request);
    request.__set_GamblingMatchId(matchId_);
    // The request carries all three stakes, so the two outcomes not edited here repeat their
    // stored values.
    request.__set_AWin(outcome_ == 0 ? amount_ : bet.AWin);
    request.__set_BWin(outcome_ == 1 ? amount_ : bet.BWin);
    request.__set_Draw(outcome_ == 2 ? amount_ : bet.Draw);
    sendStandardCall(kBidGambling, request);
}

void MenuGamblingBet::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kBidGambling)) {
        MenuCommon::solveFinished(record);
        return;
    }
    // The dialog closes on every reply, before the result is looked at.
    hideWebHint();
    // Fetched before the pop, while this dialog is still the current scene.
    QuorvelLib::Scene* hub = getParentScene();
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
    QuorvelLib::Director::s_forceTransition = true;
    tr::bidGambling::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    if (reply.Result != 0) {
        // A refusal is the server's to explain; its text is never a format.
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* state = ui::data();
    ks::UserGamblingMatchInfo& bet = state->getGambingMatchInfo()[matchId_];
    bet.__set_GamblingMatchId(matchId_);
    stakeOf(bet, outcome_) = amount_;
    // Subtracting the difference covers both directions: 200 takes 200 away, -200 gives 200 back.
    // The widening comes before the minus sign because the lowest 32-bit value has no positive
    // counterpart.
    addSaturated(state->getUserbase().GamblingMoney, -static_cast<int64_t>(difference_));
    if (auto* gambling = dynamic_cast<MenuGambling*>(hub)) gambling->updateGamblingBet();
}

}  // namespace ferv
