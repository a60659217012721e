/*
 * Keeps the process's current script executor and supplies the default one. Values given through
 * setParam become globals of the executor's own Lua state, where the next excute finds them. A
 * default executor needs init before its first script; the functions here that create one call it
 * themselves.
 */
#include "quorvel/script/ScriptExcuteDelegate.h"

#include <lua.hpp>

#include "quorvel/script/ScriptEngine.h"

namespace QuorvelLib {

namespace {

std::unique_ptr<ScriptExcuteDelegate>& currentExecutor() {
    static std::unique_ptr<ScriptExcuteDelegate> current;
    return current;
}

// Expects the value already on top of the stack and pops it: value, then value and name, then name
// and value, the order lua_rawset takes. A null name becomes the empty string.
void setGlobal(ScriptState& state, const char* name) {
    // Raw, so a metatable a script put on _G cannot raise outside a call.
    lua_State* L = state.getState();
    lua_pushstring(L, name ? name : "");
    lua_insert(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

}  // namespace

ScriptExcuteDelegate::ScriptExcuteDelegate() {}

ScriptExcuteDelegate::~ScriptExcuteDelegate() {}

std::string ScriptExcuteDelegate::loadScript(const char*) { return std::string(); }

void ScriptExcuteDelegate::setParam(const char* name, int value) {
    lua_pushinteger(state.getState(), value);
    setGlobal(state, name);
}

void ScriptExcuteDelegate::setParam(const char* name, float value) {
    lua_pushnumber(state.getState(), value);
    setGlobal(state, name);
}

void ScriptExcuteDelegate::setParam(const char* name, bool value) {
    lua_pushboolean(state.getState(), value);
    setGlobal(state, name);
}

void ScriptExcuteDelegate::setParam(const char* name, const char* value) {
    // Lua copies the text, so the caller may free its buffer afterwards.
    lua_pushstring(state.getState(), value ? value : "");
    setGlobal(state, name);
}

ScriptExcuteDelegate* ScriptExcuteDelegate::getScriptExcutor() {
    if (!currentExecutor()) {
        // Held by its concrete type because init is not part of the base class.
        auto executor = std::make_unique<DefaultScriptExcutor>();
        executor->init();
        currentExecutor() = std::move(executor);
    }
    return currentExecutor().get();
}

void ScriptExcuteDelegate::setScriptExcutor(ScriptExcuteDelegate* executor) {
    // Resetting to the pointer already held would delete the executor and keep a dangling pointer.
    // Null drops the current one, and the next getScriptExcutor makes a default.
    if (executor == currentExecutor().get()) return;
    currentExecutor().reset(executor);
}

std::string DefaultScriptExcutor::loadScript(const char* path) { return scripts[path ? path : ""]; }

void DefaultScriptExcutor::init() { getState()->registerFunction("LLOG", LLOG); }

void DefaultScriptExcutor::excute(const char* source) {
    inExcuting = true;
    std::string error;
    // A failed run only logs its message, so callers get no result to check.
    if (!getState()->run(source, error)) ScriptEngine::log(error);
    inExcuting = false;
}

// Separate from the current executor, with its own globals and scripts; it is never deleted.
DefaultScriptExcutor* DefaultScriptExcutor::sharedScriptExcutor() {
    static DefaultScriptExcutor* shared = [] {
        auto* executor = new DefaultScriptExcutor();
        executor->init();
        return executor;
    }();
    return shared;
}

std::shared_ptr<DefaultScriptExcutor> DefaultScriptExcutor::newScriptExcutor() {
    auto executor = std::make_shared<DefaultScriptExcutor>();
    executor->init();
    return executor;
}

}  // namespace QuorvelLib
