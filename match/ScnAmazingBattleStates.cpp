// The battle's state handlers: the introduction, the round loop with its
// command lines, the goal, the end of the match and the skip, and the steps
// behind them (club cards, captain show, round close and reset, coach
// panel, hand-on); a round's set-up is in ScnAmazingBattleRound.cpp. Waits compare the time in the current state; a
// switch takes effect on the next frame.
#include <algorithm>
#include <climits>
#include <set>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "match/AClub.h"
#include "match/BattleCards.h"
#include "match/BattleNodeHelpers.h"
#include "match/BattleSlots.h"
#include "match/ScnAmazingBattle.h"
#include "match/ScnGameEnd.h"
#include "match/ScnGameEndReplay.h"
#include "match/ScnPenaltyKick.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/FadeRecursively.h"
#include "quorvel/controls/ZelkLEDNumber.h"
#include "quorvel/scene/Director.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/NodeGeometry.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/Variant.h"
#include "screens/squad/MenuUpdateSkill.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using namespace battlenodes;
using QuorvelLib::Actor;

// The lead skill's slot in the skill texts.
constexpr int kLeadSkillSlot = 3;
// The glyph the goal display shows between the two scores.
constexpr int kScoreDashGlyph = 95;
constexpr unsigned kGoalDigitSize = 29;
// The goal animation's places of the two scores and the dash between them.
constexpr const char* kGoalDigitSpots[] = {"score0", "score1", "-"};

// Made once: the names and paths longer than a string holds in place.
const std::string kGoalDigitsPicture = ferv::ScnAmazingBattle::kGoalDigitsImage;
const std::string kRoundIntervalNode = "nodeRoundInterval";

// The digits at a spot of the goal animation, made when it has none yet;
// null without a spot or a digits picture.
QuorvelLib::ZelkLEDNumber* goalDigits(engine::Node* spot) {
    // The search comes before any creation, so repeated calls for one spot give the same digits.
    // That is why showGoal can call this on a goal whose digits prepareSpares already made,
    // without stacking a second set.
    if (spot == nullptr) return nullptr;
    for (engine::Node* child : spot->getChildren())
        if (auto* digits = dynamic_cast<QuorvelLib::ZelkLEDNumber*>(child)) return digits;
    // Without its picture there are no digits: asked first, so that none are
    // made only to be dropped at every goal.
    if (engine::TextureCache::getInstance()->addImage(kGoalDigitsPicture) == nullptr)
        return nullptr;
    QuorvelLib::ZelkLEDNumber* digits =
        QuorvelLib::ZelkLEDNumber::create(kGoalDigitsPicture, kGoalDigitSize);
    if (digits != nullptr) spot->addChild(digits);
    return digits;
}
// Rounds whose number texts are made at set-up: more than a match plays.
constexpr size_t kPreparedRounds = 64;
// The room of the battle's buffer for node names and picture paths.
constexpr size_t kNameBufferRoom = 64;
// Cards are raised by this height and then moved down by the same amount, so the drop ends exactly
// where the layout put the node. Both uses in placeClubCards must keep sharing the value.
constexpr float kCardDrop = 600.f;

// Puts the value under the key, in the entry made ahead for the key when
// there is one.
template <class Map>
void placeEntry(Map& map, Map& ahead, int key, const typename Map::mapped_type& value) {
    // Taking the whole map node out of the ahead map and changing its value lets it move into the
    // target without a new allocation. The key stays the same; only the value is replaced.
    typename Map::node_type entry = ahead.extract(key);
    if (entry.empty()) {
        map[key] = value;
        return;
    }
    entry.mapped() = value;
    auto placed = map.insert(std::move(entry));
    // An insert does not overwrite, so when the key is already in the map its old entry stays
    // there and has to be given the new value by hand. The result is then the same as that of the
    // plain assignment above.
    if (!placed.inserted) placed.position->second = value;
}

// The timeline plays once; the card's photo keeps its opacity, whatever the
// timeline's first keyframe says.
void playKeepingPhoto(Actor* card, const char* timeline) {
    // The opacity is read before the timeline starts, because starting it may already apply the
    // first keyframe. A card without a photo just plays the timeline; the 255 is then not used.
    engine::Node* photo = card->getControlByName("photo");
    const uint8_t opacity = photo != nullptr ? photo->getOpacity() : 255;
    playOnce(card, timeline);
    if (photo != nullptr) photo->setOpacity(opacity);
}

// Sets one absolute value on the node and on its whole subtree, so a child that was meant to be
// partly transparent loses its own value too.
void setOpacityTree(engine::Node* node, uint8_t opacity) {
    node->setOpacity(opacity);
    for (engine::Node* child : node->getChildren()) setOpacityTree(child, opacity);
}

}  // namespace

// ---- Introduction ------------------------------------------------------------------------

void ScnAmazingBattle::solver_update_GAME_LEFT_FADEIN() {
    // First step of the introduction: left cards, left captain, pan right, right cards, right
    // captain, pan back, referee. With both captains shown the waits add up to 2.5 + 3 + 1 + 2.5 +
    // 3 + 1 + 2 = 15 seconds, without them to 9, plus the frames the switches take.
    placeClubCards(0);
    playActionWithTimes("leftNameIn", 1);
    switchState(GAME_LEFT_FADEIN_WAITING);
}

void ScnAmazingBattle::solver_update_GAME_LEFT_FADEIN_WAITING() {
    // The cards' drop has to fit into this wait: card k starts after k * 0.1 seconds and falls for
    // one second, so the last of eleven (k = 10) lands after 2 seconds, leaving half a second
    // before the captain's turn.
    if (getStateTime() > 2.5f) switchState(GAME_LEADER_SKILL_0);
}

void ScnAmazingBattle::solver_update_GAME_LEADER_SKILL_0() {
    // showCaptain answers whether there was anything to show; without a captain or a lead skill
    // the three-second wait is left out and the view moves on at once.
    switchState(showCaptain(0) ? GAME_LEADER_SKILL_0_WAITING : GAME_LAND_TO_RIGHT);
}

void ScnAmazingBattle::solver_update_GAME_LEADER_SKILL_0_WAITING() {
    if (getStateTime() > 3.f) switchState(GAME_LAND_TO_RIGHT);
}

void ScnAmazingBattle::solver_update_GAME_LAND_TO_RIGHT() {
    // The pan takes one second and the waiting state lasts as long, so the right side's cards
    // start to fall when the view has arrived. Change both numbers together.
    moveLand(LandView::Right, 1.f);
    switchState(GAME_LAND_TO_RIGHT_WAITING);
}

void ScnAmazingBattle::solver_update_GAME_LAND_TO_RIGHT_WAITING() {
    if (getStateTime() > 1.f) switchState(GAME_RIGHT_FADEIN);
}

void ScnAmazingBattle::solver_update_GAME_RIGHT_FADEIN() {
    placeClubCards(1);
    playActionWithTimes("rightNameIn", 1);
    switchState(GAME_RIGHT_FADEIN_WAITING);
}

void ScnAmazingBattle::solver_update_GAME_RIGHT_FADEIN_WAITING() {
    if (getStateTime() > 2.5f) switchState(GAME_LEADER_SKILL_1);
}

void ScnAmazingBattle::solver_update_GAME_LEADER_SKILL_1() {
    switchState(showCaptain(1) ? GAME_LEADER_SKILL_1_WAITING : GAME_CENTER_LAND);
}

void ScnAmazingBattle::solver_update_GAME_LEADER_SKILL_1_WAITING() {
    if (getStateTime() > 3.f) switchState(GAME_CENTER_LAND);
}

void ScnAmazingBattle::solver_update_GAME_CENTER_LAND() {
    moveLand(LandView::Centre, 1.f);
    switchState(GAME_CENTER_LAND_WAITING);
}

void ScnAmazingBattle::solver_update_GAME_CENTER_LAND_WAITING() {
    if (getStateTime() > 1.f) switchState(GAME_REF_START);
}

void ScnAmazingBattle::solver_update_GAME_REF_START() {
    // The referee effect is optional: without it the names still leave and the two-second wait
    // still runs, so the match start does not depend on the layout being there.
    if (Actor* referee = effectActor(kRefereeFile)) {
        engine::Node* holder = getControlByName("nodeRef");
        (holder != nullptr ? holder : this)->addChild(referee);
        playOnce(referee, "action");
    }
    playActionWithTimes("nameOut", 1);
    switchState(GAME_REF_START_WAITING);
}

void ScnAmazingBattle::solver_update_GAME_REF_START_WAITING() {
    if (getStateTime() <= 2.f) return;
    createBall();
    // One before the first round. closeRound announces round RoundIndex_ + 2, so 1 here, and the
    // waiting state then raises the index to 0, the first record.
    RoundIndex_ = -1;
    playOnce(topBar_, "fadein");
    switchState(GAME_ROUND_CLOSE);
}

void ScnAmazingBattle::prepareClubCards(int side) {
    // Builds the side's pitch cards ahead without placing them. The conditions match those of
    // placeClubCards: an id that fits an int, a player the club knows and an existing spot; a card
    // prepared under looser conditions would not be picked up there.
    AClub& owner = club(side);
    const ks::TeamFormation* formation = owner.getCurrentFormation();
    if (formation == nullptr) return;
    std::map<int, Actor*>& prepared = preparedCards_[side];
    for (const auto& [code, id64] : formation->TeamPositions.position2players) {
        // The formation holds 64-bit ids while the maps are keyed by int. Zero, negative and too
        // large ids are dropped before the cast, so it cannot change a value.
        if (id64 <= 0 || id64 > INT32_MAX) continue;
        const int id = static_cast<int>(id64);
        if (!owner.getPlayer(id) || prepared.count(id) != 0) continue;
        if (pitchNode(cardSpotName(side, code, *formation)) == nullptr) continue;
        if (Actor* card = BattleCards::buildPitchCard(owner.getPlayer(id)->getPlayerData(), this)) {
            // Nothing is the card's parent yet, so the retain keeps it alive until placeClubCards
            // takes it over and gives this reference up.
            card->retain();
            prepared[id] = card;
            // Placeholder entries: the null and the zero position are overwritten by placeEntry
            // when the card is placed.
            allCardsAhead_[id] = nullptr;
            homesAhead_[id] = engine::Vec2(0.f, 0.f);
        }
    }
}

void ScnAmazingBattle::prepareSpares() {
    // The panels every round shows, made now and held until placed.
    if (coach_ == nullptr && (coach_ = Actor::create(kCoachFile, this)) != nullptr) {
        coach_->retain();
        // The list remembers which actors carry an extra reference from here, separately from the
        // members, which go on pointing to them after they are placed.
        heldAhead_.push_back(coach_);
    }
    if (roundPanel_ == nullptr && (roundPanel_ = Actor::create(kRoundPanelFile, this)) != nullptr) {
        roundPanel_->retain();
        heldAhead_.push_back(roundPanel_);
    }
    // Both pointers are checked because createBall moves the ball from ballAhead_ to ball_ and
    // clears the first; asking for ballAhead_ alone would make a second ball once the first is on
    // the pitch.
    if (ball_ == nullptr && ballAhead_ == nullptr &&
        (ballAhead_ = Actor::create(kBallFile, this)) != nullptr) {
        ballAhead_->retain();
        heldAhead_.push_back(ballAhead_);
    }
    if (ballAhead_ != nullptr) allCardsAhead_[kBallId] = nullptr;
    // The pitch's lists hold both elevens and the ball; the round lists
    // what the rounds' tactics and players need.
    const size_t onPitch = preparedCards_[0].size() + preparedCards_[1].size() + 1;
    // The count comes from the prepared cards, so both sides must have been through
    // prepareClubCards before this runs. Two full elevens and the ball give 11 + 11 + 1 = 23. The
    // head cards further down rely on the same order.
    items_.reserve(onPitch);
    depth_.reserve(onPitch);
    bystanders_.reserve(onPitch);
    pausedCards_.reserve(BattleSlots::kCount);
    reserveRoundRoom();
    nameBuffer_.reserve(kNameBufferRoom);
    // The round numbers' pictures and texts, for as many rounds as a match
    // has; a longer record has the rest made as they come.
    const size_t rounds = std::min<size_t>(GameResult_.RoundRecords.size(), kPreparedRounds);
    // Cleared first, so a repeated set-up starts again from round 1. Index i holds round i + 1 in
    // both lists, the relation closeRound uses to look them up.
    roundNumberFiles_.clear();
    roundNumberTexts_.clear();
    roundNumberFiles_.reserve(rounds);
    roundNumberTexts_.reserve(rounds);
    for (size_t coming = 1; coming <= rounds; ++coming) {
        const int number = static_cast<int>(coming);
        roundNumberFiles_.push_back(
            QuorvelLib::string_format("%s/%d.png", kRoundNumberFolder, number));
        roundNumberTexts_.push_back(ui::formatText(kRoundNumberText, {number}));
    }
    // The head card of each player a round names, as the round will ask for
    // it: only a player with a pitch card takes part.
    std::set<int> named;
    for (const ks::RoundRecord& round : GameResult_.RoundRecords) {
        // Any club number other than 0 counts as side 1, and the defenders get the opposite side.
        // With AttackClub 1 the attackers are looked up on side 1 and the defenders on side 0.
        const int attackSide = round.AttackClub == 0 ? 0 : 1;
        const struct {
            int32_t id;
            int side;
        } slots[] = {{round.AttackPlayer0, attackSide},     {round.AttackPlayer1, attackSide},
                     {round.AttackPlayer2, attackSide},     {round.DefendPlayer0, 1 - attackSide},
                     {round.DefendPlayer1, 1 - attackSide}, {round.DefendPlayer2, 1 - attackSide}};
        for (const auto& [id, side] : slots) {
            if (id <= 0 || preparedCards_[side].count(id) == 0) continue;
            // The sign keeps the sides apart, so that one player id fielded by both clubs gets two
            // cards: id 7 is kept under 7 for the left and under -7 for the right. This works
            // because ids of zero and below were skipped just before.
            const int key = side == 0 ? id : -id;
            // A player usually appears in several rounds; the set lets the first mention through
            // and skips the rest, so one head card is built per player and side.
            if (!named.insert(key).second) continue;
            std::shared_ptr<APlayer> player = club(side).getPlayer(id);
            if (!player) continue;
            spares_.keep(BattleCards::kHeadCardFile, key,
                         BattleCards::buildHeadCard(player->getPlayerData(), this));
        }
    }
    // The effects of every round (a duel names both of its players), and the
    // goal's when one is scored.
    bool scored = false;
    // A single round won by the attack is enough. In a goalless match the goal effect is not made
    // ahead.
    for (const ks::RoundRecord& round : GameResult_.RoundRecords) scored |= round.IsAttackWin;
    // A duel's break may still play when the next duel's comes.
    for (const char* file : {kRefereeFile, kNameEffectFile, kNameEffectFile, kBreakEffectFile,
                             kBreakEffectFile, kShotEffectFile})
        spares_.keep(file, 0, oneShotActor(file, this));
    // A captain with a lead skill is shown with it, one side after the other.
    for (int side = 0; side < 2; ++side) {
        std::shared_ptr<APlayer> captain = club(side).getCaptain();
        if (captain && captain->getLeadSkillInfo() != nullptr)
            spares_.keep(kLeaderFile, 0, oneShotActor(kLeaderFile, this));
    }
    // The goal's with its score digits, which a kept one then has already.
    if (Actor* goal = scored ? oneShotActor(kGoalFile, this) : nullptr) {
        for (const char* spot : kGoalDigitSpots) goalDigits(goal->getControlByName(spot));
        spares_.keep(kGoalFile, 0, goal);
    }
}

void ScnAmazingBattle::placeClubCards(int side) {
    // Puts a side's cards on the pitch and starts their drop. A card made by prepareClubCards is
    // used when there is one, otherwise it is built now, so the battle also works without the
    // preparation, just with more work in this frame.
    AClub& owner = club(side);
    const ks::TeamFormation* formation = owner.getCurrentFormation();
    if (formation == nullptr) return;
    std::map<int, Actor*>& cards = sideCards(side);
    std::map<int, Actor*>& prepared = preparedCards_[side];
    for (const auto& [code, id64] : formation->TeamPositions.position2players) {
        if (id64 <= 0 || id64 > INT32_MAX) continue;
        const int id = static_cast<int>(id64);
        // A card listed twice keeps its first spot.
        if (!owner.getPlayer(id) || cards.count(id) != 0) continue;
        engine::Node* spot = pitchNode(cardSpotName(side, code, *formation));
        if (spot == nullptr) continue;
        const ks::Player& player = owner.getPlayer(id)->getPlayerData();
        Actor* built = nullptr;
        // The prepared card's entry moves into the side's cards.
        std::map<int, Actor*>::node_type entry = prepared.extract(id);
        if (!entry.empty()) {
            built = entry.mapped();
            // Gives up the reference taken in prepareClubCards, but not at once: the card stays
            // alive through this frame, long enough to be put on the pitch, where its parent holds
            // it.
            built->autorelease();
        } else {
            built = BattleCards::buildPitchCard(player, this);
        }
        Actor* card = BattleCards::placePitchCard(built, player, realLand_, spot);
        // A card that could not be placed is entered in none of the lists, so the later loops over
        // cards do not meet a null.
        if (card == nullptr) continue;
        // The resting place for the whole match: resetCards puts the card back here before each
        // round. It is read before anything moves the card.
        const engine::Vec2 home = card->getPosition();
        card->setAnchorPoint(engine::Vec2(1.f, 0.f));
        placeEntry(allCards_, allCardsAhead_, id, card);
        // The extracted entry still has this id as its key, and the check at the top of the loop
        // found the id missing from the side's cards, so the insert takes effect.
        if (!entry.empty()) {
            entry.mapped() = card;
            cards.insert(std::move(entry));
        } else {
            cards[id] = card;
        }
        placeEntry(homes_, homesAhead_, id, home);
        items_.push_back(card);
        // The right side faces the other way. Flipping a node below the flipped root a second time
        // cancels the mirroring for it, so such a node reads normally again.
        if (side == 1) {
            if (engine::Node* face = card->getControlByName("root")) face->setScaleX(-1.f);
            for (const char* name : {"property", "advance"})
                if (engine::Node* node = card->getControlByName(name)) node->setScaleX(-1.f);
            showNode(card->getControlByName("t0"), false);
        } else {
            showNode(card->getControlByName("t1"), false);
        }
    }
    int k = 0;
    // The cards fall in ascending order of player id, the order of the map, not in the order of
    // their places in the formation.
    for (const auto& entry : cards) {
        Actor* card = entry.second;
        card->stopAllActions();
        if (engine::Node* drop = card->getControlByName("rootAnim")) {
            drop->setPositionY(drop->getPositionY() + kCardDrop);
            // Hidden while it waits above its spot; the Show after the delay brings it back just
            // as it starts to fall. Without it the later cards would hang in view, the eleventh
            // for a whole second.
            drop->setVisible(false);
            drop->runAction(engine::Sequence::create(
                {engine::DelayTime::create(static_cast<float>(k) * 0.1f), engine::Show::create(),
                 engine::Spawn::create({engine::EaseBounceOut::create(engine::MoveBy::create(
                                            1.f, engine::Vec2(0.f, -kCardDrop))),
                                        FadeInRecursively::create(0.5f)})}));
        }
        ++k;
    }
}

bool ScnAmazingBattle::showCaptain(int side) {
    std::shared_ptr<APlayer> captain = club(side).getCaptain();
    if (!captain || captain->getLeadSkillInfo() == nullptr) return false;
    std::map<int, Actor*>& cards = sideCards(side);
    auto found = cards.find(captain->getInstantId());
    if (found != cards.end()) {
        // Stops an action with the round tag first, so two movements do not work on the card's
        // position at once. The jump has no offset: the card rises 60 and is back where it stood
        // after 0.8 seconds.
        found->second->stopActionByTag(kRoundTag);
        engine::ActionInterval* jump =
            engine::JumpBy::create(0.8f, engine::Vec2(0.f, 0.f), 60.f, 1);
        jump->setTag(kRoundTag);
        found->second->runAction(jump);
    }
    Actor* leader = effectActor(kLeaderFile);
    engine::Node* anchor = getControlByName(side == 0 ? "c0" : "c1");
    // The return value does not depend on this effect: with a lead skill the state still waits its
    // three seconds, even if the layout gave no actor.
    if (leader != nullptr) {
        (anchor != nullptr ? anchor : this)->addChild(leader);
        playOnce(leader, "action");
        BattleCards::setTeamColours(leader, side == 1);
        if (side == 1) BattleCards::mirrorTexts(leader);
        MenuUpdateSkill::SkillInfo texts =
            MenuUpdateSkill::getSkillInfo(captain->getPlayerData(), kLeadSkillSlot);
        setText(leader, "FT1", texts["desc"]);
        setText(leader, "FT0", texts["namelevel"]);
    }
    return true;
}

void ScnAmazingBattle::createBall() {
    // Safe to call again: a ball already on the pitch is kept, and the lists do not get it twice.
    if (ball_ != nullptr) return;
    ball_ = ballAhead_ != nullptr ? ballAhead_ : Actor::create(kBallFile, this);
    ballAhead_ = nullptr;
    if (ball_ == nullptr) return;
    if (ball_->getChildrenCount() == 0)
        engine::log("battle: the ball's layout %s cannot be read", kBallFile);
    realLand_->addChild(ball_);
    if (engine::Node* centre = pitchNode("landCenter"))
        ball_->setPosition(QuorvelLib::positionOfNode(realLand_, centre));
    placeEntry(allCards_, allCardsAhead_, kBallId, ball_);
    items_.push_back(ball_);
}

// ---- The round loop ------------------------------------------------------------------------

void ScnAmazingBattle::solver_update_GAME_ROUND_CLOSE() {
    // Starts the cycle of a round. Closing, view, cards and coach panel wait 0.5 + 0.5 + 1.2 + 0.2
    // = 2.4 seconds before the command lines begin, unless the set-up switches elsewhere.
    closeRound();
    switchState(GAME_ROUND_CLOSE_WAITING);
}

void ScnAmazingBattle::solver_update_GAME_ROUND_CLOSE_WAITING() {
    if (getStateTime() < 0.5f) return;
    // The half second before this lets the cards play their hide timeline; putting them back
    // earlier would show them jumping home. The reset also has to come before setUpRound, or it
    // would undo what the round arranges.
    resetCards();
    RoundIndex_ = std::max(RoundIndex_ + 1, 0);
    // The index is raised before the check. With 9 records, index 8 is the last round and 9 ends
    // the match; an empty list ends it at once, as 0 is not below 0.
    if (static_cast<size_t>(RoundIndex_) >= GameResult_.RoundRecords.size()) {
        switchState(GAME_MATCH_END);
        return;
    }
    setUpRound();
    // Line 0 may have switched the state itself (or the round had no lines).
    if (getState() == GAME_ROUND_CLOSE_WAITING) switchState(GAME_LAND_TO_BATTLE);
}

void ScnAmazingBattle::solver_update_GAME_LAND_TO_BATTLE() {
    focusBall(0.5f);
    switchState(GAME_LAND_TO_BATTLE_WAITING);
}

void ScnAmazingBattle::solver_update_GAME_LAND_TO_BATTLE_WAITING() {
    if (getStateTime() >= 0.5f) switchState(GAME_PLAYER_FADE_OUT);
}

void ScnAmazingBattle::solver_update_GAME_PLAYER_FADE_OUT() {
    forEachCard([](int, Actor* card) { playKeepingPhoto(card, "show"); });
    if (ball_ != nullptr) {
        ball_->setTag(kRoundTag);
        ball_->playAction("move");
    }
    showNode(realLand_, true);
    switchState(GAME_PLAYER_FADE_OUT_WAITING);
}

void ScnAmazingBattle::solver_update_GAME_PLAYER_FADE_OUT_WAITING() {
    if (getStateTime() >= 1.2f) switchState(GAME_COACH_LUANRU);
}

void ScnAmazingBattle::solver_update_GAME_COACH_LUANRU() {
    showCoach();
    switchState(GAME_COACH_LUANRU_WAITING);
}

void ScnAmazingBattle::solver_update_GAME_COACH_LUANRU_WAITING() {
    if (getStateTime() >= 0.2f) switchState(GAME_STEP_ACTION);
}

void ScnAmazingBattle::solver_update_GAME_STEP_ACTION() {
    // The sign is tested before the cast, since a negative number turned into size_t would become
    // huge. A round without lines, or one whose last line is done, goes on to the close.
    if (nextLine_ >= 0 && static_cast<size_t>(nextLine_) < lineCount_) {
        // Switched first, so that a line's own switch wins and ends the round's lines.
        switchState(GAME_STEP_ACTION_WAITING);
        runLine(nextLine_);
    } else {
        switchState(GAME_ROUND_CLOSE);
    }
}

void ScnAmazingBattle::solver_update_GAME_STEP_ACTION_WAITING() {
    if (getStateTime() < StepWaitingTime_) return;
    nextLine_ += 1;
    // Reset before the next line runs, so a wait holds for the line that asked for it. A line that
    // sets none is followed by the next as soon as the waiting state is updated.
    StepWaitingTime_ = 0.f;
    switchState(GAME_STEP_ACTION);
}

void ScnAmazingBattle::solver_update_GAME_GOAL() {
    showGoal();
    switchState(GAME_GOAL_WATING);
}

void ScnAmazingBattle::solver_update_GAME_GOAL_WATING() {
    if (getStateTime() >= 3.f) switchState(GAME_ROUND_CLOSE);
}

// Nothing is shown here; the state just gives the end of an attack two seconds before the round
// closes. A goal takes three, for its animation.
void ScnAmazingBattle::solver_update_GAME_ATTACKEND() { switchState(GAME_ATTACKEND_WAITING); }

void ScnAmazingBattle::solver_update_GAME_ATTACKEND_WAITING() {
    if (getStateTime() >= 2.f) switchState(GAME_ROUND_CLOSE);
}

void ScnAmazingBattle::closeRound() {
    if (roundPanel_ == nullptr) roundPanel_ = Actor::create(kRoundPanelFile, this);
    // The panel is attached once and stays: later rounds find a parent and only replay its
    // timeline with a new number.
    if (roundPanel_ != nullptr && roundPanel_->getParent() == nullptr) {
        engine::Node* holder = getControlByName(kRoundIntervalNode);
        (holder != nullptr ? holder : this)->addChild(roundPanel_);
    }
    showNode(coach_, false);
    scaleNode(getControlByName("abilityNodeL"), 0.f);
    scaleNode(getControlByName("abilityNodeR"), 0.f);
    // RoundIndex_ is the zero-based round just played and the display counts from 1, hence 2.
    // After index 0 it shows 2; after the last of 9 rounds it would be 10, which is out of range,
    // so neither panel nor top bar changes.
    const int coming = RoundIndex_ + 2;
    if (coming >= 1 && static_cast<size_t>(coming) <= GameResult_.RoundRecords.size()) {
        // Made at set-up; a result given later has its texts made here.
        const size_t index = static_cast<size_t>(coming - 1);
        if (index >= roundNumberFiles_.size() || index >= roundNumberTexts_.size() ||
            roundNumberFiles_[index].empty()) {
            // Growing to index + 1 may leave empty names in between; the test for an empty name
            // above fills such a gap when its round comes. Both lists keep the same length.
            roundNumberFiles_.resize(std::max(roundNumberFiles_.size(), index + 1));
            roundNumberTexts_.resize(roundNumberFiles_.size());
            roundNumberFiles_[index] =
                QuorvelLib::string_format("%s/%d.png", kRoundNumberFolder, coming);
            roundNumberTexts_[index] = ui::formatText(kRoundNumberText, {coming});
        }
        if (roundPanel_ != nullptr) {
            if (auto* number = roundPanel_->getControlByName<engine::Sprite>("roundNum"))
                QuorvelLib::changeSpriteFile(number, roundNumberFiles_[index]);
            playOnce(roundPanel_, "action");
        }
        setTopBarText("round", roundNumberTexts_[index]);
    }
    forEachCard([](int, Actor* card) {
        // A card with the run tag is left out, so the hide timeline does not start on it.
        if (card->getTag() != kRunTag) playKeepingPhoto(card, "hide");
    });
}

void ScnAmazingBattle::resetCards() {
    forEachCard([this](int id, Actor* card) {
        // The ball has no entry among the homes, as placeClubCards is what fills them; it is put
        // back to the pitch centre separately below.
        auto home = homes_.find(id);
        if (home != homes_.end()) card->setPosition(home->second);
        loopTimeline(card, "idle");
        // The hide and show timelines can leave parts faded, so the whole card is made opaque
        // again, photo included. playKeepingPhoto then has a full value to preserve in the next
        // round.
        setOpacityTree(card, 255);
        if (engine::Node* legend = card->getControlByName("legendNode"))
            legend->removeAllChildrenWithCleanup(true);
        if (engine::Node* select = card->getControlByName("select")) {
            select->setVisible(false);
            select->setScale(1.f);
        }
        showNode(card->getControlByName("shadow"), true);
        card->setVisible(true);
    });
    if (ball_ != nullptr) {
        loopTimeline(ball_, "idle");
        if (engine::Node* ballRoot = ball_->getControlByName("ballRoot"))
            ballRoot->setPosition(engine::Vec2(0.f, 0.f));
        if (engine::Node* centre = pitchNode("landCenter"))
            ball_->setPosition(QuorvelLib::positionOfNode(realLand_, centre));
    }
    holder_ = nullptr;
}

Actor* ScnAmazingBattle::effectActor(const char* file) {
    // Key 0 is the one prepareSpares files these effects under, so the actors made ahead are used
    // up before a new one has to be built in the middle of play.
    if (Actor* kept = spares_.take(file, 0)) {
        kept->setAutoFree(true);
        return kept;
    }
    Actor* actor = oneShotActor(file, this);
    spares_.keep(file, 0, actor);
    return actor;
}

void ScnAmazingBattle::showCoach() {
    if (coach_ == nullptr) coach_ = Actor::create(kCoachFile, this);
    if (coach_ == nullptr) return;
    coach_->setVisible(true);
    setText(coach_, "tacticsName", tacticName_);
    AClub& attacker = attackingClub();
    const int32_t teamId = attacker.getTeamData().TeamID;
    std::shared_ptr<APlayer> captain = attacker.getCaptain();
    const std::string captainProfile = captain ? captain->getPlayerData().Profile : std::string();
    GlobalData* data = GlobalData::sharedGlobalData();
    // A guild replay looks the team up among the emblems, any other match among the profiles. A
    // team missing from the table falls back to the attacking captain's profile, and without a
    // captain to an empty name, for which no picture is set.
    const bool guild = data->getReplayGuild();
    const GlobalData::NameMap& pictures = guild ? data->getId2Emblem() : data->getId2Profile();
    auto picture = pictures.find(teamId);
    const std::string name = picture != pictures.end() ? picture->second : captainProfile;
    showNode(coach_->getControlByName(guild ? "avatar" : "emblem"), false);
    showNode(coach_->getControlByName(guild ? "emblem" : "avatar"), true);
    if (!name.empty()) {
        if (guild)
            data->setEmblem(name.c_str(), coach_, "");
        else
            data->setAvatar(name.c_str(), coach_, "");
    }
    engine::Node* anchor = getControlByName(leftAttacks_ ? "cl" : "cr");
    if (anchor == nullptr) anchor = this;
    if (coach_->getParent() != anchor) {
        // Leaving the old parent may drop the last reference, so one is held across the move.
        // Removing without cleanup keeps the panel's actions. The move happens only when the
        // attacking side, and with it the anchor, has changed.
        coach_->retain();
        coach_->removeFromParentAndCleanup(false);
        anchor->addChild(coach_);
        coach_->release();
        coach_->setPosition(engine::Vec2(0.f, 0.f));
    }
    playOnce(coach_, leftAttacks_ ? "left" : "right");
}

void ScnAmazingBattle::showGoal() {
    // Lets go of the digits of the previous goal and nulls the pointers, even if no new goal actor
    // can be made. The loop variable is a reference to the pointer so that the member itself is
    // cleared.
    for (QuorvelLib::ZelkLEDNumber*& digits : scoreDigits_) engine::releaseAndClear(digits);
    Actor* goal = effectActor(kGoalFile);
    if (goal == nullptr) return;
    engine::Node* holder = getControlByName("goalNode");
    (holder != nullptr ? holder : this)->addChild(goal);
    for (int i = 0; i < 3; ++i) {
        QuorvelLib::ZelkLEDNumber* digits = goalDigits(goal->getControlByName(kGoalDigitSpots[i]));
        if (digits == nullptr) continue;
        if (i == 2) {
            digits->setNumber(kScoreDashGlyph, true);
        } else {
            digits->setNumber(i == 0 ? Score0_ : Score1_, true);
            scoreDigits_[i] = digits;
            // The two score displays are retained because the pointers are kept beyond this call
            // and must stay valid if the goal actor goes away. The dash is not remembered and
            // needs no extra reference.
            digits->retain();
        }
    }
    QuorvelLib::rotateNode(goal->getControlByName("light0"), -2.f);
    playOnce(goal, "action");
}

// ---- End -----------------------------------------------------------------------------------

void ScnAmazingBattle::solver_update_GAME_MATCH_END() {
    // A duration of 0 here, unlike the one-second pans of the introduction. The second of waiting
    // that follows is for the top bar's fade-out.
    moveLand(LandView::Centre, 0.f);
    playOnce(topBar_, "fadeout");
    resetSpeed();
    switchState(GAME_MATCH_END_WAITING);
}

void ScnAmazingBattle::solver_update_GAME_MATCH_END_WAITING() {
    if (getStateTime() >= 1.f) handOn();
}

void ScnAmazingBattle::solver_update_GAME_SKIP() {
    playOnce(topBar_, "fadeout");
    resetSpeed();
    if (s_currentAmazingBattle == this) s_currentAmazingBattle = nullptr;
    // The top bar may still show the score of the round that was cut short, so the final result is
    // written before the end screen takes over, with no wait in between.
    setTopBarText("score0", std::to_string(GameResult_.Score0));
    setTopBarText("score1", std::to_string(GameResult_.Score1));
    handOn();
}

void ScnAmazingBattle::handOn() {
    // Cleared only when it points to this battle, so a pointer to another one stays. The switch
    // that follows takes the battle out of its waiting state; otherwise the next update would call
    // handOn again and push a second end screen.
    if (s_currentAmazingBattle == this) s_currentAmazingBattle = nullptr;
    switchState(GAME_HANDED_ON);
    QuorvelLib::Scene* next = createEndScreen(GameResult_);
    ui::setTouch(false);
    if (next != nullptr) QuorvelLib::Director::pushScene(next);
}

}  // namespace ferv

namespace ferv {

QuorvelLib::Scene* ScnAmazingBattle::createEndScreen(const ks::GameResult& result) {
    // One nonzero penalty score is enough, so 1:0 leads to the shoot-out and 0:0 does not. This is
    // decided first; the replay flag is not looked at in that case.
    if (result.PenaltyScore0 != 0 || result.PenaltyScore1 != 0) return ScnPenaltyKick::create();
    GlobalData* data = GlobalData::sharedGlobalData();
    if (!data->getReplayMode()) return ScnGameEnd::create();
    // The flag is used up here, so the next match to end is not taken for a replay unless the mode
    // is set again.
    data->setReplayMode(false);
    return ScnGameEndReplay::create();
}

}  // namespace ferv
