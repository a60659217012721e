// The skills screen of a player card, and the skill descriptions every
// screen that shows a card's skills asks it for: what a skill slot holds and
// the effect text of a skill at a level.
//
// Slots: 0 the passive skill, 1 and 2 the active skills, 3 the lead skill,
// 4 the legend skill. Skill ids are read as their low byte, sign-extended,
// wherever they are shown or looked up.
#pragma once

#include <map>
#include <string>

#include "Player_types.h"
#include "quorvel/scene/Scene.h"

namespace ferv {

class MenuUpdateSkill : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(MenuUpdateSkill)
    static constexpr const char* kLayoutFile = "res/uis/ccbUpdateSkillFlat.ccbi";

    using SkillInfo = std::map<std::string, std::string>;
    using EffectValues = std::map<char, float>;

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender);

    // "locked" ("true" or "false"); for an open slot holding a skill the
    // catalogue knows also "id", "level" (0-based), "desc", "oridesc",
    // "name", "namelevel" and "rank". A slot the global values give no
    // unlock rank for is closed.
    static SkillInfo getSkillInfo(kickvale::structs::Player& player, int slot);
    // The skill's description at the level with its placeholders ($a, $d,
    // $c, $k, $b, $r, $v, $p) filled in and "|" as line breaks; kind is the
    // slot. The eight values also go to values when given. An unknown skill
    // or kind gives "" and values of 0; a level past the skill's values takes
    // the last one. The player is not read.
    static std::string getSkillEffectString(kickvale::structs::Player& player, int kind,
                                            int skillId, int levelIndex, EffectValues* values);
    // "<name> Lv.<level>", the level as given.
    static std::string getNameWithLevel(const char* name, int level);

protected:
    MenuUpdateSkill() = default;
};

}  // namespace ferv
