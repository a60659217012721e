// Skill slots and skill effect texts: which slots are open, what a slot
// holds, how a template's placeholders are filled in 32-bit floats, and the
// two line functions of the level-up confirmation.
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/MenuUpdateSkillConfirm.h"
#include "tests/match/SharedStateFixture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuUpdateSkill;
using ferv::MenuUpdateSkillConfirm;
using Info = MenuUpdateSkill::SkillInfo;
using matchtest::skill;

// The fixture starts from the skill data the shared base SetUp leaves and adjusts it. Cases then
// put their own skill under id 50 with define() and read its text back with text(), so each case
// has to define before it asks.
class SkillTextsTest : public matchtest::SharedStateFixture {
protected:
    void SetUp() override {
        SharedStateFixture::SetUp();
        // Maps a slot to the card rank that opens it. For the rank 3 card below, slots 1 and 2
        // (rank 2) and slots 0 and 5 (rank 0) are open, slot 3 needs rank 4, and slot 4 has no
        // entry, which counts as closed.
        state()->getGlobalVals().SkillRankDic = {{0, 0}, {1, 2}, {2, 2}, {3, 4}, {5, 0}};
        // Only the name, description and rank are replaced here. The script and values stay as the
        // base SetUp left them, and the 20 and 10 expected of the passive slot rest on those.
        ks::PassiveSkillInfo& factor = state()->getSkillSystem().PassiveSkills[1];
        factor.Name = "Power";
        factor.Description = "attack $a|control $c";
        factor.Rank = 3;
    }

    // A passive skill 50 (kind 0) or an active skill 50 (kinds 1 and 2).
    void define(bool isActive, const std::string& description, const std::string& params,
                std::vector<double> values, bool isLua = false,
                std::vector<double> probabilities = {}) {
        ks::SkillSystem& skills = state()->getSkillSystem();
        if (isActive) {
            // Every field a case can vary is overwritten, so nothing of the previous case is left
            // in entry 50.
            ks::ActiveSkillInfo& s = skills.ActiveSkills[50];
            s.Description = description;
            s.EffectScript = params;
            s.EffectValus = std::move(values);
            s.ProbabilityValues = std::move(probabilities);
            s.IsLua = isLua;
        } else {
            // The probabilities are not stored for a passive skill. A case may pass them, but its
            // $p still has to read 0.
            ks::PassiveSkillInfo& s = skills.PassiveSkills[50];
            s.Description = description;
            s.EffectScript = params;
            s.EffectValus = std::move(values);
            s.IsLua = isLua;
        }
    }
    // Kind 0 reads the passive entry 50, kinds 1 and 2 the active one. The kind must match the
    // isActive given to define(), or the text comes from an older definition.
    std::string text(int kind, int level = 0, MenuUpdateSkill::EffectValues* values = nullptr) {
        return MenuUpdateSkill::getSkillEffectString(player, kind, 50, level, values);
    }

    ks::Player player;
};

TEST_F(SkillTextsTest, SlotsOpenByRankAndDescribeTheirSkill) {
    ks::Player card;
    card.Rank = 3;
    card.MaxPassiveSkills = {skill(1, 1)};
    // An id is read as a signed byte: 200 - 256 = -56. No skill has that id, so the slot reports
    // the id but no name, level or description.
    card.MaxActiveSkills = {skill(200)};
    card.MaxLeadSkills = {skill(1)};
    card.MaxLegendSkills = {skill(1)};
    // The whole map is compared, so a key too many fails just like a missing one. A locked slot
    // may report nothing but its lock. In the passive slot the stored level 1 appears as "Lv.2",
    // and each | of the description becomes a line break in desc but stays in oridesc.
    struct Case {
        const char* name;
        int slot;
        Info expected;
    } cases[] = {
        {"rank below the slot's", 3, {{"locked", "true"}}},
        {"slot 2 of a card with one active entry", 2, {{"locked", "false"}}},
        {"id 200 reads -56, which the catalogue lacks", 1, {{"locked", "false"}, {"id", "-56"}}},
        {"no unlock rank for the slot: closed", 4, {{"locked", "true"}}},
        {"a slot above 4", 5, {{"locked", "false"}}},
        {"a slot that is no slot", -1, {{"locked", "true"}}},
        {"the passive slot",
         0,
         {{"locked", "false"},
          {"id", "1"},
          {"level", "1"},
          {"desc", "attack 20\ncontrol 10"},
          {"oridesc", "attack $a|control $c"},
          {"name", "Power"},
          {"namelevel", "Power Lv.2"},
          {"rank", "3"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuUpdateSkill::getSkillInfo(card, c.slot), c.expected) << c.name;
}

TEST_F(SkillTextsTest, PlaceholdersAreFilledInFloatArithmetic) {
    // A placeholder shows the level's value v times the factor its key has in params, or v alone
    // without a factor. Whole results print without decimals, others with two: 0.25 * 100 gives
    // 25, 0.25 * 2 gives 0.50. In floats 0.15 * 100 is just above 15 and so prints 15.00, where
    // doubles would give 15. The float nearest 1e12 is 999999995904, which keeps its decimals
    // although it is whole.
    struct Case {
        const char* name;
        bool isActive;
        std::string description, params;
        std::vector<double> values;
        bool isLua;
        // Read by the same level as the values, with the level held inside the list: level 9 of
        // {0.25, 1} gives 1. In these cases a fractional p prints six decimals and a trailing
        // blank, a whole one prints plainly.
        std::vector<double> probabilities;
        int level;
        std::string expected;
    } cases[] = {
        {"v 0.25 with a:100, d:2",
         false,
         "$a%|$d",
         "a:100, d:2",
         {0.25},
         false,
         {},
         0,
         "25%\n0.50"},
        {"v 0.15 with a:100 is 15.000001", false, "$a", "a:100", {0.15}, false, {}, 0, "15.00"},
        {"IsLua: v for all but p",
         true,
         "$a $d $c $k $b $r $v $p",
         "a:5,d:9",
         {3},
         true,
         {0.5},
         0,
         "3 3 3 3 3 3 3 0.500000 "},
        {"a whole p", true, "$p", "", {3}, true, {1}, 0, "1"},
        {"the later of two entries", false, "$a", "a:2, a:3", {1}, false, {}, 0, "3"},
        {"other keys are ignored", false, "$a $b", " x:5 ,b:0.5", {2}, false, {}, 0, "2 1"},
        {"a piece without ':' names nothing", false, "$a $c", "a2,c:2", {2}, false, {}, 0, "2 4"},
        {"every key, in template order",
         false,
         "$r$b$k$c$d$a",
         "a:1,d:2,c:3,k:4,b:5,r:6",
         {1},
         false,
         {},
         0,
         "654321"},
        {"a level past the values takes the last",
         true,
         "$v $p",
         "",
         {1, 2},
         false,
         {0.25, 1},
         9,
         "2 1"},
        {"a negative level takes the first", false, "$v", "", {1, 2}, false, {}, -3, "1"},
        {"no values read 0", true, "$v $p", "", {}, false, {}, 0, "0 0"},
        {"passive skills have no p", false, "$p", "", {1}, false, {0.5}, 0, "0"},
        {"the template is not a format",
         false,
         "%s %n %d $a",
         "a:1",
         {5},
         false,
         {},
         0,
         "%s %n %d 5"},
        {"a value past the int range", false, "$a", "a:1e12", {1}, false, {}, 0, "999999995904.00"},
    };
    for (const Case& c : cases) {
        // The definition has to come before text(), which looks skill 50 up again on each call.
        define(c.isActive, c.description, c.params, c.values, c.isLua, c.probabilities);
        EXPECT_EQ(text(c.isActive ? 1 : 0, c.level), c.expected) << c.name;
    }

    // The values handed out.
    define(true, "", "a:2,k:0.5", {0.5}, false, {0.25});
    // The key z is none of the placeholders. It must survive, which shows that the map is filled
    // in and not cleared first.
    MenuUpdateSkill::EffectValues values = {{'z', 7}};
    text(2, 0, &values);
    // With v = 0.5, a is 0.5 * 2 = 1 and k is 0.5 * 0.5 = 0.25. The keys b, c, d and r have no
    // factor and equal v, while p comes from the probabilities. All are handed out although the
    // description is empty.
    const MenuUpdateSkill::EffectValues expected = {{'a', 1},   {'b', 0.5},  {'c', 0.5},
                                                    {'d', 0.5}, {'k', 0.25}, {'p', 0.25},
                                                    {'r', 0.5}, {'v', 0.5},  {'z', 7}};
    EXPECT_EQ(values, expected);

    // An unknown skill or kind has no text and zero values.
    for (int kind : {0, 7, -1}) {
        // Kind 0 asks for the unknown id 99. Kinds 7 and -1 ask for id 50, which exists by now, so
        // there it is the kind that fails. All eight keys are still written, each as 0.
        MenuUpdateSkill::EffectValues zeros;
        EXPECT_EQ(
            MenuUpdateSkill::getSkillEffectString(player, kind, kind == 0 ? 99 : 50, 0, &zeros), "")
            << kind;
        EXPECT_EQ(zeros.size(), 8u);
        for (const auto& entry : zeros) EXPECT_EQ(entry.second, 0.f) << entry.first;
    }

    // The level is printed as given, with nothing added, and a % in the name is plain text.
    EXPECT_EQ(MenuUpdateSkill::getNameWithLevel("Shot", 3), "Shot Lv.3");
    EXPECT_EQ(MenuUpdateSkill::getNameWithLevel("100%s", 0), "100%s Lv.0");
}

TEST_F(SkillTextsTest, LineValuesAndClearedLines) {
    // There is no k here, so the "$k" line shows that a key without a value reads 0.
    std::map<char, float> values = {{'a', 25}, {'b', 2}, {'r', 3}, {'d', 0.5f}, {'p', 0.5f}};
    // A % right behind a placeholder belongs to it: it is shown with the value and removed with
    // the placeholder. In the lines with two placeholders the value is that of the later one, 25%
    // and not 2. In "$$rb", taking out $r leaves $b, which is then removed as well.
    struct Case {
        const char* line;
        const char* value;
        const char* cleared;
    } cases[] = {
        {"attack up $a%", "25%", "attack up "},
        {"lasts $d s", "0.50", "lasts  s"},
        {"$p% chance", "0.50%", " chance"},
        {"$b then $a%", "25%", " then "},
        {"$r or $b", "2", " or "},
        {"no placeholder", "", "no placeholder"},
        {"$k", "0", ""},
        {"$$rb", "3", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuUpdateSkillConfirm::getEffectValueString(c.line, &values), c.value) << c.line;
        EXPECT_EQ(MenuUpdateSkillConfirm::clearEffectString(c.line), c.cleared) << c.line;
    }
    // Both functions accept null: without values a placeholder reads 0, and a null line clears to
    // an empty string.
    EXPECT_EQ(MenuUpdateSkillConfirm::getEffectValueString("$a", nullptr), "0");
    EXPECT_EQ(MenuUpdateSkillConfirm::clearEffectString(nullptr), "");
}

}  // namespace
