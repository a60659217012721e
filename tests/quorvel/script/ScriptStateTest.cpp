// The sandbox of one script state against scripts that try to take the
// process down or to break the scripts after them: each fails with its
// message, and the state runs ordinary scripts afterwards.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "quorvel/script/ScriptEngine.h"
#include "quorvel/script/ScriptState.h"

using QuorvelLib::ScriptEngine;
using QuorvelLib::ScriptState;

namespace {

// Gives each test a fresh script state and collects the lines that scripts log. Cases inside one
// test share the state on purpose, so that damage done by one script shows up in the next.
class ScriptStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptEngine::setLogHandler([this](const std::string& line) { logLines.push_back(line); });
    }
    // The handler captures this fixture, so it must be gone before the fixture is destroyed.
    // TearDown runs even when an ASSERT ends the test early.
    void TearDown() override { ScriptEngine::setLogHandler(nullptr); }

    // Runs a script that must succeed; its failure message otherwise.
    std::string runOk(const std::string& source) {
        std::string error;
        return state.run(source.c_str(), error) ? std::string() : error;
    }

    ScriptState state;
    std::vector<std::string> logLines;
};

// Each row is run on the same state and must fail with a message that contains the given fragment.
// The rows cover running time, memory, pattern size, the collector and the globals table.
TEST_F(ScriptStateTest, HostileScriptsFailWithTheirReason) {
    struct Case {
        const char* name;
        std::string source;
        const char* message;
    } cases[] = {
        {"endless loop", "while true do end", "budget of 10000000 instructions"},
        {"endless loop in a coroutine", "coroutine.wrap(function() while true do end end)()",
         "budget"},
        {"endless loop through pcall", "while true do pcall(function() end) end", "budget"},
        {"string doubling", "local s = 'x' while true do s = s .. s end", "not enough memory"},
        {"table growth", "local t = {} for i = 1, 1e8 do t[i] = i end", "not enough memory"},
        {"300000 optional items", "return string.find('a', string.rep('a?', 300000))",
         "pattern refused"},
        {"65 quantified items", "return ('a'):match(string.rep('a*', 65))", "pattern refused"},
        {"65 captures", "return ('a'):gsub(string.rep('()', 33), '')", "pattern refused"},
        {"a pattern of 1025 bytes", "return string.gmatch('a', string.rep('a', 1025))",
         "pattern refused"},
        {"finalizers", "newproxy(true)", "attempt to call global 'newproxy'"},
        {"stopping the collector", "collectgarbage('stop')", "not allowed"},
        {"tuning the collector", "collectgarbage('setpause', 1000)", "not allowed"},
        {"a metatable on the globals", "setmetatable(_G, {__index = function() error('x') end})",
         "cannot take a metatable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(state.run(c.source.c_str(), error));
        // A fragment is searched for, since Lua may put the chunk name and line in front of the
        // message.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(0, lua_gettop(state.getState()));
        // Proves after every row that the state still works: a used-up budget or exhausted memory
        // must not carry over into the next run.
        EXPECT_EQ("", runOk("assert(1 + 1 == 2)"));
    }
    // What the failed scripts built has been collected.
    EXPECT_LT(state.getMemoryUsed(), 1024u * 1024u);
}

// The counterpart of the hostile table: ordinary work near or below the limits must pass, so that
// tightening a limit too far is noticed.
TEST_F(ScriptStateTest, ScriptsWithinTheLimitsRun) {
    EXPECT_EQ("", runOk("local s = string.rep('x', 4 * 1024 * 1024); assert(#s == 4194304)"));
    // One million rounds of an empty loop take about one instruction each, well under the budget
    // of 10000000.
    EXPECT_EQ("", runOk("for i = 1, 1000000 do end"));
    // Two quantified items and two captures: k becomes "speed" and v becomes "12".
    EXPECT_EQ("", runOk("local k, v = ('speed=12'):match('(%w+)=(%d+)'); assert(v == '12')"));
    // gsub returns the text and a count, but as an operand of == it is cut to its first value. The
    // dot is escaped, as a bare one would match any character.
    EXPECT_EQ("", runOk("assert(('a.b'):gsub('%.', '/') == 'a/b')"));
    // A plain find never reaches the matcher, so its length does not matter.
    EXPECT_EQ("", runOk("local p = string.rep('a?', 1000); "
                        "assert(string.find('x' .. p, p, 1, true) == 2)"));
    // Counting and a full collection stay allowed, while stopping or tuning the collector is
    // refused in the hostile table.
    EXPECT_EQ("", runOk("assert(type(collectgarbage('count')) == 'number'); collectgarbage(); "
                        "collectgarbage('collect')"));
}

TEST_F(ScriptStateTest, BuiltinsComeBackForTheNextScriptButOwnGlobalsStay) {
    // The returned 1 tells Lua how many values on the stack are results.
    state.registerFunction("native", [](lua_State* L) {
        lua_pushinteger(L, 5);
        return 1;
    });
    // Removes or replaces builtins in several ways: plain globals, a library member, a whole
    // library, the registered native function, the _G reference, and a metatable on a library
    // table. The global kept is the script's own and has to survive.
    EXPECT_EQ("", runOk("kept = 41; print = nil; string.find = nil; tostring = function() end; "
                        "native = nil; math = nil; _G._G = nil; setmetatable(string, {})"));
    EXPECT_EQ("", runOk("assert(kept == 41); assert(print and string.find and math.floor); "
                        "assert(tostring(1) == '1' and native() == 5 and _G == getfenv(0)); "
                        "assert(getmetatable(string) == nil)"));
    // Another globals table for the rest of the run: the next run has the
    // original back, without the trap.
    EXPECT_EQ("", runOk("setfenv(0, setmetatable({}, {__index = function() error('trap') end}))"));
    // If the replaced globals table were still in use, looking up assert or kept would call its
    // __index and fail with "trap".
    EXPECT_EQ("", runOk("assert(kept == 41)"));
}

// Each row changes something in one run and checks in the next run that nothing of it is left. The
// changes avoid a plain assignment to a global: rawset skips __newindex, and a local alias reaches
// the library table directly.
TEST_F(ScriptStateTest, NoWayAroundAnAssignmentReachesTheNextRun) {
    struct Case {
        const char* name;
        const char* change;
        const char* check;
    } cases[] = {
        {"rawset on the globals", "rawset(_G, 'print', 5); assert(print == 5)",
         "assert(type(print) == 'function')"},
        {"a library changed through a local", "local s = string; s.rep = nil",
         "assert(string.rep('x', 2) == 'xx')"},
        {"the globals keep showing no metatable", "assert(getmetatable(_G) == nil)",
         "assert(getmetatable(_G) == nil)"},
        {"a chunk that swaps its own environment", "setfenv(1, {}); x = 1",
         "assert(x == nil and type(print) == 'function')"},
    };
    // Each pair runs twice because a compiled function keeps the environment that setfenv gave it.
    // Reused without a reset, the chunk that swaps its environment would start in the empty table
    // and not even find setfenv.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ("", runOk(c.change));
        EXPECT_EQ("", runOk(c.check));
        // The same chunk again, from the cache of compiled chunks.
        EXPECT_EQ("", runOk(c.change));
        EXPECT_EQ("", runOk(c.check));
    }
}

TEST_F(ScriptStateTest, AnInputUnderABuiltinsNameHoldsForOneRun) {
    // setGlobal takes its value from the top of the Lua stack and removes it, which the lua_gettop
    // check below confirms.
    lua_pushinteger(state.getState(), 4);
    state.setGlobal("tostring");
    lua_pushinteger(state.getState(), 3);
    state.setGlobal("own");
    EXPECT_EQ(0, lua_gettop(state.getState()));
    EXPECT_EQ("", runOk("assert(tostring == 4 and own == 3)"));
    // The input named tostring lasted for one run and the builtin is back, while own, which hides
    // no builtin, is still 3.
    EXPECT_EQ("", runOk("assert(tostring(1) == '1' and own == 3)"));
}

TEST_F(ScriptStateTest, CompiledChunksAreKeptWithinABound) {
    EXPECT_EQ("", runOk("n = 0"));
    // Measured after a first run, so that what this run set up does not count as growth.
    const size_t before = state.getMemoryUsed();
    // Every round has a different source text, so no chunk can be reused. The numbers 0 to 999 add
    // up to 499500. The allowed growth of 256 KiB is about 262 bytes per round, too little to keep
    // a thousand compiled chunks.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ("", runOk("n = n + " + std::to_string(i)));
    }
    EXPECT_EQ("", runOk("assert(n == 499500)"));
    EXPECT_LT(state.getMemoryUsed(), before + 256u * 1024u);
}

TEST_F(ScriptStateTest, TheStringMetatableIsOutOfReach) {
    // Scripts see false instead of the metatable, so the assignment below tries to index a boolean
    // and fails.
    EXPECT_EQ("", runOk("assert(getmetatable('') == false)"));
    std::string error;
    EXPECT_FALSE(state.run("getmetatable('').__index = {}", error));
    // Method calls on strings still resolve through the hidden metatable.
    EXPECT_EQ("", runOk("assert(('abc'):upper() == 'ABC')"));
}

TEST_F(ScriptStateTest, PrintWritesOneLineToTheScriptLog) {
    // The arguments are joined by tabs, and a nil in the middle is written out without ending the
    // line.
    EXPECT_EQ("", runOk("print('score', 3, nil, true)"));
    ASSERT_EQ(1u, logLines.size());
    EXPECT_EQ("script: score\t3\tnil\ttrue", logLines[0]);
}

TEST_F(ScriptStateTest, HostileScriptsThroughTheEngineAreLogged) {
    ScriptEngine engine;
    engine.initSharedState();
    for (const char* source : {"while true do end", "local s = 'x' while true do s = s .. s end"}) {
        // The handler appends, so lines of the previous script have to go before exactly one is
        // expected.
        logLines.clear();
        // Nothing is returned to check here: the log line is how the failure is observed.
        engine.excute(source, nullptr, nullptr);
        ASSERT_EQ(1u, logLines.size()) << source;
        EXPECT_NE(logLines[0].find("script failed"), std::string::npos) << logLines[0];
        // The nesting depth must return to 0 on the failure path too.
        EXPECT_EQ(0, engine.getDepth());
    }
}

}  // namespace
