// Replies with very long lists: the ladder's opponents, the cup list and a
// cup's results each keep every row, but make cells only for the rows in
// view, so the screen is ready at once and holds a few hundred nodes
// whatever the length.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "getChampionshipResults_types.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "screens/modes/MenuChampionshipFlow.h"
#include "screens/modes/MenuChampionships.h"
#include "screens/modes/MenuLadder.h"
#include "support/NodeLookup.h"
#include "tests/screens/modes/CupFixture.h"
#include "tests/screens/modes/LadderFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kLong = 65536;
// Far more than a panel shows, far fewer than the rows.
constexpr size_t kMostCells = 64;
constexpr size_t kMostNodes = 20000;

size_t cellsOf(QuorvelLib::ZelkScrollable* list) {
    if (list == nullptr || list->getItemContainer() == nullptr) return 0;
    size_t cells = 0;
    for (engine::Node* child : list->getItemContainer()->getChildren())
        if (dynamic_cast<QuorvelLib::ZelkItem*>(child) != nullptr) ++cells;
    return cells;
}

size_t rowsOf(QuorvelLib::ZelkScrollable* list) {
    return list != nullptr && list->getItemContainer() != nullptr
               ? list->getItemContainer()->getItemDatas().size()
               : 0;
}

// Every row held, cells only for those in view, a screen of bounded size.
void expectOnlyRowsInView(QuorvelLib::ZelkScrollable* list, engine::Node* screen) {
    EXPECT_EQ(rowsOf(list), static_cast<size_t>(kLong));
    EXPECT_GE(cellsOf(list), 1u);
    EXPECT_LE(cellsOf(list), kMostCells);
    EXPECT_LE(testsupport::countNodes(screen), kMostNodes);
}

class LongLadderTest : public laddertest::LadderFixture {};

TEST_F(LongLadderTest, OpponentsBindOnlyTheRowsInView) {
    std::vector<ks::structUserBriefBase> opponents;
    opponents.reserve(kLong);
    for (int id = 1; id <= kLong; ++id) opponents.push_back(laddertest::opponent(id));
    setOpponents(opponents);
    ferv::MenuLadder* screen = open<ferv::MenuLadder>();
    auto* list = screen->getControlByName<QuorvelLib::ZelkList>("lstPlayers");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(rowsOf(list), static_cast<size_t>(kLong));
    // Newest first, ending scrolled to the bottom where the first opponent is.
    const auto& rows = list->getItemContainer()->getItemDatas();
    EXPECT_EQ(rows.front()->getGUID(), kLong);
    EXPECT_EQ(rows.back()->getGUID(), 1);
    EXPECT_NE(rows.back()->getLinkItem(), nullptr);
    EXPECT_EQ(rows.front()->getLinkItem(), nullptr);
    expectOnlyRowsInView(list, screen);
    frames.step(3);
    EXPECT_LE(cellsOf(list), kMostCells);
}

class LongCupListsTest : public cuptest::CupFixture {};

TEST_F(LongCupListsTest, TheCupListBindsOnlyTheCardsInView) {
    ferv::MenuChampionships::ChampionshipMap listed;
    for (int id = 1; id <= kLong; ++id) listed[id] = cuptest::cup(id, 4, 0);
    ferv::MenuChampionships* screen = ferv::MenuChampionships::create_noinit();
    screen->setChampionships(listed);
    ASSERT_NE(screen->doinit(), nullptr);
    startFresh(screen);
    frames.step(2);
    auto* list = screen->getControlByName<QuorvelLib::ZelkHList>("lstChampionship");
    ASSERT_NE(list, nullptr);
    expectOnlyRowsInView(list, screen);
}

TEST_F(LongCupListsTest, TheResultsBindOnlyTheRowsInViewAndRefreshInPlace) {
    tr::getChampionshipResults::Response reply;
    for (int i = 1; i <= kLong; ++i) {
        tr::getChampionshipResults::ChampionshipMatchResult result;
        result.__set_Id(i);
        result.__set_opId(i);
        result.__set_opName("op" + std::to_string(i));
        reply.ChampionshipMatchResults.push_back(result);
    }
    cups.setResults(reply);
    auto* screen = open<ferv::MenuChampionshipFlow>(cuptest::cup(9, 8, 3), 3, kNow - 10,
                                                    kNow + 900, true);
    drain();
    ASSERT_EQ(calls(702), 1u);
    auto* list = screen->getControlByName<QuorvelLib::ZelkList>("lstResult");
    ASSERT_NE(list, nullptr);
    expectOnlyRowsInView(list, screen);
    // The next poll brings the same rows: merged, still only the rows in view.
    run(10.3f);
    ASSERT_EQ(calls(702), 2u);
    EXPECT_EQ(rowsOf(list), static_cast<size_t>(kLong));
    EXPECT_LE(cellsOf(list), kMostCells);
}

}  // namespace
