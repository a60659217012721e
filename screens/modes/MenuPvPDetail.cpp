/*
 * Searches for an opponent, shows the team and the goods at stake, and starts a match against it.
 * A successful search reply is kept in opponent_, which the labels, the formation, the goods grid
 * and the match request read afterwards. searching_ and challenging_ each allow one call of their
 * kind at a time and are cleared by its reply or failure. Once the opponent is shown a countdown
 * runs, and the screen closes when it falls below zero. Goods can be locked meanwhile; their ids
 * travel with the match request.
 */
#include "screens/modes/MenuPvPDetail.h"

#include <algorithm>
#include <memory>
#include <string>

#include "calcMatch_types.h"
#include "core/base/ScreenHelpers.h"
#include "core/home/MatchHandOff.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/ActionRoundBy.h"
#include "quorvel/util/TextManager.h"
#include "screens/modes/MatchReply.h"
#include "screens/modes/OpponentCards.h"
#include "screens/squad/MenuStorage.h"
#include "searchOpConfirm_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// A key of its own lets onExit stop the countdown without touching the per-frame step.
constexpr const char* kTick = "pvpDetailTick";
// The key the library's screen schedules its per-frame step under.
constexpr const char* kFrameStep = "scheduleUpdate";

int amountOf(const std::map<tr::searchOpponent::WinLose::type,
                            std::map<tr::searchOpponent::FansMoney::type, int32_t>>& info,
             tr::searchOpponent::WinLose::type side, tr::searchOpponent::FansMoney::type what) {
    // A missing side or kind reads as 0, so the labels show "+0" or "0".
    auto row = info.find(side);
    if (row == info.end()) return 0;
    auto cell = row->second.find(what);
    return cell != row->second.end() ? cell->second : 0;
}

}  // namespace

int MenuPvPDetail::lockPriceOf(int rank) {
    const std::map<int8_t, int32_t>& prices =
        GlobalData::sharedGlobalData()->getGlobalVals().LockPiecesCost;
    // A rank without an entry costs 0 diamonds to lock.
    auto price = prices.find(static_cast<int8_t>(rank));
    return price != prices.end() ? price->second : 0;
}

bool MenuPvPDetail::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    GlobalData* data = GlobalData::sharedGlobalData();
    // The product is formed in 64 bits before it is brought into int range: 200 at level 35 gives
    // 7000, while 100000 at level 30000 would be 3000000000, more than an int can hold.
    searchCost_ = clampTo<int>(static_cast<int64_t>(data->getGlobalVals().SearchOpSoftCost) *
                               data->getUserbase().Level);
    ui::setLabel(this, "cost", std::to_string(searchCost_));
    // Kept in a field because the countdown asks for its visibility on every tick.
    detailNode_ = getControlByName("opDetailNode");
    if (engine::Node* magnifier = getControlByName("magnifier")) {
        magnifier->runAction(engine::RepeatForever::create(
            QuorvelLib::ActionRoundBy::create(1.f, magnifier->getPosition(), 30.f)));
    }
    if (engine::Node* holder = getControlByName("formationHolder")) {
        if (QuorvelLib::Actor* formation = QuorvelLib::Actor::create(kFormationFile, this)) {
            holder->addChild(formation);
            // Registering the actor under this name is what lets initFormation find it, so it
            // happens before the first search is sent.
            regeisterControl("formation", formation);
        }
    }
    doSearch();
    return true;
}

void MenuPvPDetail::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuPvPDetail::onBack);
    registerMenuEventHandle("onSearch", &MenuPvPDetail::onSearch);
    registerMenuEventHandle("onChallenge", &MenuPvPDetail::onChallenge);
    registerControlEventHandle("onCardGoods", &MenuPvPDetail::onCardGoods);
    registerMenuEventHandle("onTeamDetail", &MenuPvPDetail::onTeamDetail);
}

// The frame lambda names MenuCommon::scheduleUpdate explicitly; an unqualified call would run this
// class's countdown on every frame.
void MenuPvPDetail::onEnter() {
    MenuCommon::onEnter();
    // The per-frame step keeps the base's work: this screen's scheduleUpdate
    // is the countdown.
    schedule([this](float dt) { MenuCommon::scheduleUpdate(dt); }, kFrameStep);
    // The interval of one second matches the 1 that scheduleUpdate takes off per call.
    schedule([this](float dt) { scheduleUpdate(dt); }, kTick, 1.f);
}

void MenuPvPDetail::onExit() {
    MenuCommon::onExit();
    unschedule(kTick);
}

void MenuPvPDetail::doSearch() {
    if (searching_) return;
    playActionWithTimes("searching", 1);
    tr::searchOpponent::Request request;
    fillEnvelope(request);
    // The flag is set only when the call was accepted. After a refused send it stays false, and
    // the user can search again.
    if (sendBackgroundCall(kSearchOpponent, request) >= 0) searching_ = true;
}

void MenuPvPDetail::onSearch(engine::Ref* sender) {
    // Tested before the coins, so a tap during a running search does not reach the coin check.
    if (searching_) return;
    if (!checkIsCoinEnough(dynamic_cast<engine::Node*>(sender), searchCost_, true)) return;
    doSearch();
}

void MenuPvPDetail::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kSearchOpponent)) {
        onSearchReply(record);
    } else if (isReplyOf(record, kCalcMatch)) {
        // The reply to kSearchOpConfirm needs no handling here and is also kept from the base
        // class.
        onMatch(record);
    } else if (!isReplyOf(record, kSearchOpConfirm)) {
        MenuCommon::solveFinished(record);
    }
}

void MenuPvPDetail::onSearchReply(HttpResponce* record) {
    // Cleared before the reply is read, so one that cannot be read does not block the next search.
    searching_ = false;
    tr::searchOpponent::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("PVP_SEARCH_COUNT");
    // A failed search costs nothing and leaves the previous opponent_ in place.
    if (reply.Result != 0) {
        playActionWithTimes("error", 1);
        ui::setLabel(this, "errorMsg", reply.Message);
        return;
    }
    opponent_ = reply;
    ks::Userbase& user = GlobalData::sharedGlobalData()->getUserbase();
    // The price is taken for each successful search, the one started by onInit included: 10000
    // with a cost of 7000 leaves 3000.
    user.__set_SoftMoney(differenceOf(user.SoftMoney, searchCost_));
    tr::searchOpConfirm::Request confirm;
    fillEnvelope(confirm);
    sendBackgroundCall(kSearchOpConfirm, confirm);
    showOpponentInfo();
}

void MenuPvPDetail::showOpponentInfo() {
    playActionWithTimes("opDetail", 1);
    const ks::structUserBriefBase& base = opponent_.opponentBriefInfo.UserBriefBase;
    ui::setLabel(this, "userName", base.Name);
    ui::setLabel(this, "level", std::to_string(base.Level));
    ui::setLabel(this, "coin", std::to_string(base.SoftMoney));
    ui::setLabel(this, "fans", std::to_string(base.Fans));
    GlobalData::sharedGlobalData()->setAvatar(base.Profile.c_str(), this, nullptr);
    using WL = tr::searchOpponent::WinLose;
    using FM = tr::searchOpponent::FansMoney;
    const auto& info = opponent_.myWinLoseInfo;
    ui::setLabel(this, "earnFans", "+" + std::to_string(amountOf(info, WL::WIN, FM::FANS)));
    ui::setLabel(this, "earnCoin", "+" + std::to_string(amountOf(info, WL::WIN, FM::MONEY)));
    // The lost amounts are printed as they arrive; only the earned ones get a sign added.
    ui::setLabel(this, "lostFans", std::to_string(amountOf(info, WL::LOSE, FM::FANS)));
    ui::setLabel(this, "lostCoin", std::to_string(amountOf(info, WL::LOSE, FM::MONEY)));
    initFormation(opponent_.opponentBriefInfo.TeamFormationId,
                  opponent_.opponentBriefInfo.UserPlayersBrief);
    // Every new opponent starts with no locked goods and a full countdown.
    setDropOutList();
    countdown_ = static_cast<float>(kCountdown);
    ui::setLabel(this, "timer", std::to_string(kCountdown));
}

void MenuPvPDetail::initFormation(int formationId,
                                  const std::map<int16_t, ks::structPlayerBrief>& players) {
    auto* holder = getControlByName<QuorvelLib::Actor>("formation");
    if (holder == nullptr) return;
    engine::Node* layer = holder->getControlByName("realCardLayer");
    // Cards from the previous search are removed first, or they would stay beneath the new ones.
    if (layer != nullptr) layer->removeAllChildren();
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::string name = data->getFormatioName(formationId);
    auto* positions = holder->getControlByName<QuorvelLib::Actor>("actorPos");
    // The formation's action is started before the markers are used to place cards.
    if (positions != nullptr) positions->playActionWithTimes(name, 1);
    if (positions != nullptr && layer != nullptr) {
        GlobalData::PlayerMap& dictionary = data->getPlayersDic();
        for (const auto& place : players) {
            // Markers are named by position number, so the player at position 7 goes to the
            // control "7". A position without a marker is skipped and the others are still placed.
            engine::Node* marker = positions->getControlByName(std::to_string(place.first));
            if (marker == nullptr) {
                engine::log("raid: a position of the opponent has no marker");
                continue;
            }
            const ks::structPlayerBrief& brief = place.second;
            // The card needs a full Player, so one is assembled from the brief. Property is not
            // taken from the brief but from the player dictionary, and keeps its default when the
            // id is unknown there.
            ks::Player player;
            player.__set_UniqueID(brief.UniqueID);
            player.__set_Name(brief.Name);
            player.__set_Rank(brief.Rank);
            player.__set_RankMax(static_cast<int16_t>(brief.RankMax));
            player.__set_Profile(brief.Profile);
            auto known = dictionary.find(brief.UniqueID);
            if (known != dictionary.end()) player.__set_Property(known->second.Property);
            placeOpponentCard(this, layer, marker, player);
        }
    }
    ui::setLabel(holder, "curFormation", name);
}

void MenuPvPDetail::setDropOutList() {
    const std::map<int32_t, ks::structGoodsBrief>& goods =
        opponent_.opponentBriefInfo.UserGoodsBrief;
    if (engine::Node* none = getControlByName("noCard")) none->setVisible(goods.empty());
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("rewardsGrid");
    if (grid != nullptr) grid->clear();
    // The locks are reset ahead of the early return below. Otherwise an opponent without goods
    // would inherit ids locked for the one before, and onChallenge would send them.
    locked_.clear();
    lockedDiamonds_ = 0;
    setLockedCardNumAndCost(0, 0);
    if (goods.empty() || grid == nullptr || grid->getItemContainer() == nullptr) return;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    rows.reserve(goods.size());
    for (const auto& entry : goods) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        // Each row starts unmarked, so a cell bound to it hides the mark another row may have
        // left.
        row->append("selected.Visible", false);
        row->setCCBFile(kDropRowFile);
        // The id is the key in UserGoodsBrief; onDropBound and onCardGoods use it to find the
        // goods again.
        row->setGUID(entry.first);
        rows.push_back(row);
    }
    grid->setColsCount(3);
    grid->setWithClip(true);
    grid->setAnimationAddType(-1);
    grid->getItemContainer()->setEventHolder(this);
    // Cells are made only for the rows in view; each gets its card as it is bound.
    grid->registerEvent(kRowBoundEvent, this, &MenuPvPDetail::onDropBound);
    grid->scrollToInitPosition();
    // The rows go in last, so the column count, the event holder and the bound handler are in
    // place when cells are first bound.
    grid->addItems(rows, false, false);
}

void MenuPvPDetail::onDropBound(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    engine::Node* card = cell != nullptr ? cell->getControlByName("card") : nullptr;
    if (row == nullptr || card == nullptr) return;
    // A pooled cell may still hold the card of another row, of another kind.
    card->removeAllChildren();
    const std::map<int32_t, ks::structGoodsBrief>& goods =
        opponent_.opponentBriefInfo.UserGoodsBrief;
    auto brief = goods.find(row->getGUID());
    // An id missing from the current opponent's goods leaves the cell empty.
    if (brief == goods.end()) return;
    ks::Goods shown;
    shown.__set_Name(brief->second.Name);
    shown.__set_Category(brief->second.Category);
    shown.__set_Rank(brief->second.Rank);
    shown.__set_DropOut(brief->second.DropOut);
    shown.__set_Profile(brief->second.Profile);
    shown.__set_Quantity(brief->second.Quantity);
    MenuStorage::setGoodsCard(this, card, shown);
}

// Toggles the lock on the tapped goods, keeping locked_, lockedDiamonds_, the row and the cell in
// step. No diamonds are taken here; the total is only checked and shown. With one item locked for
// 5, adding one for 10 makes 15, and releasing the first leaves 10.
void MenuPvPDetail::onCardGoods(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItem* cell = QuorvelLib::ZelkItem::findParentZelkItem(node);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    const std::map<int32_t, ks::structGoodsBrief>& goods =
        opponent_.opponentBriefInfo.UserGoodsBrief;
    const int32_t id = row->getGUID();
    auto brief = goods.find(id);
    if (brief == goods.end()) return;
    const int price = lockPriceOf(brief->second.Rank);
    engine::Node* selected = cell->getControlByName("selected");
    if (selected != nullptr && selected->isVisible()) {
        selected->setVisible(false);
        row->append("selected.Visible", false);
        locked_.erase(std::remove(locked_.begin(), locked_.end(), id), locked_.end());
        // Takes off the same price that was added, since lockPriceOf depends on the rank alone.
        lockedDiamonds_ -= price;
    } else {
        const int cap = GlobalData::sharedGlobalData()->getGlobalVals().LockPiecesCount;
        // With a cap of 3 the fourth tap does nothing, and a cap of 0 allows no lock at all.
        if (static_cast<int>(locked_.size()) >= cap) return;
        const int total = lockedDiamonds_ + price;
        // The sum of all locks is tested, not just this price, because the earlier ones have not
        // been paid yet.
        if (!checkIsDiamondEnough(node, total, true)) return;
        locked_.push_back(id);
        lockedDiamonds_ = total;
        // The row keeps the mark: a cell scrolled away and back is bound from it.
        row->append("selected.Visible", true);
        if (selected != nullptr) selected->setVisible(true);
    }
    setLockedCardNumAndCost(lockedDiamonds_, static_cast<int>(locked_.size()));
}

void MenuPvPDetail::setLockedCardNumAndCost(int cost, int count) {
    ui::setLabel(this, "diamondUsed", std::to_string(cost));
    const int cap = GlobalData::sharedGlobalData()->getGlobalVals().LockPiecesCount;
    ui::setLabel(this, "LockedNum", std::to_string(count) + " / " + std::to_string(cap));
    // The cost and the hint take turns: one lock or more shows the cost, none shows the hint.
    if (engine::Node* costs = getControlByName("nodeCost")) costs->setVisible(count > 0);
    if (engine::Node* hint = getControlByName("lblClickToLock")) hint->setVisible(count == 0);
}

void MenuPvPDetail::scheduleUpdate(float) {
    // The countdown rests while no opponent is on show, and while a match call is open, so the
    // screen is not closed before that reply arrives.
    if (detailNode_ == nullptr || !detailNode_->isVisible() || challenging_) return;
    countdown_ -= 1.f;
    // Zero is still shown for one tick: from 2 the label goes to 1, then 0, and the next tick
    // closes the screen.
    if (countdown_ < 0.f) {
        ui::setTouch(false);
        QuorvelLib::Director::popScene();
        return;
    }
    ui::setLabel(this, "timer", std::to_string(static_cast<int>(countdown_)));
}

void MenuPvPDetail::onTeamDetail(engine::Ref* sender) {
    auto* box = dynamic_cast<QuorvelLib::ZelkCheckBox*>(sender);
    if (box == nullptr) return;
    playActionWithTimes(box->getChecked() ? "teamin" : "teamout", 1);
}

void MenuPvPDetail::onChallenge(engine::Ref*) {
    if (challenging_) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    tr::calcMatch::Request request;
    fillEnvelope(request);
    request.__set_TeamId0(data->getUserbase().Id);
    // Team 0 is the user and team 1 the opponent; onMatch relies on this order when it compares
    // the scores.
    request.__set_TeamId1(opponent_.opponentBriefInfo.UserBriefBase.Id);
    request.__set_TeamType0(tr::calcMatch::MatchTeamType::MTT_USER);
    request.__set_TeamType1(tr::calcMatch::MatchTeamType::MTT_USER);
    request.__set_MatchMode(ks::MatchMode::MODE_PVP);
    request.__set_Rouse(false);
    request.__set_PiecesIDsLocked(locked_);
    // The call takes the one input lock its reply or failure gives back.
    if (sendStandardCall(kCalcMatch, request) >= 0) challenging_ = true;
}

void MenuPvPDetail::onMatch(HttpResponce* record) {
    // Cleared before the outcome is known, so after a reply that is not playable the countdown
    // goes on and a new challenge can be sent.
    challenging_ = false;
    tr::calcMatch::Response reply;
    int result = 0;
    if (readMatchReply(*this, record, reply, result) != MatchReplyOutcome::Playable) return;
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("PVP_COUNT");
    GlobalData* data = GlobalData::sharedGlobalData();
    MatchHandOff handOff(reply);
    // The lambda refers to the local reply, so it has to run inside handOff.run(), before onMatch
    // returns.
    handOff.ownUpdates = [data, result, &reply] {
        // A reply can be playable with a result other than 0; then the goods and winnings stay
        // untouched and only the camp score is set.
        if (result == 0) {
            data->setMatchGoods(reply.RobPieces);
            data->setWinLoseInfo(reply.bothGotFansMoney);
            // Only a strict win adds the pieces: 2 to 1 puts them in the bag, while 1 to 1 or 0 to
            // 1 takes them out.
            if (reply.MatchResult.Score0 > reply.MatchResult.Score1)
                data->insertGoodsToBag(reply.RobPieces);
            else
                data->removeGoodsFromBag(reply.RobPieces);
        }
        data->setGotCampScore(reply.CreditGot);
    };
    handOff.run();
}

void MenuPvPDetail::solveFailed(HttpResponce* record) {
    if (isReplyOf(record, kSearchOpponent)) {
        // Without this reset doSearch would return at once and the error state could not be left
        // by searching again.
        searching_ = false;
        playActionWithTimes("error", 1);
        ui::setLabel(this, "errorMsg", ui::textOf(kSearchFailedText));
        return;
    }
    // The confirmation was sent in the background, so its failure is not shown to the user.
    if (isReplyOf(record, kSearchOpConfirm)) return;
    if (isReplyOf(record, kCalcMatch)) {
        // The countdown resumes from where the challenge paused it.
        challenging_ = false;
        hideWebHint();
        return;
    }
    MenuCommon::solveFailed(record);
}

void MenuPvPDetail::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
