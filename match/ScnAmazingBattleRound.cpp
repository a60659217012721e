// The battle's rounds: the room a round's copies are made in, a round's
// set-up (its cards, head cards, names and points, its tactic's lines) and
// the run of one command line.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "match/AClub.h"
#include "match/APlayer.h"
#include "match/BattleCards.h"
#include "match/BattleNodeHelpers.h"
#include "match/BattleSounds.h"
#include "match/BattleSlots.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/Variant.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using namespace battlenodes;
using QuorvelLib::Actor;

// The global a command line's run leaves set, read back only after a run
// without error: how the scene tells that a line failed.
constexpr const char* kLineRanGlobal = "kvLineRan";
constexpr float kHeadSlide = 200.f;
// Children a holder of round panels and effects takes without growing.
constexpr std::size_t kHolderRoom = 4;

}  // namespace

void ScnAmazingBattle::reserveRoundRoom() {
    // What each command line is given and gives back.
    lineInput_[kLineRanGlobal] = QuorvelLib::Variant::create(true);
    lineOutput_[kLineRanGlobal] = QuorvelLib::Variant::create(false);
    // The command lines of the rounds' tactics, line by line as long as the
    // longest of that place.
    const auto& seqs = GlobalData::sharedGlobalData()->getCommandSeqSystem().Seqs;
    std::vector<size_t> lengths;
    for (const ks::RoundRecord& round : GameResult_.RoundRecords) {
        auto seq = seqs.find(round.TacticsID);
        if (seq == seqs.end()) continue;
        if (lengths.size() < seq->second.size()) lengths.resize(seq->second.size());
        for (size_t i = 0; i < seq->second.size(); ++i)
            lengths[i] = std::max(lengths[i], seq->second[i].size());
    }
    if (lines_.size() < lengths.size()) lines_.resize(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) lines_[i].reserve(lengths[i]);
    // The round's names, as long as the longest of the players with a card.
    size_t longest = 0;
    for (int side = 0; side < 2; ++side)
        for (const auto& entry : preparedCards_[side])
            if (std::shared_ptr<APlayer> player = club(side).getPlayer(entry.first))
                longest = std::max(longest, player->getPlayerData().Name.size());
    for (std::string& name : roundNames_) name.reserve(longest);
    // The holders the rounds put their cards, panels and effects in, and
    // each card's name holder, get their room now rather than at first use.
    auto roomFor = [](engine::Node* holder, size_t more) {
        if (holder != nullptr) holder->reserveChildren(holder->getChildrenCount() + more);
    };
    for (const char* holder : {"cl", "cr", "goalNode", "resultL", "resultR", "nodeRef",
                               "nodeRoundInterval"})
        roomFor(getControlByName(holder), kHolderRoom);
    roomFor(getControlByName("headpanel"), BattleSlots::kCount);
    roomFor(pitchNode("frontnode"), BattleSlots::kCount);
    roomFor(pitchNode("skillNode"), kHolderRoom);
    // Both elevens and the ball.
    roomFor(realLand_, preparedCards_[0].size() + preparedCards_[1].size() + 1);
    for (const std::map<int, Actor*>& cards : preparedCards_)
        for (const auto& entry : cards) roomFor(entry.second->getControlByName("namenode"), kHolderRoom);
    // The match's sound effects load now, not at their first play.
    for (const std::string* sound : battlesounds::kAll) QuorvelLib::SoundUtils::preloadSfxSound(*sound);
}

void ScnAmazingBattle::setUpRound() {
    pausedCards_.clear();
    previousRound_ = currentRound_;
    currentRound_ = RoundIndex_;
    ks::RoundRecord& round = GameResult_.RoundRecords[static_cast<size_t>(currentRound_)];
    // A player named in two neighbouring slots stays only in the higher one.
    if (round.AttackPlayer1 == round.AttackPlayer0) round.AttackPlayer0 = -1;
    if (round.AttackPlayer2 == round.AttackPlayer1) round.AttackPlayer1 = -1;

    if (clockNode_ != nullptr) {
        clockNode_->stopAllActions();
        clockNode_->runAction(engine::EaseOut::create(
            engine::MoveTo::create(1.f, engine::Vec2(static_cast<float>(round.Time), 0.f)), 2.f));
    }
    leftAttacks_ = round.AttackClub == 0;

    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& tactics = data->getTacticsSystem().Tacticses;
    auto tactic = tactics.find(round.TacticsID);
    tacticName_ = tactic != tactics.end() ? tactic->second.Name : std::string();

    if (engine::Node* panel = getControlByName("headpanel"))
        panel->removeAllChildrenWithCleanup(true);
    std::fill(std::begin(roundCards_), std::end(roundCards_), nullptr);
    std::fill(std::begin(headCards_), std::end(headCards_), nullptr);
    for (std::string& name : roundNames_) name.clear();
    points_.clear();

    const int attackSide = leftAttacks_ ? 0 : 1;
    const struct {
        const char* name;
        int32_t id;
        bool attacker;
        int slot;
    } slots[] = {
        {"A2", round.AttackPlayer2, true, 2},  {"A1", round.AttackPlayer1, true, 1},
        {"A0", round.AttackPlayer0, true, 0},  {"D2", round.DefendPlayer2, false, 2},
        {"D1", round.DefendPlayer1, false, 1}, {"D0", round.DefendPlayer0, false, 0},
    };
    engine::Node* headPanel = getControlByName("headpanel");
    for (const auto& slot : slots) {
        if (slot.id <= 0) continue;
        const int side = slot.attacker ? attackSide : 1 - attackSide;
        std::map<int, Actor*>& cards = sideCards(side);
        auto found = cards.find(slot.id);
        // A slot without a pitch card takes no part in the round.
        if (found == cards.end()) continue;
        Actor* card = found->second;
        const int index = BattleSlots::roundSlot(slot.name);
        roundCards_[index] = card;
        card->unregisterControl("skillactor");
        const int head = BattleSlots::headSlot(side, slot.slot);
        std::shared_ptr<APlayer> player = club(side).getPlayer(slot.id);
        if (player != nullptr && headPanel != nullptr) {
            headCards_[head] = headCard(side, slot.id, player->getPlayerData(), headPanel,
                                        getControlByName(BattleSlots::kHeadNames[head]));
        }
        // Into the kept name: its room was made at set-up.
        if (player != nullptr) roundNames_[index] = player->getPlayerData().Name;
    }

    for (int i = 0; i < BattleSlots::kCount; ++i) {
        Actor* head = headCards_[i];
        if (head == nullptr) continue;
        const int slot = i % 3;
        const engine::Vec2 place = head->getPosition();
        head->setPositionX(place.x + (i < 3 ? -kHeadSlide : kHeadSlide));
        head->runAction(engine::Sequence::create(
            {engine::DelayTime::create(static_cast<float>(slot) * 0.2f),
             engine::EaseBackOut::create(engine::MoveTo::create(0.25f, place))}));
    }

    bystanders_.clear();
    for (const auto& [id, card] : sideCards(1 - attackSide)) {
        card->setTag(kDefenderTag);
        if (!isRoundCard(card)) bystanders_.push_back(card);
    }

    auto seq = data->getCommandSeqSystem().Seqs.find(round.TacticsID);
    if (seq == data->getCommandSeqSystem().Seqs.end() || seq->second.empty()) {
        // Nothing to play: the round closes.
        if (tacticsWithoutLines_.insert(round.TacticsID).second)
            engine::log("battle: tactic %s has no command lines; its rounds close at once",
                        round.TacticsID.c_str());
        lineCount_ = 0;
        nextLine_ = 0;
        switchState(GAME_ROUND_CLOSE);
        return;
    }
    // Into the kept strings, which keep their room from round to round.
    const std::vector<std::string>& lines = seq->second;
    if (lines_.size() < lines.size()) lines_.resize(lines.size());
    std::copy(lines.begin(), lines.end(), lines_.begin());
    lineCount_ = lines.size();
    nextLine_ = 1;
    runLine(0);

    forEachCard([this](int, Actor* card) {
        if (!isRoundCard(card) && card->getTag() != kFadeInTag) card->setVisible(false);
    });
    for (int i = 0; i < BattleSlots::kCount; ++i) {
        Actor* card = roundCards_[i];
        if (card == nullptr) continue;
        card->setTag(kRoundTag);
        // The card's own start point, "A0P" for "A0".
        const char start[] = {BattleSlots::kRoundNames[i][0], BattleSlots::kRoundNames[i][1], 'P'};
        card->setPosition(getPoint(std::string_view(start, sizeof start)));
    }
    if (ball_ != nullptr) {
        ball_->setTag(kRoundTag);
        ball_->playAction("move");
    }
    updateBall();
    showNode(realLand_, false);
}

void ScnAmazingBattle::runLine(int index) {
    const ks::RoundRecord* round = getCurrentRound();
    // The maps are kept from line to line, and the engine writes the flag it
    // alone holds in place; only the flag is set back.
    if (lineInput_.empty()) lineInput_[kLineRanGlobal] = QuorvelLib::Variant::create(true);
    std::shared_ptr<QuorvelLib::Variant>& ran = lineOutput_[kLineRanGlobal];
    if (ran != nullptr && ran.use_count() == 1 && ran->getType() == QuorvelLib::Variant::TYPE_BOOL)
        ran->setBool(false);
    else
        ran = QuorvelLib::Variant::create(false);
    QuorvelLib::ScriptEngine::sharedScriptEngine()->excute(
        lines_[static_cast<size_t>(index)].c_str(), &lineInput_, &lineOutput_);
    if (ran != nullptr && ran->getBoolValue()) return;
    const std::string tactic = round != nullptr ? round->TacticsID : std::string();
    if (failedLines_.insert({tactic, index}).second)
        engine::log("battle: line %d of tactic %s failed to load or run; it is skipped", index,
                    tactic.c_str());
}

Actor* ScnAmazingBattle::headCard(int side, int32_t id, const ks::Player& player,
                                  engine::Node* parent, engine::Node* ref) {
    if (parent == nullptr) return nullptr;
    // Ids are positive; the sign tells the sides apart.
    const int key = side == 0 ? id : -id;
    Actor* card = spares_.take(BattleCards::kHeadCardFile, key);
    if (card == nullptr) {
        card = BattleCards::buildHeadCard(player, this);
        spares_.keep(BattleCards::kHeadCardFile, key, card);
    }
    return BattleCards::placeCard(card, parent, ref);
}

}  // namespace ferv
