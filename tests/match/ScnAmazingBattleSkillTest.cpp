// The skill show and the duel's ending over tiny layouts: the card with its
// legend and skill nodes, the shoot actor with its holder and label, a skill
// animation per catalogue name and the break with its content node.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/Random.h"
#include "match/BattleCards.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/util/TextManager.h"

namespace {

namespace ks = kickvale::structs;
using B = ferv::ScnAmazingBattle;
using matchtest::roundOf;
using QuorvelLib::Actor;

constexpr int16_t kVolley = 300;   // Anim "Kick", EndAnim "KickEnd"
constexpr int16_t kBadName = 301;  // Anim "../evil"
// SetUp adds no catalogue entry under this id, so it stands for a skill whose name and animation
// cannot be looked up.
constexpr int16_t kNotInCatalogue = 999;

const char* kCard = R"({
  "root": {"class": "Node", "children": [
    {"class": "Node", "member": "root"}, {"class": "Node", "member": "legendNode"},
    {"class": "Node", "member": "criticalNode"}, {"class": "Node", "member": "skillNode"},
    {"class": "Node", "member": "namenode"}]}})";

// The label "effect" receives the legend's text, which the case with animations off reads back.
const char* kLegendCard = R"({
  "sequences": [{"id": 0, "name": "action", "duration": 0.5}],
  "root": {"class": "Node", "children": [
    {"class": "LabelTTF", "member": "effect"}, {"class": "Node", "member": "FT0"}]}})";

// The 30-second sequence outlasts the checks, so a show cannot end and leave before a case has
// looked at it. "holder" takes the skill's animation and "skillname" its label.
const char* kShoot = R"({
  "sequences": [{"id": 0, "name": "action", "duration": 30}],
  "root": {"class": "Node", "children": [
    {"class": "Node", "member": "holder"}, {"class": "LabelTTF", "member": "skillname"}]}})";

const char* kBreak = R"({
  "sequences": [{"id": 0, "name": "action", "duration": 30}],
  "root": {"class": "Node", "children": [{"class": "Node", "member": "conNode"}]}})";

const char* kSkillAnimation = R"({
  "sequences": [{"id": 0, "name": "action", "duration": 30}],
  "root": {"class": "Node", "children": [{"class": "Node", "member": "FT0"}]}})";

// Adds bare nodes as the last children of the layout's root and returns the changed copy. Each one
// opens with a comma, so the root must already have a child.
std::string withNodes(std::string layout, const std::vector<const char*>& names) {
    std::string extra;
    for (const char* name : names)
        extra += std::string(",\n{\"class\": \"Node\", \"member\": \"") + name + "\"}";
    // The last "]}}" closes the root's child list, the root and the document. Inserting in front
    // of it keeps the new nodes inside that list, whereas behind it the text would no longer
    // parse.
    const size_t end = layout.rfind("]}}");
    layout.insert(end, extra);
    return layout;
}

class ScnAmazingBattleSkillTest : public matchtest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        resources.write("res/ingames/ccbLand.ccbi",
                        withNodes(matchtest::kLandLayout, {"skillNode", "frontnode"}));
        resources.write(
            "res/ingames/ccbBattle.ccbi",
            withNodes(matchtest::kBattleLayout, {"llegend", "rlegend", "lstagelegend",
                                                 "rstagelegend", "resultL", "resultR"}));
        resources.write("res/ingames/cardBattle.ccbi", kCard);
        resources.write("res/ingames/cardLegend.ccbi", kLegendCard);
        resources.write("res/animations/anmAmsShoot000.ccbi", kShoot);
        resources.write("res/animations/anmAmsEndBreak000.ccbi", kBreak);
        resources.write("res/animations/anmKick.ccbi", kSkillAnimation);
        resources.write("res/animations/anmKickEnd.ccbi", kSkillAnimation);
        // This is a local copy of the catalogue, so the two entries added to it reach the battle
        // through the setSkillSystem call further down.
        ks::SkillSystem skills = state()->getSkillSystem();
        ks::ActiveSkillInfo& volley = skills.ActiveSkills[kVolley];
        volley.ID = kVolley;
        volley.Name = "Volley";
        volley.Anim = "Kick";
        volley.EndAnim = "KickEnd";
        // No layout is written for this name, and the label still has to read "Escape" when the
        // animation is refused.
        ks::ActiveSkillInfo& bad = skills.ActiveSkills[kBadName];
        bad.ID = kBadName;
        bad.Name = "Escape";
        bad.Anim = "../evil";
        state()->setSkillSystem(skills);
        // The last attacker knows the volley at level 2.
        club0->getPlayer(14)->getPlayerData().ActiveSkills = {matchtest::skill(kVolley, 2)};

        QuorvelLib::Texts texts;
        // The language's number is the index into each entry's strings, so CN reads the first and
        // here sole one. Entry 34 takes text (%s) and 37 a whole number (%d), a difference the
        // legend texts depend on.
        texts.m_lang2Id["CN"] = 0;
        texts.m_id2String[34].m_langString = {"attack up %s"};
        texts.m_id2String[37].m_langString = {"keep up %d"};
        QuorvelLib::TextManager* manager = QuorvelLib::TextManager::sharedTextManager();
        manager->setTexts(texts);
        manager->setLanguage("CN");
        // Both tactics used by the rounds below need a script. Its pause of 100 keeps the round
        // standing while a case calls the actions by hand.
        useLines({{"2_YTL", {"stepNext(0)", "stepNext(100)", "attackEnd()"}},
                  {"T1", {"stepNext(0)", "stepNext(100)", "attackEnd()"}}});
    }

    // The text manager is shared by the whole process, so its texts are emptied here to keep them
    // from reaching other tests.
    void TearDown() override {
        QuorvelLib::TextManager::sharedTextManager()->setTexts(QuorvelLib::Texts());
        BattleFixture::TearDown();
    }

    // A battle standing in its first round, club 0 attacking, of a match
    // that has `rounds` rounds.
    B* inRound(const ks::RoundRecord& round, size_t rounds = 1) {
        // The rounds are all copies of the given one. Their number matters because a short match
        // and a longer one pick the right side's skill level differently.
        std::vector<ks::RoundRecord> all(rounds, round);
        B* battle = start(match(all));
        if (battle == nullptr || !stepUntil(battle, B::GAME_STEP_ACTION_WAITING)) return nullptr;
        return battle;
    }

    // Each defender stands for one lookup result: D0 has a known skill, D1 one outside the
    // catalogue, D2 one with a refused animation name. A2's own skill differs from A0's, so a show
    // that took the wrong slot would be noticed.
    static ks::RoundRecord oneStrikerRound() {
        ks::RoundRecord r = roundOf("2_YTL", 0, {12, 13, 14}, {22, 23, 24}, false);
        r.AttackSkill0 = kVolley;
        r.AttackSkill2 = matchtest::kPassLong;
        r.DefendSkill0 = kVolley;
        r.DefendSkill1 = kNotInCatalogue;
        r.DefendSkill2 = kBadName;
        return r;
    }

    // The shows under the pitch's skill node, oldest first.
    static std::vector<Actor*> shows(B* battle) {
        std::vector<Actor*> out;
        engine::Node* skills = battle->getLand()->getControlByName("skillNode");
        if (skills == nullptr) return out;
        for (engine::Node* child : skills->getChildren())
            if (auto* actor = dynamic_cast<Actor*>(child)) out.push_back(actor);
        return out;
    }

    static std::string label(Actor* show) {
        auto* text = show->getControlByName<engine::LabelTTF>("skillname");
        return text != nullptr ? text->getString() : "<none>";
    }

    // Looks at the holder's first child. No child gives an empty result and a child that is no
    // actor gives "<other>", so the two failures can be told apart.
    static std::string animationIn(Actor* show) {
        engine::Node* holder = show->getControlByName("holder");
        if (holder == nullptr || holder->getChildrenCount() == 0) return "";
        auto* anim = dynamic_cast<Actor*>(holder->getChildren().front());
        return anim != nullptr ? anim->getAnimFile() : "<other>";
    }
};

TEST_F(ScnAmazingBattleSkillTest, InTheOneStrikerTacticTheFirstAttackerShowsOnTheLastOne) {
    B* battle = inRound(oneStrikerRound());
    ASSERT_NE(battle, nullptr);
    // Starting from zero makes the later check meaningful: the 1.5 seconds or more must come from
    // the show.
    battle->setStepWaitingTime(0.f);
    battle->doAnim("A0");
    std::vector<Actor*> shown = shows(battle);
    ASSERT_EQ(shown.size(), 1u);
    // Slot 0's skill, the level of the last attacker, who plays it.
    EXPECT_EQ(label(shown[0]), "Volley Lv.3");
    EXPECT_EQ(animationIn(shown[0]), "res/animations/anmKick.ccbi");
    EXPECT_GE(battle->getStepWaitingTime(), 1.5f);
    // The show went to the front with the last attacker's card.
    engine::Node* front = battle->getLand()->getControlByName("frontnode");
    EXPECT_EQ(battle->getRoundCard("A2")->getParent(), front);
    EXPECT_NE(battle->getRoundCard("A0")->getParent(), front);
    // The left side's label reads the right way.
    EXPECT_FLOAT_EQ(shown[0]->getControlByName("skillname")->getScaleX(), 1.f);
}

TEST_F(ScnAmazingBattleSkillTest, LabelsAndAnimationsOfEachSkill) {
    struct Case {
        const char* card;
        size_t rounds;
        const char* label;
        const char* animation;
    } cases[] = {
        // The right side of a short match shows the top level.
        {"D0", 1, "Volley Lv.5", "res/animations/anmKick.ccbi"},
        // In a longer match the player's own level, none when he lacks it.
        {"D0", 10, "Volley", "res/animations/anmKick.ccbi"},
        // A skill the catalogue lacks: neither name nor animation.
        {"D1", 10, "", ""},
        // A name that would leave the animation folder plays nothing.
        {"D2", 10, "Escape", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " in " + std::to_string(c.rounds));
        // Defender 22 was never given the volley. With one round he still shows Lv.5, and with ten
        // his missing skill leaves the bare name.
        B* battle = inRound(oneStrikerRound(), c.rounds);
        ASSERT_NE(battle, nullptr);
        battle->doAnim(c.card);
        std::vector<Actor*> shown = shows(battle);
        // A show appears in each of these cases, even when neither name nor animation can be
        // found.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(label(shown[0]), c.label);
        EXPECT_EQ(animationIn(shown[0]), c.animation);
        // Shown for the right side: mirrored.
        EXPECT_LT(shown[0]->getScaleX(), 0.f);
        QuorvelLib::Director::s_sceneStack.clear();
    }
}

TEST_F(ScnAmazingBattleSkillTest, WithAnimationsOffOnlyTheLegendAndCriticalShow) {
    ks::RoundRecord r = oneStrikerRound();
    // Under the one-striker tactic A0's show would move to A2's card. T1 keeps it on A0, where the
    // legend is looked for below.
    r.TacticsID = "T1";
    r.Atk0LegendPlayer = 21;
    r.Atk0LegendType = "a:12";
    r.AttackCritical0 = true;
    B* battle = inRound(r);
    ASSERT_NE(battle, nullptr);
    // Switched off once the battle stands in its round, so the setting is in force for the doAnim
    // call under test.
    state()->setShouldShowAnim(false);
    battle->setStepWaitingTime(0.f);
    battle->doAnim("A0");
    EXPECT_TRUE(shows(battle).empty());
    // The same call with animations on raises the wait to at least 1.5 seconds. Without a show
    // there is nothing to wait for.
    EXPECT_FLOAT_EQ(battle->getStepWaitingTime(), 0.f);
    Actor* card = battle->getRoundCard("A0");
    engine::Node* legend = card->getControlByName("legendNode");
    ASSERT_EQ(legend->getChildrenCount(), 1u);
    auto* face = dynamic_cast<Actor*>(legend->getChildren().front());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getControlByName<engine::LabelTTF>("effect")->getString(), "attack up 12");
    // The legend appears twice, on the card and at the side of the battle. Club 0 attacks, so the
    // left side gets it and the right stays empty.
    EXPECT_EQ(battle->getControlByName("llegend")->getChildrenCount(), 1u);
    EXPECT_EQ(battle->getControlByName("rlegend")->getChildrenCount(), 0u);
}

TEST_F(ScnAmazingBattleSkillTest, LegendTextsAndALegendInNeitherClub) {
    // The letter before the colon picks the table entry and the rest fills it: "a" leads to entry
    // 34, and 12 replaces its %s.
    EXPECT_EQ(B::legendEffectText("a:12"), "attack up 12");
    // A table entry asking for another kind of value stays as it stands.
    EXPECT_EQ(B::legendEffectText("k:7"), "keep up %d");
    // A letter without an entry comes back by itself and its value is dropped. Text without a
    // colon comes back whole.
    EXPECT_EQ(B::legendEffectText("x:7"), "x");
    EXPECT_EQ(B::legendEffectText("plain"), "plain");

    ks::RoundRecord r = oneStrikerRound();
    r.TacticsID = "T1";
    // No player of either club has this id, so the legend must be left out on the card and at the
    // side, without stopping the action.
    r.Atk0LegendPlayer = 777;
    r.Atk0LegendType = "a:12";
    B* battle = inRound(r);
    ASSERT_NE(battle, nullptr);
    battle->doAnim("A0");
    EXPECT_EQ(battle->getRoundCard("A0")->getControlByName("legendNode")->getChildrenCount(), 0u);
    EXPECT_EQ(battle->getControlByName("llegend")->getChildrenCount(), 0u);
}

TEST_F(ScnAmazingBattleSkillTest, TheBreakShowsSevenTimesInTenForTheFirstDuelsAndAlwaysForTheShot) {
    ks::RoundRecord r = oneStrikerRound();
    r.TacticsID = "T1";
    // A clear win for the attack in the first duel, which puts the break under the left side's
    // "resultL". The shot's break is looked for under the same node.
    r.AttackPower0 = 900;
    r.DefendPower0 = 100;
    r.AttackSkill0 = kVolley;
    r.IsAttackWin = true;
    r.AttackSkill2 = kVolley;
    int shownCount = 0;
    int skippedCount = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        B* battle = inRound(r);
        ASSERT_NE(battle, nullptr);
        engine::Node* holder = battle->getControlByName("resultL");
        // Seeding comes after the battle has started, so draws made on the way into the round do
        // not count.
        engine::Random::seed(seed);
        // Repeats the rule with the same generator: 70 of the values 0 to 99 are 30 or more.
        // Seeding again before the call makes doResultAnim's first draw the same number, so a new
        // draw placed ahead of it would upset this prediction.
        const bool expectBreak = engine::Random::nextInt(0, 99) >= 30;
        engine::Random::seed(seed);
        battle->doResultAnim(0);
        EXPECT_EQ(holder->getChildrenCount() == 1, expectBreak) << seed;
        (expectBreak ? shownCount : skippedCount) += 1;
        if (expectBreak) {
            auto* brk = dynamic_cast<Actor*>(holder->getChildren().front());
            ASSERT_NE(brk, nullptr);
            engine::Node* content = brk->getControlByName("conNode");
            ASSERT_EQ(content->getChildrenCount(), 1u);
            auto* ending = dynamic_cast<Actor*>(content->getChildren().front());
            ASSERT_NE(ending, nullptr);
            // The break carries the ending animation of slot 0's skill, built from EndAnim and not
            // from Anim.
            EXPECT_EQ(ending->getAnimFile(), "res/animations/anmKickEnd.ccbi");
            EXPECT_FLOAT_EQ(ending->getPositionX(), 170.f);
        }
        // The first duel's break is removed so that the count of 1 below can come from the shot
        // alone.
        holder->removeAllChildrenWithCleanup(true);
        engine::Random::seed(seed);
        battle->doResultAnim(2);
        // The generator was set to the same seed again, so the shot shows its break even for seeds
        // whose draw skipped the first duel's.
        EXPECT_EQ(holder->getChildrenCount(), 1u) << seed;
        QuorvelLib::Director::s_sceneStack.clear();
    }
    // Twelve seeds have to produce both outcomes, or one branch of the loop would pass without
    // having been tried.
    EXPECT_GT(shownCount, 0);
    EXPECT_GT(skippedCount, 0);
}

// The file is the folder, a slash, the prefix, the name and ".ccbi", as "Kick" shows. A separator
// of either kind is refused even without dots, and the refusal is an empty path, not an error.
TEST(BattleAnimationNames, OnlyPlainNamesBecomeLayoutFiles) {
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"Kick", "res/animations/anmKick.ccbi"},
        {"../evil", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ferv::BattleCards::namedLayoutFile("res/animations", "anm", c.name), c.file)
            << c.name;
    // Two dots are refused even though they hold no separator.
    EXPECT_EQ(ferv::BattleCards::namedLayoutFile("res/tactics", "", ".."), "");
    EXPECT_EQ(ferv::BattleCards::namedLayoutFile("res/tactics", "", "T1"), "res/tactics/T1.ccbi");
}

}  // namespace
