// Numbers about players and squads that the server does not send ready-made:
// abilities, flair, position fit, sort order, squad strength, experience and
// reputation, and the cost texts of purchases.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "core/state/SkillColor.h"
#include "core/state/StateScreens.h"
#include "engine/Log.h"
#include "engine/Types.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

// Derives player and squad figures from card fields, loaded tables and numeric position codes.
// Most of it meets in getTeamStrength, which takes four abilities per placed player from
// getPlayerAbility, weights them by formation and line, lowers them if isPlayerFitPos refuses the
// place, lets skills change them and averages the result. The other calculations stand apart and
// can be called in any order once their tables are loaded. Table indexes are clamped or checked
// before use, and several such cases are reported through logDataFault, which logs a given kind
// once.
constexpr int kGoalkeeper = 10;
constexpr int kDefenceFirst = 20;
constexpr int kMidfieldFirst = 50;
constexpr int kForwardFirst = 140;

// The three line tests never overlap: 20 to 49 is defence, 50 to 139 midfield, 140 and up forward.
// The goalkeeper's 10 is in none of them and is compared separately.
bool isForward(int code) { return code >= kForwardFirst; }
bool isMidfield(int code) { return code >= kMidfieldFirst && code < kForwardFirst; }
bool isDefence(int code) { return code >= kDefenceFirst && code < kMidfieldFirst; }

// The suitability flag a position code tests; null for a code nobody fits.
const int8_t* fitFlag(const ks::Player& p, int code) {
    // Several codes share one flag: 60, 91 and 122 all test MC. A code can lie in a line's band
    // and still have no flag, such as 33, which counts as defence but fits nobody.
    switch (code) {
        case 10:
            return &p.GK;
        case 20:
            return &p.DL;
        case 30:
        case 31:
        case 32:
            return &p.DC;
        case 40:
            return &p.DR;
        case 50:
        case 80:
        case 110:
            return &p.ML;
        case 60:
        case 61:
        case 62:
        case 90:
        case 91:
        case 92:
        case 120:
        case 121:
        case 122:
            return &p.MC;
        case 70:
        case 100:
        case 130:
            return &p.MR;
        case 140:
            return &p.LFR;
        case 150:
        case 151:
        case 152:
            return &p.ST;
        case 160:
            return &p.RFR;
        default:
            return nullptr;
    }
}

std::string text(int id) { return QuorvelLib::TextManager::sharedTextManager()->getText(id); }

// The sum of UserLevelExp over [from, to); levels outside the list count 0.
int64_t levelExpSum(const std::vector<int32_t>& table, int from, int to, bool* outside) {
    // Summed in 64 bits so that many 32-bit entries cannot overflow; getDeltaExp narrows the
    // result at the end.
    int64_t sum = 0;
    if (from >= to) return sum;
    // An empty range has already returned, so it is never reported. With three entries, from -1
    // and to 5, the flag is set and entries 0 to 2 are summed.
    if (from < 0 || static_cast<int64_t>(to) > static_cast<int64_t>(table.size())) *outside = true;
    const int first = std::max(from, 0);
    const int last = static_cast<int>(std::min<int64_t>(to, static_cast<int64_t>(table.size())));
    for (int j = first; j < last; ++j) sum += table[static_cast<size_t>(j)];
    return sum;
}

}  // namespace

// Ability grows exponentially with the base value and linearly with level: ten more base points
// multiply it by about 1.2, and level 20 gives a factor of 20 * 0.05 + 1 = 2. A type outside the
// four cases keeps base 0, which makes the power 1 and not 0.
double GlobalData::getPlayerAbility(ks::Player& player, PlayerAbilityTypes type) {
    double base = 0;
    switch (type) {
        case PAT_ATTACK:
            base = player.AttackBase;
            break;
        case PAT_CONTROL:
            base = player.ControlBase;
            break;
        case PAT_DEFENCE:
            base = player.DefenceBase;
            break;
        case PAT_KEEP:
            base = player.GKAbilityBase;
            break;
        default:
            break;
    }
    // Works on a copy, so the card keeps its own Rank while the index into RankFactor stays in
    // range.
    int rank = player.Rank;
    if (rank < 0 || rank >= kRankFactorCount) {
        logDataFault("a card Rank outside 0 to 9 is clamped");
        rank = std::min(std::max(rank, 0), kRankFactorCount - 1);
    }
    return std::pow(1.018399376, base) * 100 * (player.Level * 0.05 + 1) *
           static_cast<double>(RankFactor[rank]) * player.UpRate;
}

// Compares the abilities stored on the card; nothing is recomputed with getPlayerAbility.
double GlobalData::getPlayerMaxPower(ks::Player& player) {
    return std::max({player.Attack, player.Defence, player.Control, player.GKAbility});
}

int GlobalData::getPlayerFlair(ks::Player& player) {
    const double largest =
        std::max({player.GKAbilityBase, player.AttackBase, player.ControlBase, player.DefenceBase});
    // Each five base points are worth one step, with the division dropping the remainder: 80 and
    // 84 both give 16 - 4 = 12. The checks below keep the result within 9 to 15, so 60 gives 8 and
    // is raised to 9.
    const int flair = saturateCast(largest) / 5 - 4;
    if (flair > 15) return 15;
    if (flair <= 8) return 9;
    return flair;
}

bool GlobalData::isPlayerFitPos(ks::Player& player, short code) {
    const int8_t* flag = fitFlag(player, code);
    // Only the exact value 1 counts as fit; another non-zero flag does not.
    return flag != nullptr && *flag == 1;
}

int GlobalData::getPlayerSortValue(ks::Player& player) {
    int64_t rankMax = player.RankMax;
    // An even RankMax is raised to the next odd number, so cards with 4 and 5 tie on this part and
    // are ordered by Rank.
    if (rankMax % 2 == 0) ++rankMax;
    // Packs the fields by importance into one number: RankMax 4, Rank 3, Advance 2 and Level 15
    // give 500000 + 30000 + 2000 + 15 = 532015. The order holds while each lower field stays below
    // the next step; a Level of 1000 would count as one Advance.
    const int64_t value = rankMax * 100000 + static_cast<int64_t>(player.Rank) * 10000 +
                          player.Advance * 1000 + player.Level;
    return clampTo<int>(value);
}

std::string GlobalData::getPlayerCardBgAnim(ks::Player& player) {
    // A card below its top rank uses the frame before the last: RankMax 5 gives "rank4" at Rank 3
    // and "rank5" at Rank 5.
    const int frame = player.Rank < player.RankMax ? player.RankMax - 1 : player.RankMax;
    return QuorvelLib::string_format("rank%d", frame);
}

int GlobalData::getTeamStrength(ks::Userteam& team, ks::TeamFormation& formation) {
    // Skill scripts ask the club for the working player; the skill effects
    // are the match's own.
    StateScreens* screens = StateScreens::installed();
    std::unique_ptr<TeamSkills> skillEffects = screens ? screens->teamSkills(team) : nullptr;
    if (!skillEffects) engine::log("team strength: no match model; counted without skills");

    const std::map<int16_t, int64_t>& positions = formation.TeamPositions.position2players;
    // Counts places, not players found, so a place whose player is missing from the team still
    // adds to its line's bonus.
    int forwards = 0;
    int midfielders = 0;
    int defenders = 0;
    for (const auto& position : positions) {
        if (isForward(position.first)) ++forwards;
        if (isMidfield(position.first)) ++midfielders;
        if (isDefence(position.first)) ++defenders;
    }

    const ks::DefaultFormation* layout = nullptr;
    // The id is checked before narrowing to the 16-bit key; otherwise 65537 could wrap to 1 and
    // pick another template.
    if (formation.FormationId >= std::numeric_limits<int16_t>::min() &&
        formation.FormationId <= std::numeric_limits<int16_t>::max()) {
        auto found =
            FormationSystem_.Id2DefaultFormations.find(static_cast<int16_t>(formation.FormationId));
        if (found != FormationSystem_.Id2DefaultFormations.end()) layout = &found->second;
    }
    const std::map<int16_t, ks::PassiveSkillInfo>& skills = SkillSystem_.PassiveSkills;
    auto captain = team.Players.find(formation.Captain);
    // Measured in single precision on purpose: the shown strength must match
    // the server's.
    const double notFit = static_cast<double>(0.7f);

    float total = 0;
    for (const auto& position : positions) {
        const int code = position.first;
        // Keeps the low 32 bits of the stored 64-bit value as the player id, which is the key into
        // team.Players.
        const int32_t playerId = static_cast<int32_t>(static_cast<uint64_t>(position.second));
        auto found = team.Players.find(playerId);
        if (found == team.Players.end()) continue;
        ks::Player& player = found->second;

        ks::PosExtraWeights weights;
        if (layout) {
            auto w = layout->Pos2Weights.find(position.first);
            if (w != layout->Pos2Weights.end()) weights = w->second;
        }
        // Weights are percentages added to 100, and a player gains one more for each place in his
        // own line: weight 5 with three forwards gives a forward 108 / 100. The ability is
        // multiplied first, so the division is done in floating point and loses no fraction.
        double attack = getPlayerAbility(player, PAT_ATTACK) *
                        (weights.AttackWeight + 100 + (isForward(code) ? forwards : 0)) / 100;
        double control = getPlayerAbility(player, PAT_CONTROL) *
                         (weights.ControlWeight + 100 + (isMidfield(code) ? midfielders : 0)) / 100;
        double defence = getPlayerAbility(player, PAT_DEFENCE) *
                         (weights.DefendWeight + 100 + (isDefence(code) ? defenders : 0)) / 100;
        double keep = getPlayerAbility(player, PAT_KEEP) *
                      (weights.KeepWeight + 100 + (code == kGoalkeeper ? defenders : 0)) / 100;
        // Applied before the skills, so they act on the already lowered values.
        if (!isPlayerFitPos(player, position.first)) {
            attack *= notFit;
            control *= notFit;
            defence *= notFit;
            keep *= notFit;
        }

        if (skillEffects) {
            // Must precede applySkill, since the scripts ask for the working player and would
            // otherwise see the previous one.
            skillEffects->setWorkingPlayer(playerId);
            for (const ks::Skill& skill : player.PassiveSkills) {
                // A skill id without a definition is passed over. Note the argument order below:
                // defence comes before control.
                auto info = skills.find(skill.Id);
                if (info != skills.end())
                    skillEffects->applySkill(&attack, &defence, &control, &keep, info->second,
                                             skill.Level);
            }
            // The captain leads every positioned player; lead skills are
            // defined among the passive skills.
            if (captain != team.Players.end()) {
                // The captain gets his own lead skills too if he is placed; he only has to be in
                // the team, not on the pitch, for them to count.
                for (const ks::Skill& skill : captain->second.LeadSkills) {
                    auto info = skills.find(skill.Id);
                    if (info != skills.end())
                        skillEffects->applySkill(&attack, &defence, &control, &keep, info->second,
                                                 skill.Level);
                }
            }
        }

        // Each line counts mainly its own ability: a forward with attack 200 and control 100 adds
        // about 160 + 20 = 180. A code below 20 other than 10 adds nothing.
        if (isForward(code))
            total += 0.8f * attack + 0.2f * control;
        else if (isMidfield(code))
            total += (0.1f * defence + 0.1f * attack) + 0.8f * control;
        else if (isDefence(code))
            total += 0.8f * defence + 0.2f * control;
        else if (code == kGoalkeeper)
            total += keep;
    }
    // Always a full side of eleven, however many places are filled.
    return saturateCast(total / 11.0f);
}

// Returns how far the first level and experience lie ahead of the second, negative when behind.
// With table {10, 20, 30}, level 2 with 5 against level 0 with 7 gives (5 + 10 + 20) - 7 = 28.
int GlobalData::getDeltaExp(int level1, int exp1, int level2, int exp2) {
    const std::vector<int32_t>& table = GlobalVals_.UserLevelExp;
    const int from = std::min(level1, level2);
    // Both sums start at the lower level, so one of them is always empty and only the gap between
    // the levels is added.
    bool outside = false;
    const int64_t first = exp1 + levelExpSum(table, from, level1, &outside);
    const int64_t second = exp2 + levelExpSum(table, from, level2, &outside);
    if (outside) logDataFault("levels outside UserLevelExp count 0 experience");
    return clampTo<int>(first - second);
}

int GlobalData::getReputationByRank(int rank) {
    const std::vector<int16_t>& table = GlobalVals_.ReputationGot;
    if (rank < 0) return 0;
    if (table.empty()) {
        logDataFault("ReputationGot is empty: reputation 0");
        return 0;
    }
    // Ranks past the end share the last entry: with three entries, rank 7 earns the same as rank
    // 2.
    if (static_cast<size_t>(rank) >= table.size()) return table.back();
    return table[static_cast<size_t>(rank)];
}

std::string GlobalData::getCostString(int soft, int hard, bool shortForm) {
    // The texts are formats from the text table: only the values given here
    // may be consumed.
    if (hard <= 0 && soft > 0) return QuorvelLib::safe_format(text(shortForm ? 10 : 11), {soft});
    if (hard > 0 && soft <= 0) return QuorvelLib::safe_format(text(shortForm ? 12 : 11), {hard});
    // Reached when both costs are positive or neither is. The hard amount goes first, unlike in
    // the parameter list, and shortForm has no effect here.
    return QuorvelLib::safe_format(text(13), {hard, soft});
}

// Only compares balances and deducts nothing. Both must cover their cost, and equal amounts are
// enough; a refusal also shows the user a message.
bool GlobalData::checkBuy(int soft, int hard) {
    if (Userbase_.SoftMoney >= soft && Userbase_.HardMoney >= hard) return true;
    const std::string message =
        getCostString(soft, hard, true) + QuorvelLib::safe_format(text(14), {});
    if (StateScreens* screens = StateScreens::installed())
        screens->showMessage(text(15), message);
    else
        engine::log("purchase check: no screens for the message");
    return false;
}

void GlobalData::setSkillCOlor(QuorvelLib::ZelkLabel* label, int level) {
    if (!label) return;
    // Clamped because level indexes SkillColor directly below: a negative level takes the first
    // colour and one too high takes the last.
    level = std::min(std::max(level, 0), kSkillColorLevels - 1);
    label->setEffectColor(engine::Color3B(43, 0, 0));
    const int* rgb = SkillColor[level];
    label->setFontFillColor(
        engine::Color3B(static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]),
                        static_cast<uint8_t>(rgb[2])),
        true);
}

}  // namespace ferv
