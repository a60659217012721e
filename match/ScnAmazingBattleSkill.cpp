// The skill show of a round card: the legend player who backs the card, the
// critical mark, and with animations on the skill's own animation over the
// darkened pitch with the skill's name and level.
#include <algorithm>
#include <memory>
#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionInterval.h"
#include "match/AClub.h"
#include "match/APlayer.h"
#include "match/BattleCards.h"
#include "match/BattleNodeHelpers.h"
#include "match/BattleSounds.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/util/NodeGeometry.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using battlenodes::playOnce;
using QuorvelLib::Actor;

// The tactic whose three attacker names all stand for the last attacker.
constexpr const char* kOneStrikerTactic = "2_YTL";
// A floor, not a fixed length: doAnim raises StepWaitingTime_ to this with std::max, so a longer
// wait already set is kept.
constexpr float kSkillShowSeconds = 1.5f;
// Skills up to this id have the skill sound.
constexpr int kLastSoundedSkill = 99;
// Out of 255, so the pitch stays partly visible behind the show.
constexpr uint8_t kSkyOpacity = 180;
// Matches this short show the right side's skills at the top level.
constexpr size_t kShortMatchRounds = 9;
// Printed as it stands, while a player's own Level gets one added before it is shown.
constexpr int kShortMatchLevel = 5;
// Texts of the legend kinds "a", "c", "d" and "k".
constexpr int kLegendAttackText = 34;
// legendEffectText uses 0 to mean that no kind matched, so none of these four ids may become 0.
constexpr int kLegendControlText = 35;
constexpr int kLegendDefenceText = 36;
constexpr int kLegendKeepText = 37;

// Mirroring is read from the sign of the x scale on the card's "root" node. A null card or one
// without that node counts as not mirrored.
bool isMirrored(Actor* card) {
    if (card == nullptr) return false;
    engine::Node* root = card->getControlByName("root");
    return root != nullptr && root->getScaleX() < 0.f;
}

// What a round card's slot holds for its show.
struct SlotShow {
    // These defaults stay in use when doAnim gets a name that is not A0 to A2 or D0 to D2: no
    // legend, no critical mark and no player to look up.
    int skill = 0;
    std::string legendType;
    int32_t legendPlayer = 0;
    bool critical = false;
    // The right side unless the card stands on the left.
    bool rightSide = true;
    int32_t playerId = 0;
    bool attacker = false;
};

// Gathers the numbered fields of one slot into arrays so that the slot can index them. The slot
// must be 0 to 2, as nothing here checks it, and a kind other than 'A' reads the defending fields.
// rightSide keeps its default because it depends on who attacks, so the caller sets it.
SlotShow slotShow(const ks::RoundRecord& r, char kind, int slot) {
    SlotShow out;
    if (kind == 'A') {
        const int16_t skills[] = {r.AttackSkill0, r.AttackSkill1, r.AttackSkill2};
        // Pointers, so that just the chosen string is copied, into out.
        const std::string* types[] = {&r.Atk0LegendType, &r.Atk1LegendType, &r.Atk2LegendType};
        const int32_t legends[] = {r.Atk0LegendPlayer, r.Atk1LegendPlayer, r.Atk2LegendPlayer};
        const bool criticals[] = {r.AttackCritical0, r.AttackCritical1, r.AttackCritical2};
        const int32_t players[] = {r.AttackPlayer0, r.AttackPlayer1, r.AttackPlayer2};
        out.skill = skills[slot];
        out.legendType = *types[slot];
        out.legendPlayer = legends[slot];
        out.critical = criticals[slot];
        out.playerId = players[slot];
        out.attacker = true;
    } else {
        const int16_t skills[] = {r.DefendSkill0, r.DefendSkill1, r.DefendSkill2};
        const std::string* types[] = {&r.Def0LegendType, &r.Def1LegendType, &r.Def2LegendType};
        const int32_t legends[] = {r.Def0LegendPlayer, r.Def1LegendPlayer, r.Def2LegendPlayer};
        const bool criticals[] = {r.DefendCritical0, r.DefendCritical1, r.DefendCritical2};
        const int32_t players[] = {r.DefendPlayer0, r.DefendPlayer1, r.DefendPlayer2};
        out.skill = skills[slot];
        out.legendType = *types[slot];
        out.legendPlayer = legends[slot];
        out.critical = criticals[slot];
        out.playerId = players[slot];
    }
    return out;
}

}  // namespace

// Splits at the first colon into a kind and a value. "a:12" gives text 34 formatted with "12"; an
// unlisted kind such as "x:5" gives "x"; a string without a colon comes back whole.
std::string ScnAmazingBattle::legendEffectText(const std::string& legendType) {
    const size_t colon = legendType.find(':');
    if (colon == std::string::npos) return legendType;
    const std::string key = legendType.substr(0, colon);
    const std::string value = legendType.substr(colon + 1);
    int text = 0;
    if (key == "a") text = kLegendAttackText;
    if (key == "c") text = kLegendControlText;
    if (key == "d") text = kLegendDefenceText;
    if (key == "k") text = kLegendKeepText;
    if (text == 0) return key;
    return ui::formatText(text, {value});
}

// Builds the skill's name with " Lv.n" after it when a level is known. The level comes from the
// fixed short-match value or from the player's own entry for the skill; without either, the bare
// name is returned.
std::string ScnAmazingBattle::skillNameText(int skillId, APlayer* player, bool rightSide) const {
    const auto& skills = GlobalData::sharedGlobalData()->getSkillSystem().ActiveSkills;
    // The table is keyed by int16_t. Without this check the cast below could turn an id such as
    // 65537 into 1 and find another skill.
    if (skillId < INT16_MIN || skillId > INT16_MAX) return std::string();
    auto skill = skills.find(static_cast<int16_t>(skillId));
    // An unknown skill has neither name nor level.
    if (skill == skills.end()) return std::string();
    std::string text = skill->second.Name;
    // Tested before the player is, so the right side gets its level here even with a null player.
    // Nine rounds still count as short, ten do not.
    if (rightSide && GameResult_.RoundRecords.size() <= kShortMatchRounds)
        return text + QuorvelLib::string_format(" Lv.%d", kShortMatchLevel);
    if (player == nullptr) return text;
    const auto& own = player->getPlayerData().ActiveSkills;
    auto entry =
        std::find_if(own.begin(), own.end(), [&](const ks::Skill& s) { return s.Id == skillId; });
    // Levels are stored from zero: a stored 2 is shown as "Lv.3". A player without the skill gets
    // the name alone.
    if (entry != own.end())
        text += QuorvelLib::string_format(" Lv.%d", static_cast<int>(entry->Level) + 1);
    return text;
}

// Shows the legend in four separate places: on the card, as a rising percentage, as a head card
// and on the stage. Each is skipped by itself when its node is missing, and a null card drops just
// the first.
void ScnAmazingBattle::showLegend(Actor* card, int32_t legendId, const std::string& legendType,
                                  bool rightSide) {
    std::shared_ptr<APlayer> legend = Club_0_ ? Club_0_->getPlayer(legendId) : nullptr;
    if (!legend && Club_1_) legend = Club_1_->getPlayer(legendId);
    // A legend in neither club shows nothing.
    if (!legend) return;
    ks::Player& data = legend->getPlayerData();
    if (card != nullptr) {
        if (engine::Node* holder = card->getControlByName("legendNode")) {
            // Emptied first, so a second show on the same card replaces the earlier face instead
            // of lying over it.
            holder->removeAllChildrenWithCleanup(true);
            if (Actor* face = BattleCards::createLegendCard(data, holder, nullptr, this)) {
                face->setAnchorPoint(engine::Vec2(0.f, 0.f));
                playOnce(face, "action");
                // The face inherits the card's mirroring. Negating the text's x scale a second
                // time cancels it, so the text reads the right way round.
                if (isMirrored(card))
                    if (engine::Node* text = face->getControlByName("FT0"))
                        text->setScaleX(-text->getScaleX());
                battlenodes::setText(face, "effect", legendEffectText(legendType));
            }
        }
    }
    const size_t colon = legendType.find(':');
    // The bare value for the rising text: "a:12" becomes "+12%".
    const std::string value =
        colon == std::string::npos ? std::string() : legendType.substr(colon + 1);
    if (Actor* rising = effectActor("res/ingames/ccbRaisingString.ccbi")) {
        battlenodes::setText(rising, "string", QuorvelLib::string_format("+%s%%", value.c_str()));
        engine::Node* ability = getControlByName(rightSide ? "abilityNodeR" : "abilityNodeL");
        (ability != nullptr ? ability : this)->addChild(rising);
        playOnce(rising, "action");
    }
    if (engine::Node* head = getControlByName(rightSide ? "rlegend" : "llegend")) {
        head->removeAllChildrenWithCleanup(true);
        playOnce(BattleCards::createHeadCard(data, head, nullptr, this), "legend");
    }
    if (engine::Node* stage = getControlByName(rightSide ? "rstagelegend" : "lstagelegend")) {
        stage->removeAllChildrenWithCleanup(true);
        if (Actor* show = effectActor("res/ingames/CardLegendPlayer.ccbi")) {
            stage->addChild(show);
            playOnce(show, "action");
            // The engine has one rotation; turning only the x axis by the
            // angle is a skew of the same angle against it.
            if (engine::Node* rotate = show->getControlByName("rotate")) rotate->setSkewY(-3.f);
            if (engine::Node* player = show->getControlByName("player"))
                MenuStorage::setPlayerCard(nullptr, player, data, false, false, false, false);
        }
    }
}

// Legend and critical mark come first and do not depend on the animation setting. With animations
// off the method ends there, leaving the waiting time, the sky and the drawing order as they were.
void ScnAmazingBattle::doAnim(const char* card) {
    const ks::RoundRecord* round = getCurrentRound();
    if (round == nullptr) return;
    const std::string name = card != nullptr ? card : "";
    // The digit test also guards slotShow, whose arrays have three entries: name[1] - '0' is then
    // 0, 1 or 2.
    const bool attacker = name.size() == 2 && name[0] == 'A' && name[1] >= '0' && name[1] <= '2';
    const bool defender = name.size() == 2 && name[0] == 'D' && name[1] >= '0' && name[1] <= '2';
    const bool oneStriker = round->TacticsID == kOneStrikerTactic && attacker;
    // In that tactic the show runs even without the card; otherwise a name
    // that is not a round card shows nothing.
    Actor* actor = getRoundCard(oneStriker ? "A2" : name);
    if (!oneStriker && actor == nullptr) return;

    SlotShow show;
    if (attacker || defender) {
        show = slotShow(*round, name[0], name[1] - '0');
        // Attackers stand on the attacking side and defenders opposite: when the left attacks,
        // "A1" is on the left and "D1" on the right.
        show.rightSide = attacker ? !leftAttacks_ : leftAttacks_;
        // The last attacker shows every attacker's skill in that tactic.
        if (oneStriker) show.playerId = round->AttackPlayer2;
    }
    std::shared_ptr<APlayer> player;
    // setUpRound writes -1 over a player repeated in neighbouring attack slots. With 7, 7, 7 the
    // slots become -1, -1, 7, which is why the one-striker tactic takes its id from the last slot.
    // Elsewhere an emptied slot leaves player null.
    if ((attacker || defender) && show.playerId > 0)
        player = (attacker ? attackingClub() : defendingClub()).getPlayer(show.playerId);

    if (show.legendPlayer > 0)
        showLegend(actor, show.legendPlayer, show.legendType, show.rightSide);
    if (show.critical && actor != nullptr) {
        if (engine::Node* holder = actor->getControlByName("criticalNode")) {
            holder->removeAllChildrenWithCleanup(true);
            if (Actor* effect = effectActor("res/ingames/ccbCritical.ccbi")) {
                if (show.rightSide) effect->setScaleX(-1.f);
                holder->addChild(effect);
                playOnce(effect, "action");
            }
        }
    }
    if (!GlobalData::sharedGlobalData()->getShouldShowAnim()) return;
    if (show.skill <= kLastSoundedSkill) QuorvelLib::SoundUtils::playSfx(battlesounds::kSkill);
    StepWaitingTime_ = std::max(StepWaitingTime_, kSkillShowSeconds);

    Actor* shootActor = effectActor(kShotEffectFile);
    if (engine::Node* skills = pitchNode("skillNode"); skills != nullptr && shootActor != nullptr) {
        engine::Node* from = actor != nullptr ? actor->getControlByName("skillNode") : nullptr;
        skills->addChild(shootActor);
        // The effect hangs under the pitch's node, not under the card, so the card's position has
        // to be converted into that node's space.
        if (from != nullptr) shootActor->setPosition(QuorvelLib::positionOfNode(skills, from));
        const float scale = actor != nullptr ? actor->getScale() : 1.f;
        // The effect follows the card's size, and on the right side a negative x scale mirrors it.
        shootActor->setScale(show.rightSide ? -scale : scale, scale);
        playOnce(shootActor, "action");
    } else {
        // Nowhere to show it: the unused actor goes with the frame's pool.
        shootActor = nullptr;
    }
    if (engine::Node* sky = pitchNode("sky")) {
        // Ends a fade still running from an earlier show, which would otherwise work on the same
        // opacity as the new one.
        sky->stopAllActions();
        sky->setVisible(true);
        sky->runAction(engine::FadeTo::create(0.4f, kSkyOpacity));
    }
    // The card, its counterpart and the ball are brought forward in this order, the ball last.
    bringToFront(actor);
    if (attacker || defender) {
        // The counterpart has the same digit and the other letter: "A1" brings "D1" forward too.
        const std::string opposite =
            QuorvelLib::string_format("%c%c", attacker ? 'D' : 'A', name[1]);
        bringToFront(getRoundCard(opposite));
    }
    bringToFront(ball_);
    // The sky and the raised cards above do not need the effect; what follows fills nodes inside
    // it.
    if (shootActor == nullptr) return;
    if (engine::Node* holder = shootActor->getControlByName("holder")) {
        if (Actor* skill = BattleCards::createSkillAnimation(show.skill, false, this)) {
            holder->addChild(skill);
            BattleCards::setTeamColours(skill, !show.rightSide);
            playOnce(skill, "action");
        }
    }
    if (engine::Node* label = shootActor->getControlByName("skillname")) {
        // The raw pointer is good for this call because the local shared_ptr still holds the
        // player.
        battlenodes::setText(label, skillNameText(show.skill, player.get(), show.rightSide));
        // Cancels the mirroring given to the whole effect above, so the name is not drawn back to
        // front.
        if (show.rightSide) label->setScaleX(-1.f);
    }
}

}  // namespace ferv
