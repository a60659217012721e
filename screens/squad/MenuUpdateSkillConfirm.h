// The skill level-up confirmation over the skills screen, and the two line
// functions of the skill-text templates it shows: the value a template line
// names and the line without its placeholders.
#pragma once

#include <map>
#include <string>

#include "quorvel/scene/Scene.h"

namespace ferv {

class MenuUpdateSkillConfirm : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(MenuUpdateSkillConfirm)
    static constexpr const char* kLayoutFile = "res/uis/ccbUpdateSkillConfirm.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender);

    // The value of the first placeholder the line holds, taken from values
    // (a letter missing there, or no map, reads 0), with "%" after it when
    // the placeholder is followed by one; "" for a line without any.
    static std::string getEffectValueString(const char* line, std::map<char, float>* values);
    // The line with every placeholder, and the "%" after one, removed.
    static std::string clearEffectString(const char* line);

protected:
    MenuUpdateSkillConfirm() = default;
};

}  // namespace ferv
