// The training rooms and their card chooser: the instant price, the rows of
// each room state by room id, placing a card locally that survives a refresh,
// refused and positive replies that change nothing, finishing at once,
// cancelling and upgrading after the question, releasing a card, and the
// refresh once a training has run out.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cancelTrain_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "instantTrain_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/net/HttpManager.h"
#include "screens/squad/MenuChoosePlayerCard.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuTranningRoom.h"
#include "startTrainroom_types.h"
#include "tests/screens/squad/GrowthScreensFixture.h"
#include "tools/testserver/TrainRoomServices.h"
#include "upgradeTrainroom_types.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuChoosePlayerCard;
using ferv::MenuTranningRoom;
using squadtest::kCardId;
using Room = ks::structTrainRoomItem;

// The test server's clock is fixed here, so times left and prices are exact: a room ending at kNow
// + 1300 has 1300 s left.
constexpr int kNow = 2000000;
// The card the tests put into training. SetUp adds it at level 3, and no line-up or room holds it
// until a test says so.
constexpr int kFeed = 20;

// Builds a room as the server would report it. The defaults give an empty room: card -1 is no card
// and mode 0 is standing by, while 1 is a normal training under way and 3 a finished one. The
// unlock price of 30 and the required level of 5 come back in the unlock tests. No times are set,
// so a running room has to add its own.
Room room(int id, bool enabled, int level = 0, int card = -1, int mode = 0) {
    Room r;
    r.__set_RoomId(static_cast<int8_t>(id));
    r.__set_Enabled(enabled);
    r.__set_RoomLevel(static_cast<int8_t>(level));
    r.__set_TrainPlayerId(card);
    r.__set_TrainMode(static_cast<int8_t>(mode));
    r.__set_EnableCost(30);
    r.__set_EnableLevel(5);
    return r;
}

class MenuTranningRoomTest : public squadtest::GrowthScreensFixture {
protected:
    // The base goes first, because the room service is built on its world. Globals, money and the
    // card are in place before a screen opens and reads them.
    void SetUp() override {
        GrowthScreensFixture::SetUp();
        rooms = std::make_unique<testserver::TrainRoomServices>(world);
        rooms->setServerTime(kNow);
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // These texts take no number. The ids show up in the dialog labels, so a test can tell by
        // "T461" which question was asked.
        for (int id : {121, 134, 143, 233, 461, 462, 463})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        // The %d lets a label show the number it was given: text 460 with a price of 6 reads "T460
        // 6".
        for (int id : {458, 459, 460, 464, 465, 466, 467, 468, 470})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + " %d"};
        // Three levels, 0 to 2, so level 2 has no next one. Times and experience differ by level
        // (3600, 7200 and 10800 s), while the prices are the same on each.
        std::vector<ks::structTrainRoomLevel> levels(3);
        for (int i = 0; i < 3; ++i) {
            levels[i].__set_RoomLevel(static_cast<int8_t>(i));
            levels[i].__set_TimeNeed(3600 * (i + 1));
            levels[i].__set_NormalExpGot(100 * (i + 1));
            levels[i].__set_HeavyExpGot(200 * (i + 1));
            levels[i].__set_NormalCost(1000);
            levels[i].__set_HeavyCost(20);
            levels[i].__set_UpgradeCost(50);
            levels[i].__set_InstUnitCost(2);
        }
        globals().__set_AllTrainRoomLevel(levels);
        setMoney(5000, 100);
        addCard(kFeed, 3);
    }
    // Sets the balance on both sides, the client's user and the server's world. If they differed,
    // a balance reported by the server after a payment would not match what the client checked
    // before it.
    void setMoney(int coins, int diamonds) {
        user().__set_SoftMoney(coins);
        user().__set_HardMoney(diamonds);
        world.edit([=](testserver::WorldState& s) {
            s.user.__set_SoftMoney(coins);
            s.user.__set_HardMoney(diamonds);
        });
    }
    // Opens the screen and waits for the room list from the server, so setRooms, setMoney and
    // scripted replies belong before this call. An empty list would never end the wait well. The
    // two extra frames give the rows time to be built. EXPECT is used because the ASSERT macros
    // need a function returning void.
    MenuTranningRoom* open() {
        screenOnTop = MenuTranningRoom::create();
        EXPECT_NE(screenOnTop, nullptr);
        push(screenOnTop);
        EXPECT_TRUE(pumpUntil([&] { return !screenOnTop->getRooms().empty(); }));
        frames.step(2);
        return screenOnTop;
    }
    // Finds a row by the room id it carries as GUID, not by its place in the list, and gives null
    // if there is none.
    QuorvelLib::ZelkItemData* row(int id) const {
        auto* list = screenOnTop->getControlByName<QuorvelLib::ZelkHList>("lstTrainningRoom");
        for (const auto& entry : list->getItemContainer()->getItemDatas())
            if (entry->getGUID() == id) return entry.get();
        return nullptr;
    }
    // The animation name is how a row shows its room's state. A missing row or value gives an
    // empty string, so the comparison fails with a message instead of a crash.
    std::string animationOf(int id) const {
        QuorvelLib::ZelkItemData* r = row(id);
        auto value = r != nullptr ? r->getValue("#animation") : nullptr;
        return value ? value->getStringValue() : "";
    }
    // A button inside the room's row, as a tap sends it.
    engine::Node* buttonOf(int id, const char* name) const {
        // A row can exist without a cell on screen, and only the cell holds real nodes. Null then
        // means that the room, its cell or the named node was not found.
        QuorvelLib::ZelkItemData* r = row(id);
        QuorvelLib::ZelkItem* cell = r != nullptr ? r->getLinkItem() : nullptr;
        return cell != nullptr ? cell->getControlByName(name) : nullptr;
    }
    // The pointer leads into the screen's own room list, so fetch it again after a reply or
    // refresh rather than keeping it. The tests call this anew for each check.
    const Room* roomOf(int id) const {
        for (const Room& r : screenOnTop->getRooms())
            if (r.RoomId == id) return &r;
        return nullptr;
    }
    // The mark of a card in the client's shared states. A card without an entry counts as 0, so a
    // removed mark and one set to zero look alike. 0x10 marks a card in a room; 0x11 adds the
    // line-up mark.
    static int stateOf(int id) {
        const auto& states = ferv::GlobalData::sharedGlobalData()->getPlayerStates();
        auto found = states.find(id);
        return found == states.end() ? 0 : found->second;
    }
    // Places the card in the room through the chooser.
    void place(int roomId, int cardId) {
        // Handing over the button from the row is what tells the screen which room the card is
        // for.
        screenOnTop->onSelectPlayer(buttonOf(roomId, "btnSelectPlayer"));
        frames.step(2);
        auto* chooser = dynamic_cast<MenuChoosePlayerCard*>(top());
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // own checks.
        ASSERT_NE(chooser, nullptr);
        // The tap selects and onOk confirms. A card already marked as in a room cannot be
        // selected, so confirming would then raise a dialog and leave the chooser open.
        chooser->onCardPlayer(chooserButton(chooser, cardId), 32);
        chooser->onOk(nullptr);
        frames.step(2);
    }
    // Looks through both grids, since a card sits in one or the other depending on its line-up
    // mark. Entries without a cell are passed over, as they have no button to tap.
    static engine::Node* chooserButton(MenuChoosePlayerCard* chooser, int cardId) {
        for (const char* name : {"gridFT", "gridSub"}) {
            auto* grid = chooser->getControlByName<QuorvelLib::ZelkGrid>(name);
            for (const auto& entry : grid->getItemContainer()->getItemDatas())
                if (entry->getGUID() == cardId && entry->getLinkItem() != nullptr)
                    return entry->getLinkItem()->getControlByName("btnCardPlayer");
        }
        return nullptr;
    }

    // Created in SetUp, once the base has prepared the world.
    std::unique_ptr<testserver::TrainRoomServices> rooms;
    // Null until open() has run. The row, room and place helpers use it unchecked, so open() must
    // come first.
    MenuTranningRoom* screenOnTop = nullptr;
};

TEST_F(MenuTranningRoomTest, TheInstantPriceCountsStartedTenMinutes) {
    // Seconds left, price per started ten minutes, and the expected price.
    struct Row {
        int left, unit, cost;
    };
    // 1300 s are three started blocks of 600 s, at 2 each 6. Exactly 600 s is still one block, 601
    // s begins the second and costs 4. The price never falls below 1: not with no time left, not
    // after the end, and not at a unit price of 0.
    for (const Row& r : {Row{1300, 2, 6}, Row{0, 2, 1}, Row{-50, 2, 1}, Row{600, 2, 2},
                         Row{601, 2, 4}, Row{1, 0, 1}}) {
        SCOPED_TRACE(r.left);
        EXPECT_EQ(MenuTranningRoom::instantCost(kNow + r.left, kNow, r.unit), r.cost);
    }
}

TEST_F(MenuTranningRoomTest, EachRoomStateHasItsRowByRoomId) {
    // The ids have gaps and are out of order, so a row looked up by index would show the wrong
    // room. Rooms 4 and 9 differ only in id and place, yet just one of them is offered for
    // unlocking.
    rooms->setRooms({room(3, true), room(7, true, 2), room(4, false), room(9, false)});
    open();
    EXPECT_EQ(animationOf(3), "empty");
    EXPECT_EQ(animationOf(7), "emptynoupgrade");
    EXPECT_EQ(animationOf(4), "canUnlock");
    EXPECT_EQ(animationOf(9), "locked");
    // The next level's item is there at level 0 and absent at level 2, the top one.
    EXPECT_NE(row(3)->getValue("phNextLevel.Item"), nullptr);
    EXPECT_EQ(row(7)->getValue("phNextLevel.Item"), nullptr);
    EXPECT_EQ(row(4)->getValue("lblOpenLevel.String")->getStringValue(), std::string("T467 5"));
}

TEST_F(MenuTranningRoomTest, APlacedCardStaysAcrossARefreshAndCannotBeChosenAgain) {
    // Room 3 ran out long ago: the first frame asks for the rooms again.
    Room running = room(3, true, 0, kCardId, 1);
    // Started 10000 s ago and ended 6400 s ago, which makes the 3600 s of level 0. The mode still
    // says running, and that is what calls for a refresh.
    running.__set_UpdateTime(kNow - 10000);
    running.__set_EndTime(kNow - 6400);
    rooms->setRooms({running, room(7, true)});
    rooms->setPlayerStates({{kCardId, 0x10}});
    open();
    // The placing is known to the client alone. The server goes on reporting room 7 as empty, so
    // the refresh below would wipe the card if the screen simply took over the new list.
    place(7, kFeed);
    ASSERT_TRUE(topIs<MenuTranningRoom>());
    EXPECT_EQ(roomOf(7)->TrainPlayerId, kFeed);
    EXPECT_EQ(roomOf(3)->TrainPlayerId, kCardId);
    EXPECT_EQ(animationOf(7), "select");
    EXPECT_EQ(stateOf(kFeed), 0x10);
    EXPECT_EQ(screenOnTop->getLastChosenId(), kFeed);

    // The first call came from opening the screen, the second is the refresh. Draining then lets
    // its reply be handled before the rooms are checked.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(MenuTranningRoom::kGetRooms).size() >= 2; }));
    drain();
    // Enough frames for a repeated request to show up in the count below.
    frames.step(30);
    // The server still reports room 3 running: one refresh, not one per frame.
    EXPECT_EQ(world.callsTo(MenuTranningRoom::kGetRooms).size(), 2u);
    EXPECT_EQ(roomOf(7)->TrainPlayerId, kFeed);
    EXPECT_EQ(stateOf(kFeed), 0x10);

    // The card keeps its mark while it waits in room 7, so the chooser refuses it even for that
    // same room. Confirming with nothing selected brings up the dialog.
    screenOnTop->onChangePlayer(buttonOf(7, "btnChangePlayer"));
    frames.step(2);
    auto* chooser = dynamic_cast<MenuChoosePlayerCard*>(top());
    ASSERT_NE(chooser, nullptr);
    chooser->onCardPlayer(chooserButton(chooser, kFeed), 32);
    EXPECT_EQ(chooser->getSelectedRow(), nullptr);
    chooser->onOk(nullptr);
    frames.step(2);
    EXPECT_TRUE(ferv::ConfirmDialog::isShowing());
}

TEST_F(MenuTranningRoomTest, TakingACardOutClearsItsMark) {
    rooms->setRooms({room(3, true)});
    open();
    place(3, kFeed);
    // Makes sure the mark was set, or the check for 0 below would pass without anything having
    // been cleared.
    ASSERT_EQ(stateOf(kFeed), 0x10);
    screenOnTop->onEmpty(buttonOf(3, "btnEmpty"));
    EXPECT_EQ(stateOf(kFeed), 0);
    EXPECT_EQ(roomOf(3)->TrainPlayerId, -1);
    EXPECT_EQ(animationOf(3), "empty");
}

// One way for a start to fail: with transport the request ends in HTTP status 500, otherwise the
// server answers in good order but with a refusing result.
struct StartFault {
    const char* name;
    bool transport;
};

class StartFaultTest : public MenuTranningRoomTest,
                       public ::testing::WithParamInterface<StartFault> {};

// The screen sets the training mode as soon as the start is sent, so both failures have to take it
// back to 0.
TEST_P(StartFaultTest, AStartTheServerDidNotTakeLeavesTheRoomStandingBy) {
    rooms->setRooms({room(3, true)});
    if (GetParam().transport)
        world.script(MenuTranningRoom::kStartRoom, testserver::Reply::withStatus(500));
    else
        world.scriptResult(MenuTranningRoom::kStartRoom, 2, "busy");
    open();
    place(3, kFeed);
    screenOnTop->onGhostTrain(buttonOf(3, "btnGhost"));
    // The lock count returns to zero once the request is settled, whichever way it ended.
    ASSERT_TRUE(pumpUntil([&] { return screenOnTop->getWebLockCount() == 0; }));
    drain();
    frames.step(2);
    // A refusal carries the server's message and shows it in a box. After the transport failure no
    // such box is on top.
    EXPECT_EQ(topIs<ferv::MessageBox>(), !GetParam().transport);
    EXPECT_EQ(roomOf(3)->TrainMode, 0);
    EXPECT_EQ(user().HardMoney, 100);
}

INSTANTIATE_TEST_SUITE_P(Faults, StartFaultTest,
                         ::testing::Values(StartFault{"Refused", false},
                                           StartFault{"Transport", true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuTranningRoomTest, TooFewDiamondsForHeavyTrainingSendNothing) {
    rooms->setRooms({room(3, true)});
    // One diamond short of the 20 that heavy training costs, so the limit itself is tested.
    setMoney(5000, 19);
    open();
    place(3, kFeed);
    screenOnTop->onGhostTrain(buttonOf(3, "btnGhost"));
    frames.step(2);
    EXPECT_TRUE(ferv::ConfirmDialog::isShowing());
    // Draining before looking at the calls gives a wrongly sent request the chance to be counted.
    drain();
    EXPECT_TRUE(world.callsTo(MenuTranningRoom::kStartRoom).empty());
    EXPECT_EQ(roomOf(3)->TrainMode, 0);
}

TEST_F(MenuTranningRoomTest, StartingWithoutACardSaysSo) {
    rooms->setRooms({room(3, true)});
    open();
    // The room is enabled and the money would do, so the missing card is the one thing that stops
    // the start.
    screenOnTop->onNormailTrain(buttonOf(3, "btnNormal"));
    frames.step(2);
    EXPECT_TRUE(ferv::ConfirmDialog::isShowing());
    drain();
    EXPECT_TRUE(world.callsTo(MenuTranningRoom::kStartRoom).empty());
}

TEST_F(MenuTranningRoomTest, NormalTrainingStartsAndPaysCoins) {
    // Two rooms, with the second one started, show that the reply is applied to the room named and
    // not to the first in the list.
    rooms->setRooms({room(3, true), room(7, true)});
    open();
    place(7, kFeed);
    screenOnTop->onNormailTrain(buttonOf(7, "btnNormal"));
    // 5000 coins less the normal price of 1000. The mode alone would not do as a signal, since it
    // changes before the reply has come.
    ASSERT_TRUE(pumpUntil([&] { return user().SoftMoney == 4000; }));
    EXPECT_EQ(roomOf(7)->TrainMode, 1);
    EXPECT_EQ(roomOf(3)->TrainPlayerId, -1);
    EXPECT_EQ(animationOf(7), "intrainning");
    // The span is the TimeNeed of level 0.
    EXPECT_EQ(roomOf(7)->EndTime - roomOf(7)->UpdateTime, 3600);
}

TEST_F(MenuTranningRoomTest, APositiveUnlockReplyDeductsNothing) {
    rooms->setRooms({room(3, true), room(4, false)});
    // Result 2 is a refusal although it is above zero, so code that took only negative results as
    // errors would deduct the price here.
    world.scriptResult(MenuTranningRoom::kBuyRoom, 2, "later");
    open();
    screenOnTop->onUnlock(buttonOf(4, "btnUnlock"));
    frames.step(2);
    // Button 10 answers yes to the question; 0 answers no.
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MessageBox>(); }));
    EXPECT_EQ(user().HardMoney, 100);
    EXPECT_FALSE(roomOf(4)->Enabled);
    EXPECT_EQ(animationOf(4), "canUnlock");
}

TEST_F(MenuTranningRoomTest, UnlockingPaysAndOpensTheRoom) {
    rooms->setRooms({room(3, true), room(4, false)});
    open();
    screenOnTop->onUnlock(buttonOf(4, "btnUnlock"));
    frames.step(2);
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return roomOf(4)->Enabled; }));
    // 100 diamonds less the room's EnableCost of 30.
    EXPECT_EQ(user().HardMoney, 70);
    EXPECT_EQ(animationOf(4), "empty");
}

TEST_F(MenuTranningRoomTest, ReleasingGivesTheCardBackWithoutItsMark) {
    // Mode 3 is a finished training whose card has not been collected. The card went in at level
    // 3, and EndLevel is the level it comes out with.
    Room done = room(3, true, 0, kFeed, 3);
    done.__set_EndLevel(4);
    done.__set_EndExp(0);
    rooms->setRooms({done});
    rooms->setPlayerStates({{kFeed, 0x10}});
    open();
    EXPECT_EQ(animationOf(3), "finished");
    ASSERT_EQ(stateOf(kFeed), 0x10);
    screenOnTop->onFinished(buttonOf(3, "btnFinished"));
    ASSERT_TRUE(pumpUntil([&] { return roomOf(3)->TrainPlayerId == -1; }));
    EXPECT_EQ(stateOf(kFeed), 0);
    // The new level has to reach the user's team as well as the room's row.
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.at(kFeed).Level, 4);
    EXPECT_EQ(animationOf(3), "empty");
    // Leaving the screen must not bring the mark back, so it is checked once more after the back
    // button.
    ASSERT_TRUE(press(screenOnTop, "btnBack"));
    EXPECT_EQ(stateOf(kFeed), 0);
}

TEST_F(MenuTranningRoomTest, ARoomNamingAnUnknownCardShowsEmpty) {
    // The user owns no card 555, so the row falls back to the empty state instead of showing a
    // card without data.
    rooms->setRooms({room(3, true, 0, 555, 0)});
    open();
    EXPECT_EQ(animationOf(3), "empty");
}

// A room training the card in normal mode, with 1300 s left.
Room runningRoom(int id, int card) {
    Room r = room(id, true, 0, card, 1);
    r.__set_UpdateTime(kNow - 100);
    r.__set_EndTime(kNow + 1300);
    return r;
}

TEST_F(MenuTranningRoomTest, FinishingAtOnceAsksThePriceAndPaysWhatTheServerSays) {
    rooms->setRooms({runningRoom(3, kFeed)});
    rooms->setPlayerStates({{kFeed, 0x10}});
    open();
    ASSERT_EQ(animationOf(3), "intrainning");
    screenOnTop->onInstant(buttonOf(3, "btnInstant"));
    frames.step(2);
    ASSERT_TRUE(ferv::ConfirmDialog::isShowing());
    // The price in the question is the client's own reckoning; the payment below follows the
    // server.
    EXPECT_EQ(labelOf(top(), "msg"), "T460 6");
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return roomOf(3)->TrainMode == 3; }));
    const auto sent =
        world.requests<kickvale::transport::instantTrain::Request>(MenuTranningRoom::kInstant);
    // Exactly one request, so a confirmation cannot pay twice.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].RoomId, 3);
    // The world charged 6: the balance is the one it reported.
    EXPECT_EQ(user().HardMoney, 94);
    EXPECT_EQ(animationOf(3), "finished");
    EXPECT_EQ(row(3)->getValue("lblExpGot.String")->getStringValue(), std::string("T470 50"));
}

TEST_F(MenuTranningRoomTest, AnEndedTrainingPlaysTheRoomsEffectAgain) {
    rooms->setRooms({runningRoom(3, kFeed), runningRoom(4, 30)});
    // The card must belong to the user before the screen opens, or room 4 would show as empty and
    // offer nothing to cancel.
    addCard(30, 2);
    open();
    // Each button ends the training of its own room, so the second round does not depend on what
    // the first left behind.
    for (const char* button : {"btnInstant", "btnCancel"}) {
        SCOPED_TRACE(button);
        const int id = std::string(button) == "btnInstant" ? 3 : 4;
        engine::Node* effect = buttonOf(id, "OP0");
        ASSERT_NE(effect, nullptr);
        // Hidden by hand, so that finding it visible later proves the end of the training showed
        // it again.
        effect->setVisible(false);
        if (id == 3)
            screenOnTop->onInstant(buttonOf(id, button));
        else
            screenOnTop->onCancel(buttonOf(id, button));
        frames.step(2);
        ASSERT_TRUE(tapDialogButton(10));
        ASSERT_TRUE(pumpUntil([&] { return roomOf(id)->TrainMode == 3; }));
        // Looked up again, as the row may have been given other nodes when its state changed.
        effect = buttonOf(id, "OP0");
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->isVisible());
    }
}

TEST_F(MenuTranningRoomTest, TheInstantCheckUsesThePriceNotTheUnitCost) {
    rooms->setRooms({runningRoom(3, kFeed)});
    // 5 diamonds cover the unit price of 2 but not the full price of 6, which tells the two checks
    // apart.
    setMoney(5000, 5);
    open();
    screenOnTop->onInstant(buttonOf(3, "btnInstant"));
    frames.step(2);
    // The short-of-diamonds dialog, not the question.
    ASSERT_TRUE(ferv::ConfirmDialog::isShowing());
    EXPECT_NE(labelOf(top(), "msg"), "T460 6");
    drain();
    EXPECT_TRUE(world.callsTo(MenuTranningRoom::kInstant).empty());
    EXPECT_EQ(roomOf(3)->TrainMode, 1);
}

TEST_F(MenuTranningRoomTest, CancellingEndsTheTrainingWithoutACurrencyChange) {
    rooms->setRooms({runningRoom(3, kFeed)});
    open();
    screenOnTop->onCancel(buttonOf(3, "btnCancel"));
    frames.step(2);
    // The question names no price, in keeping with a cancel that leaves both balances as they
    // were.
    EXPECT_EQ(labelOf(top(), "msg"), "T461");
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return roomOf(3)->TrainMode == 3; }));
    EXPECT_EQ(world.requests<kickvale::transport::cancelTrain::Request>(MenuTranningRoom::kCancel)
                  .at(0)
                  .RoomId,
              3);
    EXPECT_EQ(user().HardMoney, 100);
    EXPECT_EQ(user().SoftMoney, 5000);
    EXPECT_EQ(animationOf(3), "finished");
}

TEST_F(MenuTranningRoomTest, SayingNoToTheQuestionSendsNothing) {
    rooms->setRooms({runningRoom(3, kFeed)});
    open();
    screenOnTop->onCancel(buttonOf(3, "btnCancel"));
    frames.step(2);
    ASSERT_TRUE(tapDialogButton(0));
    // Gives a request sent in spite of the no time to arrive before the calls are counted.
    drain();
    EXPECT_TRUE(world.callsTo(MenuTranningRoom::kCancel).empty());
    EXPECT_EQ(roomOf(3)->TrainMode, 1);
}

// The two buttons that lead to the same upgrade. The name becomes part of the test's name, so it
// must be unique and free of spaces.
struct UpgradeCase {
    const char* name;
    const char* button;
    bool hideButton;  // the control event rather than the plain callback
};

class UpgradeTest : public MenuTranningRoomTest,
                    public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeTest, UpgradingPaysTheOldLevelsPriceAndRaisesTheRoom) {
    // Level 1 is one below the top, so a single upgrade covers both the payment and the loss of
    // the next level's offer.
    rooms->setRooms({room(3, true, 1)});
    open();
    engine::Node* button = buttonOf(3, GetParam().button);
    if (GetParam().hideButton)
        screenOnTop->onHideUpgrade(button, 32);
    else
        screenOnTop->onUpgradeRoom(button);
    frames.step(2);
    EXPECT_EQ(labelOf(top(), "msg"), "T458 50");
    ASSERT_TRUE(tapDialogButton(10));
    // The new level is the sign that the reply has been handled; the balance and the row are read
    // only after it.
    ASSERT_TRUE(pumpUntil([&] { return roomOf(3)->RoomLevel == 2; }));
    EXPECT_EQ(world
                  .requests<kickvale::transport::upgradeTrainroom::Request>(
                      MenuTranningRoom::kUpgradeRoom)
                  .at(0)
                  .RoomId,
              3);
    // 100 diamonds less the UpgradeCost of 50.
    EXPECT_EQ(user().HardMoney, 50);
    // Level 2 is the top: no next level is offered any more.
    EXPECT_EQ(animationOf(3), "emptynoupgrade");
    EXPECT_EQ(row(3)->getValue("phNextLevel.Item"), nullptr);
    // The first dialog was the question; this one, with text 463, follows the successful upgrade.
    frames.step(2);
    EXPECT_TRUE(ferv::ConfirmDialog::isShowing());
    EXPECT_EQ(labelOf(top(), "msg"), "T463");
}

INSTANTIATE_TEST_SUITE_P(Buttons, UpgradeTest,
                         ::testing::Values(UpgradeCase{"Upgrade", "btnUpgrade", false},
                                           UpgradeCase{"HideUpgrade", "btnHideUpgrade", true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuTranningRoomTest, TooFewDiamondsToUpgradeSendNothing) {
    rooms->setRooms({room(3, true, 1)});
    // One diamond short of the upgrade price of 50.
    setMoney(5000, 49);
    open();
    screenOnTop->onUpgradeRoom(buttonOf(3, "btnUpgrade"));
    frames.step(2);
    EXPECT_NE(labelOf(top(), "msg"), "T458 50");
    drain();
    EXPECT_TRUE(world.callsTo(MenuTranningRoom::kUpgradeRoom).empty());
    EXPECT_EQ(roomOf(3)->RoomLevel, 1);
}

// An action and the way it fails. The service picks both the reply to script and the button to
// press.
struct RoomFault {
    const char* name;
    int service;
    int result;  // 0: a transport failure
};

class RoomFaultTest : public MenuTranningRoomTest,
                      public ::testing::WithParamInterface<RoomFault> {};

TEST_P(RoomFaultTest, AnActionTheServerRefusedLeavesRoomsAndBalancesAlone) {
    const RoomFault& fault = GetParam();
    // Room 3 is running, for finishing and cancelling; room 4 stands at level 1, so it can still
    // be upgraded. The checks at the end look at both, whichever was acted on.
    rooms->setRooms({runningRoom(3, kFeed), room(4, true, 1)});
    if (fault.result == 0)
        world.script(fault.service, testserver::Reply::withStatus(500));
    else
        world.scriptResult(fault.service, static_cast<int8_t>(fault.result), "no");
    open();
    if (fault.service == MenuTranningRoom::kInstant)
        screenOnTop->onInstant(buttonOf(3, "btnInstant"));
    else if (fault.service == MenuTranningRoom::kCancel)
        screenOnTop->onCancel(buttonOf(3, "btnCancel"));
    else
        screenOnTop->onUpgradeRoom(buttonOf(4, "btnUpgrade"));
    frames.step(2);
    ASSERT_TRUE(tapDialogButton(10));
    // Waiting for the call comes first: the lock count could read zero before the request has gone
    // out, and the test would then check an untouched screen.
    ASSERT_TRUE(pumpUntil([&] { return !world.callsTo(fault.service).empty(); }));
    ASSERT_TRUE(pumpUntil([&] { return screenOnTop->getWebLockCount() == 0; }));
    drain();
    frames.step(2);
    EXPECT_EQ(roomOf(3)->TrainMode, 1);
    EXPECT_EQ(roomOf(4)->RoomLevel, 1);
    EXPECT_EQ(user().HardMoney, 100);
    EXPECT_EQ(animationOf(3), "intrainning");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RoomFaultTest,
    ::testing::Values(RoomFault{"InstantRefused", MenuTranningRoom::kInstant, 2},
                      RoomFault{"InstantNegative", MenuTranningRoom::kInstant, -5},
                      RoomFault{"CancelRefused", MenuTranningRoom::kCancel, 2},
                      RoomFault{"CancelLost", MenuTranningRoom::kCancel, 0},
                      RoomFault{"UpgradeRefused", MenuTranningRoom::kUpgradeRoom, 2},
                      RoomFault{"UpgradeLost", MenuTranningRoom::kUpgradeRoom, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuTranningRoomTest, ACancelledStartLeavesTheRoomStandingBy) {
    rooms->setRooms({room(3, true)});
    kickvale::transport::startTrainroom::Response late;
    // The delay keeps the request pending, so its state can be changed below before the reply
    // arrives.
    world.script(MenuTranningRoom::kStartRoom, testserver::Reply::record(late).delayed(300));
    open();
    place(3, kFeed);
    screenOnTop->onNormailTrain(buttonOf(3, "btnNormal"));
    // The mode is already 1 without a reply, and this early change is what the cancelling has to
    // undo.
    ASSERT_EQ(roomOf(3)->TrainMode, 1);
    ASSERT_EQ(screenOnTop->getHttpResponceIds().size(), 1u);
    // Marks the pending response as cancelled by hand. The screen has to notice this on a later
    // frame and drop the id from its list.
    QuorvelLib::HttpManager::sharedHttpManager()
        ->peekResponce(screenOnTop->getHttpResponceIds()[0])
        ->setstate(HttpResponceStateCanceled);
    ASSERT_TRUE(pumpUntil([&] { return screenOnTop->getHttpResponceIds().empty(); }));
    drain();
    // Only the start is undone: the mode returns to 0, while the card stays in the room ready for
    // another try and no coins are taken.
    EXPECT_EQ(roomOf(3)->TrainMode, 0);
    EXPECT_EQ(roomOf(3)->TrainPlayerId, kFeed);
    EXPECT_EQ(user().SoftMoney, 5000);
}

}  // namespace

namespace {

// Reuses the room tests' setup and chooserButton, but opens the chooser directly. The room screen
// is not opened here, so helpers that go through screenOnTop must not be used.
class MenuChoosePlayerCardTest : public MenuTranningRoomTest {
protected:
    // Card marks have to be set before this call, since they decide which grid a card goes to. The
    // frames let the grids fill and get cells, which chooserButton needs.
    MenuChoosePlayerCard* openChooser() {
        chooser = MenuChoosePlayerCard::create();
        EXPECT_NE(chooser, nullptr);
        push(chooser);
        frames.step(3);
        return chooser;
    }
    // Searches one grid only, because which grid a card lands in is part of what is tested.
    QuorvelLib::ZelkItemData* rowIn(const char* grid, int id) const {
        auto* g = chooser->getControlByName<QuorvelLib::ZelkGrid>(grid);
        for (const auto& entry : g->getItemContainer()->getItemDatas())
            if (entry->getGUID() == id) return entry.get();
        return nullptr;
    }
    // A key that was never set counts as not shown. The row itself must not be null.
    static bool shown(QuorvelLib::ZelkItemData* row, const char* key) {
        auto value = row->getValue(key);
        return value && value->getBoolValue();
    }

    static int redOf(QuorvelLib::ZelkItemData* row) {
        return row->getValue("level.Color")->getColorValue().r;
    }
    // Red alone cannot tell the colours apart, since white has full red too; green is 0 for red
    // and 255 for white.
    static int greenOf(QuorvelLib::ZelkItemData* row) {
        return row->getValue("level.Color")->getColorValue().g;
    }

    MenuChoosePlayerCard* chooser = nullptr;
};

TEST_F(MenuChoosePlayerCardTest, LineUpCardsAndOthersGoToTheirGridsWithTheirMarks) {
    setLevel(3);
    addCard(30, 2);
    // 0x11 joins the line-up mark and the room mark 0x10 on one card, the case in which the marks
    // could contradict each other.
    ferv::GlobalData::sharedGlobalData()->setPlayerStates({{kFeed, 0x11}});
    openChooser();
    // In a line-up and in a room: "using" and "locked", never "training".
    QuorvelLib::ZelkItemData* both = rowIn("gridFT", kFeed);
    ASSERT_NE(both, nullptr);
    EXPECT_TRUE(shown(both, "using.Visible"));
    EXPECT_TRUE(shown(both, "locked.Visible"));
    EXPECT_FALSE(shown(both, "training.Visible"));
    // The card is visible in the grid but locked, so the tap must select nothing.
    chooser->onCardPlayer(chooserButton(chooser, kFeed), 32);
    EXPECT_EQ(chooser->getSelectedRow(), nullptr);
    // Level 3 at user level 3 is red; level 2 is white.
    QuorvelLib::ZelkItemData* equal = rowIn("gridFT", kFeed);
    QuorvelLib::ZelkItemData* below = rowIn("gridSub", 30);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(redOf(equal), 255);
    EXPECT_EQ(greenOf(equal), 0);
    EXPECT_EQ(greenOf(below), 255);
    EXPECT_EQ(rowIn("gridSub", kCardId) != nullptr, true);
}

TEST_F(MenuChoosePlayerCardTest, ASecondTapMovesTheSelection) {
    addCard(30, 2);
    openChooser();
    // Neither card is marked, so both taps are accepted and the second has to clear the first
    // row's highlight.
    chooser->onCardPlayer(chooserButton(chooser, kFeed), 32);
    chooser->onCardPlayer(chooserButton(chooser, 30), 32);
    ASSERT_NE(chooser->getSelectedRow(), nullptr);
    EXPECT_EQ(chooser->getSelectedRow()->getGUID(), 30);
    EXPECT_FALSE(shown(rowIn("gridSub", kFeed), "selected.Visible"));
    EXPECT_TRUE(shown(rowIn("gridSub", 30), "selected.Visible"));
    EXPECT_TRUE(shown(rowIn("gridSub", 30), "btnDetail.Visible"));
}

TEST_F(MenuChoosePlayerCardTest, ConfirmingWithoutASelectionKeepsTheChooserOpen) {
    openChooser();
    chooser->onOk(nullptr);
    frames.step(2);
    EXPECT_TRUE(ferv::ConfirmDialog::isShowing());
    // -1 means that no card was chosen, the same value a room uses for having none.
    EXPECT_EQ(chooser->getSelectPlayerId(), -1);
}

TEST_F(MenuChoosePlayerCardTest, TheDetailButtonShowsTheChosenCardViewOnly) {
    addCard(30, 2);
    openChooser();
    chooser->onCardPlayer(chooserButton(chooser, 30), 32);
    QuorvelLib::ZelkItem* cell = rowIn("gridSub", 30)->getLinkItem();
    ASSERT_NE(cell, nullptr);
    // The open mode is static and outlives a screen. Starting from 2 shows that the chooser sets
    // it to 0 itself and does not rely on what was left there.
    ferv::MenuPlayerDetail::s_openMode = 2;
    chooser->onCardDetail(cell->getControlByName("btnDetail"));
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuPlayerDetail>());
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 0);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getCurPlayer().PlayerId, 30);
}

TEST_F(MenuTranningRoomTest, LeavingTheChooserPlacesNothing) {
    rooms->setRooms({room(3, true)});
    open();
    screenOnTop->onSelectPlayer(buttonOf(3, "btnSelectPlayer"));
    frames.step(2);
    auto* chooser = dynamic_cast<MenuChoosePlayerCard*>(top());
    ASSERT_NE(chooser, nullptr);
    chooser->onCardPlayer(chooserButton(chooser, kFeed), 32);
    // A card is selected but not confirmed, so going back has to drop it: no card in the room and
    // no mark on it.
    chooser->onBack(nullptr);
    frames.step(2);
    ASSERT_TRUE(topIs<MenuTranningRoom>());
    EXPECT_EQ(roomOf(3)->TrainPlayerId, -1);
    EXPECT_EQ(stateOf(kFeed), 0);
    EXPECT_EQ(animationOf(3), "empty");
}

}  // namespace
