// Training: the level and cost formulas over small tables, what refuses a
// training and sends nothing, the limits of the feed choice, auto-choose,
// the replies of both modes and the bar that fills level by level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "engine/AudioEngine.h"
#include "levelUpSoul_types.h"
#include "levelUp_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuPlayerUpdate.h"
#include "screens/squad/MenuTrainning.h"
#include "support/LogCapture.h"
#include "tests/screens/squad/GrowthScreensFixture.h"
#include "tools/testserver/TrainingServices.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuTrainning;
using squadtest::kCardId;

// Checks the static level and cost formulas on small tables, then drives the training screen from
// choosing feed to the reply. The helpers write every card, goods and balance twice, into the
// client's data and into the server's world, because the screen computes from the first and the
// service answers from the second. Feed and target are set up before open(), which fills the list.
// After that choose() picks feed, confirm() presses the button, and drain() or pumpUntil() lets
// the reply in. Formula tests use rank 5, the one rank whose money rate isn't 1.
constexpr int kRank = 5;

class MenuTrainningTest : public squadtest::GrowthScreensFixture {
protected:
    void SetUp() override {
        GrowthScreensFixture::SetUp();
        training = std::make_unique<testserver::TrainingServices>(world);
        // Gives each text its own id as content, so an expected "T449" names exactly the message
        // that was shown. Text 455 keeps a %d because a number is formatted into it.
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        for (int id : {448, 449, 450, 451, 452, 453, 454, 456, 457, 1067, 1068})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        texts.m_id2String[455].m_langString = {"T455 %d"};
        ks::structGlobalVals& g = globals();
        // Every rank: three levels to go (max level 4); a fed card gives and
        // costs by its level.
        std::vector<std::vector<int32_t>> need(8, {100, 200, 300});
        std::vector<std::vector<int32_t>> supply(8, {1, 100, 200, 600});
        std::vector<std::vector<int32_t>> price(8, {100, 50, 20, 10});
        g.CardExpNeedDef.__set_CardExpNeedGrid(need);
        g.CardExpSupplyDef.__set_CardExpSupplyGrid(supply);
        g.CardSoftMoneyNeedDef.__set_CardSoftMoneyNeedGrid(price);
        g.__set_RankMoneyRate({1, 1, 1, 1, 1, 1.25, 1, 1});
        // Coins for goods are their experience divided by 100. Ball soul is the missing experience
        // times 1.5.
        g.__set_GoodsExp2MoneyNeed(100);
        g.__set_Exp2BallSoul(1.5);
        g.__set_BallSoul2SoftMoney(1.0);
        // The server gets the same tables, so both sides work from equal numbers. The lambda holds
        // its own copy.
        const ks::structGlobalVals copy = g;
        world.edit([copy](testserver::WorldState& s) { s.globalVals = copy; });
        editTarget([](ks::Player& p) {
            p.__set_Level(1);
            p.__set_Exp(0);
        });
        user().__set_SoftMoney(100000);
        user().__set_BallSoul(1000);
        world.edit([](testserver::WorldState& s) {
            s.user.__set_SoftMoney(100000);
            s.user.__set_BallSoul(1000);
        });
        QuorvelLib::ZelkTutorial::s_enableTutorial = false;
        // The audio engine is shared and keeps its list of requests, so sounds from an earlier
        // test would be counted by levelSounds().
        engine::AudioEngine::getInstance()->clearRequests();
    }

    // Applies the change to the client's card, then copies the whole card into the world under its
    // PlayerId, so the two can't drift apart.
    void editTarget(const std::function<void(ks::Player&)>& change) {
        change(teamCard());
        const ks::Player card = teamCard();
        world.edit([card](testserver::WorldState& s) { s.team.Players[card.PlayerId] = card; });
    }
    // A feed card of rank 1 at a level.
    void addFeed(int id, int level, int rankMax = 2, int rank = 1) {
        addCard(id, level, rank);
        ks::Player& card = ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.at(id);
        // Auto-choose goes by this value: the default of 2 lets a card be picked, while 4 makes it
        // too rare. It is set after addCard(), so the world's copy has to be written again.
        card.__set_RankMax(static_cast<int8_t>(rankMax));
        const ks::Player copy = card;
        world.edit([copy](testserver::WorldState& s) { s.team.Players[copy.PlayerId] = copy; });
    }
    void addExpGoods(int key, int value) {
        ks::Goods goods;
        goods.__set_Category(ks::CategoryType::Exp);
        goods.__set_TrainValue(value);
        // With a quantity of 1, a single training uses the goods up and its entry leaves the bag.
        goods.__set_Quantity(1);
        ferv::GlobalData::sharedGlobalData()->getBag()[key] = goods;
        world.edit([key, goods](testserver::WorldState& s) { s.bag[key] = goods; });
    }
    // Mode 0 feeds cards and goods, mode 1 pays with ball soul. The factory returns the base
    // screen, so the result is cast to reach the training members.
    MenuTrainning* open(int mode = 0) {
        ferv::MenuPlayerUpdate* made = MenuTrainning::createModeScreen(mode, kCardId);
        trainer = dynamic_cast<MenuTrainning*>(made);
        EXPECT_NE(trainer, nullptr);
        push(trainer);
        // The list binds its cells on the frames after it was filled.
        frames.step(3);
        return trainer;
    }
    QuorvelLib::ZelkGrid* list() const {
        return trainer->getControlByName<QuorvelLib::ZelkGrid>("cardList");
    }
    std::vector<int> rowIds() const {
        std::vector<int> ids;
        // Reads the row data and not the cells, so rows without a bound cell are included, in list
        // order.
        for (const auto& entry : list()->getItemContainer()->getItemDatas())
            ids.push_back(entry->getGUID());
        return ids;
    }
    // Returns null both for an id that isn't in the list and for a row that has no cell at the
    // moment.
    QuorvelLib::ZelkItem* cell(int id) const {
        for (const auto& entry : list()->getItemContainer()->getItemDatas())
            if (entry->getGUID() == id) return entry->getLinkItem();
        return nullptr;
    }
    // What the feed card's button sends when tapped.
    void choose(int id) {
        QuorvelLib::ZelkItem* on = cell(id);
        ASSERT_NE(on, nullptr) << id;
        trainer->onSelectTrainningCard(on->getControlByName("btnTrainningCard"), 32);
    }
    void confirm() {
        ASSERT_TRUE(press(trainer, "btnTrainning"));
        frames.step(2);
    }
    // Counts the requests to play the level sound by a part of its path. The filling bar asks for
    // one at each level gained.
    size_t levelSounds() const {
        size_t n = 0;
        for (const auto& request :
             engine::AudioEngine::getInstance()->getRequests(engine::AudioEngine::Op::PlayEffect))
            if (request.path.find("gotStar4") != std::string::npos) ++n;
        return n;
    }
    std::string content(const char* name) const {
        return labelOf(trainer->getContentActor(), name);
    }

    std::unique_ptr<testserver::TrainingServices> training;
    MenuTrainning* trainer = nullptr;
};

TEST_F(MenuTrainningTest, LevelsAndRemaindersFollowTheNeedTable) {
    struct Row {
        int level, exp, newLevel, rest;
    };
    // From level 1 with 250, the step to level 2 takes 100 and the remaining 150 is short of the
    // next 200. With 600 all three steps are paid exactly. At level 4 nothing more can be gained,
    // so the 50 is dropped. The rows with 299 and 300 sit on either side of a step.
    for (const Row& r : {Row{1, 250, 2, 150}, Row{1, 600, 4, 0}, Row{1, 99, 1, 99},
                         Row{3, 299, 3, 299}, Row{3, 300, 4, 0}, Row{4, 50, 4, 0}}) {
        SCOPED_TRACE(r.level * 1000 + r.exp);
        // A copy, because the call takes the experience by reference and leaves the remainder in
        // it.
        int exp = r.exp;
        EXPECT_EQ(MenuTrainning::caulateNewLevel(kRank, r.level, exp), r.newLevel);
        EXPECT_EQ(exp, r.rest);
    }
    EXPECT_EQ(MenuTrainning::caulateMaxLevel(kRank), 4);
    EXPECT_EQ(MenuTrainning::caulateLevelUpNeedExp(kRank, 3), 300);
    EXPECT_EQ(MenuTrainning::caulateLevelUpNeedExp(kRank, 4), 0);
    EXPECT_EQ(MenuTrainning::caulatePlayerExpSupply(kRank, 2), 100);
    EXPECT_EQ(MenuTrainning::caulatePlayerExpPrice(kRank, 2), 50);
    // Goods: 2.5 coins round away from zero.
    EXPECT_EQ(MenuTrainning::caulateGoodsExpPrice(250), 3);
    EXPECT_EQ(MenuTrainning::caulateGoodsExpPrice(249), 2);
}

// Asks for ranks and levels beyond the tables. Amounts come back as 0, the top level as 1 and the
// money rate as 1.0, which leaves a price unchanged. Experience given to an unknown rank is
// cleared while the level stays where it was.
TEST_F(MenuTrainningTest, ValuesOutsideTheTablesAreZeroAndLogged) {
    testsupport::LogCapture log;
    EXPECT_EQ(MenuTrainning::caulateMaxLevel(20), 1);
    int exp = 500;
    EXPECT_EQ(MenuTrainning::caulateNewLevel(20, 1, exp), 1);
    EXPECT_EQ(exp, 0);
    EXPECT_EQ(MenuTrainning::caulatePlayerExpSupply(kRank, 9), 0);
    EXPECT_EQ(MenuTrainning::caulatePlayerExpPrice(-1, 1), 0);
    EXPECT_DOUBLE_EQ(MenuTrainning::rankMoneyRate(12), 1.0);
    EXPECT_GE(log.count("training:"), 4u);
    // This value is a divisor, and at 0 the price is 0 instead of the result of a division.
    globals().__set_GoodsExp2MoneyNeed(0);
    EXPECT_EQ(MenuTrainning::caulateGoodsExpPrice(250), 0);
}

TEST_F(MenuTrainningTest, BallSoulPaysExactlyTheMissingExp) {
    editTarget([](ks::Player& p) { p.__set_Exp(40); });
    open(1);
    ASSERT_TRUE(trainer->isSoulMode());
    // Level 1 needs 100 and the card has 40, so 60 are missing, and 60 x 1.5 = 90 ball soul.
    EXPECT_EQ(trainer->getExpInc(), 60);
    EXPECT_EQ(trainer->getBallSoulCost(), 90);
    // ceil(90 x 1.0) coins at the rank's rate 1.25, truncated.
    EXPECT_EQ(trainer->getMoneyCost(), 112);
    EXPECT_EQ(trainer->getNewLevel(), 2);
    EXPECT_EQ(content("needSoulNum"), "90");
    EXPECT_EQ(content("title"), "T1068");
}

TEST_F(MenuTrainningTest, FedCardsAndGoodsAddTheirExpAndCosts) {
    addFeed(20, 1);
    addFeed(21, 2);
    addExpGoods(500, 250);
    open();
    EXPECT_EQ(content("title"), "T1067");
    // Exp goods first, then the cheapest cards.
    EXPECT_EQ(rowIds(), (std::vector<int>{500, 20, 21}));
    choose(20);
    choose(21);
    // Card 20 at level 1 gives 1 and card 21 at level 2 gives 100.
    EXPECT_EQ(trainer->getExpInc(), 101);
    // (100 + 50) x 1.25, truncated.
    EXPECT_EQ(trainer->getMoneyCost(), 187);
    choose(500);
    EXPECT_EQ(trainer->getChosenGoods().at(500).cost, 3);
    // 101 + 250 = 351. Taking off 100 and then 200 leads to level 3 with 51 left over.
    EXPECT_EQ(trainer->getExpInc(), 351);
    EXPECT_EQ(trainer->getNewLevel(), 3);
    EXPECT_EQ(trainer->getNewExp(), 51);
    EXPECT_EQ(content("cardNum"), "3/15");
    // Tapping a chosen card again gives it back.
    choose(20);
    EXPECT_EQ(trainer->getChosenPlayers().count(20), 0u);
    // Giving card 20 back takes away just its 1 experience.
    EXPECT_EQ(trainer->getExpInc(), 350);
}

TEST_F(MenuTrainningTest, CardsInAnyStateAreNeverOffered) {
    addFeed(20, 1);
    addFeed(21, 1);
    // The state is 0, but having an entry is enough to keep a card out of the list.
    ferv::GlobalData::sharedGlobalData()->setPlayerStates({{21, 0}});
    open();
    EXPECT_EQ(rowIds(), std::vector<int>{20});
}

// One row sets up a single refusal. The values not under test are ample, such as a user level of
// 30 or 100000 coins, so that only the intended check can fail. coinDialog marks the case answered
// with a dialog rather than a message on the screen.
struct RefusalCase {
    const char* name;
    int mode;
    int userLevel, targetLevel, targetExp;
    int state;
    bool chooseOne;
    int ballSoul, coins;
    std::string message;
    bool coinDialog;
};

class RefusalTest : public MenuTrainningTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, TheFirstFailingCheckSaysWhyAndNothingIsSent) {
    const RefusalCase& c = GetParam();
    setLevel(c.userLevel);
    editTarget([&c](ks::Player& p) {
        p.__set_Level(static_cast<int16_t>(c.targetLevel));
        p.__set_Exp(c.targetExp);
    });
    // An entry is made only for a real state, because for feed cards even a 0 entry would count.
    if (c.state != 0) ferv::GlobalData::sharedGlobalData()->setPlayerStates({{kCardId, c.state}});
    user().__set_BallSoul(c.ballSoul);
    user().__set_SoftMoney(c.coins);
    addFeed(20, 1);
    open(c.mode);
    if (c.chooseOne) choose(20);
    confirm();
    EXPECT_EQ(riseUpOf(trainer), c.message);
    EXPECT_EQ(dialog() != nullptr, c.coinDialog);
    // Lets any call that was sent reach the world first. Both calls are then checked, as the rows
    // cover both modes.
    drain();
    EXPECT_TRUE(world.callsTo(MenuTrainning::kLevelUp).empty());
    EXPECT_TRUE(world.callsTo(MenuTrainning::kLevelUpSoul).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, RefusalTest,
    ::testing::Values(RefusalCase{"AtMaxLevel", 0, 30, 4, 0, 0, true, 1000, 100000, "T449", false},
                      RefusalCase{"AboveTheUser", 0, 2, 3, 0, 0, true, 1000, 100000, "T450", false},
                      RefusalCase{"AtTheUserAlmostFull", 0, 2, 2, 199, 0, true, 1000, 100000,
                                  "T450", false},
                      RefusalCase{"Blocked", 0, 30, 1, 0, 0x08, true, 1000, 100000, "T448", false},
                      RefusalCase{"NoCard", 0, 30, 1, 0, 0, false, 1000, 100000, "T451", false},
                      RefusalCase{"SoulShort", 1, 30, 1, 40, 0, false, 89, 100000, "T452", false},
                      RefusalCase{"CoinsShort", 0, 30, 1, 0, 0, true, 1000, 124, "", true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuTrainningTest, NinetyNineOfAHundredAtTheUsersLevelIsRefused) {
    setLevel(1);
    // One short of the 100 needed, with a feed card that gives exactly 1. The training would lift
    // the card above the user's level 1.
    editTarget([](ks::Player& p) { p.__set_Exp(99); });
    addFeed(20, 1);
    open();
    choose(20);
    confirm();
    EXPECT_EQ(riseUpOf(trainer), "T450");
}

TEST_F(MenuTrainningTest, TheFifteenthCardDisablesTheRest) {
    // Sixteen level 1 cards give 1 experience each, so fifteen of them stay far below the next
    // level. Only the count can stop the choice here.
    for (int id = 100; id < 116; ++id) addFeed(id, 1);
    open();
    for (int id = 100; id < 115; ++id) choose(id);
    EXPECT_FALSE(trainer->getCanChooseMore());
    EXPECT_EQ(trainer->getChoosedCardNum(), 15);
    ASSERT_NE(cell(115), nullptr);
    EXPECT_TRUE(visible(cell(115), "disable"));
    EXPECT_FALSE(visible(cell(100), "disable"));
    // The handler itself turns the card down, whether or not its disabled mark is seen.
    choose(115);
    EXPECT_EQ(trainer->getChosenPlayers().count(115), 0u);
    // Giving one back allows another.
    choose(100);
    EXPECT_TRUE(trainer->getCanChooseMore());
    EXPECT_FALSE(visible(cell(115), "disable"));
}

TEST_F(MenuTrainningTest, ChoosingPastTheMaxLevelStopsTheChoice) {
    addFeed(20, 4);
    addFeed(21, 1);
    open();
    // A level 4 card gives 600, exactly the way from level 1 to the top. The choice closes after
    // one card although fourteen more would fit.
    choose(20);
    EXPECT_EQ(trainer->getNewLevel(), 4);
    EXPECT_EQ(trainer->getNewExp(), 0);
    EXPECT_FALSE(trainer->getCanChooseMore());
    EXPECT_TRUE(visible(cell(21), "disable"));
}

TEST_F(MenuTrainningTest, AutoChooseTakesCheapCardsUpToTheUsersLevel) {
    // Card 20 gives 100 and lifts the target to level 2. Card 21 is then no longer needed, and
    // card 22 is passed over for its RankMax of 4.
    setLevel(2);
    addFeed(20, 2);
    addFeed(21, 3);
    addFeed(22, 1, 4);
    open();
    ASSERT_TRUE(press(trainer, "btnAutoChoose"));
    // The first card reaches level 2, the user's: the walk stops there.
    EXPECT_EQ(trainer->getChosenPlayers().size(), 1u);
    EXPECT_EQ(trainer->getNewLevel(), 2);
    EXPECT_TRUE(visible(cell(20), "selected"));
}

TEST_F(MenuTrainningTest, AutoChooseWithOnlyRareCardsChoosesNothing) {
    addFeed(20, 1, 4);
    open();
    ASSERT_TRUE(press(trainer, "btnAutoChoose"));
    EXPECT_TRUE(trainer->getChosenPlayers().empty());
    EXPECT_EQ(riseUpOf(trainer), "T457");
}

TEST_F(MenuTrainningTest, AutoChooseBelowTheTargetsLevelSaysSo) {
    setLevel(1);
    // The target is already above the user's level 1, so auto-choose gives up before it picks a
    // card and shows a message of its own.
    editTarget([](ks::Player& p) { p.__set_Level(2); });
    addFeed(20, 1);
    open();
    ASSERT_TRUE(press(trainer, "btnAutoChoose"));
    EXPECT_EQ(riseUpOf(trainer), "T456");
    EXPECT_TRUE(trainer->getChosenPlayers().empty());
}

TEST_F(MenuTrainningTest, TrainingConsumesTheFeedAndFillsTheBarLevelByLevel) {
    addFeed(20, 2);
    addFeed(21, 3);
    addFeed(22, 1);
    addExpGoods(500, 0);
    // The service charges 250 coins. The screen's own estimate would be (50 + 20) x 1.25,
    // truncated to 87, so the final balance shows that the server's amount counts.
    training->setPrices(250, 0, 0);
    open();
    choose(20);
    choose(21);
    choose(500);
    // 100 from card 20 and 200 from card 21 pay for levels 1 and 2 exactly, and the goods add 0.
    EXPECT_EQ(trainer->getNewLevel(), 3);
    confirm();
    // The screen turns busy when the reply starts the bar, so by then the new data below is in
    // place.
    ASSERT_TRUE(pumpUntil([&] { return trainer->isBusy(); }));
    const auto requests = world.requests<tr::levelUp::Request>(MenuTrainning::kLevelUp);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].TargetPlayerId, kCardId);
    EXPECT_EQ(requests[0].SourcePlayerIdList, (std::vector<int32_t>{20, 21}));
    EXPECT_EQ(requests[0].SourceGoodsIdList, std::vector<int32_t>{500});
    EXPECT_EQ(teamCard().Level, 3);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.count(20), 0u);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getBag().count(500), 0u);
    EXPECT_EQ(user().SoftMoney, 100000 - 250);
    EXPECT_TRUE(trainer->getChosenPlayers().empty());
    EXPECT_EQ(rowIds(), std::vector<int>{22});

    // Two levels of half a second each, one sound per level. The reply may
    // land during the press's own eight frames, so up to eight may be gone.
    int framesBusy = 0;
    // The cap of 240 frames ends the loop if the bar never finishes, and the upper check below
    // then fails.
    while (trainer->isBusy() && framesBusy < 240) {
        frames.step();
        ++framesBusy;
    }
    EXPECT_GE(framesBusy, 60 - 8);
    EXPECT_LE(framesBusy, 64);
    EXPECT_EQ(levelSounds(), 2u);
    EXPECT_EQ(trainer->getShownLevel(), 3);
}

TEST_F(MenuTrainningTest, BallSoulTrainingRaisesOneLevel) {
    editTarget([](ks::Player& p) { p.__set_Exp(40); });
    // The last two prices belong to the ball soul mode: 90 soul and 112 coins, the same amounts
    // the screen works out for 40 experience at level 1.
    training->setPrices(0, 90, 112);
    open(1);
    confirm();
    ASSERT_TRUE(pumpUntil([&] { return teamCard().Level == 2; }));
    EXPECT_EQ(user().BallSoul, 1000 - 90);
    EXPECT_EQ(user().SoftMoney, 100000 - 112);
    EXPECT_TRUE(trainer->isBusy());
    EXPECT_EQ(world.callsTo(MenuTrainning::kLevelUpSoul).size(), 1u);
}

// One row is one result of the server. Result 1 is answered by a message on the screen and any
// details stay there, while result 3 brings up a message box. In both cases the feed stays chosen.
struct ReplyCase {
    const char* name;
    int result;
    std::string message;
    bool box;
};

class RefusedReplyTest : public MenuTrainningTest,
                         public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(RefusedReplyTest, ARefusedTrainingKeepsTheChoice) {
    const ReplyCase& c = GetParam();
    addFeed(20, 1);
    world.scriptResult(MenuTrainning::kLevelUp, static_cast<int8_t>(c.result), "not now");
    open();
    choose(20);
    confirm();
    drain();
    frames.step(2);
    EXPECT_EQ(riseUpOf(trainer), c.message);
    EXPECT_EQ(topIs<ferv::MessageBox>(), c.box);
    EXPECT_EQ(trainer->getChosenPlayers().count(20), 1u);
    // Nothing was used up and the bar never started, so the user can go on from the same choice.
    EXPECT_EQ(teamCard().Level, 1);
    EXPECT_FALSE(trainer->isBusy());
}

INSTANTIATE_TEST_SUITE_P(Results, RefusedReplyTest,
                         ::testing::Values(ReplyCase{"InUse", 1, "T448", false},
                                           ReplyCase{"Other", 3, "", true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuTrainningTest, ARareFeedCardOrALevelPastTheUserIsAskedFirst) {
    setLevel(5);
    // Rank 6 with a RankMax of 7. At level 1 it gives only 1 experience, so the level can't be
    // what raises the question here.
    addFeed(20, 1, 7, 6);
    open();
    choose(20);
    confirm();
    EXPECT_TRUE(topIs<ferv::MessageBox>());
    // The dialog is left unanswered, and until it is confirmed nothing may go out.
    drain();
    EXPECT_TRUE(world.callsTo(MenuTrainning::kLevelUp).empty());
}

struct CheatCase {
    const char* name;
    int level;
    bool up;
    int cheat;  // 0: nothing is sent
};

class CheatTest : public MenuTrainningTest, public ::testing::WithParamInterface<CheatCase> {};

// Levels run from 1 to 4, so a step up at 4 or down at 1 sends nothing. Feed is chosen beforehand
// so that the empty lists in the request show it is left out, not that there was none.
TEST_P(CheatTest, TheDebugButtonsMoveOneLevelWithinTheRange) {
    const CheatCase& c = GetParam();
    editTarget([&](ks::Player& p) { p.__set_Level(static_cast<int16_t>(c.level)); });
    addFeed(20, 2);
    open();
    choose(20);
    if (c.up)
        trainer->onLevelCheatUp(nullptr);
    else
        trainer->onLevelCheatDown(nullptr);
    drain();
    const auto sent = world.requests<tr::levelUp::Request>(MenuTrainning::kLevelUp);
    if (c.cheat == 0) {
        EXPECT_TRUE(sent.empty());
        return;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Cheat, c.cheat);
    EXPECT_EQ(sent[0].TargetPlayerId, kCardId);
    // Only the target goes: the chosen feed stays out of it.
    EXPECT_TRUE(sent[0].SourcePlayerIdList.empty());
    EXPECT_TRUE(sent[0].SourceGoodsIdList.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, CheatTest,
                         ::testing::Values(CheatCase{"UpFromOne", 1, true, 1},
                                           CheatCase{"UpAtTheMax", 4, true, 0},
                                           CheatCase{"DownAtOne", 1, false, 0},
                                           CheatCase{"DownFromTheMax", 4, false, -1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuTrainningTest, TheDetailOfAChosenFeedCardOpensForLockingAndALockDropsIt) {
    addFeed(20, 2);
    addFeed(21, 2);
    open();
    choose(20);
    ASSERT_NE(trainer->getDetailPopup(), nullptr);
    // Choosing a card attaches the popup to the screen. Its parent is therefore the sign of
    // whether it is shown.
    EXPECT_EQ(trainer->getDetailPopup()->getParent(), trainer);
    trainer->onPopupDetail(nullptr);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuPlayerDetail>());
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 1);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getCurPlayer().PlayerId, 20);
    // Locked there: back here it is neither chosen nor offered.
    ferv::GlobalData::sharedGlobalData()->setPlayerStates({{20, 0x20}});
    QuorvelLib::Director::popScene();
    frames.step(3);
    ASSERT_EQ(top(), trainer);
    EXPECT_EQ(trainer->getChosenPlayers().count(20), 0u);
    EXPECT_EQ(rowIds(), std::vector<int>{21});
    EXPECT_EQ(trainer->getDetailPopup()->getParent(), nullptr);
}

TEST_F(MenuTrainningTest, TheDetailOfAChosenGoodsOpensTheGoods) {
    addExpGoods(500, 10);
    open();
    choose(500);
    trainer->onPopupDetail(nullptr);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuGoodsDetail>());
    // The goods from addExpGoods() are told apart by their TrainValue, as the helper sets no id on
    // them.
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getCurGoods().TrainValue, 10);
}

TEST_F(MenuTrainningTest, WithNothingChosenTheDetailButtonOpensNothing) {
    open();
    trainer->onPopupDetail(nullptr);
    frames.step(2);
    EXPECT_EQ(top(), trainer);
}

// Closing the popup only detaches it. The card stays chosen, since giving it back takes another
// tap on the card.
TEST_F(MenuTrainningTest, HidingThePopupKeepsTheChoice) {
    addFeed(20, 2);
    open();
    choose(20);
    trainer->onHide(nullptr, 32);
    EXPECT_EQ(trainer->getDetailPopup()->getParent(), nullptr);
    EXPECT_EQ(trainer->getChosenPlayers().count(20), 1u);
}

TEST_F(MenuTrainningTest, NextAndPreviousWalkTheTeamRoundInIdOrder) {
    addFeed(3, 2);
    addFeed(20, 2);
    open();
    ASSERT_EQ(trainer->getPlayerId(), kCardId);
    // In id order the team is 3, kCardId, 20. Forward from kCardId leads to 20 and then wraps to
    // 3. Backward leads to 3 and then wraps to 20. Both directions end where they began.
    const std::vector<std::pair<bool, int>> steps = {{true, 20}, {true, 3},   {true, kCardId},
                                                     {false, 3}, {false, 20}, {false, kCardId}};
    for (const auto& step : steps) {
        if (step.first)
            trainer->onNextPlayer(nullptr);
        else
            trainer->onPrevPlayer(nullptr);
        EXPECT_EQ(trainer->getPlayerId(), step.second);
    }
}

}  // namespace
