#include "screens/shop/MenuGachaNew.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Control.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "getGacha_types.h"
#include "getUserBase_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/shop/ShopControls.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"
#include "sellGoodsPlayers_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kNoPriceText = 243;
constexpr int kCountdownText = 246;
constexpr int kFourthDescText = 247;
constexpr int kFifthDescText = 249;
constexpr int kDueText = 244;
constexpr int kFourthDueDescText = 245;
constexpr int kFifthDueDescText = 248;
constexpr int kSaleTitleText = 241;
constexpr int kSaleText = 242;
constexpr int kSoldText = 240;
constexpr int kSaleCountKeyText = 204;
constexpr int kStatusBits = 8;
constexpr int kFourth = 3;
constexpr int kFifth = 4;
constexpr int kTopStripRank = 5;
constexpr size_t kLastStripPosition = 5;
constexpr float kGirlScale = 1.1f;
constexpr float kGirlSeconds = 0.05f;
constexpr float kMoveSeconds = 0.5f;
constexpr float kStripScale = 0.4f;
constexpr float kShiftSeconds = 0.6f;
constexpr float kShrinkSeconds = 0.5f;
constexpr const char* kTickKey = "gachaTick";
constexpr const char* kGachaImages = "res/images/ui/gacha";
constexpr const char* kDiamondIcon = "res/images/ui/gacha/jewel_icon_02.png";
constexpr const char* kCoinIcon = "res/images/ui/gacha/jewel_icon_01.png";

void setSpriteFile(engine::Node* node, const std::string& file) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite == nullptr) return;
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file))
        sprite->setTexture(texture);
}

// Eased back-out, as every movement of the reveal.
engine::ActionInterval* backOut(engine::ActionInterval* action) {
    return engine::EaseBackOut::create(action);
}

}  // namespace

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
    shop::setVisible(this, "nodeShine", false);
    setMask(false);
    refreshButtons();
    showBagCapacity();
    showSoftMoney(false);
    showHardMoney(true, false);
    refreshSellButton();
    refreshCounters();
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("ENTER_GACHA_COUNT");
    return true;
}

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
    shop::setTouch(false);
    QuorvelLib::Director::popScene();
}

QuorvelLib::Actor* MenuGachaNew::getGachaButton(int index) const {
    return index >= 0 && index < kEntryCount ? gachaButtons_[index] : nullptr;
}

bool MenuGachaNew::isStatusBitSet(int id) {
    if (id < 0 || id >= kStatusBits) {
        // The status is one byte: wider ids would only mirror its sign.
        if (!wideIdLogged_) engine::log("card draw: draw id %d is outside the status bits", id);
        wideIdLogged_ = true;
        return false;
    }
    const auto status =
        static_cast<uint8_t>(GlobalData::sharedGlobalData()->getUserbase().GachaStatus);
    return ((status >> id) & 1u) != 0;
}

void MenuGachaNew::setMask(bool on) {
    shop::setVisible(this, "mask", on);
    shop::setVisible(this, "btnMask", on);
}

// ---- Buttons -------------------------------------------------------------------------------

void MenuGachaNew::refreshButtons() {
    const auto& entries = GlobalData::sharedGlobalData()->getGlobalVals().GachaDef;
    const int shown = std::min<int>(kEntryCount, static_cast<int>(entries.size()));
    const bool freeDue = isStatusBitSet(0);
    for (int i = 0; i < kEntryCount; ++i) {
        const std::string holderName = QuorvelLib::string_format("gachaBtn%d", i + 1);
        engine::Node* holder = getControlByName(holderName);
        if (i >= shown) {
            // Fewer entries than buttons: the rest would draw nothing.
            if (holder != nullptr) holder->setVisible(false);
            if (i >= 1) shop::setVisible(this, QuorvelLib::string_format("girl%d", i + 1), false);
            continue;
        }
        const ks::structGachaItem& entry = entries[static_cast<size_t>(i)];
        const bool enabled = i == 0 || isStatusBitSet(entry.GachaId);
        const bool direct = !enabled && entry.CostDirect > 0;
        const bool free = freeDue && entry.CostDirect > 0;
        if (i >= 1)
            shop::setVisible(this, QuorvelLib::string_format("girl%d", i + 1),
                             enabled || entry.CostDirect > 0);
        if (holder != nullptr) holder->setVisible(true);
        QuorvelLib::Actor*& button = gachaButtons_[i];
        if (button == nullptr) {
            button = QuorvelLib::Actor::create(kButtonFile, this);
            if (button == nullptr) continue;
            button->retain();
            setSpriteFile(button->getControlByName("minRank"),
                          QuorvelLib::string_format("%s/%02d_ui.png", kGachaImages,
                                                    static_cast<int>(entry.MinRank)));
            setSpriteFile(button->getControlByName("maxRank"),
                          QuorvelLib::string_format("%s/%02d_ui.png", kGachaImages,
                                                    static_cast<int>(entry.MaxRank)));
            if (holder != nullptr) holder->addChild(button);
        }
        if (engine::Node* press = button->getControlByName("btnGacha")) press->setTag(i);
        if (free) {
            button->playActionWithTimes(QuorvelLib::string_format("lv%d_free", i + 1), 0);
            continue;
        }
        button->playActionWithTimes(
            QuorvelLib::string_format(enabled ? "lv%d_enable" : "lv%d_disable", i + 1), 1);
        int price = entry.CostSoft;
        const char* icon = kCoinIcon;
        if (direct || entry.CostHard > 0) {
            price = direct ? entry.CostDirect : entry.CostHard;
            icon = kDiamondIcon;
        }
        shop::setLabel(button, "price", std::to_string(price));
        setSpriteFile(button->getControlByName("money"), icon);
    }
}

void MenuGachaNew::onGachaGirl(engine::Ref* sender, unsigned event) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    engine::Node* target =
        getControlByName(QuorvelLib::string_format("gachaBtn%d", node->getTag() + 1));
    if (target == nullptr) return;
    if ((event & engine::Control::TOUCH_DOWN) != 0) {
        target->setScale(1.f);
        target->stopAllActions();
        target->runAction(engine::ScaleTo::create(kGirlSeconds, kGirlScale));
        return;
    }
    if ((event & (engine::Control::DRAG_OUTSIDE | engine::Control::TOUCH_UP_INSIDE)) != 0) {
        target->setScale(kGirlScale);
        target->stopAllActions();
        target->runAction(engine::ScaleTo::create(kGirlSeconds, 1.f));
    }
    if ((event & engine::Control::TOUCH_UP_INSIDE) != 0) onGacha(sender);
}

// ---- Drawing -------------------------------------------------------------------------------

void MenuGachaNew::onGacha(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    const auto& entries = GlobalData::sharedGlobalData()->getGlobalVals().GachaDef;
    const int index = node->getTag();
    if (index < 0 || index >= kEntryCount || index >= static_cast<int>(entries.size())) return;
    currentGachaIndex_ = index;
    const ks::structGachaItem& entry = entries[static_cast<size_t>(index)];
    const bool free = isStatusBitSet(0) && entry.CostDirect > 0;
    const bool direct = !isStatusBitSet(entry.GachaId);
    if (direct && entry.CostDirect <= 0) {
        showRiseUpMsg(node, shop::textOf(kNoPriceText), RiseUpMsgText, false);
        return;
    }
    if (!checkBagCapacity(node, 1, true)) return;
    if (!free) {
        bool paid = false;
        if (direct)
            paid = checkIsDiamondEnough(node, entry.CostDirect, true);
        else if (entry.CostHard > 0)
            paid = checkIsDiamondEnough(node, entry.CostHard, true);
        else
            paid = checkIsCoinEnough(node, entry.CostSoft, true);
        if (!paid) return;
    }
    tr::getGacha::Request request;
    fillEnvelope(request);
    request.__set_GachaId(entry.GachaId);
    request.__set_IsDirect(direct);
    if (sendStandardCall(kGetGacha, request) >= 0) getIntValues()["gachatype"] = index;
}

void MenuGachaNew::onDrawn(HttpResponce* record) {
    tr::getGacha::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    static const char* const kTutorialParams[kEntryCount] = {"HasGachaLv1", "HasGachaLv2", nullptr,
                                                             "HasGachaLv4", nullptr};
    if (currentGachaIndex_ >= 0 && currentGachaIndex_ < kEntryCount &&
        kTutorialParams[currentGachaIndex_] != nullptr)
        QuorvelLib::ZelkTutorial::setTutorialParam(kTutorialParams[currentGachaIndex_], 1);
    const std::string event =
        QuorvelLib::string_format("GACHA_%d_COUNT", getIntValues()["gachatype"]);
    AnalyticsManager::sharedAnalyticsManager()->onEventNP(event.c_str());

    auto& team = data->getUserTeam().Players;
    for (auto& entry : reply.Players) {
        team[entry.first] = entry.second;
        addNewCardToCache(entry.first, team[entry.first]);
    }
    const auto& entries = data->getGlobalVals().GachaDef;
    ks::Userbase& base = data->getUserbase();
    if (currentGachaIndex_ < static_cast<int>(entries.size()))
        chargeDraw(base.GachaStatus, entries[static_cast<size_t>(currentGachaIndex_)]);
    const ks::structGlobalVals& values = data->getGlobalVals();
    // A negative duration would make the modulus zero: the count restarts.
    auto nextCount = [](int8_t count, int8_t duration) {
        const int cycle = duration + 1;
        return static_cast<int8_t>(cycle > 0 ? (count + 1) % cycle : 0);
    };
    if (currentGachaIndex_ == kFourth)
        base.__set_Gacha4Count(nextCount(base.Gacha4Count, values.Gacha4Duration));
    if (currentGachaIndex_ == kFifth)
        base.__set_Gacha5Count(nextCount(base.Gacha5Count, values.Gacha5Duration));
    base.__set_GachaStatus(reply.GachaStatus);
    base.__set_LastGachaFreeTime(reply.LastGachaFreeTime);
    refreshButtons();
    showBagCapacity();
    refreshCounters();
    refreshFreeTimer();
}

void MenuGachaNew::chargeDraw(int8_t oldStatus, const ks::structGachaItem& entry) {
    ks::Userbase& base = GlobalData::sharedGlobalData()->getUserbase();
    auto bit = [oldStatus](int id) {
        return id >= 0 && id < kStatusBits && ((static_cast<uint8_t>(oldStatus) >> id) & 1u) != 0;
    };
    if (bit(0) && entry.CostDirect > 0) return;
    if (bit(entry.GachaId) || entry.CostDirect < 1) {
        if (entry.CostHard < 1) {
            addSaturated(base.SoftMoney, -static_cast<int64_t>(entry.CostSoft));
            showSoftMoney(false);
        } else {
            addSaturated(base.HardMoney, -static_cast<int64_t>(entry.CostHard));
            showHardMoney(true, false);
        }
        return;
    }
    addSaturated(base.HardMoney, -static_cast<int64_t>(entry.CostDirect));
    showHardMoney(true, false);
}

// ---- Reveal --------------------------------------------------------------------------------

engine::Vec2 MenuGachaNew::positionOf(const char* control, engine::Node* space) const {
    engine::Node* node = const_cast<MenuGachaNew*>(this)->getControlByName(control);
    if (node == nullptr || space == nullptr) return engine::Vec2();
    engine::Vec2 world = node->getParent() != nullptr
                             ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
    return space->convertToNodeSpace(world);
}

void MenuGachaNew::addNewCardToCache(int32_t uniqueId, ks::Player& player) {
    QuorvelLib::Actor* card = nullptr;
    if (newCards_.size() >= kStripSize) {
        card = newCards_.back();
        newCards_.pop_back();
        card->removeFromParentAndCleanup(true);
    } else {
        card = QuorvelLib::Actor::create(kCardFile, this);
        if (card == nullptr) return;
        card->retain();
    }
    card->playActionWithTimes("normal", 1);
    card->setTag(uniqueId);
    addChild(card);
    const std::string girl = QuorvelLib::string_format("btnGirl%d", currentGachaIndex_ + 1);
    card->setPosition(positionOf(girl.c_str(), this));
    card->setScale(0.f);
    if (QuorvelLib::Actor* face = MenuStorage::setPlayerCard(
            this, card->getControlByName("nodeCard"), player, false, false, false, false)) {
        face->setScale(1.f);
        face->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        if (engine::Node* press = face->getControlByName("btnCardPlayer")) press->setTag(uniqueId);
    }

    auto toStrip = [this] {
        return engine::Spawn::create(
            {backOut(engine::MoveTo::create(kMoveSeconds, positionOf("cardPos1", this))),
             backOut(engine::ScaleTo::create(kMoveSeconds, kStripScale))});
    };
    auto bigEntrance = [this] {
        return engine::Spawn::create(
            {backOut(engine::MoveTo::create(kMoveSeconds, positionOf("cardPos0", this))),
             backOut(engine::ScaleTo::create(kMoveSeconds, 1.f)),
             engine::Sequence::create(
                 {engine::DelayTime::create(kMoveSeconds / 2.f),
                  engine::CallFunc::create([this](engine::Node* n) { onNewCardScaled(n); })})});
    };
    auto toCache = engine::CallFunc::create([this](engine::Node* n) { onNewCardMoveToCache(n); });
    if (player.RankMax <= kTopStripRank) {
        card->runAction(engine::Sequence::create({toStrip(), toCache}));
    } else if (player.Rank <= kTopStripRank) {
        card->runAction(engine::Sequence::create(
            {bigEntrance(), engine::DelayTime::create(1.f), toStrip(), toCache}));
        QuorvelLib::SoundUtils::playSfx("res/sounds/gotStar4.mp3");
    } else {
        card->runAction(engine::Sequence::create(
            {bigEntrance(), engine::DelayTime::create(1.5f),
             engine::CallFunc::create([this](engine::Node* n) { onShineEffect(n); }), toStrip(),
             toCache}));
        QuorvelLib::SoundUtils::playSfx("res/sounds/gotStar5.mp3");
        if (engine::Node* shine = getControlByName("nodeShine")) {
            shine->stopAllActions();
            shine->setScale(0.f);
            shine->setVisible(true);
            shine->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.2f), backOut(engine::ScaleTo::create(0.3f, 1.f))}));
        }
    }

    size_t k = 1;
    for (QuorvelLib::Actor* older : newCards_) {
        const std::string name = QuorvelLib::string_format("cardPos%d", static_cast<int>(k + 1));
        if (engine::Node* space = older->getParent())
            older->runAction(
                backOut(engine::MoveTo::create(kShiftSeconds, positionOf(name.c_str(), space))));
        if (k + 1 > kLastStripPosition) older->setTag(-1);
        ++k;
    }
    newCards_.push_front(card);

    if (player.RankMax < 6) {
        shop::setVisible(this, "btnMask", true);
    } else {
        setMask(true);
    }
    shop::setVisible(this, "helpmsg", false);
    refreshSellButton();
}

void MenuGachaNew::onNewCardScaled(engine::Node*) {
    if (auto* effect = getControlByName<engine::ParticleSystem>("effect")) effect->resetSystem();
}

void MenuGachaNew::onShineEffect(engine::Node*) { shop::setVisible(this, "nodeShine", false); }

void MenuGachaNew::onNewCardMoveToCache(engine::Node* card) {
    // The card whose flight ended; the newest unless draws came quickly.
    if (card == nullptr && !newCards_.empty()) card = newCards_.front();
    engine::Node* clip = getControlByName("cardCacheClip");
    if (card != nullptr && clip != nullptr && card->getParent() != clip) {
        card->retain();
        card->removeFromParentAndCleanup(false);
        clip->addChild(card);
        card->setPosition(positionOf("cardPos1", clip));
        card->release();
    }
    setMask(false);
    refreshCounters();
}

// ---- Strip and counters --------------------------------------------------------------------

bool MenuGachaNew::isSellable(const QuorvelLib::Actor* card) const {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int id = card->getTag();
    return id > 0 && data->getUserTeam().Players.count(id) != 0 &&
           data->getPlayerStates().count(id) == 0;
}

void MenuGachaNew::refreshSellButton() {
    const bool any =
        std::any_of(newCards_.begin(), newCards_.end(),
                    [this](const QuorvelLib::Actor* card) { return isSellable(card); });
    shop::setVisible(this, "btnSellAllCard", any);
}

void MenuGachaNew::refreshCounters() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& base = data->getUserbase();
    const ks::structGlobalVals& values = data->getGlobalVals();
    struct Counter {
        int8_t count, duration;
        const char *countLabel, *descLabel;
        int descText, dueDescText;
    } counters[] = {
        {base.Gacha4Count, values.Gacha4Duration, "gacha4Count", "gacha4Desc", kFourthDescText,
         kFourthDueDescText},
        {base.Gacha5Count, values.Gacha5Duration, "gacha5Count", "gacha5Desc", kFifthDescText,
         kFifthDueDescText},
    };
    for (const Counter& c : counters) {
        const bool counting = c.count < c.duration;
        shop::setLabel(this, c.countLabel,
                       counting ? shop::formatText(kCountdownText, {c.duration - c.count})
                                : shop::textOf(kDueText));
        shop::setLabel(this, c.descLabel, shop::textOf(counting ? c.descText : c.dueDescText));
    }
}

// ---- Free draw -----------------------------------------------------------------------------

int MenuGachaNew::getFreeRemaining() const {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int64_t remaining = static_cast<int64_t>(data->getUserbase().LastGachaFreeTime) +
                              data->getGlobalVals().GachaFreeDuration - data->getCurServerTime();
    return static_cast<int>(std::clamp<int64_t>(remaining, INT32_MIN, INT32_MAX));
}

void MenuGachaNew::refreshFreeTimer() {
    const int remaining = getFreeRemaining();
    const bool shown = remaining > 0 && !isStatusBitSet(0);
    shop::setVisible(this, "nodeFreeGachaTimer", shown);
    if (shown) shop::setLabel(this, "freeGachaTimer", QuorvelLib::time2String(remaining));
}

void MenuGachaNew::onEnterExt() {
    MenuCommon::onEnterExt();
    schedule([this](float) { tick(); }, kTickKey, 1.f);
    refreshFreeTimer();
    GlobalData* data = GlobalData::sharedGlobalData();
    if (detailPlayerId_ >= 0 && data->getUserTeam().Players.count(detailPlayerId_) != 0) {
        const bool locked = data->getPlayerStates().count(detailPlayerId_) != 0;
        for (QuorvelLib::Actor* card : newCards_) {
            if (card->getTag() == detailPlayerId_)
                card->playActionWithTimes(locked ? "locked" : "normal", 1);
        }
    }
    refreshSellButton();
    detailPlayerId_ = -1;
}

void MenuGachaNew::onExitExt() {
    unschedule(kTickKey);
    MenuCommon::onExitExt();
}

void MenuGachaNew::tick() {
    refreshFreeTimer();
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
    if (sendBackgroundCall(kGetUserBase, request) >= 0) userBaseRequested_ = true;
}

void MenuGachaNew::onUserBase(HttpResponce* record) {
    tr::getUserBase::Response reply;
    if (!readReplyUnlocked(record, reply)) {
        pollStopped_ = true;
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    const int32_t freeBefore = data->getUserbase().LastGachaFreeTime;
    const int8_t statusBefore = data->getUserbase().GachaStatus;
    data->setUserbase(reply.UserBase);
    const ks::Userbase& base = data->getUserbase();
    if (base.LastGachaFreeTime == freeBefore && base.GachaStatus == statusBefore) {
        // Nothing came of it: wait longer before the next.
        idle_ = true;
        idleFreeTime_ = base.LastGachaFreeTime;
        idleStatus_ = base.GachaStatus;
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

// ---- Detail and sale -----------------------------------------------------------------------

void MenuGachaNew::onCardPlayer(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    auto found = data->getUserTeam().Players.find(node->getTag());
    if (found == data->getUserTeam().Players.end()) return;
    detailPlayerId_ = found->first;
    data->setCurPlayer(found->second);
    MenuPlayerDetail::s_openMode = 1;
    shop::setTouch(false);
    if (MenuPlayerDetail* detail = MenuPlayerDetail::create())
        QuorvelLib::Director::pushScene(detail);
}

void MenuGachaNew::onSellAllCards(engine::Ref*) {
    if (newCards_.empty()) return;
    const int count = static_cast<int>(
        std::count_if(newCards_.begin(), newCards_.end(),
                      [this](const QuorvelLib::Actor* card) { return isSellable(card); }));
    const std::string text = shop::formatText(kSaleText, {count});
    MessageBox::showYesNo(shop::textOf(kSaleTitleText).c_str(), text.c_str(), this,
                          &MenuGachaNew::onRealSellAllCards, nullptr);
}

void MenuGachaNew::onRealSellAllCards(engine::Ref*) {
    std::vector<int32_t> ids;
    for (const QuorvelLib::Actor* card : newCards_) {
        if (isSellable(card)) ids.push_back(card->getTag());
    }
    if (ids.empty()) return;
    tr::sellGoodsPlayers::Request request;
    fillEnvelope(request);
    request.__set_Goods2Sell({});
    request.__set_Players2Sell(ids);
    getIntValues()["sale_player_count"] = static_cast<int>(ids.size());
    sendStandardCall(kSellGoodsPlayers, request);
}

void MenuGachaNew::onSold(HttpResponce* record) {
    tr::sellGoodsPlayers::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::string count = std::to_string(getIntValues()["sale_player_count"]);
    const std::string key = shop::textOf(kSaleCountKeyText);
    AnalyticsManager::sharedAnalyticsManager()->onEvent("SALE_CARD_COUNT",
                                                        {key.c_str(), count.c_str()});
    if (!reply.PlayersState.empty()) data->setPlayerStates(reply.PlayersState);
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    ks::Userbase& base = data->getUserbase();
    if (reply.SoftMoney > base.SoftMoney)
        showAutoReleseMsgBox(shop::formatText(kSoldText, {differenceOf(reply.SoftMoney, base.SoftMoney)}),
                             RiseUpMsgText);
    base.__set_SoftMoney(reply.SoftMoney);
    showSoftMoney(false);
    const auto& sold = reply.SoldPlayerIdList;
    for (QuorvelLib::Actor* card : newCards_) {
        engine::Node* holder = card->getControlByName("nodeCard");
        QuorvelLib::Actor* face = holder != nullptr ? MenuStorage::getCard(holder) : nullptr;
        if (face == nullptr) continue;
        if (card->getTag() > 0 &&
            std::find(sold.begin(), sold.end(), card->getTag()) != sold.end()) {
            card->setTag(-1);
            face->runAction(engine::Sequence::create(
                {engine::EaseSineIn::create(engine::ScaleTo::create(kShrinkSeconds, 0.f)),
                 engine::CallFunc::create([this](engine::Node* n) { onCardSelled(n); })}));
        } else if (card->getTag() < 0) {
            face->removeFromParent();
        }
    }
    for (int32_t id : sold) data->removePlayer(id);
    shop::setVisible(this, "btnSellAllCard", false);
    showBagCapacity();
}

void MenuGachaNew::onCardSelled(engine::Node* face) {
    if (face != nullptr) face->removeFromParentAndCleanup(false);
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
        userBaseRequested_ = false;
        return;
    }
    MenuCommon::solveFailed(record);
}

void MenuGachaNew::solveCanceled(HttpResponce* record) {
    if (isReplyOf(record, kGetUserBase)) {
        userBaseRequested_ = false;
        return;
    }
    MenuCommon::solveCanceled(record);
}

}  // namespace ferv
