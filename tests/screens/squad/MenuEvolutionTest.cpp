// Rank-up and breakthrough: the preview and what the screen offers for it,
// what refuses a raise and sends nothing, which suits are offered and used,
// the replies, the card effect, and the road to the stage of a missing suit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "core/home/MenuMain.h"
#include "engine/AudioEngine.h"
#include "rankUp_types.h"
#include "screens/modes/MenuChapter.h"
#include "screens/squad/MenuEvolution.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/menuRankUpEffecrt.h"
#include "tests/screens/squad/GrowthScreensFixture.h"
#include "tools/testserver/EvolutionServices.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuEvolution;
using squadtest::kCardId;

// The two mode values go to MenuEvolution::createModeScreen through open(). PreviewTest also uses
// them to decide which of the two raise buttons it expects.
constexpr int kRankUpMode = 3;
constexpr int kBreakMode = 4;
// Call number that the reached-stage test scripts with a result and then counts. The fixture does
// not answer it specially.
constexpr int kGetFriends = 304;
// Call number that must stay unused while a stage has not been reached.
constexpr int kTargetClub = 32;

// Runs the growth screen against two copies of the game state: the client's (user, globals, team
// card, bag) and the test server's world. setRank() and addSuit() write both, so that a reply
// worked out from the world fits what the client shows. The tests put rank, suits and tables in
// place first, then call open(), and use raise() or the handlers last.
class MenuEvolutionTest : public squadtest::GrowthScreensFixture {
protected:
    void SetUp() override {
        GrowthScreensFixture::SetUp();
        // The member keeps the services for the whole test, so that a test can still give prices
        // or a target stage after SetUp.
        evolution = std::make_unique<testserver::EvolutionServices>(world);
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // Each text becomes its own id, so an expected message tells which entries were joined:
        // "T180 T179" is entry 180 with entry 179 in its %s.
        for (int id : {80, 178, 179, 182, 183, 186, 187, 188, 735, 736, 1512})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        for (int id : {180, 184, 185})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + " %s"};
        // This entry takes a number before its string: a user level of 40 with entry 183 reads
        // "T181 40 T183".
        texts.m_id2String[181].m_langString = {"T181 %d %s"};
        texts.m_id2String[1513].m_langString = {"T1513 %s %d %d"};
        ks::structGlobalVals& g = globals();
        // Both coin lists are read at the card's current rank, not at the next one: rank 5 costs
        // 500 for a rank-up, rank 6 costs 800 for a breakthrough.
        g.__set_RankUpMoney({0, 10, 20, 30, 40, 500, 600});
        g.__set_BreakthroughMoney({0, 0, 0, 0, 0, 700, 800});
        // The single entry lets a rank 6 card break through for 12 jokers. Rank 5 has no entry,
        // which the refusal rows rely on.
        g.__set_RankUpJoker({{6, 12}});
        user().__set_SoftMoney(100000);
        user().__set_Joker(20);
        // The server gets the same balances as the client, so that the amounts left after a raise
        // can be worked out from either side.
        world.edit([](testserver::WorldState& s) {
            s.user.__set_SoftMoney(100000);
            s.user.__set_Joker(20);
        });
        // flipSounds() counts every matching request still in the list, so requests made before
        // the test have to go.
        engine::AudioEngine::getInstance()->clearRequests();
    }
    void TearDown() override {
        // The flag is static and outlives the screen. Left set, it would make raise() in a later
        // test look for the breakthrough button.
        MenuEvolution::s_isBreakThrough = false;
        GrowthScreensFixture::TearDown();
    }

    // Changes the card on the client, then copies the whole card to the server under its id. It
    // has to run before open() for the first preview to show the new rank.
    void setRank(int rank) {
        teamCard().__set_Rank(static_cast<int8_t>(rank));
        const ks::Player card = teamCard();
        world.edit([card](testserver::WorldState& s) { s.team.Players[card.PlayerId] = card; });
    }
    // Puts a suit under the same bag key on both sides; a key already in use is overwritten. The
    // group is the slot, counted from 1, while the screen's cells count from 0.
    void addSuit(int key, int group, int rank, int quantity) {
        ks::Goods goods;
        goods.__set_Category(ks::CategoryType::Uniform);
        goods.__set_Group(static_cast<int16_t>(group));
        goods.__set_Rank(static_cast<int8_t>(rank));
        goods.__set_Quantity(quantity);
        ferv::GlobalData::sharedGlobalData()->getBag()[key] = goods;
        world.edit([key, goods](testserver::WorldState& s) { s.bag[key] = goods; });
    }
    // One suit of every slot for the rank, keys from first on.
    void addFullSuit(int first, int rank) {
        // Groups 1 to 5 take consecutive keys: addFullSuit(101, 6) fills keys 101 to 105, so slot
        // 2 is key 102.
        for (int g = 1; g <= 5; ++g) addSuit(first + g - 1, g, rank, 1);
    }
    // Starts a screen to stand below, then pushes the growth screen on it. Home is needed below
    // only where the chapter map has to end up on it; otherwise the storage screen serves.
    MenuEvolution* open(int mode, bool fromHome = false) {
        if (fromHome)
            start(ferv::MenuMain::create());
        else
            start(ferv::MenuStorage::create());
        ferv::MenuPlayerUpdate* made = MenuEvolution::createModeScreen(mode, kCardId);
        // The factory returns the base type. The check is an EXPECT because an ASSERT returns
        // without a value and cannot stand in a function that returns a pointer.
        screen = dynamic_cast<MenuEvolution*>(made);
        EXPECT_NE(screen, nullptr);
        push(screen);
        return screen;
    }
    std::string content(const char* name) const { return labelOf(screen->getContentActor(), name); }
    bool shown(const char* name) const { return visible(screen->getContentActor(), name); }
    // Presses the button that belongs to the screen's current kind of raise, as read from the
    // static flag. It needs a card that can be raised, since the button is hidden otherwise.
    void raise() {
        ASSERT_TRUE(press(screen->getContentActor(),
                          MenuEvolution::s_isBreakThrough ? "btnBreak" : "btnRankUp"));
        frames.step(2);
    }
    // Counts the effect sounds whose path contains "gotAch" since SetUp cleared the requests. The
    // effect test uses the first one as the sign that the flip has come.
    size_t flipSounds() const {
        size_t n = 0;
        for (const auto& request :
             engine::AudioEngine::getInstance()->getRequests(engine::AudioEngine::Op::PlayEffect))
            if (request.path.find("gotAch") != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<testserver::EvolutionServices> evolution;
    // Set by open(). content(), shown() and raise() go through it without a check, so open() must
    // come first.
    MenuEvolution* screen = nullptr;
};

// One row of mode, rank and joker table with the outcome expected. topRank is the text shown in
// place of the button and is left empty where a raise is possible.
struct PreviewCase {
    const char* name;
    int mode;
    int rank;
    bool joker;
    bool canRaise;
    std::string topRank;
};

class PreviewTest : public MenuEvolutionTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewTest, TheModeAndTheRankDecideWhatCanBeRaised) {
    const PreviewCase& c = GetParam();
    // Overrides the table from SetUp. Without the entry for rank 6 a breakthrough has no joker
    // price and is not offered.
    if (!c.joker) globals().__set_RankUpJoker({});
    setRank(c.rank);
    open(c.mode);
    EXPECT_EQ(MenuEvolution::s_rankUpPlayerId, kCardId);
    EXPECT_EQ(screen->canRaise(), c.canRaise);
    // The preview is one rank above the card, 5 becoming 6, or stays at the card's own rank when
    // nothing can be raised.
    EXPECT_EQ(MenuEvolution::s_previewPlayer.Rank, c.canRaise ? c.rank + 1 : c.rank);
    // The card itself never changes with the preview.
    EXPECT_EQ(teamCard().Rank, c.rank);
    EXPECT_EQ(shown(c.mode == kBreakMode ? "btnBreak" : "btnRankUp"), c.canRaise);
    // The button and the top-rank text exclude each other: exactly one of them is visible for a
    // given card.
    EXPECT_EQ(shown("topRank"), !c.canRaise);
    // With no next rank the right-hand ability values fall back to a dash and the first suit cell
    // is hidden.
    if (!c.canRaise) {
        EXPECT_EQ(content("topRank"), c.topRank);
        EXPECT_EQ(labelOf(screen->getAbilityPanel(), "Lv2"), "-");
        EXPECT_EQ(labelOf(screen->getAbilityPanel(), "attack2"), "-");
        EXPECT_FALSE(screen->getSuitCell(0)->isVisible());
    }
    QuorvelLib::Actor* preview =
        ferv::MenuStorage::getCard(screen->getContentActor()->getControlByName("card2"));
    ASSERT_NE(preview, nullptr);
    // A preview that can be reached opens its detail; a face-down one does not.
    EXPECT_EQ(preview->getControlByName("btnCardPlayer")->getTag(), c.canRaise ? 1 : 0);
}

// The rows sit on both sides of rank 6. A rank-up goes from 5 to 6 and ends there with T188; a
// breakthrough goes from 6 to 7 if the table has an entry. At rank 6 without one the text is T188,
// at rank 5 it is T187.
INSTANTIATE_TEST_SUITE_P(
    Modes, PreviewTest,
    ::testing::Values(PreviewCase{"RankUpBelowMax", kRankUpMode, 5, true, true, ""},
                      PreviewCase{"RankUpAtMax", kRankUpMode, 6, true, false, "T188"},
                      PreviewCase{"BreakAtMaxWithJokers", kBreakMode, 6, true, true, ""},
                      PreviewCase{"BreakAtMaxWithoutEntry", kBreakMode, 6, false, false, "T188"},
                      PreviewCase{"BreakBelowMax", kBreakMode, 5, true, false, "T187"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuEvolutionTest, TheNewSkillIsTheFirstSlotOpeningAtThePreviewsRank) {
    // Slots 1 and 2 open at rank 2: slot 1, the first active skill, is taken.
    setRank(1);
    // Gives onNextPlayer() a second card to walk to. Its preview stands at rank 6, where the
    // new-skill button has to disappear again.
    addCard(8, 1, 5);
    open(kRankUpMode);
    EXPECT_TRUE(shown("btnNewSkill"));
    EXPECT_NE(content("newSkill").find("Strike"), std::string::npos);
    // No slot opens at rank 6.
    screen->onNextPlayer(nullptr);
    EXPECT_EQ(MenuEvolution::s_rankUpPlayerId, 8);
    EXPECT_EQ(MenuEvolution::s_previewPlayer.Rank, 6);
    EXPECT_FALSE(shown("btnNewSkill"));
    // Back around to the first card.
    screen->onNextPlayer(nullptr);
    EXPECT_EQ(MenuEvolution::s_rankUpPlayerId, kCardId);
}

TEST_F(MenuEvolutionTest, SuitsOfTheNextRankFillTheirSlotsAndTheLaterOneWins) {
    addFullSuit(101, 6);
    // A second rank 6 suit for slot 1. It has the higher key, so it replaces 101 in the first
    // cell, and its quantity of 3 shows which of the two was taken.
    addSuit(110, 1, 6, 3);
    addSuit(120, 2, 5, 4);  // another rank
    ks::Goods uniform;
    uniform.__set_Rank(6);
    // Catalogue uniforms of the next rank go to the slots in list order. The default entry at
    // index 1 has another rank and is passed over, so slot 0 gets index 0, slot 1 gets index 2,
    // and slot 2 is left with -1.
    globals().__set_AllUniformList({uniform, ks::Goods(), uniform});
    open(kRankUpMode);
    EXPECT_EQ(screen->getSuitBagKey(0), 110);
    EXPECT_EQ(screen->getSuitBagKey(1), 102);
    EXPECT_EQ(screen->getSuitCatalogueIndex(0), 0);
    EXPECT_EQ(screen->getSuitCatalogueIndex(1), 2);
    EXPECT_EQ(screen->getSuitCatalogueIndex(2), -1);
    EXPECT_EQ(labelOf(screen->getSuitCell(0), "num"), "3");
    EXPECT_EQ(timelineOf(screen->getSuitCell(0)), "owned");
    EXPECT_EQ(content("costCoin"), "500");
}

TEST_F(MenuEvolutionTest, ASlotWithoutSuitSaysNotHeld) {
    addSuit(101, 1, 6, 1);
    open(kRankUpMode);
    EXPECT_EQ(labelOf(screen->getSuitCell(1), "num"), "T80");
    EXPECT_EQ(timelineOf(screen->getSuitCell(1)), "notHave");
}

TEST_F(MenuEvolutionTest, ARankPastTheCoinListCostsNothing) {
    // The list now ends at index 1 while the card reads index 5. The cost has to become 0 instead
    // of a value from beyond the end.
    globals().__set_RankUpMoney({10, 20});
    open(kRankUpMode);
    EXPECT_EQ(screen->getCoinCost(), 0);
    EXPECT_EQ(content("costCoin"), "0");
    // Looking up the missing cost must not have changed the list.
    EXPECT_TRUE(globals().RankUpMoney.size() == 2u);
}

TEST_F(MenuEvolutionTest, BreakthroughShowsJokersAgainstTheGeneralCount) {
    setRank(6);
    open(kBreakMode);
    // The price comes first and the amount held second: 12 from the table entry for rank 6, 20
    // from the user's jokers.
    EXPECT_EQ(content("costFrag"), "12 / 20");
    EXPECT_EQ(content("costCoin"), "800");
}

// One row per reason to refuse. jokers and coins are the client's balances, and state is the card
// state set once the screen is open. An empty message with coinDialog set means the refusal comes
// as a dialog instead of the rising text.
struct CheckCase {
    const char* name;
    int mode;
    int rank;
    int minLevel;  // 0: no gate
    int state;
    bool fullSuit;
    int jokers;
    int coins;
    std::string message;
    bool coinDialog;
};

class CheckTest : public MenuEvolutionTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckTest, TheFirstFailingCheckSaysWhyAndNothingIsSent) {
    const CheckCase& c = GetParam();
    setRank(c.rank);
    // The level gate is looked up by the card's current rank, so the entry is stored under c.rank
    // and not under the rank being reached.
    if (c.minLevel > 0)
        globals().__set_PlayerRank2MinUserLevelDic(
            {{static_cast<int8_t>(c.rank), static_cast<int16_t>(c.minLevel)}});
    // Suits are worn for the rank being reached, one above the card's. A row without them leaves
    // the slots empty.
    if (c.fullSuit) addFullSuit(101, c.rank + 1);
    // Only the client's balances change here; the server keeps 20 jokers and 100000 coins. A
    // shortage is therefore one the client has to notice by itself.
    user().__set_Joker(c.jokers);
    user().__set_SoftMoney(c.coins);
    open(c.mode);
    // The storage screen below takes the card states from its entry call.
    drain();
    if (c.state != 0) ferv::GlobalData::sharedGlobalData()->setPlayerStates({{kCardId, c.state}});
    // A card that cannot be raised has no button: the check still holds.
    screen->onEvolution(nullptr);
    frames.step(2);
    EXPECT_EQ(riseUpOf(screen), c.message);
    EXPECT_EQ(dialog() != nullptr, c.coinDialog);
    // Gives a request that was sent after all the time to arrive. Without it the two empty-call
    // checks could pass too early.
    drain();
    EXPECT_TRUE(world.callsTo(MenuEvolution::kRankUp).empty());
    EXPECT_TRUE(world.callsTo(MenuEvolution::kBreakthrough).empty());
}

// Each row breaks one condition and meets the others, so the message points at a single check. The
// shortages miss by one: 11 jokers where 12 are needed, 499 coins where 500 are.
INSTANTIATE_TEST_SUITE_P(
    Checks, CheckTest,
    ::testing::Values(
        CheckCase{"RankUpAtMax", kRankUpMode, 6, 0, 0, true, 20, 100000, "T180 T179", false},
        CheckCase{"BreakWithoutEntry", kBreakMode, 5, 0, 0, true, 20, 100000, "T180 T178", false},
        CheckCase{"UserLevelRankUp", kRankUpMode, 5, 40, 0, true, 20, 100000, "T181 40 T183",
                  false},
        CheckCase{"UserLevelBreak", kBreakMode, 6, 40, 0, true, 20, 100000, "T181 40 T182", false},
        CheckCase{"Blocked", kRankUpMode, 5, 0, 0x08, true, 20, 100000, "T184 T179", false},
        CheckCase{"SuitMissing", kRankUpMode, 5, 0, 0, false, 20, 100000, "T185 T179", false},
        CheckCase{"JokersShort", kBreakMode, 6, 0, 0, true, 11, 100000, "T186", false},
        CheckCase{"CoinsShort", kRankUpMode, 5, 0, 0, true, 20, 499, "", true}),
    [](const auto& row) { return std::string(row.param.name); });

// A text entry whose conversions ask for more, or other, arguments than the
// check gives is shown as it stands.
struct HostileTextCase {
    // Gives the situation that leads to the text. Its message stays empty, as the expected result
    // is the format itself.
    CheckCase check;
    int text;
    const char* format;
};

class HostileTextTest : public MenuEvolutionTest,
                        public ::testing::WithParamInterface<HostileTextCase> {};

TEST_P(HostileTextTest, TheEntryIsShownUnexpanded) {
    const HostileTextCase& entry = GetParam();
    const CheckCase& c = entry.check;
    // Replaces the entry SetUp made, before the screen is opened and the check builds its message.
    QuorvelLib::TextManager::sharedTextManager()->getTexts().m_id2String[entry.text].m_langString =
        {entry.format};
    setRank(c.rank);
    if (c.minLevel > 0)
        globals().__set_PlayerRank2MinUserLevelDic(
            {{static_cast<int8_t>(c.rank), static_cast<int16_t>(c.minLevel)}});
    if (c.fullSuit) addFullSuit(101, c.rank + 1);
    open(c.mode);
    drain();
    if (c.state != 0) ferv::GlobalData::sharedGlobalData()->setPlayerStates({{kCardId, c.state}});
    screen->onEvolution(nullptr);
    frames.step(2);
    EXPECT_EQ(riseUpOf(screen), entry.format);
}

// The refusal gives entries 180, 184 and 185 one string, and entry 181 a number followed by a
// string. The rows ask for more strings, for the two in reverse order, or for %d and %n. Handing
// such a format to a printf-style function would be undefined behaviour.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostileTextTest,
    ::testing::Values(
        HostileTextCase{{"AtMax", kRankUpMode, 6, 0, 0, true, 20, 100000, "", false},
                        180,
                        "T180 %s %s %s"},
        HostileTextCase{{"UserLevel", kRankUpMode, 5, 40, 0, true, 20, 100000, "", false},
                        181,
                        "T181 %s %d"},
        HostileTextCase{{"Blocked", kRankUpMode, 5, 0, 0x08, true, 20, 100000, "", false},
                        184,
                        "T184 %d %n"},
        HostileTextCase{{"SuitMissing", kRankUpMode, 5, 0, 0, false, 20, 100000, "", false},
                        185,
                        "T185 %s %s"}),
    [](const auto& row) { return std::string(row.param.check.name); });

TEST_F(MenuEvolutionTest, RankUpSendsTheSlotKeysAndUsesOneOfEach) {
    addFullSuit(101, 6);
    // Slot 1 now has two suits of the right rank. The request must name 110, the later one, and
    // leave 101 alone.
    addSuit(110, 1, 6, 3);
    // The coins and jokers the server charges. 500 is what the client's list gives for rank 5, and
    // a rank-up takes no jokers.
    evolution->setPrices(500, 0);
    open(kRankUpMode);
    raise();
    ASSERT_TRUE(pumpUntil([&] { return teamCard().Rank == 6; }));
    const auto sent = world.requests<tr::rankUp::Request>(MenuEvolution::kRankUp);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].TargetPlayerId, kCardId);
    // The keys go out in slot order, one per slot, with 110 at the front in place of 101.
    EXPECT_EQ(sent[0].SourceGoodsIdList, (std::vector<int32_t>{110, 102, 103, 104, 105}));
    auto& bag = ferv::GlobalData::sharedGlobalData()->getBag();
    ASSERT_EQ(bag.count(110), 1u);
    // One of the three suits is used up and the entry stays with 2.
    EXPECT_EQ(bag.at(110).Quantity, 2);
    // The earlier suit of slot 1 was not offered and stays.
    EXPECT_EQ(bag.at(101).Quantity, 1);
    // These were single suits. At quantity 0 the key has to leave the bag, not stay behind as an
    // empty entry.
    for (int key : {102, 103, 104, 105}) EXPECT_EQ(bag.count(key), 0u) << key;
    EXPECT_EQ(user().SoftMoney, 100000 - 500);
    // At its highest rank now: nothing more to raise.
    EXPECT_FALSE(screen->canRaise());
}

TEST_F(MenuEvolutionTest, BreakthroughTakesJokersAndCoins) {
    setRank(6);
    // The card is at rank 6, so the suits must be of rank 7 to fill the slots.
    addFullSuit(201, 7);
    evolution->setPrices(800, 12);
    open(kBreakMode);
    raise();
    ASSERT_TRUE(pumpUntil([&] { return teamCard().Rank == 7; }));
    EXPECT_EQ(world.callsTo(MenuEvolution::kBreakthrough).size(), 1u);
    // 20 jokers less the 12 the server takes. The jokers are the general fragment count that the
    // storage side reads.
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getGeneralFragNum(), 8);
    EXPECT_EQ(user().SoftMoney, 100000 - 800);
}

TEST_F(MenuEvolutionTest, ARefusedRaiseShowsTheServersWordAndKeepsTheSuits) {
    addFullSuit(101, 6);
    // The server answers with result 3 and a text. The client has to show it and apply nothing:
    // the rank stays 5 and the five suits stay in the bag.
    world.scriptResult(MenuEvolution::kRankUp, 3, "not now");
    open(kRankUpMode);
    raise();
    drain();
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(teamCard().Rank, 5);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getBag().size(), 5u);
}

TEST_F(MenuEvolutionTest, TheEffectFlipsThenStarsThenEndsWithinItsTime) {
    addFullSuit(101, 6);
    open(kRankUpMode);
    raise();
    // The effect belongs to an accepted raise, so the frame count starts only after the reply has
    // changed the card.
    ASSERT_TRUE(pumpUntil([&] { return teamCard().Rank == 6; }));
    ASSERT_TRUE(shown("btnNothing"));
    int flipFrame = -1;
    int endFrame = -1;
    // Steps frame by frame and notes the first frame with the flip sound and the frame on which
    // the cover disappears. 240 frames bound the loop and leave room above the 212 allowed, so an
    // effect that runs on still ends the test.
    for (int frame = 0; frame < 240 && endFrame < 0; ++frame) {
        frames.step();
        if (flipFrame < 0 && flipSounds() > 0) flipFrame = frame;
        if (!shown("btnNothing")) endFrame = frame;
        // The blocker stays until the end.
        if (endFrame < 0) {
            EXPECT_TRUE(shown("effectLayer"));
        }
        // A tap on the raise button meanwhile falls on the cover.
        if (frame == 10) taps.tapNode(screen->getContentActor()->getControlByName("btnRankUp"));
    }
    ASSERT_GE(flipFrame, 0);
    ASSERT_GE(endFrame, 0);
    EXPECT_LT(flipFrame, endFrame);
    // Half a second to the centre, half a second's pause, half the flip.
    EXPECT_GE(flipFrame, 55);
    EXPECT_LE(endFrame, 212);
    // The sound must be asked for once in the whole effect, not again on later frames of the flip.
    EXPECT_EQ(flipSounds(), 1u);
    // The tap reached no button: the raise would have said the card is at its top.
    EXPECT_EQ(riseUpOf(screen), "");
}

TEST_F(MenuEvolutionTest, AStageNotYetReachedSaysWhereTheSuitDrops) {
    ks::Goods uniform;
    uniform.__set_Rank(6);
    // The club value 12034 is announced as 12 and 3, with entry 736 in front. The user has not
    // reached this stage, so the button answers with text and asks the server nothing.
    uniform.__set_inClubs({12034});
    // Has the right rank and so takes the second slot, but names no club. That leads to the plain
    // text 1512.
    ks::Goods nowhere;
    nowhere.__set_Rank(6);
    globals().__set_AllUniformList({uniform, nowhere});
    open(kRankUpMode);
    ASSERT_TRUE(press(screen->getSuitCell(0), "btnGet"));
    EXPECT_EQ(riseUpOf(screen), "T1513 T736 12 3");
    ASSERT_TRUE(press(screen->getSuitCell(1), "btnGet"));
    EXPECT_EQ(riseUpOf(screen), "T1512");
    // A slot without a catalogue uniform does nothing.
    ASSERT_TRUE(press(screen->getSuitCell(2), "btnGet"));
    drain();
    EXPECT_TRUE(world.callsTo(kTargetClub).empty());
}

TEST_F(MenuEvolutionTest, AHostileStageTextIsShownUnexpanded) {
    // The screen supplies one string and two numbers here, while this entry asks for three
    // strings. It has to appear as written.
    QuorvelLib::TextManager::sharedTextManager()->getTexts().m_id2String[1513].m_langString = {
        "T1513 %s %s %s"};
    ks::Goods uniform;
    uniform.__set_Rank(6);
    uniform.__set_inClubs({12034});
    globals().__set_AllUniformList({uniform});
    open(kRankUpMode);
    ASSERT_TRUE(press(screen->getSuitCell(0), "btnGet"));
    EXPECT_EQ(riseUpOf(screen), "T1513 %s %s %s");
}

TEST_F(MenuEvolutionTest, AReachedStageOpensTheChapterMapOnHome) {
    ks::Goods uniform;
    uniform.__set_UniqueID(4401);
    uniform.__set_Rank(6);
    // 10010 without its last digit is 1001, the stage that the user's last normal id below marks
    // as reached.
    uniform.__set_inClubs({10010});
    globals().__set_AllUniformList({uniform});
    user().__set_LastNormalId(1001);
    // The server's answer for the stage. The same id and mode have to turn up in the client state
    // at the end.
    evolution->setTargetClub(1001, 2);
    // A result of 2 for this call must not keep the chapter map from opening.
    world.scriptResult(kGetFriends, 2);
    open(kRankUpMode, true);
    ASSERT_TRUE(press(screen->getSuitCell(0), "btnGet"));
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChapter>(); }));
    // The growth screen is gone: the map stands on home.
    for (QuorvelLib::Scene* below : QuorvelLib::Director::getSceneStack())
        EXPECT_EQ(dynamic_cast<MenuEvolution*>(below), nullptr);
    const auto calls = world.callsTo(kGetFriends);
    ASSERT_EQ(calls.size(), 1u);
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    EXPECT_EQ(data->getDirectStageId(), 1001);
    EXPECT_EQ(static_cast<int>(data->getCurGameMode()), 2);
}

TEST_F(MenuEvolutionTest, TheRaisedCardShowingDrawsTheCurrentCardAndLeavesAtItsEnd) {
    start(ferv::MenuStorage::create());
    auto* shown = ferv::menuRankUpEffecrt::create();
    ASSERT_NE(shown, nullptr);
    push(shown);
    EXPECT_NE(ferv::MenuStorage::getCard(shown->getControlByName("card")), nullptr);
    EXPECT_TRUE(topIs<ferv::menuRankUpEffecrt>());
    // The showing has no button pressed here: it must leave by itself within these frames and
    // uncover the storage screen.
    frames.step(70);
    EXPECT_TRUE(topIs<ferv::MenuStorage>());
}

TEST_F(MenuEvolutionTest, PreviousWalksBackAroundTheTeam) {
    addCard(8, 1, 5);
    addCard(9, 1, 5);
    open(kRankUpMode);
    ASSERT_EQ(MenuEvolution::s_rankUpPlayerId, kCardId);
    // Going back from the first card wraps to the last, 9, then 8, then the start. The static id
    // and the screen's own id must move together, because other code reads the static one.
    for (int expected : {9, 8, kCardId}) {
        screen->onPrevPlayer(nullptr);
        EXPECT_EQ(MenuEvolution::s_rankUpPlayerId, expected);
        EXPECT_EQ(screen->getPlayerId(), expected);
    }
}

TEST_F(MenuEvolutionTest, ASuitsDetailShowsItsCatalogueUniform) {
    ks::Goods uniform;
    uniform.__set_UniqueID(4402);
    uniform.__set_Rank(6);
    globals().__set_AllUniformList({uniform});
    open(kRankUpMode);
    ASSERT_EQ(screen->getSuitCatalogueIndex(0), 0);
    ASSERT_EQ(screen->getSuitCatalogueIndex(1), -1);
    // Stands in for the pressed cell. The handler takes the slot index from the node's tag, so one
    // node can play both slots.
    engine::Node* slot = engine::Node::create();
    screen->addChild(slot);
    // A slot without a catalogue uniform opens nothing.
    slot->setTag(1);
    screen->onSuitDetail(slot, 32);
    frames.step(2);
    EXPECT_EQ(top(), screen);
    slot->setTag(0);
    screen->onSuitDetail(slot, 32);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuGoodsDetail>());
    // The detail screen is handed its item through the current goods in the global data, so the
    // unique id shows that the catalogue uniform was passed.
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getCurGoods().UniqueID, 4402);
}

TEST_F(MenuEvolutionTest, TheSkillTipOpensOverTheScreenAndHides) {
    // At rank 1 the preview is at rank 2, where a skill slot opens, so there is a new skill for
    // the tip to describe.
    setRank(1);
    open(kRankUpMode);
    ASSERT_NE(screen->getTipsPopup(), nullptr);
    engine::Node* button = screen->getContentActor()->getControlByName("btnNewSkill");
    ASSERT_NE(button, nullptr);
    screen->onSkill(button, 32);
    EXPECT_EQ(screen->getTipsPopup()->getParent(), screen);
    screen->onHide(nullptr, 32);
    // Hiding detaches the popup without destroying it; the screen still returns it, so that it can
    // be opened again.
    EXPECT_EQ(screen->getTipsPopup()->getParent(), nullptr);
    // Hiding twice is harmless.
    screen->onHide(nullptr, 32);
    EXPECT_EQ(screen->getTipsPopup()->getParent(), nullptr);
}

}  // namespace
