/*
 * Shows a card's days as a grid and claims two kinds of reward for it, the daily one by button and
 * the special one by itself. Both rest on the status list in GlobalData: onStatus replaces it,
 * setMonthCardStatus draws from it, and onClaim edits its first entry after a successful claim.
 * The two claims share one service, so each request carries a "special" value of "yes" or "no" by
 * which the reply handlers tell them apart. specialPending_ spans the time from sending a special
 * claim to its reply or failure.
 */
#include "screens/shop/MenuMonthCard.h"

#include <memory>
#include <string>
#include <vector>

#include "claimPaymentPlanRewards_types.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "queryPaymentPlanStatus_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/shop/MenuFragResult.h"

namespace ferv {

namespace tr = kickvale::transport;

namespace {

constexpr const char* kSpecial = "special";
constexpr int8_t kToday = 1;
constexpr int8_t kSigned = 2;
// Where the sign panel waits while hidden: off the screen.
constexpr float kHiddenX = 1000.f;

// Turns a day's code into the animation its cell plays. An unknown code gives nullptr, and
// initSignGrid then leaves the row without an animation entry.
const char* dayState(int8_t state) {
    switch (state) {
        case 0:
            return "dayNum";
        case 1:
            return "today";
        case 2:
            return "signed";
        case 3:
            return "forgot";
        default:
            return nullptr;
    }
}

}  // namespace

bool MenuMonthCard::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // The panel stays away until setMonthCardStatus finds a card to show, so no empty calendar
    // appears while the request runs.
    showNodeSign(false);
    getMonthCardStatus();
    const auto& plans = GlobalData::sharedGlobalData()->getGlobalVals().PaymentPlans;
    if (!plans.empty()) {
        if (auto* desc = getControlByName<engine::LabelTTF>("desc2"))
            desc->setString(plans.front().Brief);
    }
    return true;
}

void MenuMonthCard::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuMonthCard::onBack);
    registerMenuEventHandle("onSign", &MenuMonthCard::onSign);
}

void MenuMonthCard::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuMonthCard::getMonthCardStatus() {
    tr::queryPaymentPlanStatus::Request request;
    fillEnvelope(request);
    sendStandardCall(kQueryStatus, request);
}

void MenuMonthCard::showNodeSign(bool show) {
    engine::Node* panel = getControlByName("nodeSign");
    if (panel == nullptr) return;
    panel->setVisible(show);
    panel->setPosition(engine::Vec2(show ? 0.f : kHiddenX, 0.f));
}

// Works on whatever list is held, fresh or old, and uses its first card only. Since both onStatus
// and a failed query end here, the special claim can go out on either path; specialPending_ keeps
// a second one from being sent while the first is open.
void MenuMonthCard::setMonthCardStatus() {
    auto& list = GlobalData::sharedGlobalData()->getMonthCardList();
    if (list.empty()) {
        showNodeSign(false);
        return;
    }
    showNodeSign(true);
    initSignGrid();
    if (list.front().SpecialOfferAvailable && !specialPending_) recieveRewards(true);
}

// Rebuilds the whole grid from the first card's codes, with days counted from 1. Codes 2, 3, 1, 0
// give a signed day, a forgotten one, today, and a plain cell with the number 4. Called again
// after a daily claim to redraw the changed day.
void MenuMonthCard::initSignGrid() {
    auto& list = GlobalData::sharedGlobalData()->getMonthCardList();
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("signGrid");
    if (list.empty() || grid == nullptr || grid->getItemContainer() == nullptr) return;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    bool today = false;
    int day = 1;
    for (int8_t state : list.front().OfferStatus) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kDayFile);
        row->setGUID(day);
        if (const char* animation = dayState(state)) row->append("#animation", animation);
        if (state == 0) row->append("dayNum.String", std::to_string(day).c_str());
        today = today || state == kToday;
        rows.push_back(row);
        ++day;
    }
    grid->setColsCount(kColumns);
    ui::fillList(grid, this, rows,
                 ui::ListSetup().clear().withClip(true).animation(-1).lockedScroll(true));
    // The button and the "recieved" mark exclude each other: a card without a day coded as today
    // shows the mark, even when it has no days at all.
    if (engine::Node* sign = getControlByName("btnSign")) sign->setVisible(today);
    if (engine::Node* done = getControlByName("recieved")) done->setVisible(!today);
}

void MenuMonthCard::onSign(engine::Ref*) { recieveRewards(false); }

void MenuMonthCard::recieveRewards(bool special) {
    auto& list = GlobalData::sharedGlobalData()->getMonthCardList();
    if (list.empty()) return;
    tr::claimPaymentPlanRewards::Request request;
    fillEnvelope(request);
    request.__set_Type(list.front().Type);
    // Exactly one of the two offer flags is true, so a request claims either the special reward or
    // the daily one.
    request.__set_SpecialOffer(special);
    request.__set_Offer(!special);
    const Params extras{{kSpecial, special ? "yes" : "no"}};
    // A negative result leaves specialPending_ clear, so that the next status can try the special
    // claim again.
    if (sendStandardCall(kClaimRewards, request, &extras) < 0) return;
    if (special) specialPending_ = true;
}

void MenuMonthCard::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kQueryStatus)) {
        onStatus(record);
        return;
    }
    if (isReplyOf(record, kClaimRewards)) {
        onClaim(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuMonthCard::solveFailed(HttpResponce* record) {
    if (isReplyOf(record, kQueryStatus)) {
        // Without a fresh status the one held from the login or the overlay serves.
        hideWebHint();
        setMonthCardStatus();
        return;
    }
    // A special claim that failed has to free the flag, or no further one would go out from this
    // screen. A failed daily claim leaves it alone, as a special one may still be open.
    if (isReplyOf(record, kClaimRewards) && record->getKeyValues()[kSpecial] == "yes")
        specialPending_ = false;
    MenuCommon::solveFailed(record);
}

// A cancelled call ends like a failed one, so the fallback to the held status and the release of
// specialPending_ apply to it too.
void MenuMonthCard::solveCanceled(HttpResponce* record) { solveFailed(record); }

void MenuMonthCard::onStatus(HttpResponce* record) {
    tr::queryPaymentPlanStatus::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) return;
    GlobalData::sharedGlobalData()->setMonthCardList(reply.StatusList);
    setMonthCardStatus();
}

void MenuMonthCard::onClaim(HttpResponce* record) {
    const bool special = record->getKeyValues()[kSpecial] == "yes";
    // Cleared before the reply is read, because the early returns below would otherwise leave the
    // flag set for good.
    if (special) specialPending_ = false;
    tr::claimPaymentPlanRewards::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    data->insertRewardsToUserBase(reply.Rewards);
    auto& list = data->getMonthCardList();
    if (!list.empty()) {
        tr::queryPaymentPlanStatus::PaymentPlanStatus& status = list.front();
        if (special) {
            status.__set_SpecialOfferAvailable(false);
        } else {
            // Only the first day coded as today is signed. The list is changed in place, so codes
            // 2, 1, 0 become 2, 2, 0 and the redraw finds no today, which hides the sign button.
            for (int8_t& day : status.OfferStatus) {
                if (day != kToday) continue;
                day = kSigned;
                break;
            }
            initSignGrid();
        }
    }
    MenuFragResult::setRewards(reply.Rewards);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuFragResult::create());
}

}  // namespace ferv
