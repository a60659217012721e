// The overlay as the partner account service's listener, against the game
// world's login host: the idle dialog's answer with the partner's logout,
// the partner's events (a log-out back to the intro screen, a log-in asking
// for the account's game users), the pick among those users and the failure
// of that call.
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UpkeepFixture.h"
#include "core/home/MenuMain.h"
#include "engine/TransitionScene.h"
#include "getAccountUserList_types.h"
#include "platform/FakePlugins.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/MenuLoginFlow.h"
#include "support/LogCapture.h"

namespace {

namespace tr = kickvale::transport;
using ferv::NotificationScene;
using testserver::GameWorld;
using StringMap = std::map<std::string, std::string>;

// Feeds the overlay the idle dialog's answers and a fake partner plugin's login events, and checks
// what the client does with each. The fixture opens a home screen, lets its calls finish and marks
// the player as logged in. A test then calls the overlay's listener method and reads the scene
// stack, the account list in memory and in the save file, and the requests the game world
// received. A successful log-in has two stages: the account is stored at once without an active
// user, then the user list's reply picks a user or leads to the new-player screen.
constexpr int kUserList = NotificationScene::kAccountUserListService;
constexpr const char* kPartnerId = "partner-77";
constexpr const char* kPartnerToken = "partner-token-77";
constexpr int32_t kGType = 7;

class PartnerAccountTest : public coretest::UpkeepFixture {
protected:
    void SetUp() override {
        UpkeepFixture::SetUp();
        // The manager gets the address of a fixture member, so the log-in state a test sets on
        // `partner` later is the one the client reads.
        ferv::Account3rdManager::sharedAccount3rdManager()->setAccountManager(&partner);
        data()->getPackageSpecial().__set_GType(kGType);
        usePartnerAccounts(true);
        home = start(ferv::MenuMain::create());
        // The home screen's own calls on entry are over before a test begins.
        settle();
        // Starts each test as logged in, so a cleared flag afterwards is the work of the event
        // under test.
        live->setHasLogin(true);
    }
    static void usePartnerAccounts(bool on) { data()->getPackageSpecial().__set_Use3rdAccount(on); }

    // The intro screen alone on the stack, as a return to it leaves it.
    static ferv::MenuIntro* introAlone() {
        // A wrong stack size and a wrong screen type both give null, so a caller's single null
        // check covers the two.
        if (QuorvelLib::Director::getSceneStack().size() != 1) return nullptr;
        return dynamic_cast<ferv::MenuIntro*>(top());
    }
    // The account list as the save file holds it.
    static tr::getAccountUserList::AccountSystem saved() {
        // Loads into a fresh object, so the result comes from the file and cannot be satisfied by
        // a change made just in memory.
        ferv::GlobalData reread;
        reread.loadAccountSystem();
        return reread.getAccountSystem();
    }
    // The partner's log-in of kPartnerId.
    void partnerLogsIn() {
        // Must come before the event: the same event with no user logged in at the partner counts
        // as a log-out, as the NoPartnerUser row shows.
        partner.setLogined(true);
        StringMap info = {{"userId", kPartnerId}, {"token", kPartnerToken}, {"nickName", "Mia"}};
        live->onOperateResult(0, 0, &info);
    }

    platform::FakeAccountPlugin partner{"partner"};
    ferv::MenuMain* home = nullptr;
};

// ---- The idle dialog's answer ---------------------------------------------------------------

struct IdleAnswerCase {
    const char* name;
    int guid;
    int button;
    bool partnerAccounts;
    bool intro;
    // Expected number of logout calls on the plugin. It is separate from `intro` because without
    // partner accounts the intro still opens but the plugin is left alone.
    size_t partnerLogouts;
};

// GoogleTest finds this overload by argument type and prints the row's name on a failure instead
// of the struct's raw bytes.
void PrintTo(const IdleAnswerCase& c, std::ostream* os) { *os << c.name; }

class IdleAnswerTest : public PartnerAccountTest,
                       public ::testing::WithParamInterface<IdleAnswerCase> {};

TEST_P(IdleAnswerTest, AnyButtonOfTheIdleDialogReturnsToTheIntroAndLogsThePartnerOut) {
    const IdleAnswerCase& c = GetParam();
    // Overrides the fixture's setting for this row, after the home screen has been opened with
    // partner accounts on.
    usePartnerAccounts(c.partnerAccounts);
    // As the idle limit leaves it when the dialog opens.
    live->setHasLogin(false);
    // A value other than 0 lets both outcomes show: a return to the intro resets it to 0, while
    // the answer of another dialog must leave it at 300.
    live->setNoTouchTime(300.f);

    live->SolveConfirmDialogResult(c.guid, c.button, 0);
    frames.step();

    EXPECT_EQ(partner.count("logout"), c.partnerLogouts);
    if (!c.intro) {
        EXPECT_EQ(top(), home);
        EXPECT_FLOAT_EQ(live->getNoTouchTime(), 300.f);
        return;
    }
    ferv::MenuIntro* intro = introAlone();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->getFirstLunch());
    // The flag stays false here although the partner was logged out; it is true when the partner
    // itself reports the log-out.
    EXPECT_FALSE(intro->getFromLogout());
    EXPECT_FLOAT_EQ(live->getNoTouchTime(), 0.f);
}

// Button 3 gives the same result as the dialog's own button, so the guid decides and the button
// does not. With guid 1 even the right button changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Answers, IdleAnswerTest,
    ::testing::Values(
        IdleAnswerCase{"ItsButton", NotificationScene::kIdleDialogGuid,
                       NotificationScene::kIdleButton, true, true, 1u},
        IdleAnswerCase{"AnyOtherButton", NotificationScene::kIdleDialogGuid, 3, true, true, 1u},
        IdleAnswerCase{"WithoutPartnerAccounts", NotificationScene::kIdleDialogGuid,
                       NotificationScene::kIdleButton, false, true, 0u},
        IdleAnswerCase{"AnotherDialog", 1, NotificationScene::kIdleButton, true, false, 0u}),
    [](const ::testing::TestParamInfo<IdleAnswerCase>& row) { return row.param.name; });

// ---- The partner's events -------------------------------------------------------------------

enum class Outcome { Ignored, BackToIntro, FailedLogin, AsksForUsers };

// One event as the plugin reports it, with the log-in state the plugin claims at that moment.
// `operation` and `result` go to the listener unchanged.
struct EventCase {
    const char* name;
    int operation;
    int result;
    bool partnerLoggedIn;
    // None: a null map.
    std::optional<StringMap> info;
    Outcome outcome;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class AccountEventTest : public PartnerAccountTest,
                         public ::testing::WithParamInterface<EventCase> {};

TEST_P(AccountEventTest, ThePartnersEventsEndTheLoginOrAskForTheAccountsUsers) {
    const EventCase& c = GetParam();
    partner.setLogined(c.partnerLoggedIn);
    // Set beforehand so the outcomes differ visibly: a good log-in clears the flag, an ignored
    // event leaves it set.
    live->setUserCancelLogin(true);
    // The listener takes a pointer to a map that is not const, so it gets a local copy and the
    // shared row stays as written.
    StringMap info = c.info.value_or(StringMap());
    testsupport::LogCapture log;

    live->onOperateResult(c.operation, c.result, c.info ? &info : nullptr);

    // A reference to the live record, not a snapshot, so the checks below see what the event
    // changed.
    const tr::getAccountUserList::AccountSystem& accounts = data()->getAccountSystem();
    switch (c.outcome) {
        case Outcome::Ignored:
            // The frame and the drain give a delayed screen change or request time to appear, so
            // the checks that nothing happened mean something.
            frames.step();
            drain();
            EXPECT_EQ(top(), home);
            EXPECT_TRUE(live->getHasLogin());
            EXPECT_EQ(accounts.ActiveLoginInfo.UserId, GameWorld::kUserId);
            EXPECT_TRUE(live->getUserCancelLogin());
            EXPECT_EQ(callsOf(kUserList), 0u);
            return;
        case Outcome::BackToIntro:
        // The two outcomes leave the same state and differ in the log alone: bad log-in data
        // writes one line, a plain log-out writes none.
        case Outcome::FailedLogin: {
            frames.step();
            drain();
            ferv::MenuIntro* intro = introAlone();
            ASSERT_NE(intro, nullptr);
            EXPECT_FALSE(intro->getFirstLunch());
            EXPECT_TRUE(intro->getFromLogout());
            EXPECT_FALSE(live->getHasLogin());
            EXPECT_EQ(accounts.ActiveLoginInfo.UserId, -1);
            EXPECT_EQ(saved().ActiveLoginInfo.UserId, -1);
            // Incomplete log-in data must not leave a half-filled account behind. The row without
            // a token has a valid user id and still stores nothing.
            EXPECT_EQ(accounts.Accounts.count(kPartnerId), 0u);
            EXPECT_EQ(callsOf(kUserList), 0u);
            EXPECT_EQ(log.count("partner account:"), c.outcome == Outcome::FailedLogin ? 1u : 0u);
            for (const std::string& line : log.lines())
                EXPECT_EQ(line.find(kPartnerToken), std::string::npos) << "tokens are never logged";
            return;
        }
        case Outcome::AsksForUsers:
            break;
    }

    // The account is stored and the active login names it, before any reply.
    const std::string nickName = info.count("nickName") != 0 ? info.at("nickName") : "";
    EXPECT_FALSE(live->getUserCancelLogin());
    EXPECT_FALSE(live->getHasLogin());
    // The braces copy both lists, so one set of checks covers the record in memory and the one
    // read back from the save file.
    for (const tr::getAccountUserList::AccountSystem& list : {accounts, saved()}) {
        ASSERT_EQ(list.Accounts.count(kPartnerId), 1u);
        const ferv::GlobalData::AccountRecord& record = list.Accounts.at(kPartnerId);
        EXPECT_EQ(record.GUID, kPartnerId);
        EXPECT_EQ(record.GType, kGType);
        EXPECT_EQ(record.Token, kPartnerToken);
        EXPECT_EQ(record.NickName, nickName);
        // The active login already names the account but has no user yet. The user is filled in
        // when the reply to the list call is handled.
        EXPECT_EQ(list.ActiveLoginInfo.UserId, -1);
        EXPECT_EQ(list.ActiveLoginInfo.AccountId, kPartnerId);
    }
    EXPECT_EQ(live->getStringValues()[NotificationScene::kAccountIdKey], kPartnerId);
    // The loading hint holds input until the reply.
    EXPECT_TRUE(live->isWebLoadingShown());
    EXPECT_FALSE(touchEnabled());
    EXPECT_EQ(log.count("partner account:"), 0u);

    // Everything above had to hold before the reply; from here on the call has been answered and
    // its request can be read from the world.
    ASSERT_TRUE(answered());
    const std::vector<tr::getAccountUserList::Request> sent =
        world.requests<tr::getAccountUserList::Request>(kUserList);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries user 0, while the active login marks the missing user with -1.
    EXPECT_EQ(sent[0].UserId, 0);
    EXPECT_EQ(sent[0].GUID, kPartnerId);
    EXPECT_EQ(sent[0].Token, kPartnerToken);
    EXPECT_EQ(sent[0].GType, kGType);
    EXPECT_FALSE(sent[0].ReadOnly);
    EXPECT_EQ(sent[0].ClientInfo.AccountId, kPartnerId);
    // The world knows no users of this account.
    EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuCreateNewPlayer>(); }));
    EXPECT_FALSE(live->isWebLoadingShown());
}

const StringMap kFull = {{"userId", kPartnerId}, {"token", kPartnerToken}, {"nickName", "Mia"}};
const StringMap kNoUserId = {{"token", kPartnerToken}, {"nickName", "Mia"}};
const StringMap kNoToken = {{"userId", kPartnerId}, {"nickName", "Mia"}};
// A token of a single space counts as missing, so this map ends the log-in just as the one without
// a token does.
const StringMap kBlankToken = {{"userId", kPartnerId}, {"token", " "}, {"nickName", "Mia"}};
// The nick name is the optional field: without it the log-in goes on and the record's nick name is
// empty.
const StringMap kNoNickName = {{"userId", kPartnerId}, {"token", kPartnerToken}};

// In these rows operation 0 is acted on, with results 0, 1 and 2; operations 1 and 4 and result 5
// are ignored. Operation 4 with no partner user is still ignored, so the operation is judged
// before the log-in state. A null map is an error with result 0, but with result 2 it is a plain
// return to the intro.
INSTANTIATE_TEST_SUITE_P(
    Events, AccountEventTest,
    ::testing::Values(
        EventCase{"OtherOperation", 1, 0, true, kFull, Outcome::Ignored},
        EventCase{"OtherOperationLoggedOut", 4, 1, false, kFull, Outcome::Ignored},
        EventCase{"NoPartnerUser", 0, 0, false, kFull, Outcome::BackToIntro},
        EventCase{"LoggedOutThere", 0, 1, true, kFull, Outcome::BackToIntro},
        EventCase{"LoginFailedThere", 0, 2, true, std::nullopt, Outcome::BackToIntro},
        EventCase{"OtherResult", 0, 5, true, kFull, Outcome::Ignored},
        EventCase{"LoggedIn", 0, 0, true, kFull, Outcome::AsksForUsers},
        EventCase{"LoggedInWithoutANickName", 0, 0, true, kNoNickName, Outcome::AsksForUsers},
        EventCase{"LoggedInWithANullMap", 0, 0, true, std::nullopt, Outcome::FailedLogin},
        EventCase{"LoggedInWithoutAUserId", 0, 0, true, kNoUserId, Outcome::FailedLogin},
        EventCase{"LoggedInWithoutAToken", 0, 0, true, kNoToken, Outcome::FailedLogin},
        EventCase{"LoggedInWithABlankToken", 0, 0, true, kBlankToken, Outcome::FailedLogin}),
    [](const ::testing::TestParamInfo<EventCase>& row) { return row.param.name; });

// ---- The account's users --------------------------------------------------------------------

struct PickCase {
    const char* name;
    // Login times by user id, as the login host lists the account's users.
    std::map<int32_t, int32_t> loginTimes;
    // Another account on the device with a later user.
    bool otherAccount;
    // -1: none, the new-player screen.
    int32_t picked;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class UserPickTest : public PartnerAccountTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(UserPickTest, TheAccountsLatestUserLogsInOrANewPlayerIsMade) {
    const PickCase& c = GetParam();
    // This user's login time of 100000 beats the largest time in the rows, 9. A pick that looked
    // across accounts would choose 900 and fail the test.
    constexpr int32_t kOtherUser = 900;
    if (c.otherAccount) {
        ferv::GlobalData::AccountRecord other;
        other.__set_GUID("other-account");
        other.__set_Token("other-token");
        ferv::GlobalData::LoginInfo later;
        later.__set_UserId(kOtherUser);
        later.__set_LoginTime(100000);
        later.__set_ServerId(GameWorld::kServerId);
        other.Users[kOtherUser] = later;
        data()->getAccountSystem().Accounts["other-account"] = other;
    }
    testserver::UpkeepServices::Users users;
    for (const auto& entry : c.loginTimes) {
        ferv::GlobalData::LoginInfo user;
        user.__set_UserId(entry.first);
        user.__set_LoginTime(entry.second);
        user.__set_ServerId(GameWorld::kServerId);
        // Each user gets a token of its own, so the token check at the end proves that the picked
        // user's login data became active, not just its id.
        user.__set_GameToken("game-token-" + std::to_string(entry.first));
        users[entry.first] = user;
    }
    // Must be set before the log-in, because the list call that the log-in sends is answered from
    // these users.
    services.setAccountUsers(kPartnerId, users);

    partnerLogsIn();
    ASSERT_TRUE(settle());

    const tr::getAccountUserList::AccountSystem& accounts = data()->getAccountSystem();
    ASSERT_EQ(accounts.Accounts.count(kPartnerId), 1u);
    const ferv::GlobalData::AccountRecord& account = accounts.Accounts.at(kPartnerId);
    ASSERT_EQ(account.Users.size(), c.loginTimes.size());
    for (const auto& entry : account.Users) {
        // The users built above were given neither an account id nor a type, yet the stored ones
        // must have both.
        EXPECT_EQ(entry.second.AccountId, kPartnerId);
        EXPECT_EQ(entry.second.GType, kGType);
    }
    EXPECT_EQ(saved().Accounts.at(kPartnerId).Users.size(), c.loginTimes.size());

    if (c.picked < 0) {
        // The transition runs for a limited time, so the loop stops at the first moment it is the
        // running scene; later its duration and incoming screen could not be read.
        ASSERT_TRUE(pumpUntil([] {
            return dynamic_cast<engine::TransitionFadeUp*>(
                       engine::Director::getInstance()->getRunningScene()) != nullptr;
        }));
        auto* fade = static_cast<engine::TransitionFadeUp*>(
            engine::Director::getInstance()->getRunningScene());
        EXPECT_FLOAT_EQ(fade->getDuration(), NotificationScene::kCreatePlayerFadeSeconds);
        EXPECT_NE(dynamic_cast<ferv::MenuCreateNewPlayer*>(fade->getInScene()), nullptr);
        // The stack already has the new screen on top while the engine still runs the transition.
        EXPECT_TRUE(topIs<ferv::MenuCreateNewPlayer>());
        EXPECT_EQ(accounts.ActiveLoginInfo.UserId, -1);
        return;
    }
    // The login flow alone, for the picked user of this account.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
    EXPECT_TRUE(topIs<ferv::MenuLoginFlow>());
    EXPECT_EQ(accounts.ActiveLoginInfo.UserId, c.picked);
    EXPECT_EQ(accounts.ActiveLoginInfo.AccountId, kPartnerId);
    EXPECT_EQ(accounts.ActiveLoginInfo.GType, kGType);
    EXPECT_EQ(accounts.ActiveLoginInfo.GameToken, "game-token-" + std::to_string(c.picked));
    EXPECT_EQ(saved().ActiveLoginInfo.UserId, c.picked);
}

// The highest login time wins and a tie goes to the lowest id: with times 5, 9 and 9 for users
// 101, 102 and 103 the pick is 102. An account without users gives -1 even when another account on
// the device has one.
INSTANTIATE_TEST_SUITE_P(
    Users, UserPickTest,
    ::testing::Values(
        PickCase{"LatestLoginFirstOfATie", {{101, 5}, {102, 9}, {103, 9}}, false, 102},
        PickCase{"NoLoginTimesLowestId", {{104, 0}, {102, 0}}, false, 102},
        PickCase{"NegativeLoginTimesLowestId", {{105, -3}, {103, -1}}, false, 103},
        PickCase{"OnlyItsOwnUsers", {{101, 5}}, true, 101}, PickCase{"NoUsers", {}, false, -1},
        PickCase{"NoUsersBesideAnotherAccount", {}, true, -1}),
    [](const ::testing::TestParamInfo<PickCase>& row) { return row.param.name; });

// The two failures differ on purpose. A refusal shows the server's message and keeps the account
// as the active login; a failed call logs the player out and returns to the intro. Both must take
// the loading hint away, or input would stay held.
TEST_F(PartnerAccountTest, AFailedUserListEndsTheLoginAndARefusalSaysWhy) {
    // A refusal: the server's message, and the client stays where it is.
    world.scriptResult(kUserList, -7, "account closed");
    partnerLogsIn();
    ASSERT_TRUE(answered());
    frames.step();
    ASSERT_NE(dialogOnTop(), nullptr);
    EXPECT_EQ(labelOf(dialogOnTop(), "msg"), "account closed");
    EXPECT_FALSE(live->isWebLoadingShown());
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.AccountId, kPartnerId);

    // A failed call: logged out, back to the intro screen.
    world.script(kUserList, testserver::Reply::withStatus(500));
    // The second log-in starts with the refusal's dialog still open, and the intro must
    // nevertheless end up alone on the stack.
    partnerLogsIn();
    ASSERT_TRUE(answered());
    frames.step();
    ferv::MenuIntro* intro = introAlone();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->getFirstLunch());
    EXPECT_FALSE(intro->getFromLogout());
    EXPECT_FALSE(live->getHasLogin());
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.UserId, -1);
    EXPECT_EQ(saved().ActiveLoginInfo.UserId, -1);
    EXPECT_FALSE(live->isWebLoadingShown());
    // Touch is checked one frame after the hint has gone, not in the same frame.
    frames.step();
    EXPECT_TRUE(touchEnabled());
}

}  // namespace
