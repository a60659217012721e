// The duel shows of a round: the head cards and ability panels of each slot,
// the power bars and the goal's HP bar after a duel, and the break animation
// of the winner. The panels live in the battle's layout, some of them inside
// nested layouts, named "outer:inner".
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "match/AClub.h"
#include "match/APlayer.h"
#include "match/BattleCards.h"
#include "match/BattleNodeHelpers.h"
#include "match/BattleSounds.h"
#include "match/BattleSlots.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/util/NodeGeometry.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {

// Made once, as their names are longer than a string holds in place: the
// panel nodes and icons a duel sets, by side (left, right).
const std::string kAbilityIconNode[2] = {"abilityL:ability", "abilityR:ability"};
// These nodes take the arrows that propertyArrows chooses; the same names close each row of the
// table below, so the arrow is hidden with the rest of the panel when a side has no player.
const std::string kPropStateNode[2] = {"abilityL:propState", "abilityR:propState"};
// A side's player panel: its property, its form and the arrow between them.
const std::string kPlayerPanelNodes[2][3] = {
    {"abilityL:prop", "abilityL:state", "abilityL:propState"},
    {"abilityR:prop", "abilityR:state", "abilityR:propState"}};
// By the side whose goal it is (left, right).
const std::string kGoalHpNode[2] = {"leftGoalHp", "rightGoalHp"};
// panelNode splits these paths at the colon, so the effect is looked up inside the goal's bar.
const std::string kGoalEffectNode[2] = {"leftGoalHp:effectGoal", "rightGoalHp:effectGoal"};
const std::string kShotAttackIcon = "res/images/resui/icon/30055.png";
const std::string kPassAttackIcon = "res/images/resui/icon/30053.png";
const std::string kShotDefendIcon = "res/images/resui/icon/30052.png";
const std::string kPassDefendIcon = "res/images/resui/icon/30054.png";

namespace ks = kickvale::structs;
using battlenodes::showNode;
using QuorvelLib::Actor;

// With this tactic one attacker fights all three duels, so his card and head are those of slot 2.
// moveHead and runDuelBars fall back to that head when a slot has none of its own.
constexpr const char* kOneStrikerTactic = "2_YTL";
// The full length of an ability bar: moveHead fills the bars to it and duelBarLengths never goes
// beyond it.
constexpr int kAbilityBarLength = 94;
// The goal's HP bar holds five markers of this length.
constexpr int kGoalMarkerLength = 77;
// A keeper's HP of this size takes a whole kGoalHpLength off the bar, and 25000 takes half of it.
constexpr double kGoalHpUnit = 50000.0;

// A power that is not a number shows as 0.
double attackPower(const ks::RoundRecord& r, int slot) {
    // A slot other than 0 or 1 reads the fields of slot 2, here and in the getters below, so the
    // callers check the range first.
    return ferv::finiteOr(slot == 0 ? r.AttackPower0 : slot == 1 ? r.AttackPower1 : r.AttackPower2);
}

double defendPower(const ks::RoundRecord& r, int slot) {
    return ferv::finiteOr(slot == 0 ? r.DefendPower0 : slot == 1 ? r.DefendPower1 : r.DefendPower2);
}

int32_t attackPlayer(const ks::RoundRecord& r, int slot) {
    return slot == 0 ? r.AttackPlayer0 : slot == 1 ? r.AttackPlayer1 : r.AttackPlayer2;
}

int32_t defendPlayer(const ks::RoundRecord& r, int slot) {
    return slot == 0 ? r.DefendPlayer0 : slot == 1 ? r.DefendPlayer1 : r.DefendPlayer2;
}

int attackSkill(const ks::RoundRecord& r, int slot) {
    return slot == 0 ? r.AttackSkill0 : slot == 1 ? r.AttackSkill1 : r.AttackSkill2;
}

int defendSkill(const ks::RoundRecord& r, int slot) {
    return slot == 0 ? r.DefendSkill0 : slot == 1 ? r.DefendSkill1 : r.DefendSkill2;
}

// A missing image leaves the sprite as it was.
void setImage(engine::Node* node, const std::string& file) {
    // The cast gives null for a null node as well as for a node that is no sprite, so a result of
    // panelNode can be passed in unchecked.
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite == nullptr) return;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    if (texture == nullptr) return;
    sprite->setTexture(texture);
    // The new image can differ in size from the old one, and the old rectangle would then cut it
    // or reach past its edge.
    sprite->setTextureRect(engine::Rect(engine::Vec2(0.f, 0.f), texture->getContentSize()));
}

void runAfter(engine::Node* node, float delay, engine::FiniteTimeAction* action) {
    // The callers pass the result of a cast or a lookup directly; for a missing node the action is
    // simply not run.
    if (node == nullptr) return;
    node->runAction(engine::Sequence::create({engine::DelayTime::create(delay), action}));
}

}  // namespace

// ---- Pure rules of the bars --------------------------------------------------------------------

std::pair<int, int> ScnAmazingBattle::duelBarLengths(int attack, int defend) {
    // The lower power gets length 0 and the higher one the margin as a share of itself. For 300
    // against 200 the attacker gets 100 * 94 / 300 = 31 and the defender 0; equal powers leave
    // both bars empty.
    const int lo = std::min(attack, defend);
    const int hi = std::max(attack, defend);
    // Two powers of zero (or a broken record with negative ones) leave no
    // bar to divide by.
    if (hi <= 0) return {0, 0};
    // In 64 bits: powers far apart would overflow the product. A negative
    // power could make a bar longer than its frame, so each stays within it.
    auto length = [lo, hi](int power) {
        const int64_t span = static_cast<int64_t>(power) - lo;
        return static_cast<int>(
            std::clamp<int64_t>(span * kAbilityBarLength / hi, 0, kAbilityBarLength));
    };
    return {length(attack), length(defend)};
}

// Works out, without touching a node, how long the goal's bar is after the drop and when the
// marker at its end goes. runDuelBars turns both results into actions.
ScnAmazingBattle::GoalHpDrop ScnAmazingBattle::goalHpDrop(float length, double keeperHp,
                                                          float delay) {
    GoalHpDrop out;
    // A keeper's HP that is not a number drops nothing; a huge one empties the bar.
    float drop = static_cast<float>(
        ferv::clampMagnitude(ferv::finiteOr(keeperHp) * kGoalHpLength / kGoalHpUnit, 1e9));
    out.length = length - drop;
    // The drop is cut to what the bar still had, because the marker's time is worked out from the
    // distance the bar really shrinks.
    if (out.length < 0.f) {
        out.length = 0.f;
        drop = length;
    }
    // The part of the bar that reaches into its last marker. At length 300 it is 300 % 77 = 69;
    // with a drop of 100 the marker goes 69 * 0.3 / 100 = 0.207 seconds after the delay, when the
    // shrinking bar has passed that part.
    const int rest = static_cast<int>(length) % kGoalMarkerLength;
    // A keeper without HP drops nothing: the marker goes at once.
    out.markerTime = drop > 0.f ? delay + static_cast<float>(rest) * 0.3f / drop : delay;
    return out;
}

// ---- Nodes of the panels -------------------------------------------------------------------------

engine::Node* ScnAmazingBattle::panelNode(const std::string& path) const {
    // The whole path is tried first, so plain names need no colon. "abilityL:pb" then splits into
    // the layout "abilityL" and the node "pb"; only the first colon splits.
    if (engine::Node* direct = getControlByName(path)) return direct;
    const size_t colon = path.find(':');
    if (colon == std::string::npos) return nullptr;
    auto* outer = getControlByName<QuorvelLib::NodeContainer>(path.substr(0, colon));
    // The outer layout may be a container or an actor, so a failed lookup of the first type is
    // tried again with the second.
    if (outer == nullptr) {
        if (auto* actor = getControlByName<Actor>(path.substr(0, colon))) outer = actor;
    }
    return outer != nullptr ? outer->getControlByName(path.substr(colon + 1)) : nullptr;
}

void ScnAmazingBattle::showPlayerName(std::string_view roundName) {
    Actor* card = getRoundCard(roundName);
    if (card == nullptr) return;
    engine::Node* holder = card->getControlByName("namenode");
    if (holder == nullptr) return;
    // The former name is removed first, as moveHead can call this for the same card in several
    // duels and the names would pile up.
    holder->removeAllChildrenWithCleanup(true);
    Actor* effect = effectActor(kNameEffectFile);
    if (effect == nullptr) return;
    battlenodes::setText(effect, "name", getRoundPlayerName(roundName));
    holder->addChild(effect);
    battlenodes::playOnce(effect, "action");
    engine::Node* face = card->getControlByName("root");
    // A face drawn mirrored has a negative x scale. The holder is flipped as well, and two flips
    // on top of each other cancel out, so the text can be read.
    if (face != nullptr && face->getScaleX() < 0.f) holder->setScaleX(-1.f);
}

// ---- Duel panels ----------------------------------------------------------------------------------

void ScnAmazingBattle::moveHead(int slot) {
    // Sets up the panels for one duel: heads first, then icons, players and arrows, then the bars
    // and powers, and last the marks on the cards. doResultAnim later shrinks the bars that are
    // filled here.
    const ks::RoundRecord* round = getCurrentRound();
    if (round == nullptr || slot < 0 || slot > 2) return;
    const bool oneStriker = round->TacticsID == kOneStrikerTactic;
    // The heads of the duel before leave on both sides. Slot 0 has none before it, and slot - 1
    // would be out of range.
    if (slot > 0)
        for (int side = 0; side < 2; ++side)
            showNode(headCards_[BattleSlots::headSlot(side, slot - 1)], false);

    engine::Node* headPanel = getControlByName("headpanel");
    for (int side = 0; side < 2; ++side) {
        Actor* head = headCards_[BattleSlots::headSlot(side, slot)];
        // The head of slot 2 stands in for a missing one, so the single attacker's head still
        // moves in the first two duels.
        if (head == nullptr && oneStriker) head = headCards_[BattleSlots::headSlot(side, 2)];
        engine::Node* mark = getControlByName(side == 0 ? "lf" : "rf");
        if (head == nullptr || mark == nullptr || headPanel == nullptr) continue;
        // The mark's position is converted into the space of "headpanel" first. If a head, its
        // mark or the panel is missing, that side is skipped.
        head->runAction(engine::EaseBackOut::create(
            engine::MoveTo::create(0.25f, QuorvelLib::positionOfNode(headPanel, mark))));
    }

    const char* attackAbility = leftAttacks_ ? "abilityL" : "abilityR";
    const char* defendAbility = leftAttacks_ ? "abilityR" : "abilityL";
    const bool shot = slot == 2;
    // Side 0 is left and 1 is right, so 1 - attackSide is always the defending side.
    const int attackSide = leftAttacks_ ? 0 : 1;
    setImage(panelNode(kAbilityIconNode[attackSide]), shot ? kShotAttackIcon : kPassAttackIcon);
    setImage(panelNode(kAbilityIconNode[1 - attackSide]), shot ? kShotDefendIcon : kPassDefendIcon);

    // The players of the slot on either side.
    const int32_t attackerId = attackPlayer(*round, slot);
    const int32_t defenderId = defendPlayer(*round, slot);
    // An id of 0 or less stands for no player and is not looked up. The checks on the pointers
    // below cover it.
    std::shared_ptr<APlayer> attacker =
        attackerId > 0 ? attackingClub().getPlayer(attackerId) : nullptr;
    std::shared_ptr<APlayer> defender =
        defenderId > 0 ? defendingClub().getPlayer(defenderId) : nullptr;
    std::shared_ptr<APlayer> left = leftAttacks_ ? attacker : defender;
    std::shared_ptr<APlayer> right = leftAttacks_ ? defender : attacker;
    // Pointers to the two variables let one loop fill both panels in the order left, right without
    // copying the shared pointers.
    const std::shared_ptr<APlayer>* sides[2] = {&left, &right};
    // The pictures' paths go through the battle's kept buffer.
    for (int s = 0; s < 2; ++s) {
        const std::string(&nodes)[3] = kPlayerPanelNodes[s];
        const std::shared_ptr<APlayer>& player = *sides[s];
        if (!player) {
            for (const std::string& node : nodes) showNode(panelNode(node), false);
            continue;
        }
        const ks::Player& data = player->getPlayerData();
        // Each path overwrites nameBuffer_, so it has to be used by setImage before the next one
        // is formatted.
        setImage(panelNode(nodes[0]), QuorvelLib::string_format_into(
                                          nameBuffer_, "%s/property_%d.png", "res/images/buttons",
                                          static_cast<int>(data.Property)));
        // The images count from 1 while the form counts from 0: form 0 shows form_1.png.
        setImage(panelNode(nodes[1]), QuorvelLib::string_format_into(
                                          nameBuffer_, "%s/form_%d.png", "res/images/ingameui",
                                          static_cast<int>(data.Form) + 1));
    }
    // A missing player counts as -1. The comparison still needs both values, but only the arrow of
    // a side that has a player is set below.
    const std::pair<const char*, const char*> arrows = propertyArrows(
        left ? left->getPlayerData().Property : -1, right ? right->getPlayerData().Property : -1);
    if (left)
        setImage(panelNode(kPropStateNode[0]),
                 QuorvelLib::string_format_into(nameBuffer_, "%s/%s.png", "res/images/buttons",
                                                arrows.first));
    if (right)
        setImage(panelNode(kPropStateNode[1]),
                 QuorvelLib::string_format_into(nameBuffer_, "%s/%s.png", "res/images/buttons",
                                                arrows.second));

    // The node is shrunk to 0 before it is made visible, so nothing of it is seen until the delay
    // is over and it grows to full size.
    const auto popIn = [](engine::Node* node, float delay) {
        if (node == nullptr) return;
        node->setScale(0.f);
        node->setVisible(true);
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::EaseBounceOut::create(engine::ScaleTo::create(0.4f, 1.f))}));
    };
    popIn(getControlByName(leftAttacks_ ? "abilityNodeL" : "abilityNodeR"), 0.4f);
    // The defender's panel comes 0.2 seconds after the attacker's, and not at all when the slot
    // has no defender.
    if (defender) popIn(getControlByName(leftAttacks_ ? "abilityNodeR" : "abilityNodeL"), 0.6f);

    // The bars are filled again for each duel, because runDuelBars leaves them at the lengths of
    // the last result.
    for (const char* bar : {"abilityL:pb", "abilityR:pb"})
        if (auto* progress = dynamic_cast<QuorvelLib::ZelkProgressBar*>(panelNode(bar)))
            progress->setLength(static_cast<float>(kAbilityBarLength));
    for (const char* node : {"abilityL:hpBar", "abilityR:hpBar", "leftGoalHp", "rightGoalHp"})
        showNode(panelNode(node), true);
    // The shot is measured on the goal's bar, so the two ability bars that were just shown are
    // hidden again. This has to come after the loop above.
    if (shot) {
        showNode(panelNode("abilityL:hpBar"), false);
        showNode(panelNode("abilityR:hpBar"), false);
        showNode(panelNode(leftAttacks_ ? "rightGoalHp" : "leftGoalHp"), true);
    }
    // The cast drops the fraction and stays within 64 bits, so a huge power still shows as a
    // number.
    battlenodes::setText(panelNode(std::string(attackAbility) + ":power"),
                         std::to_string(ferv::saturateCast<int64_t>(attackPower(*round, slot))));
    battlenodes::setText(panelNode(std::string(defendAbility) + ":power"),
                         std::to_string(ferv::saturateCast<int64_t>(defendPower(*round, slot))));

    for (const char* name : {"A0", "A1", "A2", "D0", "D1", "D2"}) {
        Actor* card = getRoundCard(name);
        if (card == nullptr) continue;
        // The digit of the name is compared with the slot. With the single attacker each
        // attacker's name counts as in the duel; otherwise "A2" would lose its mark in slots 0 and
        // 1, although that card is fighting.
        const bool inDuel = name[1] - '0' == slot || (oneStriker && name[0] == 'A');
        if (inDuel) {
            showPlayerName(name);
            showNode(card->getControlByName("select"), true);
            showNode(card->getControlByName("shadow"), false);
            continue;
        }
        if (engine::Node* legend = card->getControlByName("legendNode"))
            legend->removeAllChildrenWithCleanup(true);
        // A card that kill has tagged keeps its marks as they are; only the others get their
        // shadow back.
        if (card->getTag() != kRunTag) {
            showNode(card->getControlByName("select"), false);
            showNode(card->getControlByName("shadow"), true);
        }
    }
}

std::pair<const char*, const char*> ScnAmazingBattle::propertyArrows(int left, int right) {
    // Property 1 beats 4 as though 4 were the lowest.
    if (right == 4 && left == 1) right = 0;
    if (right == 1 && left == 4) left = 0;
    // The lower property gets arrow_up, so 2 against 3 gives up for the left and down for the
    // right. For 1 against 4 the 4 has become 0 and is now the lower one, so the left gets
    // arrow_down and the right arrow_up.
    if (left == right) return {"arrow_flat", "arrow_flat"};
    return left < right ? std::make_pair("arrow_up", "arrow_down")
                        : std::make_pair("arrow_down", "arrow_up");
}

// ---- Duel result ------------------------------------------------------------------------------------

void ScnAmazingBattle::doResultAnim(int slot) {
    const ks::RoundRecord* round = getCurrentRound();
    if (round == nullptr || slot < 0 || slot > 2) return;
    const float delay = slot == 2 ? 1.5f : 1.f;
    const bool attackerWins = win(slot);
    const int attackSide = leftAttacks_ ? 0 : 1;
    const int winnerSide = attackerWins ? attackSide : 1 - attackSide;
    // Head cards are named by side and slot. If the right side attacks and wins slot 1, the winner
    // is "r1" and the loser "l1".
    const std::string winner = QuorvelLib::string_format("%c%d", winnerSide == 0 ? 'l' : 'r', slot);
    const std::string loser = QuorvelLib::string_format("%c%d", winnerSide == 0 ? 'r' : 'l', slot);
    runDuelBars(slot, winner, loser, delay);

    if (!GlobalData::sharedGlobalData()->getShouldShowAnim()) return;
    // The first two duels show their break only now and then.
    if (slot < 2 && engine::Random::nextInt(0, 99) < 30) return;
    engine::Node* holder = getControlByName(winnerSide == 0 ? "resultL" : "resultR");
    if (holder == nullptr) return;
    Actor* brk = effectActor(kBreakEffectFile);
    if (brk == nullptr) return;
    // The actor is added at once but stays hidden until the delay is over; Show and the timeline
    // wait equally long, so it appears as its animation begins.
    brk->setVisible(false);
    holder->addChild(brk);
    brk->playActionWithTimesAfterDelay("action", 1, delay);
    brk->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));
    // The winner's own ending inside the break.
    const int winnerSkill = attackerWins ? attackSkill(*round, slot) : defendSkill(*round, slot);
    engine::Node* content = brk->getControlByName("conNode");
    if (content == nullptr) return;
    Actor* ending = BattleCards::createSkillAnimation(winnerSkill, true, this);
    if (ending == nullptr) return;
    content->addChild(ending);
    ending->setPosition(engine::Vec2(170.f, 0.f));
    // Only an ending on the right has its texts mirrored; the team colours are set for either
    // side.
    if (winnerSide == 1) BattleCards::mirrorTexts(ending);
    BattleCards::setTeamColours(ending, winnerSide == 1);
    ending->playActionWithTimesAfterDelay("action", 1, delay);
}

void ScnAmazingBattle::runDuelBars(int slot, const std::string& winner, const std::string& loser,
                                   float delay) {
    const ks::RoundRecord* round = getCurrentRound();
    if (round == nullptr) return;
    // The powers are cut to the range of int before they are compared, so a huge one stays at the
    // limit instead of overflowing.
    const int a = ferv::saturateCast(attackPower(*round, slot));
    const int b = ferv::saturateCast(defendPower(*round, slot));
    // The sound is timed on the battle itself, so it plays even if a bar or head is missing.
    runAfter(this, delay,
             engine::CallFunc::create([] { QuorvelLib::SoundUtils::playSfx(battlesounds::kFight); }));

    if (slot == 2) {
        // The goal under attack belongs to the other side: if the left attacks, the right goal's
        // bar shrinks.
        const int goalSide = leftAttacks_ ? 1 : 0;
        const std::string& goalHp = kGoalHpNode[goalSide];
        auto* bar = dynamic_cast<QuorvelLib::ZelkProgressBar*>(panelNode(goalHp + ":pb"));
        if (bar != nullptr) {
            bar->setVisible(true);
            // The length is read before the shrinking starts, and the delay goes in so that
            // markerTime counts from this call.
            const GoalHpDrop drop = goalHpDrop(bar->getLength(), round->DefendGkHp, delay);
            // The 0.3 seconds here and in goalHpDrop have to stay equal, or the marker would no
            // longer go as the bar passes it.
            runAfter(bar, delay, QuorvelLib::LengthTo::create(0.3f, drop.length));
            if (round->IsAttackWin) {
                // The score here does not yet count this goal. With 2 goals on the board the
                // marker is "ball3".
                const int score = (leftAttacks_ ? Score0_ : Score1_) + 1;
                engine::Node* marker = panelNode(QuorvelLib::string_format_into(
                    nameBuffer_, "%s:ball%d", goalHp.c_str(), score));
                // Past five goals there is no marker left to take.
                if (marker != nullptr) {
                    runAfter(marker, drop.markerTime, engine::Hide::create());
                    if (engine::Node* effect = panelNode(kGoalEffectNode[goalSide])) {
                        // The effect takes the marker's place: it is hidden now and shown at the
                        // same moment as the marker goes.
                        effect->setPosition(marker->getPosition());
                        effect->setVisible(false);
                        runAfter(effect, drop.markerTime, engine::Show::create());
                    }
                }
            }
        }
    }

    // The first length belongs to the attacker and the second to the defender, so each has to go
    // to the bar on the side that attacks or defends in this round.
    const std::pair<int, int> lengths = duelBarLengths(a, b);
    auto* attackBar = dynamic_cast<QuorvelLib::ZelkProgressBar*>(
        panelNode(leftAttacks_ ? "abilityL:pb" : "abilityR:pb"));
    auto* defendBar = dynamic_cast<QuorvelLib::ZelkProgressBar*>(
        panelNode(leftAttacks_ ? "abilityR:pb" : "abilityL:pb"));
    runAfter(attackBar, delay,
             QuorvelLib::LengthTo::create(0.3f, static_cast<float>(lengths.first)));
    runAfter(defendBar, delay,
             QuorvelLib::LengthTo::create(0.3f, static_cast<float>(lengths.second)));

    if (Actor* won = getHeadCard(winner)) won->playActionWithTimesAfterDelay("win", 1, delay);
    Actor* lost = getHeadCard(loser);
    // With the single attacker a lost slot 0 or 1 may have no head of its own. If the left attacks
    // and "l0" is missing, "l2" plays the loss.
    if (lost == nullptr && getCurrentRound()->TacticsID == kOneStrikerTactic)
        lost = getHeadCard(leftAttacks_ ? "l2" : "r2");
    if (lost != nullptr) lost->playActionWithTimesAfterDelay("lose", 1, delay);
}

}  // namespace ferv
