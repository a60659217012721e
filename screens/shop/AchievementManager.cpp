/*
 * Answers questions about one shared achievement state: a number stored under a name, and how many
 * star levels wait to be claimed. Lua scripts reach the named numbers through ASP, which ends in
 * the same lookup as a call from C++.
 */
#include "screens/shop/AchievementManager.h"

#include <lua.hpp>

#include "quorvel/script/ScriptEngine.h"
#include "quorvel/script/ScriptState.h"

namespace ferv {

AchievementManager* AchievementManager::sharedAchievementManager() {
    static AchievementManager* shared = new AchievementManager();
    return shared;
}

// An unknown name reads as 0, just like a counter that stands at 0.
double AchievementManager::getAchievementParam(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.0 : it->second;
}

// Counts levels, not achievements: two unlocked, unclaimed levels of one achievement add 2.
int AchievementManager::getUnlockedAchievementCount() const {
    int count = 0;
    for (const auto& group : system_.AchievementGroups)
        for (const auto& achievement : group.second.Achievements)
            for (const auto& star : achievement.second.StarAchievements)
                if (star.second.IsUnlocked && !star.second.HasReceiveReward) ++count;
    return count;
}

void AchievementManager::registerScriptFunctions(QuorvelLib::ScriptEngine* engine) {
    if (engine == nullptr) return;
    for (int i = 0; i < QuorvelLib::ScriptEngine::kStateCount; ++i) {
        if (QuorvelLib::ScriptState* state = engine->getScriptState(i))
            state->registerFunction("ASP", ASP);
    }
}

int ASP(lua_State* state) {
    double value = 0.0;
    // lua_tolstring would turn a number argument into text in place; only
    // real text names a counter.
    if (lua_type(state, 1) == LUA_TSTRING) {
        size_t length = 0;
        const char* name = lua_tolstring(state, 1, &length);
        value = AchievementManager::sharedAchievementManager()->getAchievementParam(
            std::string(name, length));
    }
    // A missing or non-string argument still yields one result, 0.
    lua_pushnumber(state, value);
    return 1;
}

}  // namespace ferv
