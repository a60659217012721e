/*
 * Draws the form of the card held as the current player in GlobalData and lets the user raise it
 * by one step with stimulants. The opener must set that current player first, because onInit
 * already reads it. Each tick takes the recovered form from the squad's copy and refreshes the
 * price that onStateUp compares with the user's stimulants. An accepted reply replaces both copies
 * of the card and redraws the screen through setPlayerState.
 */
#include "screens/squad/MenuPlayerState.h"

#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "formUp_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuBuyStimulant.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr const char* kTickKey = "formTick";
// The form texts of forms -1 to 2.
constexpr int kFormTexts[] = {355, 356, 357, 358};
constexpr int kWorstForm = -1;
constexpr int kBestForm = 2;

void playOnce(QuorvelLib::NodeContainer* screen, const char* actor, const std::string& timeline) {
    if (auto* node = screen->getControlByName<QuorvelLib::Actor>(actor))
        node->playActionWithTimes(timeline, 1);
}

// Returns a reference into the shared state, so a write through it changes the current card for
// other readers too. It is a separate copy from the squad's entry with the same id.
ks::Player& curPlayer() { return GlobalData::sharedGlobalData()->getCurPlayer(); }

}  // namespace

bool MenuPlayerState::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // Runs before the card is drawn, since its tick brings the form of the current card up to
    // date.
    setPlayerState();
    ks::Player& player = curPlayer();
    cardDetail_ = MenuStorage::setPlayerCardDetail(this, getControlByName("card"), player);
    if (cardDetail_) {
        if (auto* big = cardDetail_->getControlByName<QuorvelLib::ZelkWebImage>("photobig"))
            big->setDelegate(this);
    }
    playOnce(this, "property", QuorvelLib::string_format("property%d_big", player.Property));
    // Each of the four forms has an actor and a timeline of one name, "state-1" to "state2".
    for (int form = kWorstForm; form <= kBestForm; ++form) {
        const std::string name = QuorvelLib::string_format("state%d", form);
        playOnce(this, name.c_str(), name);
    }
    return true;
}

void MenuPlayerState::onEnterExt() {
    MenuCommon::onEnterExt();
    schedule([this](float) { setTimer(); }, kTickKey, kTickSeconds);
    showStimulants();
}

void MenuPlayerState::onExitExt() {
    // The scheduled lambda holds this screen, so the tick is stopped under the same key when the
    // screen is left.
    unschedule(kTickKey);
    MenuCommon::onExitExt();
}

void MenuPlayerState::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuPlayerState::onBack);
    registerMenuEventHandle("onStateUp", &MenuPlayerState::onStateUp);
    registerMenuEventHandle("onBuy", &MenuPlayerState::onBuy);
}

void MenuPlayerState::setTimer() {
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::Player& player = curPlayer();
    // The old form and count are kept before the copy below, as the text is rewritten only when
    // one of them changed.
    const int form = player.Form;
    const int count = player.FormCount;
    price_ = data->updatePlayerState(player.PlayerId);
    // The recovery moves the squad's copy of the card; the card shown here
    // follows it, or its form would never change while the screen is open.
    const auto& players = data->getUserTeam().Players;
    auto held = players.find(player.PlayerId);
    if (held != players.end()) {
        player.__set_Form(held->second.Form);
        player.__set_FormCount(held->second.FormCount);
        player.__set_FormTime(held->second.FormTime);
    }
    if (player.Form != form || player.FormCount != count) setFormText();
    // At form 2 there is no further step to price, and setPlayerState hides the cost.
    if (player.Form <= 1)
        ui::setLabelText(this, "drugCost", QuorvelLib::string_format("x%d", price_));
}

void MenuPlayerState::setFormText() {
    const int form = curPlayer().Form;
    // Keeps the table index in range: form -1 reads entry 0 (text 355), form 2 reads entry 3 (text
    // 358).
    if (form < kWorstForm || form > kBestForm) return;
    ui::setLabelText(this, "desc", ui::textOf(kFormTexts[form - kWorstForm]));
}

void MenuPlayerState::showStimulants() {
    ui::setLabelText(
        this, "curDrug",
        QuorvelLib::string_format("x%d", GlobalData::sharedGlobalData()->getUserbase().Stimulant));
}

void MenuPlayerState::setPlayerState() {
    // Must come first: it may change the form that the rest of this method draws.
    setTimer();
    setFormText();
    const int form = curPlayer().Form;
    playOnce(this, "curState", QuorvelLib::string_format("state%d_mini", form));
    // At form 1 this plays "state2"; at form 2 there is no better state, and "bestState" is shown
    // instead.
    if (form <= 1) playOnce(this, "betterState", QuorvelLib::string_format("state%d", form + 1));
    showStimulants();
    ui::showControl(this, "bestState", form > 1);
    ui::showControl(this, "btnStateUp", form < kBestForm);
    ui::showControl(this, "nodeCostDesc", form < kBestForm);
}

void MenuPlayerState::onDownloadComplete(QuorvelLib::ZelkWebImage*) {
    // The card detail can be null when its creation failed, and then there is no photo to fade.
    if (!cardDetail_) return;
    if (engine::Node* photo = cardDetail_->getControlByName("photo"))
        photo->runAction(engine::FadeOut::create(kPhotoFadeSeconds));
}

void MenuPlayerState::openPurchase() {
    MenuBuyStimulant* purchase = MenuBuyStimulant::create();
    if (!purchase) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(purchase);
}

void MenuPlayerState::onStateUp(engine::Ref*) {
    // Having exactly the price is enough: with a price of 3, a user with 3 stimulants sends the
    // request and one with 2 gets the purchase screen.
    if (GlobalData::sharedGlobalData()->getUserbase().Stimulant < price_) {
        openPurchase();
        return;
    }
    tr::formUp::Request request;
    fillEnvelope(request);
    request.__set_TargetPlayerId(curPlayer().PlayerId);
    sendStandardCall(kFormUp, request);
}

void MenuPlayerState::onBuy(engine::Ref*) { openPurchase(); }

void MenuPlayerState::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuPlayerState::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kFormUp)) {
        onFormUp(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuPlayerState::onFormUp(HttpResponce* record) {
    tr::formUp::Response reply;
    if (!readReply(record, reply)) return;
    // A refused request leaves the card and the stimulants as they were.
    if (reply.Result != 0) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    auto& players = data->getUserTeam().Players;
    auto held = players.find(curPlayer().PlayerId);
    // The squad's copy has to be replaced before setPlayerState, whose tick copies the form from
    // the squad and would otherwise put the old one back.
    if (held != players.end()) held->second = reply.PlayerWithNewForm;
    data->setCurPlayer(reply.PlayerWithNewForm);
    data->getUserbase().__set_Stimulant(reply.StimulantLeft);
    setPlayerState();
}

}  // namespace ferv
