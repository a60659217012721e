// Advance: the tiles of a step and what the screen shows without one, the
// picker of copies and what it leaves out, what refuses an advance and sends
// nothing, the reply, the card turn, and the refusal that sends the user back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advanceItem_types.h"
#include "advance_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "engine/AudioEngine.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/squad/MenuAdvance.h"
#include "screens/squad/MenuChooseAdvancePlayer.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"
#include "tests/screens/squad/GrowthScreensFixture.h"
#include "tools/testserver/AdvanceServices.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuAdvance;
using ferv::MenuChooseAdvancePlayer;
using squadtest::kCardId;

constexpr int kAdvanceMode = 2;
// A UniqueID given to a card so that it is no copy of the card being advanced. The picker tests
// expect such a card to be left out even when its rank is high enough.
constexpr int kOtherFootballer = 99;

// The fixture keeps two sides in step: the client state that the screen reads (globals, user and
// team) and the test server's world that answers its calls. A test sets the state up, calls
// open(), fills slots with answer() or through the picker, then advances. The helpers that look
// inside the screen go through the pointer that open() stores, so they must not be called before
// it.
class MenuAdvanceTest : public squadtest::GrowthScreensFixture {
protected:
    void SetUp() override {
        GrowthScreensFixture::SetUp();
        advance = std::make_unique<testserver::AdvanceServices>(world);
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // Each text is its own id behind a T, so an expected "T60" names exactly which message the
        // screen chose.
        for (int id : {17, 59, 60, 62, 64, 65, 66, 67, 134, 135})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        // These two texts take a number, so a check on them also covers the value filled in: a
        // needed user level of 40 reads "T61 40".
        for (int id : {61, 63})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + " %d"};
        setStep(2, 3);
        setMoney(100000, 50);
        ks::Player card = teamCard();
        card.__set_Level(5);
        putCard(card);
        // Cleared last, so that flipSounds() counts what the test plays and nothing left from the
        // setup or an earlier test.
        engine::AudioEngine::getInstance()->clearRequests();
    }

    // The step from advance 0: its copies, their lowest rank, 300 coins and
    // 5 crystals, card level 1 and user level 10, growth rate times 1.5.
    static void setStep(int count, int minRank) {
        ks::structAdvanceItem step;
        step.__set_CountNeed(static_cast<int8_t>(count));
        step.__set_MinRankNeed(static_cast<int8_t>(minRank));
        step.__set_CostSoft(300);
        step.__set_CostCrystal(5);
        step.__set_LevelNeed(1);
        step.__set_UserLevelNeed(10);
        step.__set_UpRateCurrent(1.5);
        // The whole map is replaced, so advance 0 is the one stage with a step. A card at advance
        // 1 or 4 has none, which the tests for a card without a step rely on.
        globals().__set_allAdvanceItem({{0, step}});
    }
    // A reference into the map, so a test can change a requirement even while the screen is open.
    // A later setStep() replaces the map, so don't hold the reference across it.
    static ks::structAdvanceItem& step() { return globals().allAdvanceItem.at(0); }
    // Written to the client's user and to the server's world alike. If the two differed, the
    // client's own check and the server's reply would work from different sums.
    void setMoney(int coins, int crystals) {
        user().__set_SoftMoney(coins);
        user().__set_Crystal(crystals);
        world.edit([coins, crystals](testserver::WorldState& s) {
            s.user.__set_SoftMoney(coins);
            s.user.__set_Crystal(crystals);
        });
    }
    // The UniqueID is overwritten in the client's team after addCard() has made the card, so the
    // order of the two calls matters.
    void addOtherFootballer(int id) {
        addCard(id, 1, 5);
        ferv::GlobalData::sharedGlobalData()->getUserTeam().Players[id].__set_UniqueID(
            kOtherFootballer);
    }
    // EXPECT is used for the null check because a fatal ASSERT cannot stand in a function that
    // returns a value.
    MenuAdvance* open() {
        // The storage screen goes underneath, so there is a screen to land on when a refusal sends
        // the user back.
        start(ferv::MenuStorage::create());
        screen = dynamic_cast<MenuAdvance*>(MenuAdvance::createModeScreen(kAdvanceMode, kCardId));
        EXPECT_NE(screen, nullptr);
        push(screen);
        // The storage screen below takes the card states from its entry call.
        drain();
        return screen;
    }
    engine::Node* tiles() const {
        return screen->getContentActor()->getControlByName("nodeOfferCards");
    }
    // The crystal tile has tag -1 and the copy slots count from 0. The result is null when no
    // child carries the tag.
    QuorvelLib::Actor* tile(int tag) const {
        return dynamic_cast<QuorvelLib::Actor*>(tiles()->getChildByTag(tag));
    }
    // Row 0 holds the current card, row 1 the compared figures and row 2 the card at its next
    // stage.
    QuorvelLib::ZelkItem* row(int index) const {
        auto* list = screen->getContentActor()->getControlByName<QuorvelLib::ZelkHList>("list");
        return list->getItemContainer()->getItemData(index)->getLinkItem();
    }
    bool shown(const char* name) const { return visible(screen->getContentActor(), name); }
    // The picker's answer for a slot, as the picker hands it back.
    void answer(int slot, int id) {
        // The slot travels in the screen's int values and the card id in the picker, so both must
        // be set before the callback runs. The picker is created without its init and never
        // pushed, as it is there to carry the id.
        screen->getIntValues()[MenuAdvance::kSlotKey] = slot;
        MenuChooseAdvancePlayer* picker = MenuChooseAdvancePlayer::create_noinit();
        picker->setSelectPlayerId(id);
        screen->onSelectCallBack(picker);
    }
    // Returns null when something other than the picker ends up on top, so callers assert on the
    // result before using it.
    MenuChooseAdvancePlayer* openPicker(int slot) {
        EXPECT_TRUE(press(tile(slot), "btnSelectPlayer"));
        frames.step(2);
        return dynamic_cast<MenuChooseAdvancePlayer*>(top());
    }
    // The ids come in row order, so comparing the result with a vector checks the sorting as well
    // as the choice of cards.
    static std::vector<int> pickerRows(MenuChooseAdvancePlayer* picker) {
        std::vector<int> ids;
        auto* grid = picker->getControlByName<QuorvelLib::ZelkGrid>("grid");
        QuorvelLib::ZelkItemContainer* rows = grid->getItemContainer();
        for (int i = 0; i < rows->getItemDatasCount(); ++i)
            ids.push_back(rows->getItemData(i)->getGUID());
        return ids;
    }
    // Counts the effects requested since SetUp cleared the list, so one turn of the card should
    // bring it to exactly 1.
    size_t flipSounds() const {
        size_t n = 0;
        for (const auto& request :
             engine::AudioEngine::getInstance()->getRequests(engine::AudioEngine::Op::PlayEffect))
            if (request.path.find("gotAch") != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<testserver::AdvanceServices> advance;
    MenuAdvance* screen = nullptr;
};

// One step to lay out: how many copies it asks for, how many crystals the user owns against the 5
// needed, and the timeline the crystal tile should then be on.
struct AdvanceTileCase {
    const char* name;
    int count;
    int crystals;
    const char* crystalLook;
};

class AdvanceTileTest : public MenuAdvanceTest,
                        public ::testing::WithParamInterface<AdvanceTileCase> {};

// The row of tiles is centred on nodeBreakCard. With two copies the crystal tile sits at x - 200
// and the slots at x and x + 200; with none the crystal tile sits at x itself.
TEST_P(AdvanceTileTest, TheCrystalTileLeadsAndTheSlotsFollowEveryTwoHundred) {
    const AdvanceTileCase& c = GetParam();
    setStep(c.count, 3);
    setMoney(100000, c.crystals);
    open();
    const engine::Vec2 at =
        screen->getContentActor()->getControlByName("nodeBreakCard")->getPosition();
    ASSERT_EQ(tiles()->getChildren().size(), static_cast<size_t>(c.count + 1));
    QuorvelLib::Actor* crystal = tile(-1);
    ASSERT_NE(crystal, nullptr);
    EXPECT_FLOAT_EQ(crystal->getPositionX(), at.x - 100.f * c.count);
    EXPECT_FLOAT_EQ(crystal->getPositionY(), at.y);
    EXPECT_FLOAT_EQ(crystal->getScale(), 0.9f);
    EXPECT_EQ(timelineOf(crystal), c.crystalLook);
    EXPECT_EQ(labelOf(crystal, "name"), "T17");
    EXPECT_EQ(labelOf(crystal, "number"), "5 / " + std::to_string(c.crystals));
    for (int s = 0; s < c.count; ++s) {
        SCOPED_TRACE(s);
        QuorvelLib::Actor* slot = tile(s);
        ASSERT_NE(slot, nullptr);
        EXPECT_FLOAT_EQ(slot->getPositionX(), at.x - 100.f * c.count + 200.f * (s + 1));
        EXPECT_EQ(timelineOf(slot), "choose");
        EXPECT_EQ(labelOf(slot, "name"), "T67");
        EXPECT_EQ(slot->getControlByName("btnChangePlayer")->getTag(), s);
    }
    // An empty slot is -1. The parentheses matter: braces would build a list of two values instead
    // of count times -1. A step without copies gives an empty list.
    EXPECT_EQ(screen->getOfferedIds(), std::vector<int32_t>(static_cast<size_t>(c.count), -1));
    // The button stays visible even in the row with 4 of 5 crystals, because a shortage is
    // reported when the advance is tried, not by hiding the button.
    EXPECT_TRUE(shown("btnAdvance"));
    EXPECT_FALSE(shown("noMoreAdvance"));
}

INSTANTIATE_TEST_SUITE_P(Steps, AdvanceTileTest,
                         ::testing::Values(AdvanceTileCase{"TwoCopies", 2, 50, "crystal"},
                                           AdvanceTileCase{"CrystalsOnly", 0, 4,
                                                           "crystalNotEnough"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The preview multiplies the card's growth rate by the step's: 2.0 times 1.5 gives 3.0, and
// advance goes from 0 to 1. The level is carried over, so the next stage shows the card's present
// one.
TEST_F(MenuAdvanceTest, TheRowsCompareTheCardWithItsNextStage) {
    teamCard().__set_UpRate(2.0);
    open();
    EXPECT_DOUBLE_EQ(screen->getPreview().UpRate, 3.0);
    EXPECT_EQ(screen->getPreview().Advance, 1);
    EXPECT_EQ(labelOf(row(1), "Lv2"), std::to_string(teamCard().Level));
    EXPECT_EQ(labelOf(screen->getContentActor(), "costCoin"), "300");
    EXPECT_EQ(screen->getCurrentCardCell(), row(0));
    EXPECT_NE(timelineOf(ferv::MenuStorage::getCard(row(2)->getControlByName("nodeCard"))), "back");
}

// Advance 4 has no entry in the step map. The screen then shows dashes for the next stage, a cost
// of 0 and the back of a card in place of a preview.
TEST_F(MenuAdvanceTest, ACardWithoutAStepHasNothingToOffer) {
    teamCard().__set_Advance(4);
    open();
    EXPECT_TRUE(shown("noMoreAdvance"));
    EXPECT_FALSE(shown("btnAdvance"));
    EXPECT_FALSE(shown("nodeOfferInfo"));
    EXPECT_TRUE(tiles()->getChildren().empty());
    EXPECT_EQ(labelOf(row(1), "Lv2"), "-");
    EXPECT_EQ(labelOf(row(1), "attack2"), "-");
    EXPECT_EQ(labelOf(screen->getContentActor(), "costCoin"), "0");
    EXPECT_EQ(timelineOf(ferv::MenuStorage::getCard(row(2)->getControlByName("nodeCard"))), "back");
    // The growth rate is left alone and no step entry appears.
    EXPECT_DOUBLE_EQ(screen->getPreview().UpRate, teamCard().UpRate);
    // Looking a map up with operator[] would insert an empty step for 4, and the card would then
    // seem to have one. The count catches such a lookup.
    EXPECT_EQ(globals().allAdvanceItem.count(4), 0u);
}

// Six cards are added and two remain. Card 9 is below rank 3, card 10 has a state entry, card 12
// already fills slot 0 and card 11 is another footballer, which leaves 13 and 8. The card being
// advanced is not listed either.
TEST_F(MenuAdvanceTest, ThePickerListsOnlyFreeCopiesOfTheRankNotYetOffered) {
    addCard(8, 1, 5);
    addCard(9, 1, 2);  // below the step's rank
    addCard(10, 1, 5);
    addCard(12, 1, 5);
    addCard(13, 1, 6);
    addOtherFootballer(11);
    open();
    // An entry counts even when it holds no bit.
    ferv::GlobalData::sharedGlobalData()->setPlayerStates({{10, 0}});
    answer(0, 12);
    MenuChooseAdvancePlayer* picker = openPicker(1);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(MenuChooseAdvancePlayer::s_targetPlayerId, kCardId);
    // Highest first.
    EXPECT_EQ(pickerRows(picker), (std::vector<int>{13, 8}));
    EXPECT_FALSE(visible(picker, "empty"));
    // OK before a choice asks for one.
    ASSERT_TRUE(press(picker, "btnOk"));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(tapDialogButton(40));
    // The picker must survive the dialog, so that the user can still choose a card and press OK
    // again.
    ASSERT_EQ(top(), picker);
    auto* grid = picker->getControlByName<QuorvelLib::ZelkGrid>("grid");
    ASSERT_TRUE(press(grid->getItemByGuid(8), "btnCardPlayer"));
    EXPECT_TRUE(visible(grid->getItemByGuid(8), "btnDetail"));
    ASSERT_TRUE(press(picker, "btnOk"));
    frames.step(2);
    EXPECT_EQ(top(), screen);
    // Slot 0 keeps its earlier card, so the picker's answer went to slot 1, the one it was opened
    // for.
    EXPECT_EQ(screen->getOfferedIds(), (std::vector<int32_t>{12, 8}));
    EXPECT_EQ(timelineOf(tile(1)), "card");
    QuorvelLib::Actor* card = ferv::MenuStorage::getCard(tile(1)->getControlByName("nodeCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getControlByName("btnCardPlayer")->getTag(), 8);
    // The offered card opens its detail, view only.
    ferv::MenuPlayerDetail::s_openMode = 2;
    ASSERT_TRUE(press(card, "btnCardPlayer"));
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuPlayerDetail>());
    // The static was set to 2 before the press, so a 0 here shows that opening the detail wrote it
    // and that it is no leftover.
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 0);
}

// The one added card is another footballer, so the list is empty. OK then closes the picker at
// once, where a filled list would ask for a choice first, and both slots stay at -1.
TEST_F(MenuAdvanceTest, APickerWithoutCopiesSaysSoAndOkCloses) {
    addOtherFootballer(11);
    open();
    MenuChooseAdvancePlayer* picker = openPicker(0);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(visible(picker, "empty"));
    ASSERT_TRUE(press(picker, "btnOk"));
    frames.step(2);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->getOfferedIds(), (std::vector<int32_t>{-1, -1}));
}

// The step has two slots, so 2 is one past the end and -1 lies before the start, while 404 is no
// card of the team. The valid answer at the end shows that the slots were still able to take a
// card.
TEST_F(MenuAdvanceTest, AnAnswerForNoSlotOrACardNotInTheTeamIsIgnored) {
    addCard(8, 1, 5);
    open();
    answer(2, 8);
    answer(-1, 8);
    answer(0, 404);
    EXPECT_EQ(screen->getOfferedIds(), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(timelineOf(tile(0)), "choose");
    answer(1, 8);
    EXPECT_EQ(screen->getOfferedIds(), (std::vector<int32_t>{-1, 8}));
}

// Each row spoils one requirement and leaves the others met, so the message it expects belongs to
// that check alone.
struct AdvanceCheckCase {
    const char* name;
    int advance;
    int levelNeed;
    int userLevelNeed;
    // Written to the step after the copies are offered, so a row can ask for a rank that the
    // offered cards, both of rank 6, no longer reach.
    int minRank;
    int state;  // of the card being advanced
    int copies;
    // Puts a state on card 9, the one in slot 1, after it has been offered.
    bool lockCopy;
    int crystals;
    int coins;
    std::string message;
    // A shortage of coins opens a dialog in place of the rising text, so that row expects an empty
    // message.
    bool coinDialog;
};

class AdvanceCheckTest : public MenuAdvanceTest,
                         public ::testing::WithParamInterface<AdvanceCheckCase> {};

TEST_P(AdvanceCheckTest, TheFirstFailingCheckSaysWhyAndNothingIsSent) {
    const AdvanceCheckCase& c = GetParam();
    teamCard().__set_Advance(static_cast<int8_t>(c.advance));
    teamCard().__set_Level(5);
    addCard(8, 1, 6);
    addCard(9, 1, 6);
    step().__set_LevelNeed(static_cast<int8_t>(c.levelNeed));
    step().__set_UserLevelNeed(static_cast<int16_t>(c.userLevelNeed));
    setMoney(c.coins, c.crystals);
    open();
    // Slot 0 gets card 8 and slot 1 gets card 9. A row with one copy leaves slot 1 at -1.
    for (int s = 0; s < c.copies; ++s) answer(s, 8 + s);
    // The step may ask more once the copies are offered.
    step().__set_MinRankNeed(static_cast<int8_t>(c.minRank));
    ferv::GlobalData::PlayerStateMap states;
    // A state of 0 adds no entry at all, because in the picker an entry without any bit still
    // counts against a card.
    if (c.state != 0) states[kCardId] = static_cast<int8_t>(c.state);
    if (c.lockCopy) states[9] = 0x20;
    // This must come after open(): its drain lets the storage screen's entry call deliver card
    // states, which would replace ones set earlier.
    ferv::GlobalData::sharedGlobalData()->setPlayerStates(states);
    // The handler is called directly because a card without a step hides btnAdvance, so that row
    // has no button to press.
    screen->onAdvance(nullptr);
    frames.step(2);
    EXPECT_EQ(riseUpOf(screen), c.message);
    EXPECT_EQ(dialog() != nullptr, c.coinDialog);
    // Lets any call under way arrive first. Without it a request still in flight could escape the
    // check for an empty list.
    drain();
    EXPECT_TRUE(world.callsTo(MenuAdvance::kAdvance).empty());
}

// The values sit right at the limits: card level 5 against 6, copies of rank 6 against 7, 4
// crystals against 5, 299 coins against 300. The needed rank of 7 is printed as 4 in its message.
INSTANTIATE_TEST_SUITE_P(
    Checks, AdvanceCheckTest,
    ::testing::Values(
        AdvanceCheckCase{"NoStep", 1, 1, 10, 3, 0, 0, false, 50, 100000, "T59", false},
        AdvanceCheckCase{"CardLevel", 0, 6, 10, 3, 0, 2, false, 50, 100000, "T60", false},
        AdvanceCheckCase{"UserLevel", 0, 1, 40, 3, 0, 2, false, 50, 100000, "T61 40", false},
        AdvanceCheckCase{"Blocked", 0, 1, 10, 3, 0x08, 2, false, 50, 100000, "T62", false},
        AdvanceCheckCase{"CopyRankInStars", 0, 1, 10, 7, 0, 2, false, 50, 100000, "T63 4", false},
        AdvanceCheckCase{"CopyLockedAfterOffer", 0, 1, 10, 3, 0, 2, true, 50, 100000, "T64", false},
        AdvanceCheckCase{"TooFewCopies", 0, 1, 10, 3, 0, 1, false, 50, 100000, "T65", false},
        AdvanceCheckCase{"CrystalsShort", 0, 1, 10, 3, 0, 2, false, 4, 100000, "T66", false},
        AdvanceCheckCase{"CoinsShort", 0, 1, 10, 3, 0, 2, false, 50, 299, "", true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuAdvanceTest, AdvanceSendsTheCopiesAndTheCardTurnsToItsNewStage) {
    addCard(8, 1, 5);
    addCard(13, 1, 6);
    // The server is given the same prices as the client's step, so the balances after the reply
    // are 99700 coins and 45 crystals.
    advance->setPrices(300, 5);
    open();
    answer(0, 13);
    answer(1, 8);
    ASSERT_TRUE(press(screen->getContentActor(), "btnAdvance"));
    ASSERT_TRUE(pumpUntil([&] { return teamCard().Advance == 1; }));
    const auto sent = world.requests<tr::advance::Request>(MenuAdvance::kAdvance);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].TargetPlayerId, kCardId);
    // The ids go out in slot order, not sorted: 13 was put in slot 0 and 8 in slot 1.
    EXPECT_EQ(sent[0].SourcePlayersIdList, (std::vector<int32_t>{13, 8}));
    const auto& players = ferv::GlobalData::sharedGlobalData()->getUserTeam().Players;
    EXPECT_EQ(players.count(8), 0u);
    EXPECT_EQ(players.count(13), 0u);
    EXPECT_EQ(user().SoftMoney, 100000 - 300);
    EXPECT_EQ(user().Crystal, 50 - 5);
    // The screen shows the old card until the turn reveals the new one.
    EXPECT_EQ(screen->getShownPlayer().Advance, 0);
    ASSERT_TRUE(shown("btnNothing"));
    ASSERT_NE(screen->getFloatingCard()->getParent(), nullptr);
    // The row's own card is hidden while the floating one turns, otherwise the card would be seen
    // twice.
    EXPECT_FALSE(visible(screen->getCurrentCardCell(), "nodeScale"));

    // -1 stands for not seen yet. Each value keeps the first frame on which its event showed, so
    // the order of the events can be compared afterwards.
    int flipFrame = -1;
    int starFrame = -1;
    int endFrame = -1;
    // The bound of 240 lies above the 212 frames allowed below, so a turn that never ends fails
    // the checks instead of hanging the test.
    for (int frame = 0; frame < 240 && endFrame < 0; ++frame) {
        frames.step();
        if (flipFrame < 0 && flipSounds() > 0) flipFrame = frame;
        if (starFrame < 0 && screen->getShownPlayer().Advance == 1) starFrame = frame;
        // The cover is taken away when the turn is over, so its first absence marks the end.
        if (!shown("btnNothing")) endFrame = frame;
        if (endFrame < 0) {
            EXPECT_TRUE(shown("effectLayer"));
        }
        // A tap on the advance button meanwhile falls on the cover.
        if (frame == 10) {
            taps.tapNode(screen->getContentActor()->getControlByName("btnAdvance"));
        }
    }
    ASSERT_GE(flipFrame, 0);
    ASSERT_GE(starFrame, 0);
    ASSERT_GE(endFrame, 0);
    // The sound starts the turn, the new stage appears partway through, and the cover goes last.
    EXPECT_LT(flipFrame, starFrame);
    EXPECT_LT(starFrame, endFrame);
    // Three and a half seconds at sixty frames.
    EXPECT_LE(endFrame, 212);
    // The tap reached no button: the advance would have said it lacks copies.
    EXPECT_EQ(riseUpOf(screen), "");
    EXPECT_EQ(flipSounds(), 1u);
    EXPECT_EQ(screen->getFloatingCard()->getParent(), nullptr);
    EXPECT_TRUE(visible(screen->getCurrentCardCell(), "nodeScale"));
    // Advance 1 has no step: the offer is gone.
    EXPECT_TRUE(shown("noMoreAdvance"));
    // With no step there are no slots either, so the list is empty rather than filled with -1.
    EXPECT_TRUE(screen->getOfferedIds().empty());
    EXPECT_EQ(world.callsTo(MenuAdvance::kAdvance).size(), 1u);
}

// Result 1 applies nothing: the card stays at advance 0 and the copy stays in the team. The screen
// leaves once the message is confirmed, which uncovers the storage screen that open() put below.
TEST_F(MenuAdvanceTest, ResultOneSendsTheUserBackAfterTheMessage) {
    addCard(8, 1, 5);
    addCard(9, 1, 5);
    world.scriptResult(MenuAdvance::kAdvance, 1, "gone");
    open();
    answer(0, 8);
    answer(1, 9);
    screen->onAdvance(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MessageBox>(); }));
    EXPECT_EQ(teamCard().Advance, 0);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.count(8), 1u);
    // The box's own entrance ends first.
    frames.step(10);
    auto* box = dynamic_cast<ferv::MessageBox*>(top());
    ASSERT_NE(box, nullptr);
    box->onOk(nullptr);
    frames.step(4);
    EXPECT_TRUE(topIs<ferv::MenuStorage>());
}

// Any check here that differs from the test for result 1 is about staying: the screen remains on
// top and both slots keep their cards, so the user need not choose them again.
TEST_F(MenuAdvanceTest, AnotherRefusalOnlyShowsTheMessage) {
    addCard(8, 1, 5);
    addCard(9, 1, 5);
    world.scriptResult(MenuAdvance::kAdvance, 3, "later");
    open();
    answer(0, 8);
    answer(1, 9);
    screen->onAdvance(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MessageBox>(); }));
    // The box's own entrance ends first.
    frames.step(10);
    auto* box = dynamic_cast<ferv::MessageBox*>(top());
    ASSERT_NE(box, nullptr);
    box->onOk(nullptr);
    frames.step(4);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->getOfferedIds(), (std::vector<int32_t>{8, 9}));
}

// Copies are offered for one particular card, so stepping to another must empty the slots.
// Otherwise card 8 could be offered for itself.
TEST_F(MenuAdvanceTest, ChangingTheCardDropsTheOfferedCopies) {
    addCard(8, 1, 5);
    open();
    answer(0, 8);
    screen->onNextPlayer(nullptr);
    EXPECT_EQ(screen->getPlayerId(), 8);
    EXPECT_EQ(screen->getShownPlayer().PlayerId, 8);
    EXPECT_EQ(screen->getOfferedIds(), (std::vector<int32_t>{-1, -1}));
    screen->onPrevPlayer(nullptr);
    EXPECT_EQ(screen->getPlayerId(), kCardId);
}

TEST_F(MenuAdvanceTest, ThePickersDetailButtonShowsTheChosenCopyAndBackOffersNothing) {
    addCard(8, 1, 5);
    addOtherFootballer(11);
    open();
    MenuChooseAdvancePlayer* picker = openPicker(0);
    ASSERT_NE(picker, nullptr);
    auto* grid = picker->getControlByName<QuorvelLib::ZelkGrid>("grid");
    ASSERT_TRUE(press(grid->getItemByGuid(8), "btnCardPlayer"));
    ASSERT_TRUE(press(grid->getItemByGuid(8), "btnDetail"));
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuPlayerDetail>());
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 0);
    // The chosen card is handed over through the client state's current player, which the press
    // has to set.
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getCurPlayer().PlayerId, 8);
    QuorvelLib::Director::popScene();
    frames.step(2);
    ASSERT_EQ(top(), picker);
    // Leaving with a card chosen hands nothing back.
    picker->onBack(nullptr);
    frames.step(2);
    EXPECT_EQ(top(), screen);
    // Card 8 is still chosen in the picker at this point, so the empty slots show that choosing
    // alone offers nothing and that OK is what hands a card over.
    EXPECT_EQ(screen->getOfferedIds(), (std::vector<int32_t>{-1, -1}));
}

}  // namespace
