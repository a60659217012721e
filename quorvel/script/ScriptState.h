#pragma once
// One owned Lua state, opened with the libraries scripts may use. Scripts come
// from server data and downloaded packs, so the state offers no file access,
// no module loading, no debug library and no way to compile further chunks,
// and it holds every script to a memory cap and an instruction budget.
//
// Scripts may keep globals of their own from run to run, but never change
// the built-ins for the runs after them: the globals table holds only what
// scripts set, and a name it lacks is looked up in the built-in functions
// (the registered ones among them) and in a copy of each library made for
// the run. What a run sets under a built-in's name, or changes in a
// library, ends with the run; so does another globals table it gave its
// thread.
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

    // Sets the value on top of the stack (and pops it) as a global, as a
    // script's assignment would: under a built-in's name for the next run
    // only.
    void setGlobal(const std::string& name);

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
    // Moves the opened built-ins out of the globals table, and the libraries
    // into pristine copies, and sets up the lookups that fall back to them.
    void snapshotBuiltins();
    // Ends what the run did to the built-ins: the run's table is emptied.
    void restoreBuiltins();
    bool loadChunk(const char* text, size_t length);

    size_t memoryUsed = 0;
    bool capped = false;
    long instructions = 0;
    int cachedChunks = 0;
    lua_State* state = nullptr;
};

}  // namespace QuorvelLib
