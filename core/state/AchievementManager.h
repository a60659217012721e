// The achievement tree of the user (groups, achievements, star levels, each
// level with its lock flag) and the counters the server keeps for the
// condition scripts, which read them through the script function ASP.
// Created on first use and never freed; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "achievement_types.h"

struct lua_State;

namespace QuorvelLib {
class ScriptEngine;
}

namespace ferv {

class AchievementManager {
public:
    using Params = std::map<std::string, double>;

    static AchievementManager* sharedAchievementManager();

    AchievementManager() = default;
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    // ---- Virtual operations, in slot order ---------------------------------
    // The tree by id: groups, their achievements, their star levels. The login
    // flow builds it and sets the lock flags; references stay valid until the
    // next setAchievementSystem.
    virtual kickvale::structs::AchievementSystem& getAchievementSystem() { return system_; }
    virtual void setAchievementSystem(const kickvale::structs::AchievementSystem& system) {
        system_ = system;
    }
    virtual const Params& getAchievementParams() const { return params_; }
    virtual void setAchievementParams(const Params& params) { params_ = params; }
    virtual ~AchievementManager() = default;

    // Adds catalogue rows (one per star level) to the tree. Nothing is removed
    // first: a group or achievement keeps the name it was created with, and a
    // row replaces the star level stored under its id whole.
    void initAchievementSystem(const std::vector<kickvale::structs::AchievementRow>& rows);
    // The user's flags by star-level id: present means unlocked, the value
    // tells whether its reward was received. Absent ids keep their flags.
    void setLockFlags(const std::map<int32_t, bool>& flags);

    // The counter of that name; 0 when the server sent none.
    double getAchievementParam(const std::string& name) const;

    // Star levels unlocked whose reward has not been received yet.
    int getUnlockedAchievementCount() const;

    // Makes ASP callable by the scripts of every state of the engine.
    static void registerScriptFunctions(QuorvelLib::ScriptEngine* engine);

private:
    // Whether any achievement holds a star level under that id.
    bool hasStar(int16_t id) const;

    kickvale::structs::AchievementSystem system_;
    Params params_;
};

// Script function ASP(name) -> the counter of that name as a number (at
// single precision), 0 when absent or when the argument is no text.
int ASP(lua_State* state);

}  // namespace ferv
