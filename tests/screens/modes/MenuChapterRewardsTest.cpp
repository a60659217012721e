// The chapter chest: which cards and title a pending value shows, the pick
// and its call, the reply that applies it once, and the failures that close
// the chest.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "receiveChapterReward_types.h"
#include "screens/modes/MenuChapterRewards.h"
#include "screens/modes/MenuStage.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"
#include "tests/screens/modes/CampaignFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuChapterRewards;

// The chest opened by these tests reads its pending value from the user data, so every test sets
// up chapter lists and user data first, calls open(), and then drives the chest through pick() or
// the card handlers. The server side is scripted through world and campaign, and the outcome is
// read back from the scene on top and from data. MenuStage lies under the chest, which is why a
// closed chest is recognised by MenuStage being on top.
class MenuChapterRewardsTest : public campaigntest::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        std::vector<ks::ChapterInfo> list = campaigntest::chapters(3, 2, 3);
        data->setChaptersNormal(list);
        // The third chapter is renamed after the normal list has been handed over, so the two
        // lists differ in just this name. That is what lets a title show which list it came from.
        list[2].__set_Name("hard three");
        data->setChaptersHard(list);
        data->getUserTeam().Players.clear();
        data->getBag().clear();
        button = engine::Node::create();
        // The node must outlive the frames the tests step, so it is retained here and released in
        // TearDown. The two calls have to stay paired.
        button->retain();
    }
    void TearDown() override {
        button->release();
        // The flag is static and would carry over into the next test, since the tutorial test
        // switches it on.
        QuorvelLib::TutorialRegistry::s_enableTutorial = false;
        CampaignFixture::TearDown();
    }
    // The pending value must be in the user data before the chest is created. A second call starts
    // again from a new MenuStage, so a loop can open one chest per row.
    MenuChapterRewards* open(int pending) {
        data->getUserbase().__set_ChapterReward(static_cast<int16_t>(pending));
        startFresh(ferv::MenuStage::create());
        frames.step();
        return push(MenuChapterRewards::create());
    }
    // The handler takes the card index from the button's tag, counted from zero. Calling it
    // directly skips the touch path, so a pick is possible even when the card's own button is
    // hidden.
    void pick(MenuChapterRewards* chest, int index) {
        button->setTag(index);
        chest->onGetReward(button);
    }
    engine::Node* button = nullptr;
};

// The last digit of the pending value selects the list and the rest is the chapter number: 30 is
// chapter 3 of the normal list, 31 chapter 3 of the hard one. The value 1 has no chapter part and
// gets a title of its own.
TEST_F(MenuChapterRewardsTest, ThePendingValueNamesTheTitle) {
    struct Row {
        int pending;
        const char* title;
    } rows[] = {{1, "T131"}, {30, "T132(3,chapter 3)"}, {31, "T132(3,hard three)"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pending);
        MenuChapterRewards* chest = open(row.pending);
        EXPECT_EQ(labelOf(chest, "chapterName"), row.title);
        EXPECT_EQ(chest->getPending(), row.pending);
    }
    // A chapter the list lacks: the chest says so and closes.
    open(70);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(labelOf(top(), "msg"), "T3");
    frames.step(2);
    taps.tapNode(top()->getControlByName("btnOk"));
    frames.step(8);
    EXPECT_TRUE(topIs<ferv::MenuStage>());
}

// The reward has one player, one kind of goods and hard money, so each of the three ways of
// applying it leaves its own trace in the data.
TEST_F(MenuChapterRewardsTest, APickIsClaimedOnceAndAppliesTheReward) {
    ks::structRewards rewards;
    ks::Player won;
    won.__set_UniqueID(900);
    rewards.__set_Players({{900, won}});
    ks::Goods item;
    item.__set_Id(41);
    item.__set_Quantity(2);
    rewards.__set_Goods({item});
    rewards.__set_HardMoney(5);
    campaign.setChestRewards(rewards);
    data->getUserbase().__set_HardMoney(10);
    MenuChapterRewards* chest = open(30);
    pick(chest, 1);
    // The second pick comes before any frame has run, while the first claim is still unanswered.
    // It must neither send a second call nor change the index already chosen, so ItemIndex stays
    // 1.
    pick(chest, 2);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStage>(); }));
    ASSERT_EQ(world.callsTo(MenuChapterRewards::kReceiveChapterReward).size(), 1u);
    const tr::receiveChapterReward::Request sent =
        world.requests<tr::receiveChapterReward::Request>(1303)[0];
    EXPECT_EQ(sent.ChapterReward, 30);
    EXPECT_EQ(sent.ItemIndex, 1);
    EXPECT_EQ(data->getUserbase().ChapterReward, 0);
    EXPECT_EQ(data->getUserTeam().Players.count(900), 1u);
    EXPECT_EQ(data->getBag().count(41), 1u);
    // The reward is added to the balance and not written over it: 10 + 5 = 15. Applying it twice
    // would give 20.
    EXPECT_EQ(data->getUserbase().HardMoney, 15);
}

// Picks count from zero but the control names count from one, so pick 0 keeps nodeReward1 and
// hides nodeReward2.
TEST_F(MenuChapterRewardsTest, AfterThePickTheCardsAreInert) {
    MenuChapterRewards* chest = open(30);
    pick(chest, 0);
    ASSERT_TRUE(pumpUntil([&] { return !shown(chest, "nodeTitle"); }));
    EXPECT_FALSE(shown(chest, "btnGetReward1"));
    EXPECT_TRUE(shown(chest, "nodeReward1"));
    EXPECT_FALSE(shown(chest, "nodeReward2"));
    button->setTag(0);
    // Before a pick this handler can open a player's detail; afterwards the chest has to stay on
    // top.
    chest->onCardPlayer(button, 0);
    EXPECT_EQ(top(), chest);
}

// A positive result shows a message box whose button closes the chest, while -99 brings up the
// confirm dialog instead. In both cases 30 stays pending, because the reward was not granted.
TEST_F(MenuChapterRewardsTest, ARefusedClaimClosesTheChestAndKeepsThePendingValue) {
    struct Row {
        const char* name;
        int result;
    } rows[] = {{"refused", 5}, {"back to the intro", -99}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.scriptResult(MenuChapterRewards::kReceiveChapterReward,
                           static_cast<int8_t>(row.result), "no");
        MenuChapterRewards* chest = open(30);
        pick(chest, 0);
        drain();
        frames.step(2);
        if (row.result > 0) {
            ASSERT_TRUE(topIs<ferv::MessageBox>());
            frames.step(2);
            taps.tapNode(top()->getControlByName("btnOk"));
            frames.step(8);
            EXPECT_TRUE(topIs<ferv::MenuStage>());
        } else {
            EXPECT_TRUE(ferv::ConfirmDialog::isShowing());
        }
        EXPECT_EQ(data->getUserbase().ChapterReward, 30);
    }
}

// Two separate flags must fall after the claim: the static one in the registry and the one in the
// user data.
TEST_F(MenuChapterRewardsTest, TheTutorialChestEndsTheTutorialAndOffersTheRegistration) {
    QuorvelLib::TutorialRegistry::s_enableTutorial = true;
    data->getAccountSystem().ActiveLoginInfo.__set_AccountId("");
    MenuChapterRewards* chest = open(1);
    pick(chest, 0);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    EXPECT_EQ(labelOf(top(), "msg"), "T133");
    EXPECT_FALSE(QuorvelLib::TutorialRegistry::s_enableTutorial);
    EXPECT_FALSE(data->getUserbase().Tutorial);
}

// Here the call itself fails with status 500, so no result code arrives. The chest falls back to
// T3, the same text it uses for a chapter the list lacks.
TEST_F(MenuChapterRewardsTest, AFailedClaimSaysSoClosesTheChestAndKeepsThePendingValue) {
    world.script(MenuChapterRewards::kReceiveChapterReward, testserver::Reply::withStatus(500));
    MenuChapterRewards* chest = open(30);
    pick(chest, 2);
    drain();
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(labelOf(top(), "msg"), "T3");
    frames.step(2);
    taps.tapNode(top()->getControlByName("btnOk"));
    frames.step(8);
    EXPECT_TRUE(topIs<ferv::MenuStage>());
    EXPECT_EQ(data->getUserbase().ChapterReward, 30);
    // Touch must work again after the failure, or the player would be stuck on the stage map.
    EXPECT_TRUE(touchEnabled());
}

TEST_F(MenuChapterRewardsTest, TappingAPlayerCardBeforeThePickOpensItsDetail) {
    std::vector<ks::ChapterInfo> list = data->getChaptersNormal();
    ks::Player first, second;
    first.__set_PlayerId(61);
    second.__set_PlayerId(62);
    // Index 2 is chapter 3, the one that pending value 30 refers to. The edited copy has to be set
    // back before the chest opens.
    list[2].__set_RewardPlayerList({first, second});
    data->setChaptersNormal(list);
    MenuChapterRewards* chest = open(30);
    QuorvelLib::Actor* card = ferv::MenuStorage::getCard(chest->getControlByName("nodeCard2"));
    ASSERT_NE(card, nullptr);
    engine::Node* cardButton = card->getControlByName("btnCardPlayer");
    ASSERT_NE(cardButton, nullptr);
    // The tap lands on the card's own button, so this also covers the wiring from nodeCard2 to the
    // second player, 62.
    taps.tapNode(cardButton);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuPlayerDetail>());
    EXPECT_EQ(data->getCurPlayer().PlayerId, 62);
}

TEST_F(MenuChapterRewardsTest, AGoodsCardBeforeThePickOpensItsDetail) {
    std::vector<ks::ChapterInfo> list = data->getChaptersNormal();
    ks::Goods first, second;
    first.__set_Id(51);
    second.__set_Id(52);
    list[2].__set_RewardGoodsList({first, second});
    data->setChaptersNormal(list);
    MenuChapterRewards* chest = open(30);
    // Tag 5 lies beyond the two goods in the list and must be ignored, leaving the chest on top.
    // Tag 1 is the second entry, Id 52.
    button->setTag(5);
    chest->onCardGoods(button, 0);
    EXPECT_EQ(top(), chest);
    button->setTag(1);
    chest->onCardGoods(button, 0);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuGoodsDetail>());
    EXPECT_EQ(data->getCurGoods().Id, 52);
}

}  // namespace
