// The match analysis: which own players lost duels and how far short they
// fell, the overall sentence's texts, the keeper's sentence and the empty case;
// the screens its card, growth, draw and shop buttons open.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/LabelTTF.h"
#include "match/MenuMatchAnalysis.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/Variant.h"
#include "screens/shop/MenuGachaNew.h"
#include "screens/shop/MenuShopPlayerPack.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuPlayerUpdate.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuMatchAnalysis;

// The smallest layout with the two members these tests need. It must be written to the resources
// before the screen is created, because create() reads it.
constexpr const char* kAnalysisLayout = R"({
  "root": {"class": "Layer",
    "children": [{"class": "LabelTTF", "member": "overall"},
                 {"class": "Node", "member": "noweakpoint"}]}})";

// Builds one round in which attack[i] meets defence[i]. Both lists are copies brought to exactly
// three entries: missing ones become player -1 with power 0, meaning nobody in that place, and
// entries beyond the third are cut. An attackClub of 0 is the user's side, 1 the opponent's.
ks::RoundRecord duels(int attackClub, std::vector<std::pair<int32_t, double>> attack,
                      std::vector<std::pair<int32_t, double>> defence) {
    attack.resize(3, {-1, 0.0});
    defence.resize(3, {-1, 0.0});
    ks::RoundRecord r;
    r.AttackClub = static_cast<int16_t>(attackClub);
    r.AttackPlayer0 = attack[0].first;
    r.AttackPower0 = attack[0].second;
    r.AttackPlayer1 = attack[1].first;
    r.AttackPower1 = attack[1].second;
    r.AttackPlayer2 = attack[2].first;
    r.AttackPower2 = attack[2].second;
    r.DefendPlayer0 = defence[0].first;
    r.DefendPower0 = defence[0].second;
    r.DefendPlayer1 = defence[1].first;
    r.DefendPower1 = defence[1].second;
    r.DefendPlayer2 = defence[2].first;
    r.DefendPower2 = defence[2].second;
    return r;
}

struct Seen {
    int id;
    bool defending;
    int count;
    float bar;
    // The bar is compared exactly, not within a tolerance. The expected values are therefore
    // written as float calculations such as 100.f * 30.f / 190.f, not as rounded decimals.
    bool operator==(const Seen& o) const {
        return id == o.id && defending == o.defending && count == o.count && bar == o.bar;
    }
};

// Reduces each weak point to the fields the cases compare, with the bar worked out by shortfall.
// The order of findWeakPoints is kept, so a wrong order fails too.
std::vector<Seen> seen(const std::vector<ks::RoundRecord>& rounds) {
    ks::GameResult result;
    result.RoundRecords = rounds;
    std::vector<Seen> out;
    for (const auto& p : MenuMatchAnalysis::findWeakPoints(result))
        out.push_back({p.playerId, p.defending, p.count, MenuMatchAnalysis::shortfall(p)});
    return out;
}

class MenuMatchAnalysisTest : public matchtest::BattleFixture {};

TEST_F(MenuMatchAnalysisTest, OnlyTheDuelsTheUserLostCount) {
    // A round stops at the first duel the attacker doesn't win. In the tie case 120 beats 90 and
    // 100 ties with 100, both lost by player 11, then 80 fails against 90. The bar is the summed
    // deficit over the summed own power, 30 of 190. An own power of 0 gives a full bar of 100
    // instead of a division by zero.
    struct Case {
        const char* name;
        std::vector<ks::RoundRecord> rounds;
        std::vector<Seen> expected;
    } cases[] = {
        {"every duel won",
         {duels(1, {{21, 50}}, {{11, 60}}), duels(0, {{12, 70}}, {{22, 60}})},
         {}},
        {"the first defence held: the rest not counted",
         {duels(1, {{21, 50}, {22, 90}}, {{11, 60}, {12, 10}})},
         {}},
        {"a tie goes to the attacker, a defender loses twice",
         {duels(1, {{21, 120}, {22, 100}, {23, 80}}, {{11, 90}, {11, 100}, {12, 90}})},
         {{11, true, 2, 100.f * 30.f / 190.f}}},
        {"a duel without a defender is passed over",
         {duels(1, {{21, 120}, {22, 100}}, {{-1, 0}, {12, 90}})},
         {{12, true, 1, 100.f * 10.f / 90.f}}},
        {"an attack lost in duel 1 counts its attacker only",
         {duels(0, {{12, 80}, {13, 90}, {14, 10}}, {{22, 70}, {23, 120}, {24, 90}})},
         {{13, false, 1, 100.f * 30.f / 90.f}}},
        {"deficit 30 of 120, own power 0, defenders first",
         {duels(0, {{12, 120}}, {{22, 150}}), duels(0, {{14, 0}}, {{22, 150}}),
          duels(1, {{21, 60}}, {{13, 0}})},
         {{13, true, 1, 100.f}, {12, false, 1, 25.f}, {14, false, 1, 100.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seen(c.rounds), c.expected);
    }
}

TEST_F(MenuMatchAnalysisTest, TheOverallSentenceComesFromTheScoreTables) {
    struct Case {
        int s0, s1;
        int ids[3];
    } cases[] = {{3, 1, {333, 318, 322}},
                 {0, 0, {252, 315, 321}},
                 {9, 0, {336, 320, 321}},
                 {0, 7, {327, 315, 326}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s0) + ":" + std::to_string(c.s1));
        int ids[3];
        MenuMatchAnalysis::overallTexts(c.s0, c.s1, ids);
        // Both arrays are copied into vectors because comparing plain arrays here would compare
        // their addresses. Position matters: each of the three ids has its own place in the
        // sentence.
        EXPECT_EQ(std::vector<int>(ids, ids + 3), std::vector<int>(c.ids, c.ids + 3));
    }
}

TEST_F(MenuMatchAnalysisTest, NoWeakPointShowsItsNodeOnly) {
    resources.write("res/uis/ccbMatchAnalysis.ccbi", kAnalysisLayout);
    state()->setCurrentClub0(club0);
    for (bool lost : {false, true}) {
        SCOPED_TRACE(lost);
        ks::GameResult result;
        result.Score0 = 3;
        result.Score1 = 1;
        // Only the defender's power changes: 60 holds against the attack of 50 and leaves no weak
        // point, while 40 loses the duel and makes player 11 one. The score is the same in both
        // passes, so it can't be what hides the node.
        result.RoundRecords = {duels(1, {{21, 50}}, {{11, lost ? 40 : 60}})};
        state()->setGameResult(result);
        MenuMatchAnalysis* screen = MenuMatchAnalysis::create();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getControlByName("noweakpoint")->isVisible(), !lost);
    }
}

TEST_F(MenuMatchAnalysisTest, EachSideHasItsSentenceAndABadFormatStaysText) {
    QuorvelLib::Texts texts;
    texts.m_lang2Id["CN"] = 0;
    texts.m_id2String[337].m_langString = {"keeper %s lost %d"};
    texts.m_id2String[338].m_langString = {"defender %s lost %d"};
    // A row has a name and a count to fill in, but this text asks for a third value. It has to
    // come out unfilled, as the last expected string shows, since formatting it would read an
    // argument that isn't there.
    texts.m_id2String[339].m_langString = {"attacker %s lost %d %s"};
    QuorvelLib::TextManager* manager = QuorvelLib::TextManager::sharedTextManager();
    manager->setTexts(texts);
    manager->setLanguage("CN");
    state()->setCurrentClub0(club0);
    ks::GameResult result;
    // 11 keeps goal in the club's formation; 12 defends; 13 attacks.
    result.RoundRecords = {duels(1, {{21, 90}, {22, 90}}, {{11, 50}, {12, 50}}),
                           duels(0, {{13, 10}}, {{22, 90}})};
    state()->setGameResult(result);
    auto rows = MenuMatchAnalysis::analysisRows();
    // The manager is shared, so the test's texts are taken out as soon as the rows are built. This
    // stands before the first ASSERT, which could otherwise leave the test with them still in
    // place.
    manager->setTexts(QuorvelLib::Texts());
    ASSERT_EQ(rows.size(), 3u);
    const char* expected[] = {"keeper card 11 lost 1", "defender card 12 lost 1",
                              "attacker %s lost %d %s"};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(std::string(rows[i]->getValue("analysis.String")->getStringValue()), expected[i]);
    // The row's GUID is the player's id. The growth button relies on it to find the player, as the
    // next test does with GUID 12.
    EXPECT_EQ(rows[0]->getGUID(), 11);
}

TEST_F(MenuMatchAnalysisTest, ItsButtonsOpenTheCardTheGrowthScreenTheDrawAndTheShop) {
    resources.write("res/uis/ccbMatchAnalysis.ccbi", kAnalysisLayout);
    state()->setCurrentClub0(club0);
    state()->getUserbase().Level = 10;
    state()->setUserTeam(club0->getTeamData());
    ks::GameResult result;
    result.RoundRecords = {duels(0, {{12, 40}}, {{22, 60}})};
    state()->setGameResult(result);
    QuorvelLib::Director::runWithScene(QuorvelLib::Scene::create());
    frames.step();
    MenuMatchAnalysis* screen = MenuMatchAnalysis::create();
    ASSERT_NE(screen, nullptr);
    QuorvelLib::Director::pushScene(screen);
    frames.step();
    // An ASSERT inside a lambda leaves only the lambda, so a failure here is recorded but the test
    // goes on with its next button.
    auto backToAnalysis = [&] {
        QuorvelLib::Director::popScene();
        frames.step();
        ASSERT_EQ(top(), screen);
    };

    // The card of a weak point opens with every function.
    engine::Node* card = engine::Node::create();
    card->retain();
    // The card's tag carries the player id. 99 belongs to no weak point of this match, so nothing
    // may open; 12 lost his duel with 40 against 60 and opens his card.
    card->setTag(99);
    screen->onCardPlayer(card, 0);
    EXPECT_EQ(top(), screen);
    card->setTag(12);
    screen->onCardPlayer(card, 0);
    frames.step();
    ASSERT_NE(dynamic_cast<ferv::MenuPlayerDetail*>(top()), nullptr);
    EXPECT_EQ(state()->getCurPlayer().PlayerId, 12);
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 2);
    card->release();
    backToAnalysis();

    // The growth button of the row of player 12.
    QuorvelLib::ZelkItem* cell = QuorvelLib::ZelkItem::create();
    cell->retain();
    QuorvelLib::ZelkItemData row;
    row.setGUID(12);
    cell->setLinkItemData(&row);
    engine::Node* button = engine::Node::create();
    cell->addChild(button);
    screen->onUpdatePlayer(button);
    frames.step();
    auto* growth = dynamic_cast<ferv::MenuPlayerUpdate*>(top());
    ASSERT_NE(growth, nullptr);
    // The cell points to row, a local object it doesn't own, so the link is cut before the cell is
    // released.
    cell->setLinkItemData(nullptr);
    cell->release();
    backToAnalysis();

    screen->onGacha(nullptr);
    frames.step();
    EXPECT_NE(dynamic_cast<ferv::MenuGachaNew*>(top()), nullptr);
    backToAnalysis();
    screen->onBuy(nullptr);
    frames.step();
    EXPECT_NE(dynamic_cast<ferv::MenuShopPlayerPack*>(top()), nullptr);
    // The card opened above left this static at 2, and the next test to open a card would start
    // with it.
    ferv::MenuPlayerDetail::s_openMode = 0;
}

}  // namespace
