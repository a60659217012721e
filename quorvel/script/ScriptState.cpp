#include "quorvel/script/ScriptState.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <lua.hpp>

#include "quorvel/script/ScriptEngine.h"

namespace QuorvelLib {

namespace {

// The count hook runs every so many instructions.
constexpr int kHookInterval = 1000;

// Registry keys: their addresses are unique.
char g_globalsKey;
char g_builtinsKey;
char g_librariesKey;

void openLibrary(lua_State* L, lua_CFunction opener, const char* name) {
    lua_pushcfunction(L, opener);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

void clearGlobal(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// Where the end of a [set] lies, as the matcher finds it; i is at the '['.
size_t skipSet(const char* p, size_t length, size_t i) {
    ++i;
    if (i < length && p[i] == '^') ++i;
    do {
        if (i >= length) return length;
        if (p[i++] == '%' && i < length) ++i;
    } while (i < length && p[i] != ']');
    return i + 1;
}

// The items of a pattern that make the matcher recurse: single-character
// items with a quantifier, and capture brackets.
int recursiveItems(const char* p, size_t length) {
    int items = 0;
    size_t i = 0;
    while (i < length) {
        const char c = p[i];
        if (c == '(' || c == ')') {
            ++items;
            ++i;
            continue;
        }
        if (c == '%' && i + 1 < length && p[i + 1] == 'b') {
            i += 4;
            continue;
        }
        if (c == '%' && i + 1 < length && p[i + 1] == 'f') {
            i = skipSet(p, length, i + 2);
            continue;
        }
        if (c == '%') {
            i += 2;
        } else if (c == '[') {
            i = skipSet(p, length, i);
        } else {
            ++i;
        }
        if (i < length && (p[i] == '*' || p[i] == '+' || p[i] == '-' || p[i] == '?')) {
            ++items;
            ++i;
        }
    }
    return items;
}

// string.find, match, gmatch and gsub: the pattern is checked, then the
// library's own function (upvalue 1) runs with the same arguments.
int boundedPatternCall(lua_State* L) {
    const bool plainFind = lua_toboolean(L, lua_upvalueindex(2)) && lua_toboolean(L, 4);
    if (!plainFind && lua_type(L, 2) != LUA_TNONE) {
        size_t length = 0;
        const char* pattern = luaL_checklstring(L, 2, &length);
        if (length > ScriptState::kPatternLengthLimit ||
            recursiveItems(pattern, length) > ScriptState::kPatternItemLimit) {
            return luaL_error(L, "pattern refused: longer than %d bytes or more than %d items",
                              static_cast<int>(ScriptState::kPatternLengthLimit),
                              ScriptState::kPatternItemLimit);
        }
    }
    const int arguments = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, arguments, LUA_MULTRET);
    return lua_gettop(L);
}

void boundPattern(lua_State* L, const char* name, bool isFind) {
    lua_getfield(L, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    lua_getfield(L, -1, name);
    lua_pushboolean(L, isFind);
    lua_pushcclosure(L, boundedPatternCall, 2);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// collectgarbage: a script may count and collect, never stop or tune the
// collector that every later script shares.
int limitedCollectGarbage(lua_State* L) {
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "count") == 0) {
        lua_pushnumber(L, lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0);
        return 1;
    }
    if (std::strcmp(option, "collect") == 0) {
        lua_gc(L, LUA_GCCOLLECT, 0);
        lua_pushinteger(L, 0);
        return 1;
    }
    return luaL_error(L, "collectgarbage(\"%s\") is not allowed", option);
}

// print: the arguments as tostring (upvalue 1) gives them, separated by tabs,
// as one line of the script log.
int printToLog(lua_State* L) {
    const int count = lua_gettop(L);
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER)
            return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) luaL_addchar(&line, '\t');
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    ScriptEngine::log("script: " + std::string(text, length));
    return 0;
}

// setmetatable (upvalue 1), refusing the globals table: a trapping metatable
// there would make every later script fail.
int guardedSetMetatable(lua_State* L) {
    if (lua_rawequal(L, 1, LUA_GLOBALSINDEX)) {
        return luaL_error(L, "the globals table cannot take a metatable");
    }
    const int arguments = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, arguments, LUA_MULTRET);
    return lua_gettop(L);
}

void wrapGlobal(lua_State* L, const char* name, lua_CFunction wrapper) {
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// Copies every field of the table at index into a new table on the top.
void copyFields(lua_State* L, int index) {
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    lua_newtable(L);
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -4);
    }
}

// Puts every field of the copy at copyIndex back into the table at index.
void restoreFields(lua_State* L, int index, int copyIndex) {
    lua_pushnil(L);
    while (lua_next(L, copyIndex) != 0) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, index);
    }
}

}  // namespace

void* ScriptState::allocate(void* owner, void* block, size_t oldSize, size_t newSize) {
    auto* self = static_cast<ScriptState*>(owner);
    if (newSize == 0) {
        std::free(block);
        self->memoryUsed -= oldSize;
        return nullptr;
    }
    // A block that grows may move: for that moment the old and the new one
    // are both held, and both count.
    if (self->capped && newSize > oldSize && self->memoryUsed + newSize > kMemoryLimit) {
        return nullptr;
    }
    void* moved = std::realloc(block, newSize);
    if (moved == nullptr) return nullptr;
    self->memoryUsed = self->memoryUsed - oldSize + newSize;
    return moved;
}

void ScriptState::countHook(lua_State* L, lua_Debug*) {
    void* owner = nullptr;
    lua_getallocf(L, &owner);
    auto* self = static_cast<ScriptState*>(owner);
    self->instructions += kHookInterval;
    if (self->instructions > kInstructionBudget) {
        luaL_error(L, "script ran past its budget of %d instructions",
                   static_cast<int>(kInstructionBudget));
    }
}

ScriptState::ScriptState() {
    state = lua_newstate(&ScriptState::allocate, this);
    if (!state) throw std::bad_alloc();
    openSandboxedLibraries(state);
    snapshotBuiltins();
    // Coroutines a script makes inherit the hook; the count is the state's.
    lua_sethook(state, &ScriptState::countHook, LUA_MASKCOUNT, kHookInterval);
}

ScriptState::~ScriptState() { lua_close(state); }

void ScriptState::registerFunction(const char* name, ScriptFunction function) {
    lua_pushcfunction(state, function);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
    lua_pushlightuserdata(state, &g_builtinsKey);
    lua_rawget(state, LUA_REGISTRYINDEX);
    lua_getfield(state, LUA_GLOBALSINDEX, name);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

void ScriptState::snapshotBuiltins() {
    lua_State* L = state;
    lua_pushlightuserdata(L, &g_globalsKey);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_pushlightuserdata(L, &g_builtinsKey);
    copyFields(L, LUA_GLOBALSINDEX);
    lua_rawset(L, LUA_REGISTRYINDEX);

    // The library tables and the string metatable, each with a copy of its
    // fields.
    lua_pushlightuserdata(L, &g_librariesKey);
    lua_newtable(L);
    const int libraries = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_istable(L, -1) && !lua_rawequal(L, -1, LUA_GLOBALSINDEX)) {
            copyFields(L, -1);
            lua_rawset(L, libraries);
        } else {
            lua_pop(L, 1);
        }
    }
    lua_pushliteral(L, "");
    if (lua_getmetatable(L, -1)) {
        copyFields(L, -1);
        lua_rawset(L, libraries);
    }
    lua_pop(L, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_settop(L, 0);
}

void ScriptState::restoreBuiltins() {
    lua_State* L = state;
    lua_pushlightuserdata(L, &g_globalsKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_replace(L, LUA_GLOBALSINDEX);
    lua_pushnil(L);
    lua_setmetatable(L, LUA_GLOBALSINDEX);

    lua_pushlightuserdata(L, &g_builtinsKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    restoreFields(L, LUA_GLOBALSINDEX, lua_gettop(L));
    lua_pop(L, 1);

    lua_pushlightuserdata(L, &g_librariesKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const int libraries = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, libraries) != 0) {
        const int copy = lua_gettop(L);
        const int table = copy - 1;
        // The string metatable keeps its own; a library loses any a script set.
        lua_pushliteral(L, "__metatable");
        lua_rawget(L, copy);
        const bool isStringMetatable = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!isStringMetatable) {
            lua_pushnil(L);
            lua_setmetatable(L, table);
        }
        restoreFields(L, table, copy);
        lua_pop(L, 1);
    }
    lua_settop(L, 0);
}

bool ScriptState::run(const char* source, std::string& error) {
    const char* text = source ? source : "";
    const size_t length = std::strlen(text);
    if (length > 0 && text[0] == LUA_SIGNATURE[0]) {
        // Precompiled chunks bypass the compiler's checks; only source text runs.
        error = "precompiled script refused";
        return false;
    }
    instructions = 0;
    capped = true;
    bool ok = false;
    if (luaL_loadbuffer(state, text, length, text) != 0) {
        const char* message = lua_tostring(state, -1);
        error = std::string("script does not compile: ") + (message ? message : "?");
    } else if (lua_pcall(state, 0, LUA_MULTRET, 0) != 0) {
        const char* message = lua_tostring(state, -1);
        error = std::string("script failed: ") + (message ? message : "?");
    } else {
        ok = true;
    }
    capped = false;
    lua_settop(state, 0);
    // The next run finds the built-ins as they were, whatever this one did;
    // globals set between runs (inputs) stay as set.
    restoreBuiltins();
    // What a failed script left behind goes now, not when the next one needs
    // the room.
    if (!ok) lua_gc(state, LUA_GCCOLLECT, 0);
    return ok;
}

void ScriptState::openSandboxedLibraries(lua_State* L) {
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);

    // Nothing may read files or compile chunks the engine did not hand over,
    // and no script may leave finalizers that run inside later calls.
    clearGlobal(L, "dofile");
    clearGlobal(L, "loadfile");
    clearGlobal(L, "load");
    clearGlobal(L, "loadstring");
    clearGlobal(L, "newproxy");
    lua_pushcfunction(L, limitedCollectGarbage);
    lua_setfield(L, LUA_GLOBALSINDEX, "collectgarbage");
    lua_getfield(L, LUA_GLOBALSINDEX, "tostring");
    lua_pushcclosure(L, printToLog, 1);
    lua_setfield(L, LUA_GLOBALSINDEX, "print");
    wrapGlobal(L, "setmetatable", guardedSetMetatable);

    boundPattern(L, "find", true);
    boundPattern(L, "match", false);
    boundPattern(L, "gmatch", false);
    boundPattern(L, "gsub", false);
    // Scripts see no string metatable, so none can change what every string
    // method does.
    lua_pushliteral(L, "");
    if (lua_getmetatable(L, -1)) {
        lua_pushboolean(L, 0);
        lua_setfield(L, -2, "__metatable");
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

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
