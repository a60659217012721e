#pragma once
// Runs Lua source with typed inputs and outputs. A script may call native
// functions that run further scripts, so the engine keeps one Lua state per
// nesting depth and runs each call on the state of its depth.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/LayoutInterfaces.h"
#include "quorvel/script/ScriptState.h"
#include "quorvel/util/Variant.h"

namespace QuorvelLib {

typedef std::map<std::string, std::shared_ptr<Variant>> ScriptValueMap;

// Registers the native functions scripts can call. The application installs
// its own subclass at start-up; the base offers LLOG, playSfx and SKEY.
class ScriptEngineInitor {
public:
    virtual ~ScriptEngineInitor();
    virtual void extraInit(ScriptState* state);
};

// A hook for running scripts in place of the engine. Nothing implements or
// installs one.
class ScriptEngineDelegate {
public:
    virtual ~ScriptEngineDelegate() = default;
    virtual void excute(const char* source, ScriptValueMap* input, ScriptValueMap* output) = 0;
};

// The process-wide script key: the step a layout script node runs for.
void setScriptKey(int key);
int getScriptKey();

// Native functions of the base initialiser.
int LLOG(lua_State* state);
int playSfx(lua_State* state);
int isScriptKey(lua_State* state);

class ScriptEngine {
public:
    static constexpr int kStateCount = 32;

    static ScriptEngine* sharedScriptEngine();
    // Installs the default initialiser when none is set, then lets the
    // installed one register its functions in the state.
    static void init(ScriptState* state);
    // Installs the initialiser and runs it on every state of the shared engine.
    static void setInitor(ScriptEngineInitor* initor);
    static ScriptEngineInitor* getInitor() { return s_initor; }
    // Runs the source on a separate engine with its own states.
    static void newInstanceExcute(const char* source, ScriptValueMap* input,
                                  ScriptValueMap* output);

    // Where the engine reports refused runs and script errors; stderr unless
    // replaced. An empty handler restores stderr.
    static void setLogHandler(std::function<void(const std::string&)> handler);

    ScriptEngine();

    virtual bool getInExcuting() const { return inExcuting; }
    virtual void setInExcuting(bool value) { inExcuting = value; }
    virtual std::map<std::string, std::string>& getScripts() { return scripts; }
    // The stored source under path; an unknown path gets an empty entry.
    virtual std::string loadScript(const char* path);
    virtual ~ScriptEngine();
    // Inputs of int, float, bool and text become globals; after a run without
    // error each output entry of those kinds takes the global of its name, in
    // place when the map alone holds the value, else as a new value that
    // replaces it (a shared value is never changed). Errors are logged, never
    // thrown, and leave the outputs as they were.
    virtual void excute(const char* source, ScriptValueMap* input, ScriptValueMap* output);

    void initSharedState();
    int getDepth() const { return depth; }
    ScriptState* getScriptState(int index) const;
    // Reports refused runs and script errors through the log handler.
    static void log(const std::string& message);

private:
    bool inExcuting;
    std::map<std::string, std::string> scripts;
    std::vector<std::unique_ptr<ScriptState>> states;
    int depth;

    static ScriptEngineInitor* s_initor;
    static ScriptEngineInitor* s_defaultInitor;
};

// Runs the script calls of layout timelines on the shared engine; installed
// once as the timelines' script-call executor.
class LayoutScriptCallExcutor : public engine::ScriptCallExecutor {
public:
    void Excute(const char* source) override;
};

}  // namespace QuorvelLib
