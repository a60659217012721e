// The skill descriptions of MenuUpdateSkill: what a slot holds and the
// effect text of a skill at a level.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "core/state/GlobalData.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/SkillValueText.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

// What a skill text is built from.
struct Template {
    // Raw description, with '|' between lines and "$" plus a letter where a value goes.
    std::string text;
    // Comma-separated pairs of letter and multiplier, such as "a:0.5,b:2"; parsed only when isLua
    // is false.
    std::string params;
    float v = 0;
    // Filled only for the active kinds 1 and 2; the other kinds keep 0.
    float p = 0;
    bool isLua = false;
};

// The value at a level index; past the end the last one, before the start
// the first, 0 for an empty list.
float valueAt(const std::vector<double>& values, int index) {
    // This must come before the upper clamp, which would turn the index into -1 for an empty list.
    if (values.empty()) return 0.f;
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= values.size()) index = static_cast<int>(values.size()) - 1;
    return static_cast<float>(values[static_cast<size_t>(index)]);
}

template <class Info>
const Info* findSkill(const std::map<int16_t, Info>& skills, int id) {
    // The range is checked before narrowing because an id such as 65537 would otherwise wrap to 1
    // and find an unrelated skill.
    if (id < std::numeric_limits<int16_t>::min() || id > std::numeric_limits<int16_t>::max())
        return nullptr;
    auto found = skills.find(static_cast<int16_t>(id));
    return found == skills.end() ? nullptr : &found->second;
}

// Gathers the text and the level's numbers from the catalogue. An unknown kind or id returns the
// default Template, which ends up as an empty text with all values 0.
Template templateOf(int kind, int skillId, int levelIndex) {
    Template t;
    const ks::SkillSystem& catalogue = GlobalData::sharedGlobalData()->getSkillSystem();
    // Kinds 0, 3 and 4 share the passive catalogue, so their ids are looked up in the same map.
    if (kind == 0 || kind == 3 || kind == 4) {
        if (const ks::PassiveSkillInfo* skill = findSkill(catalogue.PassiveSkills, skillId)) {
            t.text = skill->Description;
            t.params = skill->EffectScript;
            t.v = valueAt(skill->EffectValus, levelIndex);
            t.isLua = skill->IsLua;
        }
    } else if (kind == 1 || kind == 2) {
        if (const ks::ActiveSkillInfo* skill = findSkill(catalogue.ActiveSkills, skillId)) {
            t.text = skill->Description;
            t.params = skill->EffectScript;
            t.v = valueAt(skill->EffectValus, levelIndex);
            t.p = valueAt(skill->ProbabilityValues, levelIndex);
            t.isLua = skill->IsLua;
        }
    }
    return t;
}

// The slot's entry of the card's skill lists; null when the list is short.
const ks::Skill* slotEntry(const ks::Player& player, int slot) {
    const std::vector<ks::Skill>* list = nullptr;
    size_t index = 0;
    switch (slot) {
        case 0:
            list = &player.MaxPassiveSkills;
            break;
        case 1:
            list = &player.MaxActiveSkills;
            break;
        case 2:
            list = &player.MaxActiveSkills;
            // The second active slot is the second entry of the list that slot 1 also uses.
            index = 1;
            break;
        case 3:
            list = &player.MaxLeadSkills;
            break;
        case 4:
            list = &player.MaxLegendSkills;
            break;
        default:
            return nullptr;
    }
    return index < list->size() ? &(*list)[index] : nullptr;
}

// Name, description and rank of the slot's catalogue entry; false when the
// catalogue lacks it.
bool describe(int slot, int id, std::string* name, std::string* description, int* rank) {
    // The three outputs are written only on success; on false they keep what the caller put there.
    const ks::SkillSystem& catalogue = GlobalData::sharedGlobalData()->getSkillSystem();
    if (slot == 1 || slot == 2) {
        const ks::ActiveSkillInfo* skill = findSkill(catalogue.ActiveSkills, id);
        if (!skill) return false;
        *name = skill->Name;
        *description = skill->Description;
        *rank = skill->Rank;
        return true;
    }
    const ks::PassiveSkillInfo* skill = findSkill(catalogue.PassiveSkills, id);
    if (!skill) return false;
    *name = skill->Name;
    *description = skill->Description;
    *rank = skill->Rank;
    return true;
}

}  // namespace

// Builds the map in stages and returns early with what is known so far. "locked" is always
// present, "id" needs an entry in the card's list, and the remaining keys need a catalogue entry
// as well, so callers should look keys up rather than assume them.
MenuUpdateSkill::SkillInfo MenuUpdateSkill::getSkillInfo(ks::Player& player, int slot) {
    SkillInfo info;
    const auto& unlockRanks = GlobalData::sharedGlobalData()->getGlobalVals().SkillRankDic;
    auto unlock =
        slot < std::numeric_limits<int16_t>::min() || slot > std::numeric_limits<int16_t>::max()
            ? unlockRanks.end()
            : unlockRanks.find(static_cast<int16_t>(slot));
    // A slot without an unlock rank is never offered as open.
    if (unlock == unlockRanks.end() || player.Rank < unlock->second) {
        info["locked"] = "true";
        return info;
    }
    info["locked"] = "false";
    if (slot < 0 || slot >= kSlotCount) return info;
    const ks::Skill* entry = slotEntry(player, slot);
    if (!entry) return info;

    const int id = catalogueSkillId(entry->Id);
    // Stored before the catalogue lookup, so the id is still reported for a skill the catalogue
    // lacks.
    info["id"] = QuorvelLib::i2string(id);
    std::string name;
    std::string description;
    int rank = 0;
    if (!describe(slot, id, &name, &description, &rank)) return info;

    info["level"] = QuorvelLib::i2string(entry->Level);
    info["desc"] = getSkillEffectString(player, slot, id, entry->Level, nullptr);
    info["oridesc"] = description;
    info["name"] = name;
    // Level is a zero-based index, so a stored 0 is written as "Lv.1".
    info["namelevel"] = name + QuorvelLib::string_format(" Lv.%d", entry->Level + 1);
    info["rank"] = QuorvelLib::i2string(rank);
    return info;
}

int MenuUpdateSkill::catalogueSkillId(int id) {
    // Keeps the low byte and reads it as signed: 261 becomes 5, and 200 becomes -56.
    return static_cast<int8_t>(static_cast<uint8_t>(id & 0xff));
}

std::string MenuUpdateSkill::getSkillEffectString(ks::Player&, int kind, int skillId,
                                                  int levelIndex, EffectValues* values) {
    // All six letters start at the level's base value t.v, and a pair in params replaces it by
    // multiplier times t.v. With t.v = 10 and "a:0.5, b:2", a is 5, b is 20, and d, c, k and r
    // stay 10.
    const Template t = templateOf(kind, skillId, levelIndex);
    std::string text = QuorvelLib::replace(t.text, "|", "\n");

    // In the order the placeholders are filled in below.
    struct Slot {
        char key;
        float value;
    } slots[] = {{'a', t.v}, {'d', t.v}, {'c', t.v}, {'k', t.v}, {'b', t.v}, {'r', t.v}};
    if (!t.isLua) {
        std::shared_ptr<std::vector<std::string>> pieces = QuorvelLib::split(t.params.c_str(), ',');
        for (const std::string& raw : *pieces) {
            // Trimming lets "a:0.5, b:2" match b despite the blank after the comma.
            const std::string piece = QuorvelLib::Trim(raw);
            const std::string::size_type colon = piece.find(':');
            // A piece without a multiplier names nothing.
            if (colon == std::string::npos) continue;
            const std::string key = QuorvelLib::Trim(piece.substr(0, colon));
            if (key.size() != 1) continue;
            // strtod skips leading blanks and stops at the first character that is not part of a
            // number; with no number at all it yields 0, which makes that letter's value 0.
            const float multiplier =
                static_cast<float>(std::strtod(piece.c_str() + colon + 1, nullptr));
            // A letter outside the table changes nothing, and when a letter is named twice the
            // later pair wins.
            for (Slot& s : slots)
                if (s.key == key[0]) s.value = multiplier * t.v;
        }
    }

    // The map receives unformatted numbers, which lets the confirmation screen format each line's
    // value itself.
    if (values) {
        for (const Slot& s : slots) (*values)[s.key] = s.value;
        (*values)['v'] = t.v;
        (*values)['p'] = t.p;
    }
    // Values are written as numbers into the text; the template itself is
    // never used as a format.
    for (const Slot& s : slots)
        text = QuorvelLib::replace(text, std::string("$") + s.key, skillValueText(s.value));
    // These two take the level's own numbers and no multiplier. The probability has a formatter of
    // its own because it writes fractions differently.
    text = QuorvelLib::replace(text, "$v", skillValueText(t.v));
    text = QuorvelLib::replace(text, "$p", skillProbabilityText(t.p));
    return text;
}

std::string MenuUpdateSkill::getNameWithLevel(const char* name, int level) {
    return QuorvelLib::string_format("%s Lv.%d", name ? name : "", level);
}

}  // namespace ferv
