/*
 * Shows what the user has for raiding and decides whether a search may start. The figures come
 * from GlobalData on entry, the shield label is renewed by a one-second tick that runs between
 * onEnter and onExit, and the weekly credit arrives later in solveFinished. A press on search
 * passes the raid count, the coins and the shield question in that order before onSearch drops the
 * shield and pushes MenuPvPDetail. The price is worked out once in onInit, so the label and the
 * coin check use the same number.
 */
#include "screens/modes/MenuPvPSearch.h"

#include <string>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "getPvPCredit_types.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuBuySheild.h"
#include "screens/modes/MenuPvPDetail.h"
#include "screens/shop/MenuVIP.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr const char* kTick = "pvpSearchTick";
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kGreen(0, 255, 0);

}  // namespace

// The VIP level is used directly as an index into VIPDef. With the fallback of 0, even a user with
// no raids used fails the check in onSearchWithCheck, since 0 >= 0.
int MenuPvPSearch::raidAllowance() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int vip = data->getUserbase().VIP;
    const std::vector<ks::structVipItem>& rows = data->getGlobalVals().VIPDef;
    if (vip < 0 || static_cast<size_t>(vip) >= rows.size()) {
        engine::log("raids: no VIP row for the user's level, no raids allowed");
        return 0;
    }
    return rows[static_cast<size_t>(vip)].pvpCount;
}

int MenuPvPSearch::searchCost() {
    GlobalData* data = GlobalData::sharedGlobalData();
    // The product is formed in 64 bits and only then brought into int range: a price of 100000 at
    // level 30000 would be 3000000000, more than a 32-bit int holds.
    return clampTo<int>(static_cast<int64_t>(data->getGlobalVals().SearchOpSoftCost) *
                        data->getUserbase().Level);
}

bool MenuPvPSearch::shieldIsUp() {
    GlobalData* data = GlobalData::sharedGlobalData();
    // ShieldTime is the end of the shield on the server's clock. The comparison is strict, so the
    // shield is already down in the second it ends.
    return data->getCurServerTime() < data->getUserbase().ShieldTime;
}

bool MenuPvPSearch::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    searchCost_ = searchCost();
    if (auto* cost = getControlByName<engine::LabelTTF>("cost"))
        cost->setString(std::to_string(searchCost_));
    return true;
}

void MenuPvPSearch::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuPvPSearch::onBack);
    registerMenuEventHandle("onSearch", &MenuPvPSearch::onSearchWithCheck);
    registerMenuEventHandle("onBuySheild", &MenuPvPSearch::onBuySheild);
    registerMenuEventHandle("onVIP", &MenuPvPSearch::onVIP);
}

void MenuPvPSearch::onEnter() {
    MenuCommon::onEnter();
    // The key must be the one onExit unschedules, or the tick would go on after the screen is
    // left.
    schedule([this](float dt) { scheduleUpdateExt(dt); }, kTick, 1.f);
    playActionWithTimes(shieldIsUp() ? "protected" : "noProtected", 1);
    const ks::Userbase& user = GlobalData::sharedGlobalData()->getUserbase();
    const int allowance = raidAllowance();
    if (auto* count = getControlByName<engine::LabelTTF>("pvpCount")) {
        count->setString(std::to_string(user.pvpCount) + "/" + std::to_string(allowance));
        // The same comparison as in onSearchWithCheck, so red means a search will be refused: with
        // an allowance of 3, 2/3 is white and 3/3 is red.
        count->setFontFillColor(user.pvpCount >= allowance ? kRed : kWhite);
    }
    if (auto* fans = getControlByName<engine::LabelTTF>("fans"))
        fans->setString(std::to_string(user.Fans));
    updateSheildTime();
    if (engine::Node* shield = getControlByName("shield")) QuorvelLib::flowNode(shield, 4.f, 1.f);
    tr::getPvPCredit::Request request;
    fillEnvelope(request);
    sendStandardCall(kPvPCredit, request);
}

void MenuPvPSearch::onExit() {
    unschedule(kTick);
    MenuCommon::onExit();
}

void MenuPvPSearch::scheduleUpdateExt(float) { updateSheildTime(); }

void MenuPvPSearch::updateSheildTime() {
    GlobalData* data = GlobalData::sharedGlobalData();
    // End minus now: a shield ending at 1000 has 60 seconds left at 940 and shows green. At 1000
    // the result is 0 and the label turns red, in step with shieldIsUp.
    const int remaining = differenceOf(data->getUserbase().ShieldTime, data->getCurServerTime());
    if (auto* time = getControlByName<engine::LabelTTF>("shieldTime")) {
        time->setString(QuorvelLib::timeStamp2RemineTime(remaining));
        time->setFontFillColor(remaining > 0 ? kGreen : kRed);
    }
}

void MenuPvPSearch::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kPvPCredit)) {
        MenuCommon::solveFinished(record);
        return;
    }
    tr::getPvPCredit::Response reply;
    // An unreadable reply or a non-zero Result ends here, before the score label or the visibility
    // of weekScore is touched.
    if (!readReply(record, reply) || reply.Result != 0) return;
    if (auto* score = getControlByName<engine::LabelTTF>("score"))
        score->setString(std::to_string(reply.weeklyPvPCredit));
    if (engine::Node* week = getControlByName("weekScore")) week->setVisible(true);
}

void MenuPvPSearch::solveFailed(HttpResponce* record) {
    // The credit is extra: without it the screen stays as it is.
    if (isReplyOf(record, kPvPCredit)) {
        // The base handler is left out on this path; only the web hint has to be taken away.
        hideWebHint();
        return;
    }
    MenuCommon::solveFailed(record);
}

// The raid count and the coins are checked before the shield question, so the user is not asked to
// give up a shield for a search that could not start.
void MenuPvPSearch::onSearchWithCheck(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (GlobalData::sharedGlobalData()->getUserbase().pvpCount >= raidAllowance()) {
        showRiseUpMsg(node, ui::textOf(kNoRaidsText), RiseUpMsgText, false);
        return;
    }
    if (!checkIsCoinEnough(node, searchCost_, true)) return;
    if (shieldIsUp()) {
        // Yes calls onSearch directly, without repeating the checks above. The shield is untouched
        // until then.
        MessageBox::showYesNo(ui::textOf(kShieldTitle).c_str(), ui::textOf(kShieldText).c_str(),
                              this, &MenuPvPSearch::onSearch, nullptr);
        return;
    }
    onSearch(sender);
}

void MenuPvPSearch::onSearch(engine::Ref*) {
    playActionWithTimes("noProtected", 1);
    // Searching gives the shield up.
    GlobalData::sharedGlobalData()->getUserbase().__set_ShieldTime(0);
    // Redraws the label at once from the cleared time instead of waiting up to a second for the
    // next tick. No coins are taken in this method.
    updateSheildTime();
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuPvPDetail::create());
}

void MenuPvPSearch::onBuySheild(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuBuySheild::create());
}

void MenuPvPSearch::onVIP(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuVIP::create());
}

void MenuPvPSearch::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
