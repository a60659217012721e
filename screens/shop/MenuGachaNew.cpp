/*
 * Sets up the card draw screen, keeps its draw buttons in step with the user base and polls the
 * server once the free draw is due. onInit loads the layout before anything looks up a control,
 * and refreshButtons then prices up to five buttons from GachaDef and the GachaStatus bits. A
 * press reaches onGacha with the draw's index in the sender's tag, and solveFinished routes each
 * reply to its handler. Between onEnterExt and onExitExt, tick runs once a second to show the
 * countdown and request the user base; onUserBase stores the answer and sets the next wait.
 */
#include "screens/shop/MenuGachaNew.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ActionInterval.h"
#include "engine/Control.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "getGacha_types.h"
#include "getUserBase_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/shop/ShopControls.h"
#include "sellGoodsPlayers_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr float kGirlScale = 1.1f;
constexpr float kGirlSeconds = 0.05f;
// Names the timer for both schedule and unschedule, so the two must use the same key.
constexpr const char* kTickKey = "gachaTick";
constexpr const char* kGachaImages = "res/images/ui/gacha";
constexpr const char* kDiamondIcon = "res/images/ui/gacha/jewel_icon_02.png";
constexpr const char* kCoinIcon = "res/images/ui/gacha/jewel_icon_01.png";

// Does nothing when the node is null or no sprite, and keeps the old picture when the texture
// can't be loaded, so callers pass lookup results unchecked.
void setSpriteFile(engine::Node* node, const std::string& file) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite == nullptr) return;
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file))
        sprite->setTexture(texture);
}

}  // namespace

// Gives back the one reference taken on each button in refreshButtons and on each card in
// addNewCardToCache.
MenuGachaNew::~MenuGachaNew() {
    for (QuorvelLib::Actor*& button : gachaButtons_) {
        if (button != nullptr) button->release();
        button = nullptr;
    }
    for (QuorvelLib::Actor* card : newCards_) card->release();
    newCards_.clear();
}

bool MenuGachaNew::onInit() {
    loadCCB(kLayoutFile);
    if (auto* effect = getControlByName<engine::ParticleSystem>("effect")) effect->stopSystem();
    ui::showControl(this, "nodeShine", false);
    setMask(false);
    // Creates the button actors on this first call; later calls reuse them and only update their
    // state.
    refreshButtons();
    showBagCapacity();
    showSoftMoney(false);
    showHardMoney(true, false);
    refreshSellButton();
    refreshCounters();
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("ENTER_GACHA_COUNT");
    return true;
}

// The strings are the handler names under which the layout's controls find these methods. The base
// class registers its own first.
void MenuGachaNew::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuGachaNew::onBack);
    registerMenuEventHandle("onSellAllCards", &MenuGachaNew::onSellAllCards);
    registerControlEventHandle("onGacha", &MenuGachaNew::onGachaControl);
    registerControlEventHandle("onGachaGirl", &MenuGachaNew::onGachaGirl);
    registerControlEventHandle("onCardPlayer", &MenuGachaNew::onCardPlayer);
    registerControlEventHandle("onDilatation", &MenuGachaNew::onDilatationControl);
}

void MenuGachaNew::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

QuorvelLib::Actor* MenuGachaNew::getGachaButton(int index) const {
    return index >= 0 && index < kEntryCount ? gachaButtons_[index] : nullptr;
}

// Switches both masks together. addNewCardToCache shows only btnMask for lesser cards, so clearing
// has to cover both.
void MenuGachaNew::setMask(bool on) {
    ui::showControl(this, "mask", on);
    ui::showControl(this, "btnMask", on);
}

// ---- Buttons -------------------------------------------------------------------------------

void MenuGachaNew::refreshButtons() {
    const auto& entries = GlobalData::sharedGlobalData()->getGlobalVals().GachaDef;
    const int shown = std::min<int>(kEntryCount, static_cast<int>(entries.size()));
    // Bit 0 of the status marks the free draw as available; the other draws are looked up by their
    // GachaId.
    const bool freeDue = isStatusBitSet(0);
    for (int i = 0; i < kEntryCount; ++i) {
        const std::string holderName = QuorvelLib::string_format("gachaBtn%d", i + 1);
        engine::Node* holder = getControlByName(holderName);
        if (i >= shown) {
            // Fewer entries than buttons: the rest would draw nothing.
            if (holder != nullptr) holder->setVisible(false);
            if (i >= 1) ui::showControl(this, QuorvelLib::string_format("girl%d", i + 1), false);
            continue;
        }
        const ks::structGachaItem& entry = entries[static_cast<size_t>(i)];
        // The first draw is always shown as enabled, the others only while their status bit is
        // set: with GachaStatus 8 (binary 1000), the draw with GachaId 3 is enabled.
        const bool enabled = i == 0 || isStatusBitSet(entry.GachaId);
        // A draw that isn't enabled can still be bought outright when it has a direct price.
        const bool direct = !enabled && entry.CostDirect > 0;
        // The free draw covers only entries with a direct price; onGacha and chargeDraw apply the
        // same test.
        const bool free = freeDue && entry.CostDirect > 0;
        if (i >= 1)
            ui::showControl(this, QuorvelLib::string_format("girl%d", i + 1),
                            enabled || entry.CostDirect > 0);
        if (holder != nullptr) holder->setVisible(true);
        // A reference into gachaButtons_, so the actor created below is stored in its slot and
        // found there on the next refresh.
        QuorvelLib::Actor*& button = gachaButtons_[i];
        if (button == nullptr) {
            button = QuorvelLib::Actor::create(kButtonFile, this);
            // The slot stays null, so the next refresh tries again.
            if (button == nullptr) continue;
            // Our own reference, released in the destructor; the holder may be missing and then
            // never adds one.
            button->retain();
            // The rank pictures are set only on creation. A MinRank of 3 gives "03_ui.png" in the
            // gacha image folder.
            setSpriteFile(button->getControlByName("minRank"),
                          QuorvelLib::string_format("%s/%02d_ui.png", kGachaImages,
                                                    static_cast<int>(entry.MinRank)));
            setSpriteFile(button->getControlByName("maxRank"),
                          QuorvelLib::string_format("%s/%02d_ui.png", kGachaImages,
                                                    static_cast<int>(entry.MaxRank)));
            if (holder != nullptr) holder->addChild(button);
        }
        // onGacha reads this tag as the index into GachaDef.
        if (engine::Node* press = button->getControlByName("btnGacha")) press->setTag(i);
        if (free) {
            button->playActionWithTimes(QuorvelLib::string_format("lv%d_free", i + 1), 0);
            // A free draw shows its own animation, so price and icon are left as they are.
            continue;
        }
        button->playActionWithTimes(
            QuorvelLib::string_format(enabled ? "lv%d_enable" : "lv%d_disable", i + 1), 1);
        // Coins are the default. A direct purchase shows CostDirect, otherwise a positive CostHard
        // wins over CostSoft: with soft 100, hard 50 and direct 300, an enabled draw shows 50
        // diamonds and a disabled one 300.
        int price = entry.CostSoft;
        const char* icon = kCoinIcon;
        if (direct || entry.CostHard > 0) {
            price = direct ? entry.CostDirect : entry.CostHard;
            icon = kDiamondIcon;
        }
        ui::setLabelText(button, "price", std::to_string(price));
        setSpriteFile(button->getControlByName("money"), icon);
    }
}

// Pressing a girl picture works like pressing her draw button. Her tag is the zero-based draw
// index, so tag 2 scales "gachaBtn3", and onGacha reads the same tag.
void MenuGachaNew::onGachaGirl(engine::Ref* sender, unsigned event) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    engine::Node* target =
        getControlByName(QuorvelLib::string_format("gachaBtn%d", node->getTag() + 1));
    if (target == nullptr) return;
    if ((event & engine::Control::TOUCH_DOWN) != 0) {
        // Jumps to the starting scale first, so a quick second press doesn't begin from a
        // half-finished size.
        target->setScale(1.f);
        target->stopAllActions();
        target->runAction(engine::ScaleTo::create(kGirlSeconds, kGirlScale));
        return;
    }
    // Dragging off the picture shrinks the button back without drawing; only a release inside goes
    // on to onGacha.
    if ((event & (engine::Control::DRAG_OUTSIDE | engine::Control::TOUCH_UP_INSIDE)) != 0) {
        target->setScale(kGirlScale);
        target->stopAllActions();
        target->runAction(engine::ScaleTo::create(kGirlSeconds, 1.f));
    }
    if ((event & engine::Control::TOUCH_UP_INSIDE) != 0) onGacha(sender);
}

// ---- Free draw -----------------------------------------------------------------------------

int MenuGachaNew::getFreeRemaining() const {
    GlobalData* data = GlobalData::sharedGlobalData();
    // The sum is made in 64 bits, since a server time plus a duration can pass the 32-bit range,
    // and is clamped only at the end. A last free draw at 1000, a duration of 600 and a server
    // time of 1500 leave 100 seconds.
    const int64_t remaining = static_cast<int64_t>(data->getUserbase().LastGachaFreeTime) +
                              data->getGlobalVals().GachaFreeDuration - data->getCurServerTime();
    return static_cast<int>(std::clamp<int64_t>(remaining, INT32_MIN, INT32_MAX));
}

void MenuGachaNew::refreshFreeTimer() {
    const int remaining = getFreeRemaining();
    // The countdown hides both when time has run out and when the status already grants the free
    // draw.
    const bool shown = remaining > 0 && !isStatusBitSet(0);
    ui::showControl(this, "nodeFreeGachaTimer", shown);
    if (shown) ui::setLabelText(this, "freeGachaTimer", QuorvelLib::time2String(remaining));
}

void MenuGachaNew::onEnterExt() {
    MenuCommon::onEnterExt();
    schedule([this](float) { tick(); }, kTickKey, 1.f);
    // Fills in the countdown at once instead of leaving it stale until the first tick a second
    // later.
    refreshFreeTimer();
    GlobalData* data = GlobalData::sharedGlobalData();
    // Set by onCardPlayer when a detail was opened. Its lock may have changed there, so the card's
    // look is brought up to date on return; a player no longer in the team is skipped.
    if (detailPlayerId_ >= 0 && data->getUserTeam().Players.count(detailPlayerId_) != 0) {
        const bool locked = data->getPlayerStates().count(detailPlayerId_) != 0;
        for (QuorvelLib::Actor* card : newCards_) {
            if (card->getTag() == detailPlayerId_)
                card->playActionWithTimes(locked ? "locked" : "normal", 1);
        }
    }
    refreshSellButton();
    // Forgotten after use, so a later entry doesn't refresh this card again.
    detailPlayerId_ = -1;
}

void MenuGachaNew::onExitExt() {
    unschedule(kTickKey);
    MenuCommon::onExitExt();
}

void MenuGachaNew::tick() {
    refreshFreeTimer();
    // Polls only when the time is up but the status doesn't show the free draw yet, with no
    // request under way and no refused reply before.
    if (isStatusBitSet(0) || userBaseRequested_ || pollStopped_ || getFreeRemaining() >= 1) return;
    const ks::Userbase& base = GlobalData::sharedGlobalData()->getUserbase();
    // A changed free time or status ends the back-off.
    if (idle_ && (base.LastGachaFreeTime != idleFreeTime_ || base.GachaStatus != idleStatus_)) {
        idle_ = false;
        pollWait_ = kFirstPollWait;
        nextPollAt_ = 0;
    }
    if (GlobalData::sharedGlobalData()->getCurServerTime() < nextPollAt_) return;
    tr::getUserBase::Request request;
    fillEnvelope(request);
    // The flag is set only if the call went out, so a failed send is tried again on the next tick.
    if (sendBackgroundCall(kGetUserBase, request) >= 0) userBaseRequested_ = true;
}

void MenuGachaNew::onUserBase(HttpResponce* record) {
    tr::getUserBase::Response reply;
    if (!readReplyUnlocked(record, reply)) {
        pollStopped_ = true;
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    // Copied before setUserbase overwrites them, to tell whether the reply brought anything new.
    const int32_t freeBefore = data->getUserbase().LastGachaFreeTime;
    const int8_t statusBefore = data->getUserbase().GachaStatus;
    data->setUserbase(reply.UserBase);
    const ks::Userbase& base = data->getUserbase();
    if (base.LastGachaFreeTime == freeBefore && base.GachaStatus == statusBefore) {
        // Nothing came of it: wait longer before the next.
        idle_ = true;
        idleFreeTime_ = base.LastGachaFreeTime;
        idleStatus_ = base.GachaStatus;
        // Uses the current wait before doubling it. At server time 1000 the first idle reply sets
        // 1030; further waits are 60, 120, 240 and then 300, where the minimum cuts 480 short.
        nextPollAt_ = clampTo<int>(static_cast<int64_t>(data->getCurServerTime()) + pollWait_);
        pollWait_ = std::min(pollWait_ * 2, kLongestPollWait);
    } else {
        idle_ = false;
        pollWait_ = kFirstPollWait;
        nextPollAt_ = 0;
    }
    refreshButtons();
    refreshFreeTimer();
    userBaseRequested_ = false;
}

// ---- Replies -------------------------------------------------------------------------------

void MenuGachaNew::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetGacha)) return onDrawn(record);
    if (isReplyOf(record, kSellGoodsPlayers)) return onSold(record);
    if (isReplyOf(record, kGetUserBase)) return onUserBase(record);
    MenuCommon::solveFinished(record);
}

void MenuGachaNew::solveFailed(HttpResponce* record) {
    if (isReplyOf(record, kGetUserBase)) {
        // Frees the poll to go out again on a later tick. The base class isn't told, so a failed
        // background refresh ends here.
        userBaseRequested_ = false;
        return;
    }
    MenuCommon::solveFailed(record);
}

void MenuGachaNew::solveCanceled(HttpResponce* record) {
    if (isReplyOf(record, kGetUserBase)) {
        // As in solveFailed: without this the flag would stay set and block every later poll.
        userBaseRequested_ = false;
        return;
    }
    MenuCommon::solveCanceled(record);
}

}  // namespace ferv
