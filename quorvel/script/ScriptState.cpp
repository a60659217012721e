#include "quorvel/script/ScriptState.h"

#include <cstring>
#include <new>

#include <lua.hpp>

namespace QuorvelLib {

namespace {

void openLibrary(lua_State* L, lua_CFunction opener, const char* name) {
    lua_pushcfunction(L, opener);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

void clearGlobal(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}

}  // namespace

ScriptState::ScriptState() : state(luaL_newstate()) {
    if (!state) throw std::bad_alloc();
    openSandboxedLibraries(state);
}

ScriptState::~ScriptState() { lua_close(state); }

void ScriptState::registerFunction(const char* name, ScriptFunction function) {
    lua_pushcfunction(state, function);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

bool ScriptState::run(const char* source, std::string& error) {
    const char* text = source ? source : "";
    const size_t length = std::strlen(text);
    bool ok = false;
    if (length > 0 && text[0] == LUA_SIGNATURE[0]) {
        // Precompiled chunks bypass the compiler's checks; only source text runs.
        error = "precompiled script refused";
    } else if (luaL_loadbuffer(state, text, length, text) != 0) {
        const char* message = lua_tostring(state, -1);
        error = std::string("script does not compile: ") + (message ? message : "?");
    } else if (lua_pcall(state, 0, LUA_MULTRET, 0) != 0) {
        const char* message = lua_tostring(state, -1);
        error = std::string("script failed: ") + (message ? message : "?");
    } else {
        ok = true;
    }
    lua_settop(state, 0);
    return ok;
}

void ScriptState::openSandboxedLibraries(lua_State* L) {
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);

    // Nothing may read files or compile chunks the engine did not hand over.
    clearGlobal(L, "dofile");
    clearGlobal(L, "loadfile");
    clearGlobal(L, "load");
    clearGlobal(L, "loadstring");

    // Keep only the clock functions of os; execute, remove, rename, exit,
    // getenv, setlocale and tmpname go.
    static const char* const kept[] = {"time", "clock", "date", "difftime"};
    lua_getfield(L, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    lua_newtable(L);
    for (const char* name : kept) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_setfield(L, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    lua_pop(L, 1);
    // luaopen_os also left its table in the registry's loaded list; drop that
    // reference so the full table is gone.
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, LUA_OSLIBNAME);
    }
    lua_pop(L, 1);
    lua_settop(L, 0);
}

}  // namespace QuorvelLib
