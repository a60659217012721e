// One passive or lead skill applied to the four stats: the factor list, the
// Lua form, the value by level, and skills whose data is broken.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/PassiveSkillEffect.h"
#include "support/LogCapture.h"

namespace {

namespace ks = kickvale::structs;
using testsupport::LogCapture;

// The four defaults differ, so a result written to the wrong stat shows up.
struct Stats {
    double attack = 100, defence = 200, control = 300, keep = 400;
};

// The stats are passed by value and changed through pointers to that copy, so a caller's own Stats
// stays as it was and can be used for another run.
Stats apply(const ks::PassiveSkillInfo& skill, int level, Stats s = Stats()) {
    ferv::calcPassiveSkillEffect(&s.attack, &s.defence, &s.control, &s.keep, skill, level);
    return s;
}

// The same script field holds a factor list or Lua code, and isLua decides how it is read. Values
// are listed by level, starting at level 0.
ks::PassiveSkillInfo skill(int16_t id, const std::string& script, std::vector<double> values,
                           bool isAbs = false, bool isLua = false) {
    ks::PassiveSkillInfo info;
    info.ID = id;
    info.EffectScript = script;
    info.EffectValus = std::move(values);
    info.IsAbs = isAbs;
    info.IsLua = isLua;
    return info;
}

// Without IsAbs a stat becomes stat * factor * (1 + v / 100): at level 1 v is 20, so attack is 100
// * 1 * 1.2 = 120 and control 300 * 0.5 * 1.2 = 180. With IsAbs, factor * v is added: keep 400 + 2
// * 15 = 430. A stat that the list does not name keeps its value.
TEST(PassiveSkillEffectTest, FactorLists) {
    struct Case {
        const char* name;
        ks::PassiveSkillInfo skill;
        // An index into the values, held to their range: with three values, 7 takes the last (50,
        // attack 150) and -2 the first (10, attack 110).
        int level;
        Stats expected;
    } cases[] = {
        {"a:1,c:0.5 with v 20", skill(1, "a:1,c:0.5", {10, 20, 30}), 1, {120, 200, 180, 400}},
        {"IsAbs k:2 with v 15", skill(2, "k:2", {15}, true), 0, {100, 200, 300, 430}},
        {"every key, blanks around",
         skill(3, " a : 1 , d:1, c:1 ,k:1 ", {0}),
         0,
         {100, 200, 300, 400}},
        {"IsAbs on all four", skill(4, "a:1,d:2,c:3,k:-1", {10}, true), 0, {110, 220, 330, 390}},
        {"unknown keys are ignored",
         skill(5, "x:5,attack:2,a:2", {0}, true),
         0,
         {100, 200, 300, 400}},
        {"a level past the values takes the last",
         skill(6, "a:1", {10, 20, 50}, true),
         7,
         {150, 200, 300, 400}},
        {"a negative level takes the first",
         skill(7, "a:1", {10, 20, 50}, true),
         -2,
         {110, 200, 300, 400}},
        {"an empty factor list changes nothing", skill(8, "", {10}), 0, {100, 200, 300, 400}},
    };
    for (const Case& c : cases) {
        Stats s = apply(c.skill, c.level);
        EXPECT_DOUBLE_EQ(s.attack, c.expected.attack) << c.name;
        EXPECT_DOUBLE_EQ(s.defence, c.expected.defence) << c.name;
        EXPECT_DOUBLE_EQ(s.control, c.expected.control) << c.name;
        EXPECT_DOUBLE_EQ(s.keep, c.expected.keep) << c.name;
    }
}

TEST(PassiveSkillEffectTest, LuaEffectsReadAndWriteTheFourGlobals) {
    struct Case {
        const char* name;
        ks::PassiveSkillInfo skill;
        Stats expected;
    } cases[] = {
        {"assigns attack only",
         skill(20, "Attack = Attack * 1.25", {0}, false, true),
         {125, 200, 300, 400}},
        {"Attack=Attack*1.1 changes attack only",
         skill(24, "Attack=Attack*1.1", {0}, false, true),
         {110, 200, 300, 400}},
        {"$v is the value by level",
         skill(21, "Keep = Keep + $v; Defence = $v*2", {2.5}, false, true),
         {100, 5, 300, 402.5}},
        {"every $v is replaced",
         skill(22, "Control = $v + $v", {7}, false, true),
         {100, 200, 14, 400}},
    };
    for (const Case& c : cases) {
        // Level 3 lies past these one-value lists, so $v is that single value. With 2.5, Keep
        // becomes 400 + 2.5 = 402.5 and Defence 2.5 * 2 = 5.
        Stats s = apply(c.skill, 3);
        EXPECT_DOUBLE_EQ(s.attack, c.expected.attack) << c.name;
        EXPECT_DOUBLE_EQ(s.defence, c.expected.defence) << c.name;
        EXPECT_DOUBLE_EQ(s.control, c.expected.control) << c.name;
        EXPECT_DOUBLE_EQ(s.keep, c.expected.keep) << c.name;
    }
    // The four values travel as floats.
    Stats fine;
    // The default stats are whole numbers that a float holds exactly, so they would hide the
    // conversion; 0.1 does not fit. The script writes only Keep, yet attack comes back rounded
    // too.
    fine.attack = 0.1;
    Stats s = apply(skill(23, "Keep = Keep", {0}, false, true), 0, fine);
    EXPECT_DOUBLE_EQ(s.attack, static_cast<double>(0.1f));
}

TEST(PassiveSkillEffectTest, BrokenSkillsChangeNothingAndAreLoggedOncePerSkill) {
    LogCapture log;
    struct Case {
        const char* name;
        ks::PassiveSkillInfo skill;
        const char* logged;
        Stats expected;
    } cases[] = {
        {"no values", skill(40, "a:1", {}, true), "no effect values", Stats()},
        {"a factor without ':'",
         skill(41, "a1,k:1", {10}, true),
         "without ':'",
         {100, 200, 300, 410}},
        {"a script that fails", skill(42, "Attack = nil + 1", {10}, false, true), "failed",
         Stats()},
        {"a script that does not parse", skill(43, "Attack = = 2", {10}, false, true), "failed",
         Stats()},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the counts below cover this skill's two runs alone. Each case
        // needs an ID of its own, because a skill is logged only once.
        log.clear();
        Stats fine;
        fine.attack = 100.1;  // not a float: a failed run must not round it
        Stats expected = c.expected;
        // An expected attack of 100 means unchanged, so it is moved to the starting value used
        // here.
        if (expected.attack == 100) expected.attack = 100.1;
        for (int run = 0; run < 2; ++run) {
            Stats s = apply(c.skill, 0, fine);
            EXPECT_DOUBLE_EQ(s.attack, expected.attack) << c.name;
            // For the list "a1,k:1" only the bad factor is dropped: k:1 still adds 10 and keep
            // becomes 410.
            EXPECT_DOUBLE_EQ(s.keep, expected.keep) << c.name;
        }
        // Two runs and one message: the second run must fail silently.
        EXPECT_EQ(log.count(c.logged), 1u) << c.name;
        EXPECT_EQ(log.count("skill " + std::to_string(c.skill.ID)), 1u) << c.name;
    }
    Stats s;
    ferv::calcPassiveSkillEffect(nullptr, &s.defence, &s.control, &s.keep,
                                 skill(44, "k:1", {1}, true), 0);
    // With a null stat pointer the whole skill is left out; otherwise k:1 with value 1 would have
    // made this 401.
    EXPECT_EQ(s.keep, 400);
}

}  // namespace
