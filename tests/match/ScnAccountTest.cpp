// The settlement screen: the experience gain across one level, the level-up
// pop-up once, a full bar without it at the top level or with a short level
// table, counters that tween from 1 to their target, the order of reward
// rows and the mode lines; the bonus rows as they bind and the buttons
// that leave the screen.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "core/home/MenuLevelUp.h"
#include "engine/LabelTTF.h"
#include "engine/TimelineManager.h"
#include "match/MenuMatchAnalysis.h"
#include "match/ScnAccount.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/util/Variant.h"
#include "screens/squad/MenuGoodsDetail.h"

namespace {

namespace ks = kickvale::structs;
namespace cm = kickvale::transport::calcMatch;
using QuorvelLib::Director;
using QuorvelLib::Scene;

// The tag of expBar is its full length, so 200 in the tests below means a full bar and 160 means
// 80 of 100 experience. There is no bonus list and no reputation label here, and the screen has to
// open without them.
constexpr const char* kAccountLayout = R"({
  "sequences": [{"id": 0, "name": "PvE", "duration": 0.5}, {"id": 1, "name": "PvP", "duration": 0.5},
                {"id": 2, "name": "PvP_lose", "duration": 0.5}],
  "root": {"class": "Layer",
    "children": [{"class": "LabelTTF", "member": "lv"}, {"class": "LabelTTF", "member": "exp"},
                 {"class": "LabelTTF", "member": "coin"}, {"class": "LabelTTF", "member": "fans"},
                 {"class": "Node", "member": "nodeDiamond"},
                 {"class": "ZelkProgressBar", "member": "expBar",
                  "properties": [{"name": "tag", "type": "integer", "value": 200}]}]}})";

// The settlement with its bonus list, each row a currency or a goods card.
std::string accountWithBonusList() {
    // The last "]}}" closes the root's children, the root and the whole layout. Inserting before
    // it, with a leading comma, adds the list as one more child after expBar. A change to how
    // kAccountLayout ends must keep that closing together.
    std::string layout = kAccountLayout;
    layout.insert(layout.rfind("]}}"), R"(,
                 {"class": "ZelkHList", "member": "bonusList",
                  "properties": [{"name": "contentSize", "type": "size", "value": [600, 100]}]})");
    return layout;
}

// A row has both places, holder for a goods card and reward for a currency, and its data hides the
// one it does not use. The width of 100 decides how many rows fit into the 600-wide list.
constexpr const char* kBonusRow = R"({"root": {"class": "Node",
  "properties": [{"name": "contentSize", "type": "size", "value": [100, 100]}],
  "children": [{"class": "Node", "member": "holder"}, {"class": "Node", "member": "reward"}]}})";

// Timelines long enough to be still running when a test looks at them.
constexpr const char* kCurrencyReward = R"({
  "sequences": [{"id": 0, "name": "crystal", "duration": 5}, {"id": 1, "name": "stateDrug", "duration": 5}],
  "root": {"class": "Node",
    "children": [{"class": "LabelTTF", "member": "name"}, {"class": "LabelTTF", "member": "num"}]}})";

class ScnAccountTest : public matchtest::BattleFixture {
protected:
    // Tests that need a different layout or table change it after this has run and before they
    // open the screen, since the screen is built from what is there at that moment.
    void SetUp() override {
        BattleFixture::SetUp();
        resources.write("res/ingames/ccbAccount.ccbi", kAccountLayout);
        resources.write("res/uis/ccbLevelUp.ccbi", R"({"root": {"class": "Layer"}})");
        ks::structGlobalVals values = state()->getGlobalVals();
        // Entries 0 to 100 exist, so even level 100 has one, and a missing pop-up there cannot be
        // put down to a short table.
        values.UserLevelExp.assign(101, 100);
        // A need unlike the other levels' 100, so a test can see that level 6's own entry was
        // read.
        values.UserLevelExp[6] = 400;
        state()->setGlobalVals(values);
        state()->getGameResult().Score0 = 2;
        Director::runWithScene(Scene::create());
        frames.step();
    }
    // Puts back the state that the tests here fill in, before the base fixture takes down its own
    // part, so that gains and drops do not carry over into a later test.
    void TearDown() override {
        state()->setOldUserbase(ks::Userbase());
        state()->setMatchGoods({});
        state()->setWinLoseInfo({});
        state()->setDeltaSoftMoney(0);
        BattleFixture::TearDown();
    }
    // Sets the player before and after the match. The old record is replaced as a whole, so its
    // money and crystals return to their defaults, and a test that wants others must set them
    // after this call. The new record is changed in place.
    static void levels(int oldLevel, int oldExp, int newLevel, int newExp) {
        ks::Userbase before;
        before.Level = static_cast<int16_t>(oldLevel);
        before.Exp = oldExp;
        state()->setOldUserbase(before);
        state()->getUserbase().Level = static_cast<int16_t>(newLevel);
        state()->getUserbase().Exp = newExp;
    }
    // The settlement with its bonus list and the layouts of its rows.
    void writeBonusListLayouts() {
    // Replaces the plain account layout written in SetUp, so it has to be called before the screen
    // is opened.
    resources.write("res/ingames/ccbAccount.ccbi", accountWithBonusList());
    resources.write(ferv::ScnAccount::kRowFile, kBonusRow);
    resources.write(ferv::ScnAccount::kRewardFile, kCurrencyReward);
    resources.write("res/uis/card/CardGoods.ccbi", R"({"root": {"class": "Node"}})");
    }
    // The state must be filled in before this call, because the gains are worked out from it. The
    // screen has run one frame when it is returned, so its counters have only just begun.
    ferv::ScnAccount* open() {
        ferv::ScnAccount* screen = ferv::ScnAccount::create();
        if (screen == nullptr) return nullptr;
        Director::pushScene(screen);
        frames.step();
        return screen;
    }
    static int popups() {
        // Looks through the whole stack and not just at the top scene, so that a second pop-up
        // lying over or under the first is counted too.
        int n = 0;
        for (Scene* scene : Director::getSceneStack())
            if (dynamic_cast<ferv::MenuLevelUp*>(scene) != nullptr) ++n;
        return n;
    }
    static float bar(ferv::ScnAccount* screen) {
        // The result is not checked for null, so this works only with a layout that has an expBar.
        return screen->getControlByName<QuorvelLib::ZelkProgressBar>("expBar")->getLength();
    }
};

TEST_F(ScnAccountTest, AGainAcrossOneLevelShowsOnePopup) {
    levels(5, 80, 6, 30);
    ferv::ScnAccount* screen = open();
    ASSERT_NE(screen, nullptr);
    // The gain spans the level: 100 - 80 = 20 to finish level 5, and 30 more into level 6, make
    // 50.
    EXPECT_EQ(screen->getExp(), 50);
    ASSERT_TRUE(frames.waitFor([] { return popups() > 0; }, 12));
    // The extra frames give a second pop-up time to appear; checking right after the first would
    // miss it.
    for (int i = 0; i < 12; ++i) frames.step();
    EXPECT_EQ(popups(), 1);
    EXPECT_EQ(screen->getNextLevelExp(), 400);
}

TEST_F(ScnAccountTest, TheBarFillsWithoutAPopupAtTheTopOrWithoutATableEntry) {
    struct Case {
        const char* name;
        int oldLevel, newLevel;
        bool shortTable;
    } cases[] = {{"new level 100", 99, 100, false}, {"no entry for the level", 5, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries 0 to 2 remain, so neither level 5 nor level 6 has one. Nothing in the loop puts
        // the table back, so this case must stay last.
        if (c.shortTable) state()->getGlobalVals().UserLevelExp.resize(3);
        levels(c.oldLevel, 80, c.newLevel, 30);
        ferv::ScnAccount* screen = open();
        ASSERT_NE(screen, nullptr);
        for (int i = 0; i < 8; ++i) frames.step();
        EXPECT_EQ(popups(), 0);
        // The new experience of 30 would be a small part of the bar, so a length of 200 shows that
        // it is filled and not drawn to the new value.
        EXPECT_FLOAT_EQ(bar(screen), 200.f);
        // The screen is taken off again so that the next case opens its own over the same ground
        // scene.
        Director::popScene();
        frames.step();
    }
}

TEST_F(ScnAccountTest, AGainOfZeroCountsFromOneDownToZeroInOneSecond) {
    levels(5, 80, 5, 80);
    state()->setDeltaSoftMoney(40);
    ferv::ScnAccount* screen = ferv::ScnAccount::create();
    ASSERT_NE(screen, nullptr);
    // Read before the screen is pushed: the counter stands at 1 even though its target is 0, and
    // so it has to count down.
    EXPECT_EQ(screen->expCounter(), 1);
    Director::pushScene(screen);
    for (int i = 0; i < 5; ++i) frames.step();
    EXPECT_EQ(screen->expCounter(), 0);
    EXPECT_EQ(screen->coinCounter(), 40);
    EXPECT_EQ(screen->getControlByName<engine::LabelTTF>("coin")->getString(), "40");
    // The experience did not change, so the bar shows 80 of 100, which is 160 of its 200.
    EXPECT_FLOAT_EQ(bar(screen), 160.f);
}

TEST_F(ScnAccountTest, CurrencyRowsComeBeforeGoodsRows) {
    levels(5, 0, 5, 0);
    // The old record has none of either currency after levels, so these amounts are the gains.
    state()->getUserbase().Crystal = 7;
    state()->getUserbase().Stimulant = 2;
    state()->setMatchGoods({ks::Goods(), ks::Goods()});
    std::vector<QuorvelLib::ZelkItemDataPtr> rows = ferv::ScnAccount::bonusRows();
    ASSERT_EQ(rows.size(), 4u);
    // A GUID is unique only within its kind: the crystals have 0 and the stimulants 4, while goods
    // are numbered from 0 by their place among the drops. The first currency and the first goods
    // row therefore share 0.
    const int guids[] = {0, 4, 0, 1};
    // Each row hides the place it does not use, holder for a currency and reward for goods.
    const char* hidden[] = {"holder.Visible", "holder.Visible", "reward.Visible", "reward.Visible"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getGUID(), guids[i]);
        ASSERT_NE(rows[i]->getValue(hidden[i]), nullptr) << i;
        EXPECT_FALSE(rows[i]->getValue(hidden[i])->getBoolValue());
    }
    // A currency row carries its amount in the category field, here 7 crystals and 2 stimulants.
    EXPECT_EQ(rows[0]->getCategory(), 7);
    EXPECT_EQ(rows[1]->getCategory(), 2);
}

TEST_F(ScnAccountTest, AnAttackShowsTheFansOrZeroAndCountsTheMoney) {
    state()->setCurGameMode(ks::MatchMode::MODE_PVP);
    levels(5, 0, 5, 0);
    // Set after levels, which would have wiped the old amount. In this mode the money gained is
    // the difference, 130 - 100 = 30.
    state()->getOldUserbase().SoftMoney = 100;
    state()->getUserbase().SoftMoney = 130;
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        ferv::GlobalData::WinLoseMap table;
        // In the second pass the player's own entry is missing and only the opponent's 99 is
        // there. The label must then read 0 and not borrow that number.
        if (listed) table[cm::MeOp::ME][cm::FansMoney::FANS] = 12;
        table[cm::MeOp::OP][cm::FansMoney::FANS] = 99;
        state()->setWinLoseInfo(table);
        ferv::ScnAccount* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getControlByName<engine::LabelTTF>("fans")->getString(),
                  listed ? "12" : "0");
        EXPECT_EQ(screen->getCoin(), 30);
        for (int i = 0; i < 5; ++i) frames.step();
        EXPECT_EQ(screen->getControlByName<engine::LabelTTF>("coin")->getString(), "30");
        Director::popScene();
        frames.step();
    }
}

TEST_F(ScnAccountTest, BonusRowsBindTheirCurrencyOrGoodsAndAGoodsRowOpensItsDetail) {
    writeBonusListLayouts();
    resources.write(ferv::MenuGoodsDetail::kLayoutFile, R"({"root": {"class": "Layer"}})");
    levels(5, 0, 5, 0);
    state()->getUserbase().Crystal = 7;
    state()->getUserbase().Stimulant = 2;
    ks::Goods kit;
    kit.Id = 601;
    kit.Name = "Away kit";
    kit.Category = ks::CategoryType::Uniform;
    state()->setMatchGoods({kit});
    ferv::ScnAccount* screen = open();
    ASSERT_NE(screen, nullptr);
    frames.step();

    auto* list = screen->getControlByName<QuorvelLib::ZelkHList>("bonusList");
    ASSERT_NE(list, nullptr);
    QuorvelLib::ZelkItemContainer* rows = list->getItemContainer();
    ASSERT_EQ(rows->getItemsCount(), 3);
    auto cellOf = [&](int index) -> QuorvelLib::ZelkItem* {
        // A row's data links to the cell that shows it; the link is null while the row has no
        // cell.
        return rows->getItemData(index)->getLinkItem();
    };
    // The two currencies, with their own timeline and count.
    const struct {
        const char* timeline;
        const char* count;
    } currencies[] = {{"crystal", "x7"}, {"stateDrug", "x2"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QuorvelLib::ZelkItem* cell = cellOf(i);
        ASSERT_NE(cell, nullptr);
        auto* reward =
            dynamic_cast<QuorvelLib::Actor*>(cell->getControlByName("reward")->getChildByTag(0));
        ASSERT_NE(reward, nullptr);
        // The timeline lasts 5 seconds, so it is still running and its name can be read here. It
        // tells which currency the row was bound to.
        EXPECT_EQ(reward->getAnimationManager()->getRunningSequenceName(), currencies[i].timeline);
        EXPECT_EQ(reward->getControlByName<engine::LabelTTF>("num")->getString(),
                  currencies[i].count);
        EXPECT_FALSE(cell->getControlByName("holder")->isVisible());
    }
    // The goods row carries the kit's card and opens its detail.
    QuorvelLib::ZelkItem* goodsCell = cellOf(2);
    ASSERT_NE(goodsCell, nullptr);
    engine::Node* holder = goodsCell->getControlByName("holder");
    EXPECT_FALSE(holder->getChildren().empty());
    EXPECT_TRUE(goodsCell->getControlByName("reward")->getChildren().empty());
    // The card's own holder is passed as the sender, as a tap would do, and the screen has to find
    // the goods from that node.
    screen->onCardGoods(holder, 0);
    // Touches go off within the call itself, before the frame that brings up the detail, so a
    // second tap cannot land in between.
    EXPECT_FALSE(engine::Director::getInstance()->isTouchEnabled());
    frames.step();
    EXPECT_NE(dynamic_cast<ferv::MenuGoodsDetail*>(Director::getCurrentScene()), nullptr);
    // The chosen goods reach the detail through the state, so the kit's Id must be there.
    EXPECT_EQ(state()->getCurGoods().Id, 601);
}

TEST_F(ScnAccountTest, ABaseBeforeTheMatchAtTheLowestGivesSaneGains) {
    const struct {
        const char* name;
        ks::MatchMode::type mode;
        const char* label;
    } cases[] = {
        {"ladder", ks::MatchMode::MODE_REPUTATION, "reputation"},
        {"attack", ks::MatchMode::MODE_PVP, "coin"},
        {"campaign", ks::MatchMode::MODE_NORMAL, "exp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state()->setCurGameMode(c.mode);
        ks::Userbase before;
        before.Level = 5;
        // The gap from INT_MIN to INT_MAX does not fit into an int. Taken plainly the difference
        // would overflow, so each gain has to be held at INT_MAX.
        before.Reputation = INT_MIN;
        before.Crystal = INT_MIN;
        before.HardMoney = INT_MIN;
        before.SoftMoney = INT_MIN;
        before.Exp = INT_MIN;
        state()->setOldUserbase(before);
        ks::Userbase& after = state()->getUserbase();
        after.Level = 5;
        after.Reputation = INT_MAX;
        after.Crystal = INT_MAX;
        after.HardMoney = INT_MAX;
        after.SoftMoney = INT_MAX;
        after.Exp = INT_MAX;
        state()->setDeltaSoftMoney(INT_MAX);
        const std::vector<QuorvelLib::ZelkItemDataPtr> rows = ferv::ScnAccount::bonusRows();
        ASSERT_FALSE(rows.empty());
        // The first row is the crystals, whose amount sits in the category, now at the upper
        // limit.
        EXPECT_EQ(rows[0]->getCategory(), INT_MAX);
        ferv::ScnAccount* screen = open();
        ASSERT_NE(screen, nullptr);
        for (int i = 0; i < 8; ++i) frames.step();
        auto* label = screen->getControlByName<engine::LabelTTF>(c.label);
        // The account layout has no reputation label, so the ladder case gets null here and skips
        // the check of the text.
        if (label != nullptr) {
            // Eleven characters is the length of "-2147483648", the longest an int can be in
            // decimal.
            EXPECT_LE(label->getString().size(), 11u) << label->getString();
        }
        // A difference that had wrapped round would come out negative.
        EXPECT_GE(screen->getCoin(), 0);
        Director::popScene();
        frames.step();
    }
}

TEST_F(ScnAccountTest, ManyDropsMakeCellsOnlyForTheRowsInView) {
    writeBonusListLayouts();
    levels(5, 0, 5, 0);
    state()->getUserbase().Crystal = 7;
    // One more than a 16-bit count can hold, and with the crystal row the list has 65537 rows.
    std::vector<ks::Goods> drops(65536);
    for (size_t i = 0; i < drops.size(); ++i) drops[i].Id = static_cast<int32_t>(i + 1);
    state()->setMatchGoods(drops);
    ferv::ScnAccount* screen = open();
    ASSERT_NE(screen, nullptr);
    frames.step();
    auto* list = screen->getControlByName<QuorvelLib::ZelkHList>("bonusList");
    ASSERT_NE(list, nullptr);
    QuorvelLib::ZelkItemContainer* rows = list->getItemContainer();
    ASSERT_EQ(rows->getItemsCount(), 65537);
    // A 600-wide panel of 100-wide rows shows a handful of cells.
    EXPECT_LE(rows->getChildrenCount(), 16u);
    EXPECT_NE(rows->getItemData(0)->getLinkItem(), nullptr);
    // The last row is far out of view, so it has data but no cell yet.
    EXPECT_EQ(rows->getItemData(65536)->getLinkItem(), nullptr);
    // The first goods row shows its card, not the currency before it.
    QuorvelLib::ZelkItem* goodsCell = rows->getItemData(1)->getLinkItem();
    ASSERT_NE(goodsCell, nullptr);
    // This row and the crystal row before it both have GUID 0, so a binding that went by the GUID
    // alone would show the crystals here.
    EXPECT_TRUE(goodsCell->getControlByName("holder")->isVisible());
    EXPECT_FALSE(goodsCell->getControlByName("reward")->isVisible());
}

TEST_F(ScnAccountTest, TheAnalysisAndTheRepeatLeaveTheSettlementOnTheStack) {
    resources.write(ferv::MenuMatchAnalysis::kLayoutFile, R"({"root": {"class": "Layer"}})");
    levels(5, 0, 5, 0);
    state()->setCurrentClub0(club0);
    state()->setCurrentClub1(club1);
    // A single round, so the replay below can be recognised by its one record.
    state()->setGameResult(match({matchtest::roundOf("T1", 0, {12}, {22}, true)}));
    ferv::ScnAccount* screen = open();
    ASSERT_NE(screen, nullptr);

    screen->onAnalysis(nullptr);
    frames.step();
    EXPECT_NE(dynamic_cast<ferv::MenuMatchAnalysis*>(Director::getCurrentScene()), nullptr);
    Director::popScene();
    frames.step();
    // The same screen must come back, not a new one, since a new one would count the gains again.
    ASSERT_EQ(Director::getCurrentScene(), screen);

    // The match again, as a replay, over the settlement.
    screen->onRepeat(nullptr);
    frames.step();
    auto* replay = dynamic_cast<ferv::ScnAmazingBattle*>(Director::getCurrentScene());
    ASSERT_NE(replay, nullptr);
    EXPECT_TRUE(state()->getReplayMode());
    EXPECT_EQ(replay->getGameResult().RoundRecords.size(), 1u);
    // The ground scene, the settlement and the replay: the battle is pushed and does not replace
    // the settlement, which is there to return to.
    EXPECT_EQ(Director::getSceneStack().size(), 3u);
}

}  // namespace
