// The battle's actions that the command lines call through the script
// functions of the same names. Names that are not round cards of the current
// round are ignored; no action reports an error to the script.
#include <algorithm>
#include <string_view>

#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/FadeRecursively.h"
#include "quorvel/util/NodeGeometry.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using battlenodes::loopTimeline;
using battlenodes::playOnce;
using QuorvelLib::Actor;

// The tactic whose three attacker names all stand for the last attacker.
std::string_view nameOf(const char* card) { return card != nullptr ? card : ""; }

}  // namespace

// ---- Line timing and state switches ---------------------------------------------------------

void ScnAmazingBattle::checkPlayer(const char* card, int lines) {
    // The waiting time is cleared whether or not the card is in the round; only the skip depends
    // on the lookup. With lines at 3 and no such card, nextLine_ moves on by 3, and a negative
    // count moves it by 0.
    StepWaitingTime_ = 0.f;
    // Lines are only ever skipped forward.
    if (getRoundCard(nameOf(card)) == nullptr) nextLine_ += std::max(lines, 0);
}

// Picks the next state from the round's flag: a won attack leads to GAME_GOAL, while a lost one,
// or no current round, leads to GAME_ROUND_CLOSE.
void ScnAmazingBattle::showGoalEffect() {
    const ks::RoundRecord* round = getCurrentRound();
    switchState(round != nullptr && round->IsAttackWin ? GAME_GOAL : GAME_ROUND_CLOSE);
}

void ScnAmazingBattle::nextRound() { switchState(GAME_ROUND_CLOSE); }

void ScnAmazingBattle::attackEnd() { switchState(GAME_ATTACKEND); }

// ---- Queries of the round ------------------------------------------------------------------------

bool ScnAmazingBattle::win(int slot) {
    // Slots 0 and 1 compare the powers strictly, so a tie such as 500 against 500 goes to the
    // defender. Slot 2 takes the stored flag and does not look at its powers. doResultAnim picks
    // the winner's side from this answer.
    const ks::RoundRecord* round = getCurrentRound();
    if (round == nullptr) return false;
    switch (slot) {
        case 0:
            return round->AttackPower0 > round->DefendPower0;
        case 1:
            return round->AttackPower1 > round->DefendPower1;
        case 2:
            return round->IsAttackWin;
        default:
            return false;
    }
}

// The argument is not read; the answer is the flag that showGoalEffect branches on, and false
// without a round.
bool ScnAmazingBattle::goal(int) {
    const ks::RoundRecord* round = getCurrentRound();
    return round != nullptr && round->IsAttackWin;
}

bool ScnAmazingBattle::isPlayerExist(const char* card) {
    return getRoundCard(nameOf(card)) != nullptr;
}

// ---- The ball ---------------------------------------------------------

void ScnAmazingBattle::catchBall(const char* card) {
    QuorvelLib::Actor* holder = getRoundCard(nameOf(card));
    if (holder == nullptr) return;
    // The next flyBall plays its throw on this card and then clears holder_, so one catch serves
    // one flight. An unknown name has returned above and left the former holder in place.
    holder_ = holder;
    loopTimeline(ball_, "idle");
}

// ---- Points ------------------------------------------------------------------------------------------

void ScnAmazingBattle::regPoint(const char* name, int code) {
    if (name == nullptr) return;
    if (code == 1000 || code == -1000) {
        // A shot aims at the defending goal.
        const int goalSide = leftAttacks_ ? 1 : 0;
        // The percentage is drawn anew for each call, so shots with the same code differ. With the
        // left side attacking, goalSide is 1 and the aim lies between the spots 11011 and 11012.
        const engine::Vec2 aim = pointBetween(QuorvelLib::string_format("%d1011", goalSide),
                                              QuorvelLib::string_format("%d1012", goalSide),
                                              engine::Random::nextInt(0, 99));
        points_.set(name, aim);
        // saveBall finds this copy by putting "save_" before its side argument, so that argument
        // has to be the name registered here. The keeper then dives to the very point the shot
        // aims at.
        points_.set(nameBuffer_.assign("save_").append(name), aim);
        // goalBall reads this fixed name. The point has its own draw between two other spots, so
        // it does not follow the percentage of the aim.
        points_.set("goalpos", pointBetween(QuorvelLib::string_format("%d1001", goalSide),
                                            QuorvelLib::string_format("%d1002", goalSide),
                                            engine::Random::nextInt(0, 99)));
        return;
    }
    // Positive codes name spots of the attacking side, the others spots of
    // the defending side.
    const int attackSide = leftAttacks_ ? 0 : 1;
    // With the left side attacking, code 5 gives node "05" and code -10 gives node "110". Code 0
    // falls to the defending side, as the test is code >= 1.
    const int side = code >= 1 ? attackSide : 1 - attackSide;
    const std::string node = QuorvelLib::string_format("%d%d", side, code >= 1 ? code : -code);
    engine::Vec2 point = spotPosition(node);
    point.x += static_cast<float>(engine::Random::nextInt(0, 49) - 25);
    // The keepers and the goal-line spots stay on their line.
    const bool onLine = node == "010" || node == "110" || node == "02048" || node == "12048";
    if (!onLine) point.y += static_cast<float>(engine::Random::nextInt(0, 49) - 25);
    points_.set(name, point);
}

void ScnAmazingBattle::regPoint2(const char* name, const char* from, const char* to,
                                 float percent) {
    if (name == nullptr) return;
    // Both ends are read before the result is stored, so name may repeat from or to. The
    // percentage is not limited: 0 gives from, 100 gives to, and 25 between x 100 and x 300 gives
    // 150.
    const engine::Vec2 a = getPoint(nameOf(from));
    const engine::Vec2 b = getPoint(nameOf(to));
    points_.set(name, engine::Vec2(a.x + (b.x - a.x) * percent / 100.f,
                                   a.y + (b.y - a.y) * percent / 100.f));
}

engine::Vec2 ScnAmazingBattle::spotPosition(const std::string& node) const {
    engine::Node* spot = pitchNode(node);
    // A missing spot or land gives the origin instead of an error, and the callers go on with it
    // as with any other point.
    if (spot == nullptr || realLand_ == nullptr) return engine::Vec2(0.f, 0.f);
    return QuorvelLib::positionOfNode(realLand_, spot);
}

engine::Vec2 ScnAmazingBattle::pointBetween(const std::string& from, const std::string& to,
                                            int percent) const {
    const engine::Vec2 a = spotPosition(from);
    const engine::Vec2 b = spotPosition(to);
    const float k = static_cast<float>(percent) / 100.f;
    return engine::Vec2(a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k);
}

// ---- Card moves ----------------------------------------------------------------------------------------

void ScnAmazingBattle::movePlayer(const char* card, const char* point, float seconds) {
    Actor* actor = getRoundCard(nameOf(card));
    if (actor == nullptr) return;
    runCard(actor, getPoint(nameOf(point)), seconds);
}

void ScnAmazingBattle::gotoBall(const char* card, float seconds, float dx) {
    Actor* actor = getRoundCard(nameOf(card));
    if (actor == nullptr || ball_ == nullptr) return;
    // The earlier run has to stop first, as two moves on one card would both set its position. The
    // target is read once from the ball, so the card does not follow a ball that moves on later;
    // dx keeps it to one side.
    actor->stopActionByTag(kRunTag);
    const engine::Vec2 ball = ball_->getPosition();
    runCard(actor, engine::Vec2(ball.x + dx, ball.y), seconds);
}

// The tag on the action lets gotoBall and stopCard end the run later. The card must not be null,
// which the callers check.
void ScnAmazingBattle::runCard(Actor* card, const engine::Vec2& target, float seconds) {
    engine::Action* run = engine::MoveTo::create(seconds, target);
    run->setTag(kRunTag);
    card->runAction(run);
    card->playAction("move");
}

void ScnAmazingBattle::playerAnim(const char* card, const char* timeline) {
    if (timeline == nullptr) return;
    loopTimeline(getRoundCard(nameOf(card)), timeline);
}

void ScnAmazingBattle::playerAnim2(const char* card, const char* timeline, int times) {
    Actor* actor = getRoundCard(nameOf(card));
    if (actor == nullptr || timeline == nullptr) return;
    actor->playActionWithTimes(timeline, times);
}

void ScnAmazingBattle::pausePlayer(const char* card) {
    Actor* actor = getRoundCard(nameOf(card));
    if (actor == nullptr) return;
    actor->pauseAnimation();
    // A card is listed once however often it is paused. moveUnder reads the list to tell which
    // cards must stay paused.
    if (std::find(pausedCards_.begin(), pausedCards_.end(), actor) == pausedCards_.end())
        pausedCards_.push_back(actor);
}

void ScnAmazingBattle::resumePlayer(const char* card) {
    Actor* actor = getRoundCard(nameOf(card));
    if (actor == nullptr) return;
    actor->resumeAnimation();
    pausedCards_.erase(std::remove(pausedCards_.begin(), pausedCards_.end(), actor),
                       pausedCards_.end());
}

void ScnAmazingBattle::saveBall(const char* card, const char* side, float delay) {
    Actor* keeper = getRoundCard(nameOf(card));
    if (keeper == nullptr) return;
    keeper->playActionWithTimesAfterDelay("save", 6, delay);
    // The point exists under this name only after regPoint has registered a shot with code 1000 or
    // -1000. The dive waits for the same delay as the "save" timeline, so both start together.
    const engine::Vec2 target = getPoint(nameBuffer_.assign("save_").append(nameOf(side)));
    keeper->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay),
         engine::EaseBounceOut::create(engine::MoveTo::create(0.3f, target))}));
}

void ScnAmazingBattle::randomPlayer(int index, const char* point, float dx, float dy) {
    // The negative test comes before the cast, as a negative index would turn into a huge unsigned
    // number.
    if (index < 0 || static_cast<size_t>(index) >= bystanders_.size()) return;
    Actor* card = bystanders_[static_cast<size_t>(index)];
    const engine::Vec2 at = getPoint(nameOf(point));
    card->setPosition(engine::Vec2(at.x + dx, at.y + dy));
    playOnce(card, "idle");
    card->runAction(::FadeInRecursively::create(0.f));
    card->setVisible(true);
    card->setTag(kFadeInTag);
}

// Ends only the two tagged actions. Untagged ones, such as the dive that saveBall starts, go on.
void ScnAmazingBattle::stopCard(Actor* card) {
    card->stopActionByTag(kRunTag);
    card->stopActionByTag(kRoundTag);
}

void ScnAmazingBattle::moveUnder(Actor* card, engine::Node* parent) {
    if (card == nullptr || parent == nullptr || card->getParent() == parent) return;
    engine::Node* from = card->getParent();
    // The world position has to be taken while the card still has its old parent; it is turned
    // into the new parent's space after the move, so the card stays where it was on the screen.
    // The extra reference keeps the card alive between the two parents.
    const engine::Vec2 world =
        from != nullptr ? from->convertToWorldSpace(card->getPosition()) : card->getPosition();
    // The card keeps its actions and timelines across the move.
    card->retain();
    card->removeFromParentAndCleanup(false);
    parent->addChild(card);
    card->setPosition(parent->convertToNodeSpace(world));
    card->release();
    // A pause set by pausePlayer has to outlast the change of parent and ends only with
    // resumePlayer.
    if (std::find(pausedCards_.begin(), pausedCards_.end(), card) != pausedCards_.end())
        card->pauseAnimation();
}

void ScnAmazingBattle::sendToBack(Actor* card) { moveUnder(card, realLand_); }

void ScnAmazingBattle::bringToFront(Actor* card) { moveUnder(card, pitchNode("frontnode")); }

// ---- Knock-out -----------------------------------------------------------------------------------------

void ScnAmazingBattle::kill(const char* card) {
    const std::string name(nameOf(card));
    if (name.empty()) return;
    // Only a digit after the letter names a slot; nothing past the end is read.
    const bool hasSlot = name.size() >= 2 && name[1] >= '0' && name[1] <= '9';
    const int slot = hasSlot ? name[1] - '0' : -1;
    std::string target = name;
    if (hasSlot && name[0] == 'A') {
        // "A0" is tried as it stands and falls back to "A2" when the round has no such card, which
        // is the case of a single attacker. Names of defenders are looked up unchanged.
        target = QuorvelLib::string_format("A%d", slot);
        if (getRoundCard(target) == nullptr) target = "A2";
    }
    Actor* actor = getRoundCard(target);
    if (actor != nullptr) {
        if (engine::Node* names = actor->getControlByName("namenode"))
            names->removeAllChildrenWithCleanup(true);
        stopCard(actor);
        playOnce(actor, "kill");
        // This tag goes on the card itself, not on an action. moveHead reads it and leaves the
        // "select" and "shadow" nodes of a knocked-out card as they are.
        actor->setTag(kRunTag);
    }
    if (!hasSlot) return;
    if (engine::Node* sky = pitchNode("sky"))
        sky->runAction(
            engine::Sequence::create({engine::FadeTo::create(0.4f, 0), engine::Hide::create()}));
    // Both cards of the slot and the ball go back to the land, not only the card that was knocked
    // out. The attacker uses the same fallback to "A2" as above.
    Actor* attacker = getRoundCard(QuorvelLib::string_format("A%d", slot));
    if (attacker == nullptr) attacker = getRoundCard("A2");
    sendToBack(attacker);
    sendToBack(getRoundCard(QuorvelLib::string_format("D%d", slot)));
    sendToBack(ball_);
    if (engine::Node* skills = pitchNode("skillNode")) skills->removeAllChildrenWithCleanup(true);
}

}  // namespace ferv
