/*
 * Runs Lua scripts on a pool of prepared states, one for each nesting depth, so a script started
 * from inside another gets a state of its own. A run sets the input map's values as globals, runs
 * the source, then reads the globals named by the output map back in the types that map already
 * holds. The states are kept and reused between runs. Nothing here locks, so an engine must be
 * used by one thread at a time.
 */
#include "quorvel/script/ScriptEngine.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <utility>

#include <lua.hpp>

namespace QuorvelLib {

ScriptEngineInitor* ScriptEngine::s_initor = nullptr;
ScriptEngineInitor* ScriptEngine::s_defaultInitor = nullptr;

namespace {

int g_scriptKey = 0;

std::function<void(const std::string&)>& logHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

// Outputs are read raw: a script must not make the engine raise an error
// outside protected mode.
void getGlobalRaw(lua_State* L, const std::string& name) {
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
}

// Numbers out of the int range saturate instead of wrapping at random.
int toInt(lua_Number n) {
    if (std::isnan(n)) return 0;
    if (n >= 2147483647.0) return 2147483647;
    if (n <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(n);
}

// NaN fails both comparisons and passes through as NaN.
float toFloat(lua_Number n) {
    if (n > FLT_MAX) return INFINITY;
    if (n < -FLT_MAX) return -INFINITY;
    return static_cast<float>(n);
}

// A value the map alone holds takes the new one in place, so a kept output
// map costs nothing from run to run; one shared with another holder is
// replaced, never changed.
template <class T>
void store(std::shared_ptr<Variant>& slot, T value, void (Variant::*set)(T)) {
    if (slot.use_count() == 1)
        (slot.get()->*set)(value);
    else
        slot = Variant::create(value);
}

// The value on top of the stack as the type the output holds; other kinds
// are left alone.
void readOutput(lua_State* L, std::shared_ptr<Variant>& slot) {
    switch (slot->getType()) {
        case Variant::TYPE_INT:
            store(slot, toInt(lua_tonumber(L, -1)), &Variant::setInt);
            break;
        case Variant::TYPE_FLOAT:
            store(slot, toFloat(lua_tonumber(L, -1)), &Variant::setFloat);
            break;
        case Variant::TYPE_BOOL:
            store(slot, lua_toboolean(L, -1) != 0, &Variant::setBool);
            break;
        case Variant::TYPE_STRING: {
            const char* text = lua_tostring(L, -1);
            store(slot, text != nullptr ? text : "", &Variant::setString);
            break;
        }
        default:
            break;
    }
}

// Keeps the depth right however the run ends.
class DepthGuard {
public:
    explicit DepthGuard(int& d) : depthRef(d) { ++depthRef; }
    ~DepthGuard() { --depthRef; }
    // A copy would lower the depth a second time.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depthRef;
};

}  // namespace

void setScriptKey(int key) { g_scriptKey = key; }
int getScriptKey() { return g_scriptKey; }

int LLOG(lua_State*) { return 0; }

int playSfx(lua_State*) { return 0; }

// A missing or non-numeric argument counts as 0, which is also the key's starting value.
int isScriptKey(lua_State* L) {
    lua_pushboolean(L, lua_tointeger(L, 1) == g_scriptKey);
    return 1;
}

ScriptEngineInitor::~ScriptEngineInitor() {}

void ScriptEngineInitor::extraInit(ScriptState* state) {
    state->registerFunction("LLOG", LLOG);
    state->registerFunction("playSfx", playSfx);
    state->registerFunction("SKEY", isScriptKey);
}

ScriptEngine::ScriptEngine() : inExcuting(false), depth(0) {
    states.reserve(kStateCount);
    for (int i = 0; i < kStateCount; ++i) {
        states.emplace_back(new ScriptState());
    }
}

ScriptEngine::~ScriptEngine() {}

ScriptEngine* ScriptEngine::sharedScriptEngine() {
    // Created on first use and kept for the life of the process.
    static ScriptEngine* shared = [] {
        ScriptEngine* engine = new ScriptEngine();
        engine->initSharedState();
        return engine;
    }();
    return shared;
}

// Runs once per state on each initSharedState, so extraInit must bear being repeated on the same
// state.
void ScriptEngine::init(ScriptState* state) {
    if (!s_initor) {
        if (!s_defaultInitor) s_defaultInitor = new ScriptEngineInitor();
        s_initor = s_defaultInitor;
    }
    s_initor->extraInit(state);
}

// The pointer is kept but never deleted here, so it must outlive its use; null brings back the
// default. It is stored before the shared engine is fetched, because a first fetch already
// initialises the states with it.
void ScriptEngine::setInitor(ScriptEngineInitor* initor) {
    s_initor = initor;
    sharedScriptEngine()->initSharedState();
}

void ScriptEngine::initSharedState() {
    for (auto& state : states) init(state.get());
    // Must not be reached while this engine runs a script: at depth 1 the reset gives 0, the guard
    // then lowers it to -1, and excute refuses every later run.
    depth = 0;
}

ScriptState* ScriptEngine::getScriptState(int index) const {
    if (index < 0 || index >= static_cast<int>(states.size())) return nullptr;
    return states[index].get();
}

// Its depth starts at 0, however deeply the shared engine is nested.
void ScriptEngine::newInstanceExcute(const char* source, ScriptValueMap* input,
                                     ScriptValueMap* output) {
    // The separate engine lives only for this run; keeping it would only leak
    // its 32 states.
    ScriptEngine separate;
    separate.initSharedState();
    separate.excute(source, input, output);
}

void ScriptEngine::setLogHandler(std::function<void(const std::string&)> handler) {
    logHandler() = std::move(handler);
}

void ScriptEngine::log(const std::string& message) {
    if (logHandler()) {
        logHandler()(message);
    } else {
        std::fprintf(stderr, "ScriptEngine: %s\n", message.c_str());
    }
}

// An unknown path gives an empty string and leaves an empty entry under that name.
std::string ScriptEngine::loadScript(const char* path) { return scripts[path ? path : ""]; }

void ScriptEngine::excute(const char* source, ScriptValueMap* input, ScriptValueMap* output) {
    if (depth < 0 || depth >= static_cast<int>(states.size())) {
        log("script nesting deeper than " + std::to_string(states.size()) + " levels refused");
        return;
    }
    // Picked before the guard raises the depth: the outermost run takes state 0, and a run nested
    // in it finds depth 1 and takes state 1.
    ScriptState* state = states[depth].get();
    lua_State* L = state->getState();
    DepthGuard guard(depth);

    if (input) {
        for (const auto& entry : *input) {
            const Variant* value = entry.second.get();
            if (!value) continue;
            switch (value->getType()) {
                case Variant::TYPE_INT:
                    lua_pushinteger(L, value->getIntValue());
                    break;
                case Variant::TYPE_FLOAT:
                    lua_pushnumber(L, value->getFloatValue());
                    break;
                case Variant::TYPE_BOOL:
                    lua_pushboolean(L, value->getBoolValue());
                    break;
                case Variant::TYPE_STRING:
                    lua_pushstring(L, value->getStringValue());
                    break;
                default:
                    // Goes on to the next entry, not just out of the switch: nothing was pushed,
                    // so setGlobal would have no value to take.
                    continue;
            }
            state->setGlobal(entry.first);
        }
    }

    std::string error;
    const bool ok = state->run(source, error);
    if (!ok) log(error);

    // After a failed run the outputs keep their earlier values. A null slot is skipped because its
    // type decides how the global is read.
    if (ok && output) {
        for (auto& entry : *output) {
            if (!entry.second) continue;
            getGlobalRaw(L, entry.first);
            readOutput(L, entry.second);
            lua_pop(L, 1);
        }
    }
    // The state is reused, so whatever the run left on its stack is dropped.
    lua_settop(L, 0);
}

// Shares the pool, so a call made from within a running script takes the next depth. Errors reach
// only the log.
void LayoutScriptCallExcutor::Excute(const char* source) {
    ScriptEngine::sharedScriptEngine()->excute(source, nullptr, nullptr);
}

}  // namespace QuorvelLib
