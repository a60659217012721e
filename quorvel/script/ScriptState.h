#pragma once
// One owned Lua state, opened with the libraries scripts may use. Scripts come
// from server data and downloaded packs, so the state offers no file access,
// no module loading, no debug library and no way to compile further chunks,
// and it holds every script to a memory cap and an instruction budget.
//
// Scripts may keep globals of their own from run to run, but after every run
// the built-in functions and libraries are put back as they were opened (and
// the registered functions as registered), with the original globals table
// and no metatable on it: no script can break the ones after it.
#include <cstddef>
#include <string>

struct lua_Debug;
struct lua_State;

namespace QuorvelLib {

typedef int (*ScriptFunction)(lua_State*);

class ScriptState {
public:
    // What a state may hold while a script runs. Past it an allocation fails
    // and the script ends with a memory error.
    static constexpr size_t kMemoryLimit = 16u * 1024u * 1024u;
    // Virtual-machine instructions one run may execute.
    static constexpr long kInstructionBudget = 10000000;
    // Patterns longer than this, or with more than kPatternItemLimit items
    // that make the matcher recurse (quantified items and captures), are
    // refused before they reach the matcher: each such item takes a level of
    // the C stack.
    static constexpr size_t kPatternLengthLimit = 1024;
    static constexpr int kPatternItemLimit = 64;

    ScriptState();
    ~ScriptState();
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    lua_State* getState() const { return state; }
    // Makes a native function callable from scripts under a global name; it
    // is kept like a built-in from then on.
    void registerFunction(const char* name, ScriptFunction function);
    // Compiles and runs source text, dropping its results; the stack is empty
    // afterwards. Precompiled chunks are refused. False with a message when
    // the chunk is refused, does not compile, fails, runs out of memory or
    // past its instruction budget.
    bool run(const char* source, std::string& error);

    // Bytes the state holds now.
    size_t getMemoryUsed() const { return memoryUsed; }

    // Opens the allowed libraries in a fresh state: base without dofile,
    // loadfile, load, loadstring and newproxy, with collectgarbage reduced to
    // counting and collecting and print writing to the script log; string
    // (with bounded patterns), table, math; os reduced to time, clock, date
    // and difftime.
    static void openSandboxedLibraries(lua_State* state);

private:
    static void* allocate(void* owner, void* block, size_t oldSize, size_t newSize);
    static void countHook(lua_State* state, lua_Debug* info);
    // Records every global as the built-in under its name, and the fields of
    // the library tables.
    void snapshotBuiltins();
    void restoreBuiltins();

    size_t memoryUsed = 0;
    bool capped = false;
    long instructions = 0;
    lua_State* state = nullptr;
};

}  // namespace QuorvelLib
