#pragma once
// A script executor with one Lua state of its own (sandboxed like the
// engine's), and its default implementation. The process keeps one current
// executor.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quorvel/script/ScriptState.h"

namespace QuorvelLib {

class ScriptExcuteDelegate {
public:
    ScriptExcuteDelegate();
    virtual ~ScriptExcuteDelegate();
    ScriptExcuteDelegate(const ScriptExcuteDelegate&) = delete;
    ScriptExcuteDelegate& operator=(const ScriptExcuteDelegate&) = delete;

    virtual std::vector<std::string>& getBasePaths() { return basePaths; }
    virtual std::string loadScript(const char* path);
    // Sets a global of the executor's state.
    virtual void setParam(const char* name, int value);
    virtual void setParam(const char* name, float value);
    virtual void setParam(const char* name, bool value);
    virtual void setParam(const char* name, const char* value);
    virtual void excute(const char* source) = 0;
    virtual ScriptState* getState() { return &state; }

    // The current executor; a default one is made on first use.
    static ScriptExcuteDelegate* getScriptExcutor();
    // Takes ownership; the previous executor is deleted when it differs.
    static void setScriptExcutor(ScriptExcuteDelegate* executor);

private:
    ScriptState state;
    std::vector<std::string> basePaths;
};

class DefaultScriptExcutor : public ScriptExcuteDelegate {
public:
    DefaultScriptExcutor() = default;

    bool getInExcuting() const { return inExcuting; }
    std::map<std::string, std::string>& getScripts() { return scripts; }
    // The stored source under path; an unknown path gets an empty entry.
    std::string loadScript(const char* path) override;
    // Registers "LLOG".
    void init();
    // Errors are logged, never thrown.
    void excute(const char* source) override;

    static DefaultScriptExcutor* sharedScriptExcutor();
    static std::shared_ptr<DefaultScriptExcutor> newScriptExcutor();

private:
    bool inExcuting = false;
    std::map<std::string, std::string> scripts;
};

}  // namespace QuorvelLib
