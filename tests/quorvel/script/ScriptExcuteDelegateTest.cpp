/*
 * Checks the script executors through the Lua state they own: values set as parameters become
 * globals, a script computes with them, and the test reads the results back from that state. The
 * second test swaps in a log handler to see how a failing script is reported. The third works on
 * the process-wide current executor, so its steps depend on their order: the first call makes it,
 * later calls return it, and a replacement takes its place.
 */
#include <type_traits>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "quorvel/script/ScriptEngine.h"
#include "quorvel/script/ScriptExcuteDelegate.h"

using QuorvelLib::DefaultScriptExcutor;
using QuorvelLib::ScriptExcuteDelegate;

namespace {

// The engine's delegate is only an interface: deleting through it must reach
// the implementer's destructor.
static_assert(std::is_abstract<QuorvelLib::ScriptEngineDelegate>::value, "an interface");
static_assert(std::has_virtual_destructor<QuorvelLib::ScriptEngineDelegate>::value,
              "deleted through the interface");

// Gives a global as "type:value", or "nil", so that one string comparison checks both. A table or
// function has no text form in lua_tostring and yields just its type and the colon.
std::string globalAsText(ScriptExcuteDelegate* executor, const char* name) {
    lua_State* L = executor->getState()->getState();
    lua_getglobal(L, name);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return "nil";
    }
    // The type first: reading a number as text turns it into text in place.
    std::string text = std::string(luaL_typename(L, -1)) + ":";
    // Booleans need their own branch, since lua_tostring returns null for them.
    if (lua_isboolean(L, -1)) {
        text += lua_toboolean(L, -1) ? "true" : "false";
    } else if (const char* value = lua_tostring(L, -1)) {
        text += value;
    }
    // Popped last, because the text from lua_tostring is valid while the value is on the stack.
    // The pop also keeps the stack balanced for the lua_gettop checks.
    lua_pop(L, 1);
    return text;
}

TEST(ScriptExcuteDelegateTest, ParamsBecomeGlobalsOfItsOwnState) {
    auto executor = DefaultScriptExcutor::newScriptExcutor();
    executor->setParam("i", 3);
    executor->setParam("f", 0.5f);
    executor->setParam("b", true);
    executor->setParam("s", "hi");
    // 3 + 0.5 gives 3.5, and "hi" joined to tostring(true) gives "hitrue".
    executor->excute("out = i + f; text = s .. tostring(b); LLOG(text)");
    EXPECT_EQ("number:3.5", globalAsText(executor.get(), "out"));
    EXPECT_EQ("string:hitrue", globalAsText(executor.get(), "text"));
    EXPECT_FALSE(executor->getInExcuting());
    EXPECT_EQ(0, lua_gettop(executor->getState()->getState()));
    // Another executor does not share the state.
    EXPECT_EQ("nil", globalAsText(DefaultScriptExcutor::newScriptExcutor().get(), "out"));
}

TEST(ScriptExcuteDelegateTest, StateIsSandboxedAndErrorsAreLogged) {
    std::vector<std::string> lines;
    QuorvelLib::ScriptEngine::setLogHandler(
        [&lines](const std::string& line) { lines.push_back(line); });
    auto executor = DefaultScriptExcutor::newScriptExcutor();
    // A comparison chain yields a real boolean, so the result reads "boolean:true" when each of
    // the four names is nil.
    executor->excute(
        "a = (io == nil) and (require == nil) and (loadstring == nil) and (os.execute == nil)");
    EXPECT_EQ("boolean:true", globalAsText(executor.get(), "a"));
    lua_State* L = executor->getState()->getState();
    executor->excute("error('bad')");
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("bad"));
    EXPECT_EQ(0, lua_gettop(L));
    QuorvelLib::ScriptEngine::setLogHandler(nullptr);
}

TEST(ScriptExcuteDelegateTest, CurrentExecutorIsMadeOnceAndReplaced) {
    ScriptExcuteDelegate* first = ScriptExcuteDelegate::getScriptExcutor();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, ScriptExcuteDelegate::getScriptExcutor());
    // Setting the executor that is already current must leave it current.
    ScriptExcuteDelegate::setScriptExcutor(first);
    EXPECT_EQ(first, ScriptExcuteDelegate::getScriptExcutor());
    auto* replacement = new DefaultScriptExcutor();
    ScriptExcuteDelegate::setScriptExcutor(replacement);
    EXPECT_EQ(replacement, ScriptExcuteDelegate::getScriptExcutor());
    EXPECT_EQ("", replacement->loadScript("never.lua"));
    // The name gets an entry in getScripts() even though loading it gave empty text.
    EXPECT_EQ(1u, replacement->getScripts().count("never.lua"));
    EXPECT_EQ(DefaultScriptExcutor::sharedScriptExcutor(),
              DefaultScriptExcutor::sharedScriptExcutor());
}

}  // namespace
