/*
 * Keeps a player's HP, finds the player's place in the formation, looks up skills in the shared
 * catalogue and works out stats ahead of use. preCalculatePower fills five maps keyed by active
 * skill id, and getFixedProperty then picks a skill with a filter and reads one entry. The place,
 * its weights and the captain's lead skills are reached through the club pointer, so without a
 * club they simply drop out. Filter scripts get no player or skill as argument, so the working
 * ones are set in a shared context beforehand.
 */
#include "match/APlayer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "match/AClub.h"
#include "match/PassiveSkillEffect.h"
#include "match/ScriptContext.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/Random.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/Variant.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

ks::SkillSystem& catalogue() { return GlobalData::sharedGlobalData()->getSkillSystem(); }

const ks::PassiveSkillInfo* passiveSkill(int16_t id) {
    const auto& skills = catalogue().PassiveSkills;
    auto found = skills.find(id);
    return found == skills.end() ? nullptr : &found->second;
}

const ks::ActiveSkillInfo* activeSkill(int16_t id) {
    const auto& skills = catalogue().ActiveSkills;
    auto found = skills.find(id);
    return found == skills.end() ? nullptr : &found->second;
}

// An active skill's effect on the five stats, as a Lua script over the
// globals Attack, Control, Defence, Keep and HP or as a factor list.
void applyActiveSkill(const ks::ActiveSkillInfo& skill, int level, double stats[5]) {
    if (skill.EffectValus.empty()) return;
    // The level is an index held within the list: with three values, level -1 gives the first,
    // level 1 the second and level 5 the third.
    const size_t index =
        level < 0 ? 0 : std::min(static_cast<size_t>(level), skill.EffectValus.size() - 1);
    const float v = static_cast<float>(skill.EffectValus[index]);
    if (!skill.IsLua) {
        // A factor list goes through the passive skill code. The value is already chosen by level,
        // so it is passed as the only one, with level 0.
        ks::PassiveSkillInfo asPassive;
        asPassive.ID = skill.ID;
        asPassive.EffectScript = skill.EffectScript;
        asPassive.EffectValus = {static_cast<double>(v)};
        // The call takes defence before control while the array holds control first, hence the
        // order 0, 2, 1, 3. HP is not passed and stays as it was.
        calcPassiveSkillEffect(&stats[0], &stats[2], &stats[1], &stats[3], asPassive, 0);
        return;
    }
    using QuorvelLib::ScriptValueMap;
    using QuorvelLib::Variant;
    static const char* const kNames[5] = {"Attack", "Control", "Defence", "Keep", "HP"};
    ScriptValueMap input;
    ScriptValueMap output;
    for (int i = 0; i < 5; ++i) {
        input[kNames[i]] = Variant::create(static_cast<float>(stats[i]));
        output[kNames[i]] = input[kNames[i]];
    }
    // The value is put into the script as text: with 1.5, "Attack*$v" becomes "Attack*1.500000 ".
    // The space at the end keeps the number apart from what follows.
    const std::string source = QuorvelLib::replace(
        skill.EffectScript, "$v", QuorvelLib::string_format("%f ", static_cast<double>(v)));
    QuorvelLib::ScriptEngine::sharedScriptEngine()->excute(source.c_str(), &input, &output);
    for (int i = 0; i < 5; ++i) stats[i] = output[kNames[i]]->getFloatValue();
}

}  // namespace

APlayer::APlayer(const ks::Player& card) : PlayerData_(card) {}

APlayer::~APlayer() = default;

void APlayer::setInitHp(float hp) {
    initHp_ = hp;
    hasInitHp_ = true;
    HP_ = hp;
}

void APlayer::refresh() {
    // The flag decides, not the value, so a starting HP of 0 is restored too.
    if (hasInitHp_) HP_ = initHp_;
}

int APlayer::getCurrentPosition() const {
    if (!CurrentClub_) return -1;
    const ks::TeamFormation* formation = CurrentClub_->getCurrentFormation();
    if (!formation) return -1;
    for (const auto& position : formation->TeamPositions.position2players)
        if (position.second == InstantId_) return position.first;
    return -1;
}

std::string APlayer::getPlayerLine() const {
    const int position = getCurrentPosition();
    // The checks run from the highest code down, so each needs only its lower bound: 115 is "AM"
    // and 60 is "DM". Below 20 only code 10 has a line.
    if (position >= 140) return "F";
    if (position >= 110) return "AM";
    if (position >= 80) return "M";
    if (position >= 50) return "DM";
    if (position >= 20) return "D";
    if (position == 10) return "GK";
    return "";
}

const ks::PassiveSkillInfo* APlayer::getLeadSkillInfo() const {
    if (PlayerData_.LeadSkills.empty()) return nullptr;
    return passiveSkill(PlayerData_.LeadSkills.front().Id);
}

const ks::ActiveSkillInfo* APlayer::getActiveSkillByKeys(const char* keys) const {
    // Each key is looked for as a part of KeyString, so "12" is also found in "3124". Null or
    // empty keys rule nothing out, and the first own skill the catalogue knows is returned.
    std::shared_ptr<std::vector<std::string>> pieces = QuorvelLib::split(keys ? keys : "", ',');
    for (const ks::Skill& own : PlayerData_.ActiveSkills) {
        const ks::ActiveSkillInfo* skill = activeSkill(own.Id);
        if (!skill) continue;
        const bool all =
            std::all_of(pieces->begin(), pieces->end(), [skill](const std::string& piece) {
                return skill->KeyString.find(piece) != std::string::npos;
            });
        if (all) return skill;
    }
    return nullptr;
}

const ks::ActiveSkillInfo* APlayer::getActiveSkillByFilter(const char* filter) const {
    const std::string chunk = filter ? filter : "";
    for (const ks::Skill& own : PlayerData_.ActiveSkills) {
        const ks::ActiveSkillInfo* skill = activeSkill(own.Id);
        if (!skill) continue;
        setWorkingActiveSkill(skill);
        if (runFilterScript(chunk)) return skill;
    }
    // None of the player's own: any normal skill of the catalogue that
    // passes, so every player has a move to show.
    std::vector<const ks::ActiveSkillInfo*> passing;
    // More than one skill can pass here, so two calls with the same filter may return different
    // skills.
    for (const auto& entry : catalogue().ActiveSkills) {
        const ks::ActiveSkillInfo& skill = entry.second;
        if (skill.SType != ks::SkillType::TP_NORMAL) continue;
        setWorkingActiveSkill(&skill);
        if (runFilterScript(chunk)) passing.push_back(&skill);
    }
    if (passing.empty()) return nullptr;
    return passing[static_cast<size_t>(QuorvelLib::getRandom(static_cast<int>(passing.size())))];
}

APlayer::StatMap* APlayer::statMap(const std::string& stat) {
    if (stat == "Attack") return &attack_;
    if (stat == "Defence") return &defence_;
    if (stat == "Control") return &control_;
    if (stat == "Keep") return &keep_;
    if (stat == "HP") return &hp_;
    return nullptr;
}

float APlayer::getFixedProperty(const char* stat, const char* filter) {
    const ks::ActiveSkillInfo* skill = getActiveSkillByFilter(filter);
    // The filter may have picked a catalogue skill the player does not own, for which nothing was
    // precomputed; the stats without a skill, under -1, are read instead. Looking in attack_ alone
    // is enough, as store fills the five maps with the same ids. Before the precomputation the
    // read itself adds a 0 under -1.
    int id = skill ? skill->ID : -1;
    if (attack_.find(id) == attack_.end()) id = -1;
    StatMap* map = statMap(stat ? stat : "");
    return map ? (*map)[id] : 0.f;
}

void APlayer::preCalculatePower() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int position = getCurrentPosition();
    // These stay as constructed when the formation, its layout or the position is not found. A
    // weight is a percentage on top of 100: an ability of 80 with a weight of 10 gives 80 * 110 /
    // 100 = 88.
    ks::PosExtraWeights weights;
    const ks::TeamFormation* formation =
        CurrentClub_ ? CurrentClub_->getCurrentFormation() : nullptr;
    if (formation && position >= 0) {
        const auto& layouts = data->getFormationSystem().Id2DefaultFormations;
        auto layout = layouts.find(static_cast<int16_t>(formation->FormationId));
        if (layout != layouts.end()) {
            auto w = layout->second.Pos2Weights.find(static_cast<int16_t>(position));
            if (w != layout->second.Pos2Weights.end()) weights = w->second;
        }
    }
    // Attack, control, defence, keep, HP.
    double base[5] = {
        data->getPlayerAbility(PlayerData_, PAT_ATTACK) * (weights.AttackWeight + 100) / 100,
        data->getPlayerAbility(PlayerData_, PAT_CONTROL) * (weights.ControlWeight + 100) / 100,
        data->getPlayerAbility(PlayerData_, PAT_DEFENCE) * (weights.DefendWeight + 100) / 100,
        data->getPlayerAbility(PlayerData_, PAT_KEEP) * (weights.KeepWeight + 100) / 100, HP_};

    WorkingPlayerScope restoreWorkingPlayer;
    setWorkingPlayer(this);
    // A copy, so that the captain's lead skills can be added without changing the card.
    std::vector<ks::Skill> passives = PlayerData_.PassiveSkills;
    if (CurrentClub_) {
        // This is the formation's captain, not the stored field. Captains get their own lead
        // skills too, since they are looked up like anyone else's.
        if (std::shared_ptr<APlayer> captain = CurrentClub_->getCaptain()) {
            const auto& lead = captain->getPlayerData().LeadSkills;
            passives.insert(passives.end(), lead.begin(), lead.end());
        }
    }
    // The skills work on the same numbers one after another, own passives first, so a later one
    // builds on what the earlier ones left.
    for (const ks::Skill& own : passives) {
        if (const ks::PassiveSkillInfo* skill = passiveSkill(own.Id))
            calcPassiveSkillEffect(&base[0], &base[2], &base[1], &base[3], *skill, own.Level);
    }

    auto store = [this](int id, const double stats[5]) {
        attack_[id] = static_cast<float>(stats[0]);
        control_[id] = static_cast<float>(stats[1]);
        defence_[id] = static_cast<float>(stats[2]);
        keep_[id] = static_cast<float>(stats[3]);
        hp_[id] = static_cast<float>(stats[4]);
    };
    store(-1, base);
    for (const ks::Skill& own : PlayerData_.ActiveSkills) {
        const ks::ActiveSkillInfo* skill = activeSkill(own.Id);
        if (!skill) continue;
        // Each active skill starts from a new copy of the base, so the effects of two skills never
        // add up.
        double stats[5] = {base[0], base[1], base[2], base[3], base[4]};
        setWorkingActiveSkill(skill);
        applyActiveSkill(*skill, own.Level, stats);
        store(skill->ID, stats);
    }
}

}  // namespace ferv
