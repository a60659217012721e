#include "screens/shop/MenuCDkey.h"

#include "core/state/GlobalData.h"
#include "inputCDKey_types.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/ShopControls.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

constexpr int kEmptyCodeText = 83;

}  // namespace

bool MenuCDkey::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    if (auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtNickName"))
        box->setMaxLength(kMaxCodeLength);
    return true;
}

void MenuCDkey::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuCDkey::onBack);
    registerMenuEventHandle("onOk", &MenuCDkey::onOk);
}

void MenuCDkey::onBack(engine::Ref*) {
    shop::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuCDkey::onOk(engine::Ref*) {
    auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtNickName");
    code_ = QuorvelLib::Trim(box != nullptr ? box->getText() : std::string());
    if (code_.size() > static_cast<size_t>(kMaxCodeLength)) code_.resize(kMaxCodeLength);
    if (code_.empty()) {
        showAutoReleseMsgBox(shop::textOf(kEmptyCodeText), RiseUpMsgText);
        return;
    }
    tr::inputCDKey::Request request;
    fillEnvelope(request);
    request.__set_CDKey(code_);
    sendStandardCall(kInputCDKey, request);
}

void MenuCDkey::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kInputCDKey)) return onRedeemed(record);
    MenuCommon::solveFinished(record);
}

void MenuCDkey::onRedeemed(HttpResponce* record) {
    tr::inputCDKey::Response reply;
    if (!readReply(record, reply)) return;
    // Any other result leaves the popup as it is, for another try.
    if (reply.Result != 0) return;
    GlobalData::sharedGlobalData()->insertRewardsToUserBase(reply.Rewards);
    MenuFragResult::setRewards(reply.Rewards);
    shop::setTouch(false);
    if (MenuFragResult* result = MenuFragResult::create())
        QuorvelLib::Director::replaceScene(result);
}

}  // namespace ferv
