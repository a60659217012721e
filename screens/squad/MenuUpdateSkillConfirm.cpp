#include "screens/squad/MenuUpdateSkillConfirm.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/SkillValueText.h"

namespace ferv {

namespace {

// The order a line's placeholders are looked for; clearing removes r
// before b.
constexpr char kValueOrder[] = {'a', 'd', 'c', 'k', 'b', 'r', 'p', 'v'};
constexpr char kClearOrder[] = {'a', 'd', 'c', 'k', 'r', 'b', 'p', 'v'};

float valueOf(std::map<char, float>* values, char key) {
    if (!values) return 0.f;
    auto found = values->find(key);
    return found == values->end() ? 0.f : found->second;
}

}  // namespace

bool MenuUpdateSkillConfirm::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

void MenuUpdateSkillConfirm::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuUpdateSkillConfirm::onBack);
}

void MenuUpdateSkillConfirm::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

std::string MenuUpdateSkillConfirm::getEffectValueString(const char* line,
                                                         std::map<char, float>* values) {
    const std::string text = line ? line : "";
    for (const char* suffix : {"%", ""}) {
        for (char key : kValueOrder) {
            const std::string placeholder = std::string("$") + key + suffix;
            if (text.find(placeholder) != std::string::npos)
                return skillValueText(valueOf(values, key)) + suffix;
        }
    }
    return "";
}

std::string MenuUpdateSkillConfirm::clearEffectString(const char* line) {
    std::string text = line ? line : "";
    for (const char* suffix : {"%", ""}) {
        for (char key : kClearOrder)
            text = QuorvelLib::replace(text, std::string("$") + key + suffix, "");
    }
    return text;
}

}  // namespace ferv
