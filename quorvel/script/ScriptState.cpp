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
char g_runKey;
char g_chunksKey;

// Compiled chunks kept by their source text: so many, of at most so many
// bytes each.
constexpr int kChunkCacheEntries = 64;
constexpr size_t kChunkCacheSourceLimit = 4096;

void pushRegistry(lua_State* L, char* key) {
    lua_pushlightuserdata(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

void copyFields(lua_State* L, int index);

// Calls the wrapped function in an upvalue with the arguments as given, and
// returns all it returns.
int callWrapped(lua_State* L, int upvalue) {
    const int arguments = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(upvalue));
    lua_insert(L, 1);
    lua_call(L, arguments, LUA_MULTRET);
    return lua_gettop(L);
}

// True when the key names a built-in function or library: upvalue 1 is the
// built-ins, upvalue 2 the pristine libraries.
bool isBuiltinName(lua_State* L, int key) {
    lua_pushvalue(L, key);
    lua_rawget(L, lua_upvalueindex(1));
    bool found = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (found) return true;
    lua_pushvalue(L, key);
    lua_rawget(L, lua_upvalueindex(2));
    found = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return found;
}

// What a script reads under a global name it has not set: the run's copy of
// a library (made on first use, so that what a script changes in it ends
// with the run), or the built-in function. Upvalue 3 is the run's table,
// which keeps both for the rest of the run. Arguments: the run's table, the
// key.
int fetchBuiltin(lua_State* L) {
    lua_settop(L, 2);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    if (lua_istable(L, -1)) {
        copyFields(L, lua_gettop(L));
    } else {
        lua_pop(L, 1);
        lua_pushvalue(L, 2);
        lua_rawget(L, lua_upvalueindex(1));
        if (lua_isnil(L, -1)) return 1;
    }
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_rawset(L, lua_upvalueindex(3));
    return 1;
}

// Sets a global as the arguments (table, key, value) give it: a built-in's
// name is set for this run only, in the run's table (upvalue 3); any other
// name is the script's own global and stays.
int assignGlobal(lua_State* L) {
    lua_settop(L, 3);
    const int target = isBuiltinName(L, 2) ? lua_upvalueindex(3) : 1;
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_rawset(L, target);
    return 0;
}

// getmetatable (upvalue 1): the globals table (upvalue 2) shows none, as
// scripts find it; its lookups are the sandbox's own.
int guardedGetMetatable(lua_State* L) {
    if (lua_rawequal(L, 1, lua_upvalueindex(2))) {
        lua_pushnil(L);
        return 1;
    }
    return callWrapped(L, 1);
}

// rawset (upvalue 4), which reaches the globals table only the way an
// assignment does.
int guardedRawset(lua_State* L) {
    if (lua_rawequal(L, 1, lua_upvalueindex(5))) {
        luaL_checkany(L, 2);
        luaL_checkany(L, 3);
        assignGlobal(L);
        lua_settop(L, 1);
        return 1;
    }
    return callWrapped(L, 4);
}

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
    return callWrapped(L, 1);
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
    return callWrapped(L, 1);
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
    lua_State* L = state;
    pushRegistry(L, &g_builtinsKey);
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
    // A global of the same name, or what this run read under it, would hide it.
    pushRegistry(L, &g_globalsKey);
    lua_pushstring(L, name);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    pushRegistry(L, &g_runKey);
    lua_pushstring(L, name);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void ScriptState::setGlobal(const std::string& name) {
    lua_State* L = state;
    const int value = lua_gettop(L);
    lua_pushlstring(L, name.data(), name.size());
    const int key = value + 1;
    pushRegistry(L, &g_builtinsKey);
    lua_pushvalue(L, key);
    lua_rawget(L, -2);
    bool builtin = !lua_isnil(L, -1);
    if (!builtin) {
        pushRegistry(L, &g_librariesKey);
        lua_pushvalue(L, key);
        lua_rawget(L, -2);
        builtin = !lua_isnil(L, -1);
    }
    lua_settop(L, key);
    // Under a built-in's name the value holds for the next run only, as a
    // script's assignment would.
    if (builtin) {
        pushRegistry(L, &g_runKey);
    } else {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    }
    lua_pushvalue(L, key);
    lua_pushvalue(L, value);
    lua_rawset(L, key + 1);
    lua_settop(L, value - 1);
}

void ScriptState::snapshotBuiltins() {
    lua_State* L = state;
    // The built-in functions and values, and a pristine copy of each library
    // table; neither is ever handed to a script.
    lua_pushlightuserdata(L, &g_builtinsKey);
    lua_newtable(L);
    const int builtins = lua_gettop(L);
    lua_pushlightuserdata(L, &g_librariesKey);
    lua_newtable(L);
    const int libraries = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_rawequal(L, -1, LUA_GLOBALSINDEX)) {
            lua_pop(L, 1);
            continue;
        }
        const int target = lua_istable(L, -1) ? libraries : builtins;
        if (target == libraries) {
            copyFields(L, -1);
            lua_replace(L, -2);
        }
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, target);
    }
    lua_pushliteral(L, "_G");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_rawset(L, builtins);

    // The globals table keeps only what scripts set. Emptied in place: the
    // state's threads already refer to it.
    for (;;) {
        lua_pushnil(L);
        if (lua_next(L, LUA_GLOBALSINDEX) == 0) break;
        lua_pop(L, 1);
        lua_pushnil(L);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }

    // The run's table: what a run read or set under a built-in's name.
    lua_pushlightuserdata(L, &g_runKey);
    lua_newtable(L);
    const int run = lua_gettop(L);
    lua_newtable(L);
    lua_pushvalue(L, builtins);
    lua_pushvalue(L, libraries);
    lua_pushvalue(L, run);
    lua_pushcclosure(L, fetchBuiltin, 3);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, run);

    // Lookups fall back to the run's table; its metatable is out of reach.
    lua_newtable(L);
    lua_pushvalue(L, run);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, builtins);
    lua_pushvalue(L, libraries);
    lua_pushvalue(L, run);
    lua_pushcclosure(L, assignGlobal, 3);
    lua_setfield(L, -2, "__newindex");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, LUA_GLOBALSINDEX);

    // rawset reaches the globals only as an assignment does.
    lua_pushliteral(L, "rawset");
    lua_pushvalue(L, builtins);
    lua_pushvalue(L, libraries);
    lua_pushvalue(L, run);
    lua_pushliteral(L, "rawset");
    lua_rawget(L, builtins);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_pushcclosure(L, guardedRawset, 5);
    lua_rawset(L, builtins);
    lua_pushliteral(L, "getmetatable");
    lua_pushliteral(L, "getmetatable");
    lua_rawget(L, builtins);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_pushcclosure(L, guardedGetMetatable, 2);
    lua_rawset(L, builtins);

    lua_rawset(L, LUA_REGISTRYINDEX);  // the run's table
    lua_rawset(L, LUA_REGISTRYINDEX);  // the libraries
    lua_rawset(L, LUA_REGISTRYINDEX);  // the built-ins

    lua_pushlightuserdata(L, &g_globalsKey);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, &g_chunksKey);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_settop(L, 0);
}

void ScriptState::restoreBuiltins() {
    lua_State* L = state;
    // A script may have given its thread another globals table.
    pushRegistry(L, &g_globalsKey);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    if (!lua_rawequal(L, -1, -2)) {
        lua_pop(L, 1);
        lua_replace(L, LUA_GLOBALSINDEX);
    } else {
        lua_pop(L, 2);
    }
    // What the run read or set under built-in names goes with it.
    pushRegistry(L, &g_runKey);
    const int run = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, run) != 0) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_pushnil(L);
        lua_rawset(L, run);
    }
    lua_settop(L, 0);
}

// Leaves the compiled chunk of text on the stack, from the cache when it was
// compiled before; false with the message on the stack when it does not
// compile.
bool ScriptState::loadChunk(const char* text, size_t length) {
    lua_State* L = state;
    const bool cacheable = length <= kChunkCacheSourceLimit;
    // Only the compile counts against the cap: the cache's own bookkeeping
    // runs outside protected mode and must not fail.
    capped = false;
    if (cacheable) {
        pushRegistry(L, &g_chunksKey);
        lua_pushlstring(L, text, length);
        lua_rawget(L, -2);
        if (lua_isfunction(L, -1)) {
            lua_remove(L, -2);
            // A run may have given its chunk another environment.
            pushRegistry(L, &g_globalsKey);
            lua_setfenv(L, -2);
            capped = true;
            return true;
        }
        lua_pop(L, 2);
    }
    capped = true;
    if (luaL_loadbuffer(L, text, length, text) != 0) return false;
    if (cacheable) {
        capped = false;
        if (cachedChunks >= kChunkCacheEntries) {
            // Full: start again rather than track which chunk is oldest.
            lua_pushlightuserdata(L, &g_chunksKey);
            lua_newtable(L);
            lua_rawset(L, LUA_REGISTRYINDEX);
            cachedChunks = 0;
        }
        pushRegistry(L, &g_chunksKey);
        lua_pushlstring(L, text, length);
        lua_pushvalue(L, -3);
        lua_rawset(L, -3);
        lua_pop(L, 1);
        ++cachedChunks;
        capped = true;
    }
    return true;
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
    if (!loadChunk(text, length)) {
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
