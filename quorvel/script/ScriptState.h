#pragma once
// One owned Lua state, opened with the libraries scripts may use. Scripts come
// from server data and downloaded packs, so the state offers no file access,
// no module loading, no debug library and no way to compile further chunks.
#include <string>

struct lua_State;

namespace QuorvelLib {

typedef int (*ScriptFunction)(lua_State*);

class ScriptState {
public:
    ScriptState();
    ~ScriptState();
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    lua_State* getState() const { return state; }
    // Makes a native function callable from scripts under a global name.
    void registerFunction(const char* name, ScriptFunction function);
    // Compiles and runs source text, dropping its results; the stack is empty
    // afterwards. Precompiled chunks are refused. False with a message when
    // the chunk is refused, does not compile or fails.
    bool run(const char* source, std::string& error);

    // Opens the allowed libraries in a fresh state: base without dofile,
    // loadfile, load and loadstring; string, table, math; os reduced to time,
    // clock, date and difftime.
    static void openSandboxedLibraries(lua_State* state);

private:
    lua_State* state;
};

}  // namespace QuorvelLib
