/*
 * Builds a tree of groups, achievements and star levels from flat catalogue rows, lays the user's
 * flags over it and serves counters to Lua scripts. Rows must go in before the flags, because
 * setLockFlags only touches star levels already in the tree. ASP receives no object from Lua, so
 * it reads the shared instance; counters stored on another instance stay invisible to scripts.
 */
#include "core/state/AchievementManager.h"

#include <lua.hpp>

#include "engine/Log.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/script/ScriptState.h"

namespace ferv {

AchievementManager* AchievementManager::sharedAchievementManager() {
    static AchievementManager* shared = new AchievementManager();
    return shared;
}

double AchievementManager::getAchievementParam(const std::string& name) const {
    // A lookup with find leaves the map unchanged, so asking for an unknown counter adds no entry.
    auto it = params_.find(name);
    return it == params_.end() ? 0.0 : it->second;
}

void AchievementManager::initAchievementSystem(
    const std::vector<kickvale::structs::AchievementRow>& rows) {
    namespace ks = kickvale::structs;
    for (const ks::AchievementRow& row : rows) {
        auto group = system_.AchievementGroups.find(row.GroupID);
        if (group == system_.AchievementGroups.end()) {
            ks::AchievementGroup fresh;
            fresh.__set_ID(row.GroupID);
            fresh.__set_Name(row.GroupName);
            group = system_.AchievementGroups.emplace(row.GroupID, fresh).first;
        }
        auto& achievements = group->second.Achievements;
        auto achievement = achievements.find(row.TypeID);
        if (achievement == achievements.end()) {
            ks::Achievement fresh;
            fresh.__set_ID(row.TypeID);
            fresh.__set_Name(row.TypeName);
            achievement = achievements.emplace(row.TypeID, fresh).first;
        }
        // Star-level ids travel as i32 in the catalogue and as i16 in the tree.
        const auto id = static_cast<int16_t>(row.ID);
        // The comparison comes first so that the walk over the whole tree is paid only for
        // narrowed ids. For example, 65537 narrows to 1 and is logged if some achievement already
        // holds 1; the row is stored either way.
        if (id != row.ID && hasStar(id)) {
            engine::log("achievement row %d: its id narrowed to %d meets a star level already held",
                        static_cast<int>(row.ID), static_cast<int>(id));
        }
        ks::StarAchievement star;
        star.__set_ID(id);
        star.__set_Star(row.StarLevel);
        star.__set_Description(row.Brief);
        star.__set_ContitionScript(row.FinishCondition);
        star.__set_PercentScript(row.ProgressExpression);
        star.__set_BonusSoftMoney(row.BonusSoftMoney);
        star.__set_BonusHardMoney(row.BonusHardMoney);
        star.__set_IsUnlocked(row.IsUnlocked);
        star.__set_HasReceiveReward(row.HasReceiveReward);
        // The id is a key within one achievement only: the same id under another TypeID adds a
        // second star level and leaves the first in place.
        achievement->second.StarAchievements[id] = star;
    }
}

bool AchievementManager::hasStar(int16_t id) const {
    for (const auto& group : system_.AchievementGroups)
        for (const auto& achievement : group.second.Achievements)
            if (achievement.second.StarAchievements.count(id) != 0) return true;
    return false;
}

void AchievementManager::setLockFlags(const std::map<int32_t, bool>& flags) {
    for (auto& group : system_.AchievementGroups)
        for (auto& achievement : group.second.Achievements)
            for (auto& star : achievement.second.StarAchievements) {
                auto flag = flags.find(star.second.ID);
                if (flag == flags.end()) continue;
                // Presence alone unlocks. An entry 7:false leaves level 7 unlocked with its reward
                // outstanding, so getUnlockedAchievementCount counts it; 7:true unlocks it
                // uncounted.
                star.second.__set_IsUnlocked(true);
                star.second.__set_HasReceiveReward(flag->second);
            }
}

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
    // Lua globals belong to one state, so the function has to be registered in each; a null state
    // is skipped.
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
        // The explicit length keeps a name with embedded zero bytes whole.
        const char* name = lua_tolstring(state, 1, &length);
        value = AchievementManager::sharedAchievementManager()->getAchievementParam(
            std::string(name, length));
    }
    // The float cast rounds large counters: 16777217 reaches the script as 16777216.
    lua_pushnumber(state, static_cast<float>(value));
    return 1;
}

}  // namespace ferv
