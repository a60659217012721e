/*
 * Lets the user choose an amount from 0 to maximum_ by slider or in steps of one, then confirm it
 * and buy it with one call. amount_ holds the choice: the slider and the step callbacks change it,
 * and setNumber writes it to the labels. A purchase runs from onOk through the yes/no box to
 * onBuy, and solveFinished pops the screen and books the result. The booked amount comes from the
 * reply's record, not from amount_.
 */
#include "screens/modes/MenuBuyGamblingMoney.h"

#include <cstdint>
#include <string>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ControlSlider.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "screens/modes/GamblingRules.h"
#include "userGamblingTransaction_types.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

GlobalData* data() { return GlobalData::sharedGlobalData(); }

}  // namespace

bool MenuBuyGamblingMoney::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "betting-money purchase")) return false;
    setShouldRenderParent(true);
    const int diamonds = data()->getUserbase().HardMoney;
    // The bound never drops below 1, so the slider's range is never empty. With 0 diamonds the
    // slider still runs from 0 to 1, and onOk's diamond check deals with a choice of 1.
    maximum_ = diamonds > 0 ? diamonds : 1;
    ui::setLabel(this, "max", std::to_string(maximum_));
    engine::Sprite* parts[3] = {getControlByName<engine::Sprite>("sliderBG"),
                                getControlByName<engine::Sprite>("sliderBar"),
                                getControlByName<engine::Sprite>("sliderThumb")};
    bool complete = true;
    for (engine::Sprite* part : parts) complete = complete && part != nullptr;
    if (complete) {
        for (engine::Sprite* part : parts) {
            // The parts are taken out of the layout to be given to the slider. Removing a sprite
            // drops its parent's reference, which may be the last one, so each is retained until
            // the slider has been created from them.
            part->retain();
            part->removeFromParent();
        }
        slider_ = engine::ControlSlider::create(parts[0], parts[1], parts[2]);
        for (engine::Sprite* part : parts) part->release();
    }
    if (slider_ != nullptr) {
        slider_->setMinimumValue(0.f);
        slider_->setMaximumValue(static_cast<float>(maximum_));
        // The range is set before the value so that the starting amount falls inside it. The
        // callback is attached last, so this setup does not run onSliderValueChanged.
        slider_->setValue(static_cast<float>(amount_));
        slider_->addTargetWithActionForControlEvents(
            this, static_cast<engine::ControlAction>(&MenuBuyGamblingMoney::onSliderValueChanged),
            engine::Control::VALUE_CHANGED);
        if (engine::Node* holder = getControlByName("nodeSlider")) holder->addChild(slider_);
    }
    setNumber();
    return true;
}

void MenuBuyGamblingMoney::onEnterExt() {
    MenuCommon::onEnterExt();
    // The diamonds may have changed since onInit or the previous entry, so the bound is read
    // again.
    refreshMaximum();
}

void MenuBuyGamblingMoney::refreshMaximum() {
    const int diamonds = data()->getUserbase().HardMoney;
    maximum_ = diamonds > 0 ? diamonds : 1;
    ui::setLabel(this, "max", std::to_string(maximum_));
    // Without a slider the bound still limits onInc, and the amount needs no protection because no
    // thumb can move.
    if (slider_ == nullptr) return;
    // Moving the bound may move the thumb; the chosen amount stays.
    const int kept = amount_;
    slider_->setMaximumValue(static_cast<float>(maximum_));
    amount_ = kept;
    setNumber();
}

void MenuBuyGamblingMoney::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuBuyGamblingMoney::onBack);
    registerMenuEventHandle("onOk", &MenuBuyGamblingMoney::onOk);
    registerMenuEventHandle("onInc", &MenuBuyGamblingMoney::onInc);
    registerMenuEventHandle("onDec", &MenuBuyGamblingMoney::onDec);
}

void MenuBuyGamblingMoney::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuBuyGamblingMoney::setNumber() {
    ui::setLabel(this, "number", std::to_string(amount_));
    ui::setLabel(this, "price",
                 std::to_string(GamblingRules::price(amount_, data()->getGamblingMoneyRateHard())));
}

void MenuBuyGamblingMoney::onSliderValueChanged(engine::Ref*, unsigned) {
    if (slider_ == nullptr) return;
    int value = saturateCast<int32_t>(slider_->getValue());
    // Holds the amount within 0 to maximum_ whatever the slider reports: with a maximum of 50, a
    // value of 51 becomes 50 and -1 becomes 0.
    if (value < 0) value = 0;
    if (value > maximum_) value = maximum_;
    amount_ = value;
    setNumber();
}

void MenuBuyGamblingMoney::onDec(engine::Ref*) {
    // Zero can be reached here and is refused later by onOk. The amount changes before the slider
    // is moved, so both end on the same number.
    if (amount_ > 0) {
        --amount_;
        if (slider_ != nullptr) slider_->setValue(static_cast<float>(amount_));
    }
    setNumber();
}

void MenuBuyGamblingMoney::onInc(engine::Ref*) {
    if (amount_ < maximum_) {
        ++amount_;
        if (slider_ != nullptr) slider_->setValue(static_cast<float>(amount_));
    }
    setNumber();
}

void MenuBuyGamblingMoney::onOk(engine::Ref*) {
    // Zero is caught before the diamond check and the question, so no call is sent for an empty
    // purchase.
    if (amount_ <= 0) {
        showAutoReleseMsgBox(GamblingRules::text(kZeroText), RiseUpMsgText);
        return;
    }
    // The amount itself is passed as the cost, since one betting money costs one diamond: 30
    // betting money needs 30 diamonds. The same number therefore fills both places of the question
    // below.
    if (!checkIsDiamondEnough(nullptr, amount_, true)) return;
    const std::string message =
        QuorvelLib::safe_format(GamblingRules::text(kConfirmText), {amount_, amount_});
    MessageBox::showYesNo(GamblingRules::text(kConfirmTitleText).c_str(), message.c_str(), this,
                          &MenuBuyGamblingMoney::onBuy, nullptr);
}

void MenuBuyGamblingMoney::onBuy(engine::Ref*) {
    tr::userGamblingTransaction::Request request;
    fillEnvelope(request);
    kickvale::structs::OptI32 amount;
    amount.__set_Value(amount_);
    amount.__set_IsDefined(true);
    request.__set_BuyGamblingMoney(amount);
    request.__set_BuyBundle(false);
    // The amount travels with the call as its kExid entry, so solveFinished can book what was sent
    // without relying on this screen's state.
    const Params extras{{kExid, std::to_string(amount_)}};
    sendStandardCall(kTransaction, request, &extras);
}

void MenuBuyGamblingMoney::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kTransaction)) {
        MenuCommon::solveFinished(record);
        return;
    }
    // The dialog closes on every reply, before the result is looked at.
    hideWebHint();
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
    QuorvelLib::Director::s_forceTransition = true;
    tr::userGamblingTransaction::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    if (reply.Result != 0) {
        // A refusal is the server's to explain; its text is never a format.
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    // One diamond per betting money, as the confirmation says.
    const int bought = GamblingRules::exid(record);
    kickvale::structs::Userbase& user = data()->getUserbase();
    addSaturated(user.GamblingMoney, bought);
    // A purchase of 30 adds 30 betting money and takes 30 diamonds. The amount is widened before
    // it is negated because the lowest 32-bit value has no positive counterpart in 32 bits.
    addSaturated(user.HardMoney, -static_cast<int64_t>(bought));
}

}  // namespace ferv
