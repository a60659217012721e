// The settlement screen: the experience gain across one level, the level-up
// pop-up once, a full bar without it at the top level or with a short level
// table, counters that tween from 1 to their target, the order of reward
// rows and the mode lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "core/MenuLevelUp.h"
#include "engine/LabelTTF.h"
#include "match/ScnAccount.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/util/Variant.h"

namespace {

namespace ks = kickvale::structs;
namespace cm = kickvale::transport::calcMatch;
using QuorvelLib::Director;
using QuorvelLib::Scene;

constexpr const char* kAccountLayout = R"({
  "sequences": [{"id": 0, "name": "PvE", "duration": 0.5}, {"id": 1, "name": "PvP", "duration": 0.5},
                {"id": 2, "name": "PvP_lose", "duration": 0.5}],
  "root": {"class": "Layer",
    "children": [{"class": "LabelTTF", "member": "lv"}, {"class": "LabelTTF", "member": "exp"},
                 {"class": "LabelTTF", "member": "coin"}, {"class": "LabelTTF", "member": "fans"},
                 {"class": "Node", "member": "nodeDiamond"},
                 {"class": "ZelkProgressBar", "member": "expBar",
                  "properties": [{"name": "tag", "type": "integer", "value": 200}]}]}})";

class ScnAccountTest : public matchtest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        resources.write("res/ingames/ccbAccount.ccbi", kAccountLayout);
        resources.write("res/uis/ccbLevelUp.ccbi", R"({"root": {"class": "Layer"}})");
        ks::structGlobalVals values = state()->getGlobalVals();
        values.UserLevelExp.assign(101, 100);
        values.UserLevelExp[6] = 400;
        state()->setGlobalVals(values);
        state()->getGameResult().Score0 = 2;
        Director::runWithScene(Scene::create());
        frames.step();
    }
    void TearDown() override {
        state()->setOldUserbase(ks::Userbase());
        state()->setMatchGoods({});
        state()->setWinLoseInfo({});
        state()->setDeltaSoftMoney(0);
        BattleFixture::TearDown();
    }
    static void levels(int oldLevel, int oldExp, int newLevel, int newExp) {
        ks::Userbase before;
        before.Level = static_cast<int16_t>(oldLevel);
        before.Exp = oldExp;
        state()->setOldUserbase(before);
        state()->getUserbase().Level = static_cast<int16_t>(newLevel);
        state()->getUserbase().Exp = newExp;
    }
    ferv::ScnAccount* open() {
        ferv::ScnAccount* screen = ferv::ScnAccount::create();
        if (screen == nullptr) return nullptr;
        Director::pushScene(screen);
        frames.step();
        return screen;
    }
    static int popups() {
        int n = 0;
        for (Scene* scene : Director::getSceneStack())
            if (dynamic_cast<ferv::MenuLevelUp*>(scene) != nullptr) ++n;
        return n;
    }
    static float bar(ferv::ScnAccount* screen) {
        return screen->getControlByName<QuorvelLib::ZelkProgressBar>("expBar")->getLength();
    }
};

TEST_F(ScnAccountTest, AGainAcrossOneLevelShowsOnePopup) {
    levels(5, 80, 6, 30);
    ferv::ScnAccount* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getExp(), 50);
    ASSERT_TRUE(frames.waitFor([] { return popups() > 0; }, 12));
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
        if (c.shortTable) state()->getGlobalVals().UserLevelExp.resize(3);
        levels(c.oldLevel, 80, c.newLevel, 30);
        ferv::ScnAccount* screen = open();
        ASSERT_NE(screen, nullptr);
        for (int i = 0; i < 8; ++i) frames.step();
        EXPECT_EQ(popups(), 0);
        EXPECT_FLOAT_EQ(bar(screen), 200.f);
        Director::popScene();
        frames.step();
    }
}

TEST_F(ScnAccountTest, AGainOfZeroCountsFromOneDownToZeroInOneSecond) {
    levels(5, 80, 5, 80);
    state()->setDeltaSoftMoney(40);
    ferv::ScnAccount* screen = ferv::ScnAccount::create();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->expCounter(), 1);
    Director::pushScene(screen);
    for (int i = 0; i < 5; ++i) frames.step();
    EXPECT_EQ(screen->expCounter(), 0);
    EXPECT_EQ(screen->coinCounter(), 40);
    EXPECT_EQ(screen->getControlByName<engine::LabelTTF>("coin")->getString(), "40");
    EXPECT_FLOAT_EQ(bar(screen), 160.f);
}

TEST_F(ScnAccountTest, CurrencyRowsComeBeforeGoodsRows) {
    levels(5, 0, 5, 0);
    state()->getUserbase().Crystal = 7;
    state()->getUserbase().Stimulant = 2;
    state()->setMatchGoods({ks::Goods(), ks::Goods()});
    std::vector<QuorvelLib::ZelkItemDataPtr> rows = ferv::ScnAccount::bonusRows();
    ASSERT_EQ(rows.size(), 4u);
    const int guids[] = {0, 4, 0, 1};
    const char* hidden[] = {"holder.Visible", "holder.Visible", "reward.Visible", "reward.Visible"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getGUID(), guids[i]);
        ASSERT_NE(rows[i]->getValue(hidden[i]), nullptr) << i;
        EXPECT_FALSE(rows[i]->getValue(hidden[i])->getBoolValue());
    }
    EXPECT_EQ(rows[0]->getCategory(), 7);
    EXPECT_EQ(rows[1]->getCategory(), 2);
}

TEST_F(ScnAccountTest, AnAttackShowsTheFansOrZeroAndCountsTheMoney) {
    state()->setCurGameMode(ks::MatchMode::MODE_PVP);
    levels(5, 0, 5, 0);
    state()->getOldUserbase().SoftMoney = 100;
    state()->getUserbase().SoftMoney = 130;
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        ferv::GlobalData::WinLoseMap table;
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

}  // namespace
