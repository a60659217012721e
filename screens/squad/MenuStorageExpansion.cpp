/*
 * Sells bag enlargements for diamonds and mirrors each purchase in the client's copy of the user.
 * Opening the popup fills it from the global data; confirming checks the balance and sends a
 * background call, and a good reply changes the user and fills the popup again. A flag is up while
 * the call is under way, and reply, failure and cancellation must each lower it, or no further
 * purchase could start. Leaving updates the opener's bag display before the scene is popped.
 */
#include "screens/squad/MenuStorageExpansion.h"

#include <string>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "increaseBag_types.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

constexpr int kAffordText = 443;
constexpr int kShortText = 444;
constexpr int kDoneText = 442;
constexpr const char* kEvent = "ENLARGE_STORAGE_COUNT";

}  // namespace

bool MenuStorageExpansion::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuStorageExpansion::onEnterExt() {
    MenuCommon::onEnterExt();
    setUIContent();
}

void MenuStorageExpansion::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuStorageExpansion::onBack);
    registerMenuEventHandle("onOk", &MenuStorageExpansion::onOK);
}

void MenuStorageExpansion::setUIContent() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& user = data->getUserbase();
    const int price = data->getIncBagSizePrice();
    const int step = data->getGlobalVals().BagSizeStep;
    // A balance equal to the price is enough.
    canAfford_ = user.HardMoney >= price;
    playActionWithTimes(canAfford_ ? "normal" : "needMoreDiamond", 1);
    ui::setLabelText(this, "capacity", std::to_string(user.BagSize));
    showHardMoney(true, false);
    // The two texts take their numbers in opposite order: price then step when affordable, step
    // then price when not.
    ui::setLabelText(this, "msg",
                     canAfford_ ? squad::formatText(kAffordText, price, step)
                                : squad::formatText(kShortText, step, price));
}

void MenuStorageExpansion::onOK(engine::Ref*) {
    // One enlargement at a time: a second tap before the reply would buy twice.
    if (buying_) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    if (data->getGlobalVals().BagIncreaseDef.empty()) {
        engine::log("bag enlargement: no price is known, nothing is bought");
        return;
    }
    // The balance is checked anew, since canAfford_ dates from the last setUIContent.
    if (!checkIsDiamondEnough(nullptr, data->getIncBagSizePrice(), true)) return;
    tr::increaseBag::Request request;
    fillEnvelope(request);
    // A negative result means the call did not start, so the flag stays down and the user can tap
    // again.
    buying_ = sendBackgroundCall(kIncreaseBag, request) >= 0;
}

void MenuStorageExpansion::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kIncreaseBag)) {
        MenuCommon::solveFinished(record);
        return;
    }
    // Lowered before the reply is read, so an unreadable or refused one does not block the next
    // try.
    buying_ = false;
    tr::increaseBag::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    if (reply.Result > 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    AnalyticsManager::sharedAnalyticsManager()->onEventNP(kEvent);
    GlobalData* data = GlobalData::sharedGlobalData();
    auto& user = data->getUserbase();
    // Read before the user changes, so the deduction is the price of this enlargement and not of
    // the next.
    const int price = data->getIncBagSizePrice();
    user.__set_BagSize(static_cast<int16_t>(user.BagSize + data->getGlobalVals().BagSizeStep));
    user.__set_HardMoney(differenceOf(user.HardMoney, price));
    user.__set_BuyBagCount(static_cast<int16_t>(user.BuyBagCount + 1));
    setUIContent();
    showAutoReleseMsgBox(squad::formatText(kDoneText, user.BagSize, 0), RiseUpMsgText);
}

void MenuStorageExpansion::solveFailed(HttpResponce* record) {
    // Other calls can fail here too; only the purchase's own failure lowers the flag.
    if (isReplyOf(record, kIncreaseBag)) buying_ = false;
    MenuCommon::solveFailed(record);
}

void MenuStorageExpansion::solveCanceled(HttpResponce* record) {
    if (isReplyOf(record, kIncreaseBag)) buying_ = false;
    MenuCommon::solveCanceled(record);
}

void MenuStorageExpansion::onBack(engine::Ref*) {
    // An opener that is not a MenuCommon has no bag display to update and is skipped.
    if (auto* parent = dynamic_cast<MenuCommon*>(getParentScene())) parent->showBagCapacity();
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
