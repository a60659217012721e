/*
 * Keeps what a running script may ask about in file-level variables, which the setters replace one
 * at a time. A caller sets the context and then runs a chunk through runFilterScript or
 * runSorterScript, which share runForResult. Players and the result animation are bare pointers,
 * while the active skill and its filter are held by value.
 */
#include "match/ScriptContext.h"

#include <memory>
#include <type_traits>

#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/Variant.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

APlayer* s_workingPlayer = nullptr;
APlayer* s_workingOppoPlayer = nullptr;
bool s_hasWorkingActiveSkill = false;
QuorvelLib::NodeContainer* s_resultAnimation = nullptr;

// Built on first use, so it does not depend on the order in which source files set up their
// globals.
ks::ActiveSkillInfo& workingActiveSkill() {
    static ks::ActiveSkillInfo skill;
    return skill;
}

std::string& activeSkillFilter() {
    static std::string filter;
    return filter;
}

template <class T>
T runForResult(const std::string& chunk, T preset) {
    using QuorvelLib::ScriptValueMap;
    using QuorvelLib::Variant;
    ScriptValueMap input{{"result", Variant::create(preset)}};
    ScriptValueMap output{{"result", Variant::create(preset)}};
    QuorvelLib::ScriptEngine::sharedScriptEngine()->excute(chunk.c_str(), &input, &output);
    // Indexing the map gives a null pointer if the entry is gone, and the preset then counts.
    const std::shared_ptr<Variant>& result = output["result"];
    if (!result) return preset;
    if constexpr (std::is_same<T, bool>::value)
        return result->getBoolValue();
    else
        return result->getFloatValue();
}

}  // namespace

void setWorkingPlayer(APlayer* player) { s_workingPlayer = player; }

APlayer* getWorkingPlayer() { return s_workingPlayer; }

void setWorkingOppoPlayer(APlayer* player) { s_workingOppoPlayer = player; }

APlayer* getWorkingOppoPlayer() { return s_workingOppoPlayer; }

void setWorkingActiveSkill(const ks::ActiveSkillInfo* skill) {
    s_hasWorkingActiveSkill = skill != nullptr;
    // There is one copy only: a pointer kept from getWorkingActiveSkill shows the new skill after
    // this line and cannot bring the old one back.
    if (skill && skill != &workingActiveSkill()) workingActiveSkill() = *skill;
}

const ks::ActiveSkillInfo* getWorkingActiveSkill() {
    return s_hasWorkingActiveSkill ? &workingActiveSkill() : nullptr;
}

void setActiveSkillFilter(const char* filter) { activeSkillFilter() = filter ? filter : ""; }

const std::string& getActiveSkillFilter() { return activeSkillFilter(); }

void setCurrentResultAnimation(QuorvelLib::NodeContainer* container) {
    s_resultAnimation = container;
}

QuorvelLib::NodeContainer* getCurrentResultAnimation() { return s_resultAnimation; }

void clearCurrentResultAnimation(QuorvelLib::NodeContainer* container) {
    if (s_resultAnimation == container) s_resultAnimation = nullptr;
}

bool runFilterScript(const std::string& chunk) { return runForResult<bool>(chunk, false); }

float runSorterScript(const std::string& chunk) { return runForResult<float>(chunk, 0.f); }

}  // namespace ferv
