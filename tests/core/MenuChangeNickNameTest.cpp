// The nickname change against the game world: the names it refuses before
// sending, the price in and outside the tutorial, the forced rename that
// leads home with its visit log, a random name sent as proposed, and a
// refusal that changes nothing.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ScreenBaseFixture.h"
#include "core/home/MenuChangeNickName.h"
#include "core/home/MenuMain.h"
#include "core/state/RecordFiles.h"
#include "engine/TimelineManager.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/util/DeviceId.h"
#include "setName_types.h"
#include "tools/testserver/ProfileServices.h"
#include "userVisitLog_types.h"

namespace {

namespace tr = kickvale::transport;

// Set apart from the starting 100 diamonds, so a paid rename leaves 60 and a balance of kPrice - 1
// = 39 is just too little.
constexpr int32_t kPrice = 40;

// Shared ground for the rename tests. The name lives in three places (user, team, active login),
// and all three get known values in SetUp so that a test can tell which of them a rename or a
// refusal touched.
class MenuChangeNickNameTest : public screenbase::ScreenBaseFixture {
protected:
    void SetUp() override {
        ScreenBaseFixture::SetUp();
        profiles = std::make_unique<testserver::ProfileServices>(world);
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        for (int id : {111, 112, 113})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        data->getGlobalVals().__set_ChangeNameCostHardMoney(kPrice);
        user().__set_Name("Tester");
        user().__set_HardMoney(100);
        // Differs from the user's name on purpose: a successful rename must overwrite it with the
        // new name, a refusal must leave this one.
        data->getUserTeam().__set_Name("Tester FC");
        data->getAccountSystem().ActiveLoginInfo.__set_UserName("Tester");
        // The tutorial switch is static and outlives a test, so it is put back both here and in
        // TearDown; otherwise one test's tutorial would change the price and timeline of the next.
        QuorvelLib::ZelkTutorial::s_enableTutorial = false;
    }
    void TearDown() override {
        QuorvelLib::ZelkTutorial::s_enableTutorial = false;
        nick = nullptr;
        ScreenBaseFixture::TearDown();
    }

    // Creation is split so that the forced flag is set before doinit builds the screen; the
    // starting timeline is already running when open returns.
    void open(bool forced = false) {
        nick = ferv::MenuChangeNickName::create_noinit();
        ASSERT_NE(nick, nullptr);
        nick->setForceSet(forced);
        ASSERT_NE(nick->doinit(), nullptr);
        push(nick);
        frames.step(2);
    }
    QuorvelLib::ZelkTextEditBox* box() const {
        return nick->getControlByName<QuorvelLib::ZelkTextEditBox>("edtNickName");
    }
    // Taps the named control and runs six frames so the press can take effect before the caller
    // looks at the result. A missing control fails with its name.
    void press(const char* button) {
        engine::Node* node = nick->getControlByName(button);
        ASSERT_NE(node, nullptr) << button;
        taps.tapNode(node);
        frames.step(6);
    }
    // Puts the text into the box directly, without the keyboard, then confirms as the player
    // would.
    void enterAndConfirm(const std::string& name) {
        box()->setText(name);
        press("btnOk");
    }
    // Ready for the next press: this screen holds no request lock and touch is on. A tap while
    // input is locked would be lost.
    bool idle() const { return nick->getWebLockCount() == 0 && touchEnabled(); }
    // The names as the server decoded them from the rename calls, so a test can check both the
    // number of calls and the exact text.
    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const auto& request : world.requests<tr::setName::Request>(1602))
            names.push_back(request.Name);
        return names;
    }

    std::unique_ptr<testserver::ProfileServices> profiles;
    ferv::MenuChangeNickName* nick = nullptr;
};

// A name and a balance that must be stopped on the client, with the dialog expected: its title,
// message and button codes.
struct RefusedCase {
    const char* name;
    std::string entered;
    int32_t diamonds;
    std::string title;
    std::string message;
    std::vector<int> buttons;
};

class NicknameRefusedTest : public MenuChangeNickNameTest,
                            public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(NicknameRefusedTest, RefusedBeforeSendingWithItsDialog) {
    const RefusedCase& c = GetParam();
    user().__set_HardMoney(c.diamonds);
    open();
    enterAndConfirm(c.entered);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(labelOf(dialog(), "title"), c.title);
    EXPECT_EQ(labelOf(dialog(), "msg"), c.message);
    EXPECT_EQ(dialog()->getButtonCodes(), c.buttons);
    // Any call sent by mistake gets time to reach the world first; without this the empty list
    // below would prove little.
    drain();
    EXPECT_TRUE(sentNames().empty());
    EXPECT_EQ(user().Name, "Tester");
}

// The balance in the last row is 39 against a price of 40, one short. Its dialog has a second
// button, code 30, which the two rows about the name itself lack.
INSTANTIATE_TEST_SUITE_P(
    Names, NicknameRefusedTest,
    ::testing::Values(
        // The same name is refused before the price is even looked at.
        RefusedCase{"CurrentNameWhileShort", "Tester", 0, "T110", "T111", {0}},
        RefusedCase{"EmptyName", "", 100, "T112", "T113", {0}},
        RefusedCase{"ShortOfDiamonds", "Newcomer", kPrice - 1, "T110", "T163", {0, 30}}),
    [](const auto& row) { return std::string(row.param.name); });

// The tutorial spares the player the deduction but not the check: with 39 diamonds the rename is
// refused there as well.
TEST_F(MenuChangeNickNameTest, ShortOfDiamondsIsRefusedInTheTutorialToo) {
    QuorvelLib::ZelkTutorial::s_enableTutorial = true;
    user().__set_HardMoney(kPrice - 1);
    open();
    enterAndConfirm("Newcomer");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(labelOf(dialog(), "msg"), "T163");
    drain();
    EXPECT_TRUE(sentNames().empty());
}

// The same unforced rename with the tutorial off and on, with the timeline the screen starts on
// and the balance it must leave.
struct RenameCase {
    const char* name;
    bool tutorial;
    int32_t diamondsAfter;
    const char* timeline;
};

class NicknameRenameTest : public MenuChangeNickNameTest,
                           public ::testing::WithParamInterface<RenameCase> {};

TEST_P(NicknameRenameTest, RenameStoresTheNameAndDeductsOnlyOutsideTheTutorial) {
    const RenameCase& c = GetParam();
    QuorvelLib::ZelkTutorial::s_enableTutorial = c.tutorial;
    open();
    EXPECT_EQ(nick->getAnimationManager()->getRunningSequenceName(), c.timeline);
    enterAndConfirm("Night Owl");
    // An unforced rename closes the screen and returns to the one below, in the tutorial too.
    ASSERT_TRUE(pumpUntil([&] { return top() == screen; }));
    EXPECT_EQ(sentNames(), std::vector<std::string>{"Night Owl"});
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    EXPECT_EQ(user().Name, "Night Owl");
    EXPECT_EQ(data->getUserTeam().Name, "Night Owl");
    EXPECT_EQ(data->getAccountSystem().ActiveLoginInfo.UserName, "Night Owl");
    EXPECT_EQ(user().HardMoney, c.diamondsAfter);
    // Without the forced flag, a rename leaves the tutorial switch as it was.
    EXPECT_EQ(QuorvelLib::ZelkTutorial::s_enableTutorial, c.tutorial);
    tr::getAccountUserList::AccountSystem saved;
    // Read back from the save file, which shows that the new login name was written out and not
    // just changed in memory.
    ASSERT_TRUE(ferv::RecordFiles::loadSaveFile(saved, ferv::GlobalData::kAccountSystemFile, "t"));
    EXPECT_EQ(saved.ActiveLoginInfo.UserName, "Night Owl");
    // The visit log belongs to the forced rename; an ordinary one sends none.
    EXPECT_TRUE(world.callsTo(80000).empty());
}

// Outside the tutorial 100 - 40 = 60 diamonds remain; inside it the full 100 do.
INSTANTIATE_TEST_SUITE_P(Modes, NicknameRenameTest,
                         ::testing::Values(RenameCase{"Normal", false, 100 - kPrice, "fadein"},
                                           RenameCase{"Tutorial", true, 100, "firstInput"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuChangeNickNameTest, ForcedRenameEndsTheTutorialAndLeadsHome) {
    QuorvelLib::ZelkTutorial::s_enableTutorial = true;
    open(true);
    EXPECT_EQ(nick->getAnimationManager()->getRunningSequenceName(), "firstInput");
    enterAndConfirm("Night Owl");
    // The forced rename ends on the home screen, not on the screen below as an unforced one does.
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuMain>(); }));
    EXPECT_FALSE(QuorvelLib::ZelkTutorial::s_enableTutorial);
    // The tutorial was on when the reply came: nothing deducted here.
    EXPECT_EQ(user().HardMoney, 100);
    // The home screen has taken the nickname screen's place: opening had made the stack two deep,
    // and it still is.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 2u);
    // Waits for the first log, then drains, so that logs sent a little later are in the list
    // before it is filtered and counted.
    ASSERT_TRUE(pumpUntil([&] { return !world.callsTo(80000).empty(); }));
    drain();
    // The home screen reports its own steps beside this one.
    auto logs = world.requests<tr::userVisitLog::Request>(80000);
    // Steps 390 and 400 are dropped, since their number and timing are no concern here; exactly
    // one entry, step 380, must be left.
    logs.erase(std::remove_if(logs.begin(), logs.end(),
                              [](const auto& log) { return log.Step == 390 || log.Step == 400; }),
               logs.end());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].Step, 380);
    EXPECT_EQ(logs[0].UserId, testserver::GameWorld::kUserId);
    EXPECT_EQ(logs[0].UUID, QuorvelLib::getUserUID());
    EXPECT_EQ(logs[0].Comment, "");
    EXPECT_EQ(logs[0].ClientInfo.Token, kToken);
}

TEST_F(MenuChangeNickNameTest, RandomNameIsProposedAndSentAsItStands) {
    // The blanks at both ends are there to show that the name isn't trimmed, neither in the box
    // nor on its way to the server.
    profiles->setRandomName("  Lucky Seven ");
    open();
    press("btnRandom");
    // Text and idle state are both awaited: the proposal can be in the box while input is still
    // locked, and the press on OK would then go nowhere.
    ASSERT_TRUE(pumpUntil([&] { return box()->getText() == "  Lucky Seven " && idle(); }));
    EXPECT_TRUE(sentNames().empty());
    press("btnOk");
    ASSERT_TRUE(pumpUntil([&] { return top() == screen; }));
    EXPECT_EQ(sentNames(), std::vector<std::string>{"  Lucky Seven "});
}

// Three blanks aren't the empty name, so the check before sending lets them through, and the
// server here accepts them.
TEST_F(MenuChangeNickNameTest, NameOfBlanksIsLeftToTheServer) {
    open();
    enterAndConfirm("   ");
    ASSERT_TRUE(pumpUntil([&] { return top() == screen; }));
    EXPECT_EQ(sentNames(), std::vector<std::string>{"   "});
}

TEST_F(MenuChangeNickNameTest, RefusalKeepsNameAndDiamonds) {
    tr::setName::Response refused;
    // The result is positive, and the screen base fails a reply for negative results alone. So the
    // refusal gets as far as the nickname screen, whose dialog carries button 40 instead of the
    // base's 0.
    refused.__set_Result(3);
    refused.__set_Message("name taken");
    world.script(1602, testserver::Reply::record(refused));
    // Opened as forced, where success would lead home and send the log; the refusal must do
    // neither.
    open(true);
    enterAndConfirm("Night Owl");
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr && idle(); }));
    EXPECT_EQ(labelOf(dialog(), "msg"), "name taken");
    EXPECT_EQ(dialog()->getButtonCodes(), std::vector<int>{40});
    EXPECT_EQ(user().Name, "Tester");
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserTeam().Name, "Tester FC");
    EXPECT_EQ(user().HardMoney, 100);
    drain();
    EXPECT_TRUE(world.callsTo(80000).empty());
    frames.step(3);
    ASSERT_TRUE(tapDialogButton(40));
    // Closing the message returns to the nickname screen, so another name can be tried.
    EXPECT_EQ(top(), nick);
}

TEST_F(MenuChangeNickNameTest, BackClosesWithoutSending) {
    open();
    press("btnBack");
    // On failure, prints the type of the top screen and whether it is still the nickname screen.
    EXPECT_EQ(top(), screen) << typeid(*top()).name() << " " << (top() == nick);
    drain();
    EXPECT_TRUE(world.callsTo(1602).empty());
}

}  // namespace
