// The card draw and its reveal: the draw's checks and call, what the reply
// charges and counts, and each drawn card's flight from its draw button into
// the strip, larger and with a shine for the rarer ranks.
#include <cstdint>
#include <string>
#include <utility>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "getGacha_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"
#include "screens/shop/MenuGachaNew.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kNoPriceText = 243;
// GachaStatus is a single byte, so only ids 0 to 7 have a bit.
constexpr int kStatusBits = 8;
// Zero-based draw indices, compared with currentGachaIndex_: the fourth and fifth draws are the
// ones that keep a counter.
constexpr int kFourth = 3;
constexpr int kFifth = 4;
// Cards whose RankMax is at most this fly straight to the strip; above it they get the large
// entrance.
constexpr int kTopStripRank = 5;
// Cards pushed past this position lose their player id.
constexpr size_t kLastStripPosition = 5;
constexpr float kMoveSeconds = 0.5f;
constexpr float kStripScale = 0.4f;
constexpr float kShiftSeconds = 0.6f;

// Eased back-out, as every movement of the reveal.
engine::ActionInterval* backOut(engine::ActionInterval* action) {
    return engine::EaseBackOut::create(action);
}

}  // namespace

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

// ---- Drawing -------------------------------------------------------------------------------

void MenuGachaNew::onGacha(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    const auto& entries = GlobalData::sharedGlobalData()->getGlobalVals().GachaDef;
    const int index = node->getTag();
    if (index < 0 || index >= kEntryCount || index >= static_cast<int>(entries.size())) return;
    // Kept for the reply: onDrawn and addNewCardToCache use it to pick the price, the counter and
    // the starting point of the flight.
    currentGachaIndex_ = index;
    const ks::structGachaItem& entry = entries[static_cast<size_t>(index)];
    const bool free = isStatusBitSet(0) && entry.CostDirect > 0;
    // Without its status bit the draw has to be bought at the direct price, and one without such a
    // price is refused with a message.
    const bool direct = !isStatusBitSet(entry.GachaId);
    if (direct && entry.CostDirect <= 0) {
        showRiseUpMsg(node, ui::textOf(kNoPriceText), RiseUpMsgText, false);
        return;
    }
    if (!checkBagCapacity(node, 1, true)) return;
    // The price tested here has to follow the same choice as chargeDraw, or the player is checked
    // for one amount and charged another.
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
    // Remembered only when the call went out; onDrawn builds the analytics event name from it.
    if (sendStandardCall(kGetGacha, request) >= 0) getIntValues()["gachatype"] = index;
}

void MenuGachaNew::onDrawn(HttpResponce* record) {
    tr::getGacha::Response reply;
    if (!readReply(record, reply)) return;
    // A refused draw ends here, before any card, charge or counter is touched.
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    // One entry per draw index; null means the draw has no tutorial mark.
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
        // Stored in the team first, because addNewCardToCache refreshes the sell button and
        // isSellable looks the player up there. The card is built from the stored player, as the
        // reply's copy has been moved from.
        team[entry.first] = std::move(entry.second);
        addNewCardToCache(entry.first, team[entry.first]);
    }
    const auto& entries = data->getGlobalVals().GachaDef;
    ks::Userbase& base = data->getUserbase();
    // Has to run before the new status is stored below: the price depends on the status the draw
    // was made under.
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
    // These refreshes come last because they read the status, free time and counts stored just
    // above.
    refreshButtons();
    showBagCapacity();
    refreshCounters();
    refreshFreeTimer();
}

// Takes the draw's price off the local user base, following the choice made in onGacha. For soft
// 0, hard 50, direct 300 and GachaId 2: status 1 costs nothing, status 4 costs 50 diamonds and
// status 0 costs 300.
void MenuGachaNew::chargeDraw(int8_t oldStatus, const ks::structGachaItem& entry) {
    ks::Userbase& base = GlobalData::sharedGlobalData()->getUserbase();
    // Tests the status passed in, not the stored one; ids outside the byte count as clear, as in
    // isStatusBitSet.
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
    // A node's position is relative to its parent, so it is the parent that converts it.
    engine::Vec2 world = node->getParent() != nullptr
                             ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
    return space->convertToNodeSpace(world);
}

// Puts a drawn card at the front of the strip and starts its flight. It begins as a child of the
// screen and changes to the strip's clip in onNewCardMoveToCache when the flight ends.
void MenuGachaNew::addNewCardToCache(int32_t uniqueId, ks::Player& player) {
    QuorvelLib::Actor* card = nullptr;
    if (newCards_.size() >= kStripSize) {
        // With six cards in the strip the oldest actor is reused. The reference taken at its
        // creation keeps it alive while it has no parent, so it isn't retained again.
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
    // Starts at the girl of the chosen draw with scale zero, so the card seems to grow out of her.
    card->setPosition(positionOf(girl.c_str(), this));
    card->setScale(0.f);
    if (QuorvelLib::Actor* face = MenuStorage::setPlayerCard(
            this, card->getControlByName("nodeCard"), player, false, false, false, false)) {
        face->setScale(1.f);
        face->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // onCardPlayer finds the player through this tag.
        if (engine::Node* press = face->getControlByName("btnCardPlayer")) press->setTag(uniqueId);
    }

    // Lambdas, so that each card gets actions of its own and only the ones its case needs.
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
    // RankMax picks plain or large, and Rank then decides on the shine: RankMax 5 goes straight to
    // the strip, RankMax 6 with Rank 4 is shown large for a second, and Rank 6 stays half a second
    // longer and shines.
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
            // A shine still running from an earlier card is stopped and grown again from zero;
            // onShineEffect hides it when this card leaves for the strip.
            shine->stopAllActions();
            shine->setScale(0.f);
            shine->setVisible(true);
            shine->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.2f), backOut(engine::ScaleTo::create(0.3f, 1.f))}));
        }
    }

    // Runs before the new card joins the list, so the newest of the older cards moves to cardPos2
    // and frees cardPos1.
    size_t k = 1;
    for (QuorvelLib::Actor* older : newCards_) {
        const std::string name = QuorvelLib::string_format("cardPos%d", static_cast<int>(k + 1));
        // An older card may be in the clip or still on the screen, so its target is worked out in
        // its own parent's space.
        if (engine::Node* space = older->getParent())
            older->runAction(
                backOut(engine::MoveTo::create(kShiftSeconds, positionOf(name.c_str(), space))));
        // The sixth card slides to cardPos6 and gets tag -1, so isSellable no longer counts it.
        if (k + 1 > kLastStripPosition) older->setTag(-1);
        ++k;
    }
    newCards_.push_front(card);

    // A plain flight blocks only the buttons, while the large entrance also brings up the full
    // mask. onNewCardMoveToCache clears both.
    if (player.RankMax < 6) {
        ui::showControl(this, "btnMask", true);
    } else {
        setMask(true);
    }
    ui::showControl(this, "helpmsg", false);
    refreshSellButton();
}

void MenuGachaNew::onNewCardScaled(engine::Node*) {
    if (auto* effect = getControlByName<engine::ParticleSystem>("effect")) effect->resetSystem();
}

void MenuGachaNew::onShineEffect(engine::Node*) { ui::showControl(this, "nodeShine", false); }

void MenuGachaNew::onNewCardMoveToCache(engine::Node* card) {
    // The card whose flight ended; the newest unless draws came quickly.
    if (card == nullptr && !newCards_.empty()) card = newCards_.front();
    engine::Node* clip = getControlByName("cardCacheClip");
    if (card != nullptr && clip != nullptr && card->getParent() != clip) {
        // Keeps the card alive between leaving one parent and joining the other.
        card->retain();
        card->removeFromParentAndCleanup(false);
        clip->addChild(card);
        // The clip has its own coordinates, so the same spot has to be set again after the move.
        card->setPosition(positionOf("cardPos1", clip));
        card->release();
    }
    setMask(false);
    refreshCounters();
}

}  // namespace ferv
