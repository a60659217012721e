// The account list of the client state: what a save keeps, how users are
// added and refreshed, and where a login or a logout leads. The save folder
// is the fixture's writable folder; the written file is decoded back.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/NotificationScene.h"
#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "getAccountUserList_types.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "screens/account/MenuAccountEnter.h"
#include "screens/account/MenuLoginFlow.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace ga = kickvale::transport::getAccountUserList;
using ferv::GlobalData;
using QuorvelLib::Director;
using testsupport::LogCapture;

// The tests fill the account record of a local GlobalData, run one operation and compare the
// record in memory with the file it wrote. Accounts sit in a map by key, each with its users by
// id, and the active login is a separate copy that a save writes back into an account. Login also
// changes process-wide state, the scene stack and the server table, which the fixture resets
// around each test. The builders here make complete entries, so a test states only the fields it
// is about.
ga::LoginInfo user(int id, const char* name, const char* profile = "", int16_t server = 1) {
    ga::LoginInfo info;
    info.__set_UserId(id);
    info.__set_UserName(name);
    info.__set_Profile(profile);
    info.__set_ServerId(server);
    info.__set_GameToken(std::string("game-token-") + name);
    return info;
}

// Sets what a save requires of an account besides its key. The map key is given separately by the
// test, so the two can be made to disagree.
ga::AccountRecord account(const char* guid, const char* token) {
    ga::AccountRecord record;
    record.__set_GUID(guid);
    record.__set_Token(token);
    return record;
}

class GlobalDataAccountsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The scene stack and the server outlive a test. They are reset on the way in and again on
        // the way out, so neither an earlier suite nor a later one can affect the result.
        resetStack();
        resetServer();
        // Server 3 is the only one listed. A user built with the default server 1, or with 99, is
        // therefore on a server that cannot be found.
        ferv::GlobalData::ServerListMap servers;
        servers[3].__set_Name("Server Three");
        servers[3].__set_Host("http://game3.example:8080");
        data.setId2ServerList(servers);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        resetStack();
        resetServer();
    }
    static void resetStack() {
        Director::s_sceneStack.clear();
        Director::s_forceTransition = false;
    }
    static void resetServer() {
        ferv::Server* server = ferv::Server::sharedServer();
        // Host and flag go back first and the table is rebuilt last, because the URLs derive from
        // the host; in the other order they would still point at the previous one.
        server->setHostIp(ferv::Server::kNotInited);
        server->setInited(false);
        server->refreshUrls();
    }
    // A first screen on both stacks, entered.
    void startScreen() {
        // Login replaces or clears scenes, so tests that log in need one running. The frame lets
        // it be entered.
        Director::runWithScene(QuorvelLib::Scene::create());
        frames.step();
    }
    std::string savePath() const {
        return resources.path() + "writable/Library/save/" + GlobalData::kAccountSystemFile;
    }
    // Empty when no file has been written, which lets a test compare the bytes before and after an
    // operation.
    std::string savedBytes() const {
        std::vector<unsigned char> bytes = testsupport::readFile(savePath());
        return std::string(bytes.begin(), bytes.end());
    }
    // Decodes the file anew on each call, so the checks see what is on disk and not the live
    // record that the test has just edited.
    ga::AccountSystem saved() const {
        const std::string bytes = savedBytes();
        ga::AccountSystem record;
        EXPECT_FALSE(bytes.empty()) << "no account file written";
        Thriftserialize::deserialize(&record, bytes.data(), static_cast<int>(bytes.size()));
        return record;
    }

    // A separate instance, not the shared one, so accounts do not leak from one test into the
    // next.
    GlobalData data;
};

TEST_F(GlobalDataAccountsTest, SaveDropsAccountsWithoutKeyTokenOrGuidAndWritesTheActiveLoginBack) {
    auto& accounts = data.getAccountSystem().Accounts;
    // Keys made of whitespace count as missing, even though these two accounts have a GUID and a
    // token. The next two each lack just one of those, so each condition is tested by itself.
    accounts["  "] = account("g-blank", "t");
    accounts["\t\r\n"] = account("g-white", "t");
    accounts["no-token"] = account("no-token", "");
    accounts["no-guid"] = account("", "t");
    accounts["a1"] = account("a1", "t1");
    accounts["a1"].Users[7] = user(7, "Old");
    accounts["a2"] = account("a2", "t2");
    // User 7 is in both accounts, and the active login is user 7 as well. Written back to each
    // match, the new name would overwrite Other too.
    accounts["a2"].Users[7] = user(7, "Other");
    data.getAccountSystem().ActiveLoginInfo = user(7, "Now", "p9.png", 3);

    data.saveAccountSystem();

    const ga::AccountSystem file = saved();
    // Map order is key order, so the list can be compared whole: four of the six accounts are gone
    // and nothing else was added.
    std::vector<std::string> keys;
    for (const auto& entry : file.Accounts) keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"a1", "a2"}));
    // Only the first account in key order takes the active login.
    EXPECT_EQ(file.Accounts.at("a1").Users.at(7).UserName, "Now");
    EXPECT_EQ(file.Accounts.at("a1").Users.at(7).Profile, "p9.png");
    EXPECT_EQ(file.Accounts.at("a2").Users.at(7).UserName, "Other");
    EXPECT_EQ(file.ActiveLoginInfo.UserId, 7);
}

// Three calls on one GUID: a first user, a second one with a new token, then the first id again
// under a new name. The result must be one account with two users and the later token.
TEST_F(GlobalDataAccountsTest, AddingAUserKeepsTheStoredUsersAndReplacesTheSameId) {
    ga::AccountRecord first = account("g1", "t1");
    ga::LoginInfo kim = user(1, "Kim");
    data.addAccountUser(first, kim);
    // This record knows nothing of Kim. Storing it as it stands would drop him, so the stored
    // users have to be merged in before it replaces the old account.
    ga::AccountRecord again = account("g1", "t1-new");
    ga::LoginInfo lee = user(2, "Lee");
    data.addAccountUser(again, lee);
    ga::AccountRecord third = account("g1", "t1-new");
    ga::LoginInfo kimRenamed = user(1, "Kim II");
    data.addAccountUser(third, kimRenamed);

    const ga::AccountSystem file = saved();
    ASSERT_EQ(file.Accounts.size(), 1u);
    const ga::AccountRecord& stored = file.Accounts.at("g1");
    EXPECT_EQ(stored.Token, "t1-new");
    ASSERT_EQ(stored.Users.size(), 2u);
    EXPECT_EQ(stored.Users.at(1).UserName, "Kim II");
    EXPECT_EQ(stored.Users.at(2).UserName, "Lee");
    // The caller's record was given the users already stored.
    EXPECT_EQ(third.Users.size(), 2u);
}

// The fresh list decides who remains: of the stored users 1, 2 and 3, the third is missing from it
// and goes, while 5 is new and comes in. Stored values serve only to fill gaps in the fresh
// entries.
TEST_F(GlobalDataAccountsTest, RefreshKeepsTheStoredNameAndPictureOfAnEntryWithoutOne) {
    auto& accounts = data.getAccountSystem().Accounts;
    accounts["g1"] = account("g1", "t1");
    accounts["g1"].Users[1] = user(1, "Kim", "kim.png");
    // The fresh entry for user 1 has no profile id, so finding 40 afterwards shows that the id is
    // carried over together with the picture.
    accounts["g1"].Users[1].__set_ProfileId(40);
    accounts["g1"].Users[2] = user(2, "Lee", "lee.png");
    accounts["g1"].Users[3] = user(3, "Gone", "gone.png");
    data.getAccountSystem().ActiveLoginInfo = user(2, "Lee", "lee.png");

    GlobalData::LoginInfoMap fresh;
    fresh[1] = user(1, "", "");
    // The status exists only in the fresh entry. It must survive the filling in of the old name
    // and picture.
    fresh[1].__set_ServerStatus(4);
    fresh[2] = user(2, "Lee New", "new.png");
    fresh[2].__set_ServerStatus(2);
    fresh[5] = user(5, "Park", "");
    data.refreshAccountUserList("g1", fresh);

    const auto& users = data.getAccountSystem().Accounts.at("g1").Users;
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users.at(1).UserName, "Kim");
    EXPECT_EQ(users.at(1).Profile, "kim.png");
    EXPECT_EQ(users.at(1).ProfileId, 40);
    EXPECT_EQ(users.at(1).ServerStatus, 4);
    EXPECT_EQ(users.at(2).Profile, "new.png");
    EXPECT_EQ(users.at(5).UserName, "Park");
    EXPECT_EQ(fresh.at(1).UserName, "Kim") << "the caller's map is filled in too";
    // The active login is a copy of user 2, not a reference into the map, so the refresh has to
    // update its status separately.
    EXPECT_EQ(data.getAccountSystem().ActiveLoginInfo.ServerStatus, 2);
    EXPECT_TRUE(testsupport::readFile(savePath()).empty()) << "a refresh saves nothing";

    // A GUID without an account is ignored. Looking it up with the map's index operator would have
    // created an empty account, which the count rules out.
    GlobalData::LoginInfoMap unknown;
    unknown[9] = user(9, "X");
    data.refreshAccountUserList("nobody", unknown);
    EXPECT_EQ(data.getAccountSystem().Accounts.count("nobody"), 0u);
}

TEST_F(GlobalDataAccountsTest, LoginOnAServerMissingFromTheListGoesToAccountEntryAndSavesNothing) {
    startScreen();
    data.getAccountSystem().Accounts["g1"] = account("g1", "t1");
    // Puts a file on disk first, so that equal bytes later mean the login did not rewrite it,
    // rather than that there was no file.
    data.saveAccountSystem();
    const std::string before = savedBytes();

    // Server 99 is not in the list, so there is no host to connect to.
    ga::LoginInfo chosen = user(5, "Kim", "", 99);
    data.login(chosen, false);
    // The choice is kept in memory even though it is not saved.
    EXPECT_EQ(data.getAccountSystem().ActiveLoginInfo.UserId, 5);
    // Checked before the next frame: touches are already off while the change of scene is still
    // pending.
    EXPECT_FALSE(engine::Director::getInstance()->isTouchEnabled());
    frames.step();
    EXPECT_NE(dynamic_cast<ferv::MenuAccountEnter*>(Director::getCurrentScene()), nullptr);
    EXPECT_EQ(Director::getSceneStack().size(), 1u);
    EXPECT_EQ(savedBytes(), before);
    EXPECT_EQ(ferv::Server::sharedServer()->getHostIp(), ferv::Server::kNotInited);
}

TEST_F(GlobalDataAccountsTest, LoginOnAListedServerPointsTheTableThereAndOpensTheLoginFlow) {
    // Both ways of opening the flow share the checks and differ in the depth of the stack alone.
    // The flag is streamed into the messages to tell which pass failed.
    for (bool popAll : {false, true}) {
        if (popAll) {
            // A second run inside one test needs the stack, server and folder set up again by
            // hand. The data member is not rebuilt, so the accounts of the first pass are
            // overwritten below.
            TearDown();
            SetUp();
        }
        startScreen();
        // With a single scene, replacing the top and clearing the stack would both leave one. With
        // two, the flow replaces the top and leaves 2, or clears all and leaves 1.
        Director::pushScene(QuorvelLib::Scene::create());
        frames.step();
        ASSERT_EQ(Director::getSceneStack().size(), 2u);

        data.getAccountSystem().Accounts["g1"] = account("g1", "t1");
        data.getAccountSystem().Accounts["g1"].__set_GType(5);
        data.getAccountSystem().Accounts["g1"].Users[5] = user(5, "Kim", "", 3);
        ga::LoginInfo chosen = user(5, "Kim", "", 3);
        chosen.__set_AccountId("g1");
        // The chosen login says type 0 while its account says 5. The account is found through the
        // id set above and its type must win, in the active login and in the stored user alike.
        chosen.__set_GType(0);
        data.login(chosen, popAll);

        // The host of server 3 has reached the URL table by the time login returns, before the
        // flow has run a frame.
        EXPECT_EQ(ferv::Server::sharedServer()->getUrl(17),
                  "http://game3.example:8080/ferv/getUserBase.php")
            << popAll;
        auto* flow = dynamic_cast<ferv::MenuLoginFlow*>(Director::getCurrentScene());
        ASSERT_NE(flow, nullptr) << popAll;
        EXPECT_EQ(flow->getStartState(), 512);
        EXPECT_EQ(Director::getSceneStack().size(), popAll ? 1u : 2u);
        // Let the fade end; the flow is then the running scene.
        frames.advanceTime(1.0);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), flow) << popAll;

        const ga::AccountSystem file = saved();
        EXPECT_EQ(file.ActiveLoginInfo.UserId, 5);
        EXPECT_EQ(file.ActiveLoginInfo.GType, 5) << "the account's type";
        EXPECT_EQ(file.Accounts.at("g1").Users.at(5).GType, 5);
    }
}

// Only the user id is set to -1. The account and its user stay in the file, so the user can be
// chosen again later.
TEST_F(GlobalDataAccountsTest, LogoutClearsTheActiveUserSavesAndTellsTheOverlay) {
    ferv::NotificationScene* overlay = ferv::NotificationScene::create();
    ASSERT_NE(overlay, nullptr);
    Director::setNotificationScene(overlay);
    // Set to true beforehand, otherwise the false expected after the logout would prove nothing.
    overlay->setHasLogin(true);
    data.getAccountSystem().Accounts["g1"] = account("g1", "t1");
    data.getAccountSystem().Accounts["g1"].Users[5] = user(5, "Kim");
    data.getAccountSystem().ActiveLoginInfo = user(5, "Kim");

    data.logout();

    EXPECT_FALSE(overlay->getHasLogin());
    const ga::AccountSystem file = saved();
    EXPECT_EQ(file.ActiveLoginInfo.UserId, -1);
    EXPECT_EQ(file.ActiveLoginInfo.UserName, "Kim") << "nothing else is cleared";
    EXPECT_EQ(file.Accounts.at("g1").Users.at(5).UserId, 5);

    // Without an overlay the logout is saved all the same.
    Director::setNotificationScene(nullptr);
    // The first logout left -1 in the file, so a new id is put in before the second; the name is
    // left alone.
    data.getAccountSystem().ActiveLoginInfo.__set_UserId(8);
    data.logout();
    EXPECT_EQ(saved().ActiveLoginInfo.UserId, -1);
}

TEST_F(GlobalDataAccountsTest, LookupsOfTheActiveAccountAndTheServers) {
    // With no active account the lookups give an empty text, false or null instead of failing.
    EXPECT_EQ(data.getEmail(), "");
    EXPECT_FALSE(data.getEmailVerified());
    EXPECT_EQ(data.getAccountNickName(), "");
    EXPECT_FALSE(data.hasBindProfile());
    EXPECT_EQ(data.getCurrentAccount(), nullptr);
    EXPECT_EQ(data.getServerNameById(4), "");
    // 3 + 65536 is 65539, which cut down to 16 bits is 3 again. A lookup that narrowed the id
    // would return Server Three.
    EXPECT_EQ(data.getServerNameById(3 + 65536), "") << "no server beyond 16 bits";
    EXPECT_EQ(data.getServerNameById(3), "Server Three");

    auto& accounts = data.getAccountSystem().Accounts;
    // Account b is added first and also holds user 5, yet the lookup must return the entry in a,
    // so insertion order does not decide.
    accounts["b"] = account("b", "t");
    accounts["b"].Users[5] = user(5, "In B");
    accounts["a"] = account("a", "t");
    accounts["a"].__set_Email("kim@example.com");
    accounts["a"].__set_HasEmailVerified(true);
    accounts["a"].__set_NickName("kim");
    accounts["a"].Users[5] = user(5, "In A");
    ga::LoginInfo& active = data.getAccountSystem().ActiveLoginInfo;
    active = user(5, "Kim", "", 3);
    active.__set_AccountId("a");

    EXPECT_EQ(data.getLoginInfoByUserId(5)->UserName, "In A");
    EXPECT_EQ(data.getLoginInfoByUserId(6), nullptr);
    // Compares addresses: the caller gets the entry in the map itself, so changes made through the
    // pointer reach the stored account.
    EXPECT_EQ(data.getCurrentAccount(), &accounts["a"]);
    EXPECT_EQ(data.getEmail(), "kim@example.com");
    EXPECT_TRUE(data.getEmailVerified());
    EXPECT_EQ(data.getAccountNickName(), "kim");
    EXPECT_TRUE(data.hasBindProfile());
    EXPECT_EQ(data.getAccountId(), "a");
    EXPECT_EQ(data.getServerId(), 3);
    EXPECT_EQ(data.getServerName(), "Server Three");
}

TEST_F(GlobalDataAccountsTest, TokensNeverReachTheLog) {
    startScreen();
    LogCapture log;
    // Both kinds of token contain the word token, this one and the game token built by the user
    // helper, so one search covers the two. The word secret also catches a log line with just the
    // tail of the account token.
    ga::AccountRecord record = account("g1", "account-token-secret");
    // Server 3 is listed, so the login takes the full path with its save and not the early exit to
    // account entry.
    ga::LoginInfo kim = user(5, "Kim", "", 3);
    data.addAccountUser(record, kim);
    data.login(kim, true);
    frames.advanceTime(1.0);
    data.logout();
    // And a save that cannot be written says so without its content.
    std::filesystem::remove_all(resources.path() + "writable/Library/save");
    // A plain file where the folder should be makes the write fail whatever rights the test runs
    // with.
    resources.write("writable/Library/save", "not a folder");
    data.saveAccountSystem();
    // Without at least one captured line the loop below would pass without having checked
    // anything.
    EXPECT_GE(log.lines().size(), 1u);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("token"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}

}  // namespace
