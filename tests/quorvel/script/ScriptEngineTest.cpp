/*
 * Runs short Lua scripts through the script engine and checks what comes back, what is logged and
 * what is left behind. A run sets its inputs as globals, executes the text and, if no error
 * occurred, reads the globals named in the output map back by the type stored there. A run started
 * from inside another uses the next Lua state, so the depth counter and the state index move
 * together. Native functions added by the test's initor start such nested runs and leave their
 * findings in g_nest, which the tests read afterwards.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "quorvel/script/ScriptEngine.h"

using QuorvelLib::ScriptEngine;
using QuorvelLib::ScriptValueMap;
using QuorvelLib::Variant;

namespace {

ScriptEngine* engineUnderTest() { return ScriptEngine::sharedScriptEngine(); }

// Observations made by the native functions below while scripts run.
struct NestObservation {
    // Starts at a depth no run reports, so a function that was not called is noticed.
    int depthInside = -1;
    // Starts as the wrong answer; the test passes only if the nested run really wrote false.
    bool sawOuterGlobal = true;
    int deepest = 0;
};
// A Lua C function receives nothing but the state, so its findings go through this global, which
// SetUp resets.
NestObservation g_nest;

// nest(): runs a second script from inside a running one.
int nestFunction(lua_State*) {
    // Read before the nested run begins, so it is the depth of the run that called nest(): 1 for
    // an outermost script.
    g_nest.depthInside = engineUnderTest()->getDepth();
    // Starts as true, so a nested run that fails and leaves its outputs alone cannot pass for one
    // that saw no outer global.
    ScriptValueMap out{{"sawOuter", Variant::create(true)}};
    engineUnderTest()->excute("sawOuter = (outerOnly ~= nil)", nullptr, &out);
    g_nest.sawOuterGlobal = out["sawOuter"]->getBoolValue();
    return 0;
}

// recurse(): every level runs another level until the engine refuses.
int recurseFunction(lua_State*) {
    int depth = engineUnderTest()->getDepth();
    if (depth > g_nest.deepest) g_nest.deepest = depth;
    // The recursion has no end of its own; it stops because the engine refuses a run once its
    // states are used up, after which every level returns.
    engineUnderTest()->excute("recurse()", nullptr, nullptr);
    return 0;
}

// failInside(): a nested run whose script raises an error.
int failInsideFunction(lua_State*) {
    engineUnderTest()->excute("error('inner')", nullptr, nullptr);
    // Read after the nested error, to show that the failed run gave its level back and control
    // returned to this function.
    g_nest.depthInside = engineUnderTest()->getDepth();
    return 0;
}

int appFunction(lua_State* L) {
    lua_pushinteger(L, 42);
    // Tells Lua how many of the pushed values are results.
    return 1;
}

class TestInitor : public QuorvelLib::ScriptEngineInitor {
public:
    void extraInit(QuorvelLib::ScriptState* state) override {
        // The base version goes first, so the test functions are added to its setup instead of
        // replacing it.
        ScriptEngineInitor::extraInit(state);
        state->registerFunction("nest", nestFunction);
        state->registerFunction("recurse", recurseFunction);
        state->registerFunction("failInside", failInsideFunction);
        state->registerFunction("appFunction", appFunction);
    }
};

// Lives as long as the program, because setInitor is given its address and TearDown does not take
// it back.
TestInitor g_initor;

class ScriptEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptEngine::setInitor(&g_initor);
        // The handler captures this fixture object, which is gone after the test, so TearDown has
        // to remove it.
        ScriptEngine::setLogHandler([this](const std::string& line) { logLines.push_back(line); });
        g_nest = NestObservation();
    }
    void TearDown() override { ScriptEngine::setLogHandler(nullptr); }

    // Looks for the fragment anywhere in any line, which leaves the rest of the message's wording
    // free.
    bool logged(const std::string& fragment) const {
        for (const auto& line : logLines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logLines;
};

bool hasGlobal(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    bool present = !lua_isnil(L, -1);
    // Takes the looked-up value off again, so the stack is as high as before; other tests require
    // it to be empty.
    lua_pop(L, 1);
    return present;
}

TEST_F(ScriptEngineTest, NestedRunUsesTheNextStateAndCannotSeeOuterGlobals) {
    ScriptValueMap out{{"after", Variant::create(0)}};
    engineUnderTest()->excute("outerOnly = 7; nest(); after = outerOnly", nullptr, &out);
    EXPECT_EQ(1, g_nest.depthInside);
    EXPECT_FALSE(g_nest.sawOuterGlobal);
    // The outer script still reads its own 7 after the nested run, so neither run disturbed the
    // other's globals.
    EXPECT_EQ(7, out["after"]->getIntValue());
    // The outer run has state 0 and the nested one state 1, where its global can still be found
    // afterwards.
    EXPECT_TRUE(hasGlobal(engineUnderTest()->getScriptState(1)->getState(), "sawOuter"));
    EXPECT_FALSE(hasGlobal(engineUnderTest()->getScriptState(1)->getState(), "outerOnly"));
    EXPECT_EQ(0, engineUnderTest()->getDepth());
}

TEST_F(ScriptEngineTest, OutputsAreReadByTheTypeStoredUnderTheirKey) {
    auto byteValue = Variant::create(static_cast<unsigned char>(9));
    // This value has two holders, the test and the map, which decides below whether it may be
    // written in place.
    auto sharedInt = Variant::create(0);
    ScriptValueMap out{
        {"i", sharedInt},
        {"neg", Variant::create(0)},
        {"trunc", Variant::create(0)},
        {"unsetInt", Variant::create(5)},
        {"huge", Variant::create(0)},
        {"f", Variant::create(0.f)},
        {"b", Variant::create(false)},
        {"s", Variant::create("")},
        {"numText", Variant::create("")},
        {"unsetText", Variant::create("old")},
        {"byteOut", byteValue},
    };
    engineUnderTest()->excute(
        "i = 5; neg = -3; trunc = 2.9; huge = 1e300; f = 1.5; b = 1; s = 'hi'; numText = 12; "
        "byteOut = 3",
        nullptr, &out);
    EXPECT_EQ(5, out["i"]->getIntValue());
    EXPECT_EQ(-3, out["neg"]->getIntValue());
    // The fraction is cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(2, out["trunc"]->getIntValue());
    // An output the script did not set falls to 0 and does not keep its earlier 5; an unset text
    // likewise becomes empty.
    EXPECT_EQ(0, out["unsetInt"]->getIntValue());
    // A number beyond the int range is held at the largest int, where a plain C++ cast of 1e300
    // would be undefined.
    EXPECT_EQ(2147483647, out["huge"]->getIntValue());
    EXPECT_EQ(1.5f, out["f"]->getFloatValue());
    // The script assigned the number 1, which a flag output reads as true.
    EXPECT_TRUE(out["b"]->getBoolValue());
    EXPECT_STREQ("hi", out["s"]->getStringValue());
    EXPECT_STREQ("12", out["numText"]->getStringValue());
    EXPECT_STREQ("", out["unsetText"]->getStringValue());
    // Other kinds are left alone; a value shared with another holder is
    // replaced in the map, never changed.
    EXPECT_EQ(byteValue, out["byteOut"]);
    EXPECT_NE(sharedInt, out["i"]);
    EXPECT_EQ(0, sharedInt->getIntValue());
}

TEST_F(ScriptEngineTest, KeptOutputsTakeEachRunsValuesInPlaceAndNoneOfTheLastRuns) {
    ScriptValueMap out{{"i", Variant::create(0)},
                       {"f", Variant::create(0.f)},
                       {"b", Variant::create(false)},
                       {"s", Variant::create("")}};
    // Remembers the addresses, to check at the end that the values were written in place and not
    // replaced.
    const Variant* kept[] = {out["i"].get(), out["f"].get(), out["b"].get(), out["s"].get()};
    // Each run on engines of its own: no global of one run is there for the
    // next, so what the outputs show is only what the run set.
    ScriptEngine::newInstanceExcute(
        "i = 7; f = 2.5; b = true; s = 'a text far longer than a string holds in place'", nullptr,
        &out);
    EXPECT_EQ(7, out["i"]->getIntValue());
    EXPECT_EQ(2.5f, out["f"]->getFloatValue());
    EXPECT_TRUE(out["b"]->getBoolValue());
    EXPECT_STREQ("a text far longer than a string holds in place", out["s"]->getStringValue());

    // A run that sets fewer of them, and a shorter text.
    ScriptEngine::newInstanceExcute("s = 'ab'", nullptr, &out);
    // The first run's 7 is gone: the new instance has no such global, and an unset output is
    // reset.
    EXPECT_EQ(0, out["i"]->getIntValue());
    EXPECT_EQ(0.f, out["f"]->getFloatValue());
    EXPECT_FALSE(out["b"]->getBoolValue());
    EXPECT_STREQ("ab", out["s"]->getStringValue());

    // A run that fails leaves them as the last run without error set them.
    ScriptEngine::newInstanceExcute("i = 9; s = 'late'; error('late')", nullptr, &out);
    // The script had already set i to 9 when it failed, but outputs are read only after a run
    // without error, so the 0 stays.
    EXPECT_EQ(0, out["i"]->getIntValue());
    EXPECT_STREQ("ab", out["s"]->getStringValue());

    // The map alone held them: each was written in place, kept its type.
    const char* names[] = {"i", "f", "b", "s"};
    const int types[] = {Variant::TYPE_INT, Variant::TYPE_FLOAT, Variant::TYPE_BOOL,
                         Variant::TYPE_STRING};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(kept[k], out[names[k]].get()) << names[k];
        EXPECT_EQ(types[k], out[names[k]]->getType()) << names[k];
    }
}

TEST_F(ScriptEngineTest, OnlyNumbersFlagsAndTextsArePassedIn) {
    ScriptValueMap in{
        {"inInt", Variant::create(3)},
        {"inFloat", Variant::create(0.25f)},
        {"inBool", Variant::create(true)},
        {"inText", Variant::create("abc")},
        {"inByte", Variant::create(static_cast<unsigned char>(7))},
        {"inColor", Variant::create(engine::Color3B(1, 2, 3))},
        {"inColor4", Variant::create(engine::Color4B(1, 2, 3, 4))},
        {"inPoint", Variant::create(engine::Point(1, 2))},
    };
    struct Case {
        const char* name;
        const char* luaType;
    } cases[] = {
        {"inInt", "number"}, {"inFloat", "number"}, {"inBool", "boolean"}, {"inText", "string"},
        {"inByte", "nil"},   {"inColor", "nil"},    {"inColor4", "nil"},   {"inPoint", "nil"},
    };
    for (const auto& c : cases) {
        // Each script asks Lua for the type of one input's name; "nil" means that the value was
        // not set as a global.
        ScriptValueMap out{{"t", Variant::create("")}};
        std::string script = std::string("t = type(") + c.name + ")";
        engineUnderTest()->excute(script.c_str(), &in, &out);
        EXPECT_STREQ(c.luaType, out["t"]->getStringValue()) << c.name;
    }
    ScriptValueMap out{{"sum", Variant::create(0.f)}, {"text", Variant::create("")}};
    engineUnderTest()->excute("sum = inInt + inFloat; text = inText .. tostring(inBool)", &in,
                              &out);
    // 3 + 0.25 is exact in binary, so comparing for equality is sound here.
    EXPECT_EQ(3.25f, out["sum"]->getFloatValue());
    EXPECT_STREQ("abctrue", out["text"]->getStringValue());
}

TEST_F(ScriptEngineTest, EveryStateHasTheInitorsFunctionsAfterSetInitor) {
    for (int i = 0; i < ScriptEngine::kStateCount; ++i) {
        lua_State* L = engineUnderTest()->getScriptState(i)->getState();
        // Covers functions of the library as well as two that only the test's initor adds.
        for (const char* name : {"LLOG", "playSfx", "SKEY", "appFunction", "nest"}) {
            lua_getglobal(L, name);
            EXPECT_TRUE(lua_iscfunction(L, -1)) << "state " << i << " " << name;
            lua_pop(L, 1);
        }
        EXPECT_EQ(0, lua_gettop(L));
    }
    // The valid indexes end at kStateCount - 1; one past them gives null.
    EXPECT_EQ(nullptr, engineUnderTest()->getScriptState(ScriptEngine::kStateCount));
}

TEST_F(ScriptEngineTest, ScriptKeyIsTestedBySkey) {
    QuorvelLib::setScriptKey(3);
    // Both outputs start opposite to the expected answer. An error in any call of the script, LLOG
    // and playSfx included, would leave them so and fail the test.
    ScriptValueMap out{{"yes", Variant::create(false)}, {"no", Variant::create(true)}};
    engineUnderTest()->excute("yes = SKEY(3); no = SKEY(2); LLOG('x'); playSfx('a.mp3')", nullptr,
                              &out);
    EXPECT_TRUE(out["yes"]->getBoolValue());
    EXPECT_FALSE(out["no"]->getBoolValue());
    // The key is set outside the fixture, which does not reset it, so it is put back here for
    // later tests.
    QuorvelLib::setScriptKey(0);
}

TEST_F(ScriptEngineTest, ManyRunsLeaveTheStackEmpty) {
    lua_State* L = engineUnderTest()->getScriptState(0)->getState();
    for (int i = 0; i < 10000; ++i) {
        // Returns three values that nobody takes. Left on the stack they would pile up to 30000
        // over the loop.
        engineUnderTest()->excute("return 1, 2, 3", nullptr, nullptr);
        ASSERT_EQ(0, lua_gettop(L)) << "after run " << i;
    }
    // A runtime error and a text that does not compile each leave a message on the Lua stack,
    // which the engine has to take off.
    engineUnderTest()->excute("error('x')", nullptr, nullptr);
    engineUnderTest()->excute("this is not lua", nullptr, nullptr);
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ(0, engineUnderTest()->getDepth());
}

TEST_F(ScriptEngineTest, SandboxLeavesOnlyTheAllowedLibraries) {
    struct Case {
        const char* expression;
        bool present;
    } cases[] = {
        {"io", false},          {"os.execute", false}, {"os.remove", false},
        {"os.exit", false},     {"os.getenv", false},  {"require", false},
        {"package", false},     {"module", false},     {"debug", false},
        {"loadfile", false},    {"dofile", false},     {"load", false},
        {"loadstring", false},  {"os.time", true},     {"os.clock", true},
        {"os.date", true},      {"os.difftime", true}, {"string.format", true},
        {"table.insert", true}, {"math.floor", true},  {"pcall", true},
        {"tostring", true},     {"SKEY", true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a script that fails cannot pass. That
        // also covers "os.execute": if the os table itself were missing, indexing it would raise
        // an error.
        ScriptValueMap out{{"present", Variant::create(!c.present)}};
        std::string script = std::string("present = (") + c.expression + ") ~= nil";
        engineUnderTest()->excute(script.c_str(), nullptr, &out);
        EXPECT_EQ(c.present, out["present"]->getBoolValue()) << c.expression;
    }
}

TEST_F(ScriptEngineTest, PrecompiledChunksAreRefused) {
    // Bytecode made on a plain state, as a hostile pack could carry it.
    lua_State* plain = luaL_newstate();
    ASSERT_EQ(0, luaL_loadstring(plain, "ran = 1"));
    std::string bytecode;
    // The writer is called with one piece of the chunk at a time and appends it by size, since the
    // bytes may contain zeros; returning 0 asks for the next piece.
    lua_dump(
        plain,
        [](lua_State*, const void* p, size_t size, void* ud) {
            static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
            return 0;
        },
        &bytecode);
    // The bytes were copied into the string, so the state that made them is no longer needed.
    lua_close(plain);
    ASSERT_FALSE(bytecode.empty());

    ScriptValueMap out{{"ran", Variant::create(0)}};
    // A C string ends at its first zero byte, so the refusal has to come from the beginning of the
    // chunk.
    engineUnderTest()->excute(bytecode.c_str(), nullptr, &out);
    EXPECT_EQ(0, out["ran"]->getIntValue());
    EXPECT_TRUE(logged("precompiled"));
}

TEST_F(ScriptEngineTest, ErrorsAreLoggedAndLeaveOutputsUnchanged) {
    // One script for each way to fail: an error it raises itself, a text that does not compile,
    // and a fault while running.
    struct Case {
        const char* script;
        const char* logFragment;
    } cases[] = {
        {"x = 1; error('boom')", "boom"},
        {"x = = 1", "does not compile"},
        {"x = 1; local t = nil; t.field = 2", "failed"},
    };
    for (const auto& c : cases) {
        // Lines of the previous case would otherwise satisfy this case's search.
        logLines.clear();
        auto before = Variant::create(-5);
        ScriptValueMap out{{"x", before}};
        engineUnderTest()->excute(c.script, nullptr, &out);
        // Two of the scripts set x to 1 before failing, yet the map must still hold the very same
        // value object.
        EXPECT_EQ(before, out["x"]) << c.script;
        EXPECT_TRUE(logged(c.logFragment)) << c.script;
        EXPECT_EQ(0, engineUnderTest()->getDepth());
    }
}

TEST_F(ScriptEngineTest, ErrorInANestedRunRestoresTheDepth) {
    ScriptValueMap out{{"after", Variant::create(0)}};
    // The inner error ends only the nested run; the outer script goes on and sets its output.
    engineUnderTest()->excute("failInside(); after = 1", nullptr, &out);
    EXPECT_EQ(1, g_nest.depthInside);
    EXPECT_EQ(1, out["after"]->getIntValue());
    EXPECT_TRUE(logged("inner"));
    EXPECT_EQ(0, engineUnderTest()->getDepth());
}

TEST_F(ScriptEngineTest, ThirtyThirdLevelIsRefusedAndLogged) {
    engineUnderTest()->excute("recurse()", nullptr, nullptr);
    // Level n reports depth n, so the deepest recorded level equals the number of states, and the
    // refused run is the one after it.
    EXPECT_EQ(ScriptEngine::kStateCount, g_nest.deepest);
    EXPECT_TRUE(logged("refused"));
    // Every level has to give back its depth and clear its stack, including the one whose nested
    // run was refused.
    EXPECT_EQ(0, engineUnderTest()->getDepth());
    for (int i = 0; i < ScriptEngine::kStateCount; ++i)
        EXPECT_EQ(0, lua_gettop(engineUnderTest()->getScriptState(i)->getState())) << i;
    // The engine still runs afterwards.
    ScriptValueMap out{{"v", Variant::create(0)}};
    engineUnderTest()->excute("v = appFunction()", nullptr, &out);
    EXPECT_EQ(42, out["v"]->getIntValue());
}

TEST_F(ScriptEngineTest, GlobalsStayInTheirState) {
    ScriptValueMap in{{"kept", Variant::create(11)}};
    engineUnderTest()->excute("", &in, nullptr);
    ScriptValueMap out{{"kept", Variant::create(0)}};
    // This run passes no input, so the 11 it reads is the global left in state 0 by the run
    // before.
    engineUnderTest()->excute("", nullptr, &out);
    EXPECT_EQ(11, out["kept"]->getIntValue());
}

TEST_F(ScriptEngineTest, MetatableOnGlobalsIsRefusedAndLaterRunsWork) {
    // Such a metatable would raise an error whenever a new global is set or a missing one is read,
    // which the engine itself does with inputs and outputs.
    engineUnderTest()->excute(
        "setmetatable(_G, {__newindex = function() error('no') end, __index = function() "
        "error('no') end})",
        nullptr, nullptr);
    EXPECT_TRUE(logged("cannot take a metatable"));
    ScriptValueMap in{{"given", Variant::create(4)}};
    ScriptValueMap out{{"given", Variant::create(0)},
                       {"missing", Variant::create(0)},
                       {"sum", Variant::create(0)}};
    // "given" is set as a new global and "missing" is read without being set, so both hooks would
    // have fired here.
    engineUnderTest()->excute("sum = given + 1", &in, &out);
    EXPECT_EQ(4, out["given"]->getIntValue());
    EXPECT_EQ(0, out["missing"]->getIntValue());
    EXPECT_EQ(5, out["sum"]->getIntValue());
}

TEST_F(ScriptEngineTest, UnknownScriptPathGivesAnEmptyEntry) {
    auto& scripts = engineUnderTest()->getScripts();
    // Removes any entry left from before, so that the load below has to look for the file.
    scripts.erase("res/never.lua");
    EXPECT_EQ("", engineUnderTest()->loadScript("res/never.lua"));
    // The miss is stored too, as an entry with an empty text.
    EXPECT_EQ(1u, scripts.count("res/never.lua"));
    // An entry placed in the map by hand is returned as it stands, so no file is needed for this
    // path.
    scripts["res/known.lua"] = "return 1";
    EXPECT_EQ("return 1", engineUnderTest()->loadScript("res/known.lua"));
    logLines.clear();
    engineUnderTest()->excute(engineUnderTest()->loadScript("res/never.lua").c_str(), nullptr,
                              nullptr);
    // Running the empty text of an unknown script is not an error and logs nothing.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(ScriptEngineTest, LayoutScriptCallsRunOnTheSharedEngine) {
    QuorvelLib::LayoutScriptCallExcutor executor;
    executor.Excute("fromTimeline = 8");
    ScriptValueMap out{{"fromTimeline", Variant::create(0)}};
    // An empty script with an output reads the global straight from state 0, which shows where the
    // layout call ran.
    engineUnderTest()->excute("", nullptr, &out);
    EXPECT_EQ(8, out["fromTimeline"]->getIntValue());
}

TEST_F(ScriptEngineTest, SeparateInstanceDoesNotTouchTheSharedStates) {
    ScriptValueMap out{{"r", Variant::create(0)}};
    ScriptEngine::newInstanceExcute("separateOnly = 1; r = 6", nullptr, &out);
    EXPECT_EQ(6, out["r"]->getIntValue());
    // State 0 is where the run would have left its global had it used the shared engine.
    EXPECT_FALSE(hasGlobal(engineUnderTest()->getScriptState(0)->getState(), "separateOnly"));
}

}  // namespace
