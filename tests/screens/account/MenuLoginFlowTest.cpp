// The login flow against the game world over loopback HTTP: the whole chain
// and its requests, the progress bar, the stored global values, the error
// results, the login block, the dialogs and the user's cancel.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "autoLogin_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/home/MenuGameIntro.h"
#include "core/home/MenuMain.h"
#include "core/state/AchievementManager.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/RecordFiles.h"
#include "engine/LabelTTF.h"
#include "getAnnouncements_types.h"
#include "getBroadcasting_types.h"
#include "getGlobalVals_types.h"
#include "getGuildDetail_types.h"
#include "getPvPMatchLog_types.h"
#include "getUserGameData_types.h"
#include "idl/records/Thriftserialize.h"
#include "platform/FakePlugins.h"
#include "platform/PluginManager.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkPreloadImage.h"
#include "quorvel/util/Digest.h"
#include "quorvel/util/FileManager.h"
#include "screens/account/MenuAccountEnter.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/MenuLoginBlock.h"
#include "screens/account/MenuLoginFlow.h"
#include "screens/social/ChatManager.h"
#include "support/GameWorldFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "tools/testserver/AchievementServices.h"
#include "tools/testserver/LoginServices.h"
#include "tools/testserver/UpkeepServices.h"
#include "userGamblingTransaction_types.h"
#include "userVisitLog_types.h"

namespace {

namespace tr = kickvale::transport;
using ferv::MenuLoginFlow;
using testserver::GameWorld;

// The flow with a note of every percent its replies set, and a hook after
// each reply.
class FlowProbe : public MenuLoginFlow {
public:
    // Sets the start state before doinit() runs, so the flow initialises with the automatic login
    // already chosen. A failed doinit() gives null.
    static FlowProbe* make() {
        FlowProbe* screen = initScreenNoInit(new FlowProbe());
        screen->setStartState(kAutoLoginState);
        return screen->doinit() != nullptr ? screen : nullptr;
    }
    // Base class first, then the note, then the hook: the note records the percent this reply
    // produced, and a hook may change state for the next frame without disturbing it.
    void solveFinished(HttpResponce* record) override {
        MenuLoginFlow::solveFinished(record);
        note();
        if (afterReply) afterReply(record);
    }
    // Needed beside solveFinished() because some percents change between replies, such as while
    // pictures are preloaded.
    void onUpdate(float dt) override {
        MenuLoginFlow::onUpdate(dt);
        note();
        if (afterFrame) afterFrame();
    }
    // Repeated values are dropped, so the list holds each change of the percent once, in order,
    // however many frames pass between.
    void note() {
        if (percents.empty() || percents.back() != getPercent()) percents.push_back(getPercent());
    }

    std::vector<int> percents;
    std::function<void(HttpResponce*)> afterReply;
    std::function<void()> afterFrame;

protected:
    FlowProbe() = default;
};

// Prepares one listed server, one account and a known user, then lets tests start the flow with
// run() and wait for its end with handsOver() or dialogUp(). The world's records grow for the
// length of a test, so loops over cases take counts first and look only at what came later.
class MenuLoginFlowTest : public testsupport::GameWorldFixture {
protected:
    static constexpr const char* kAccountToken = "account-token-1001";
    static constexpr const char* kDefaultToken = "default-token";

    void SetUp() override {
        GameWorldFixture::SetUp();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // With each text replaced by its id, as 293 by "T293", the tests check which text a dialog
        // chose and not its wording.
        for (int id : {149, 292, 293, 294, 295})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        tr::getServerList::ServerInfo server;
        server.__set_Id(GameWorld::kServerId);
        server.__set_Name("First");
        // After the login the flow talks to the listed server's host, so that host has to be the
        // test world.
        server.__set_Host(world.baseUrl());
        server.__set_ChatServer("ws://chat.example");
        data()->setId2ServerList({{GameWorld::kServerId, server}});
        tr::getAccountUserList::AccountSystem& accounts = data()->getAccountSystem();
        ferv::GlobalData::AccountRecord account;
        account.__set_GUID(kAccountId);
        account.__set_Token(kAccountToken);
        accounts.Accounts[kAccountId] = account;
        accounts.__set_DefaultAccountToken(kDefaultToken);
        // The profile sent with the user data request. It differs from AvatarId 9 below so that
        // the change at the hand-over can be seen.
        accounts.ActiveLoginInfo.__set_ProfileId(7);
        world.edit([](testserver::WorldState& s) {
            s.user.__set_Id(GameWorld::kUserId);
            s.user.__set_Name("Alex");
            s.user.__set_Tutorial(false);
            s.user.__set_CurServerTime(123456);
            s.user.__set_AvatarId(9);
        });
        // Removing both save files makes the flow send an empty ClientMD5 and no announcement ids
        // unless a test writes its own.
        std::remove(MenuLoginFlow::globalValsPath().c_str());
        std::remove(MenuLoginFlow::existIdsPath().c_str());
        QuorvelLib::TutorialRegistry::s_enableTutorial = false;
        // Marks the coming login as the first of the run, which the flow clears when it hands
        // over.
        data()->setAppCleanStart(true);
    }

    // Pending calls end and the screens go first; only then are the singletons emptied, as a live
    // flow could fill them again. The base tears down last because the steps above still use its
    // helpers.
    void TearDown() override {
        drain();
        resetStack();
        QuorvelLib::ZelkPreloadImage::resetPreloadcount();
        QuorvelLib::TutorialRegistry::s_enableTutorial = false;
        ferv::GlobalData* d = data();
        d->getUserbase() = kickvale::structs::Userbase();
        d->setId2ServerList({});
        d->setGlobalVals(kickvale::structs::structGlobalVals());
        d->setMyGuild(kickvale::structs::structGuildDetail());
        ferv::ChatManager::sharedChatManager()->setWSUrl("");
        GameWorldFixture::TearDown();
    }

    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }

    // Runs a screen alone on the stack, once the hand-over of the screen
    // before it has ended. Made only then: waiting frames drain the
    // autorelease pool.
    template <class Make>
    auto runAlone(Make make) {
        // Only the first screen of a test finds no running scene and is started directly. Any
        // other replaces the whole stack.
        const bool running = engine::Director::getInstance()->getRunningScene() != nullptr;
        if (running) {
            EXPECT_TRUE(
                pumpUntil([] { return !QuorvelLib::Director::isRunningTransitionScene(); }));
        }
        auto* screen = make();
        EXPECT_NE(screen, nullptr);
        if (!running) return start(screen);
        // Raised only around this call, because a static flag left on would reach the scene
        // changes the screens make themselves.
        QuorvelLib::Director::s_forceTransition = true;
        QuorvelLib::Director::popAllAndRunWithScene(screen);
        QuorvelLib::Director::s_forceTransition = false;
        frames.step();
        return screen;
    }
    FlowProbe* run() {
        flow = runAlone([] { return FlowProbe::make(); });
        return flow;
    }
    bool handsOver() {
        return pumpUntil([] { return topIs<ferv::MenuMain>() || topIs<ferv::MenuGameIntro>(); });
    }
    bool dialogUp() {
        return pumpUntil([] { return topIs<ferv::ConfirmDialog>(); });
    }

    // The services called, in order, with the visit-log reports (80000) left out, so the chain can
    // be compared as one list.
    std::vector<int32_t> services() const {
        std::vector<int32_t> out;
        // The gift list's path is recorded under its other id, 47.
        for (const testserver::RecordedCall& call : world.calls())
            if (call.serviceId != 80000)
                out.push_back(call.serviceId == 47 ? 1300 : call.serviceId);
        return out;
    }
    // Reported steps in order of arrival. Only 390 and above are cut, so failure steps and
    // negative codes stay in.
    std::vector<int32_t> steps() const {
        std::vector<int32_t> out;
        // The home screen's own entry steps (390 on) are not the flow's.
        for (const auto& report : world.requests<tr::userVisitLog::Request>(80000))
            if (report.Step < 390) out.push_back(report.Step);
        return out;
    }
    // Covers every step since the test began; loops search from a saved position instead.
    bool stepSent(int32_t step) const {
        const std::vector<int32_t> all = steps();
        return std::find(all.begin(), all.end(), step) != all.end();
    }
    static std::string label(const char* name) {
        auto* dialog = dynamic_cast<ferv::ConfirmDialog*>(top());
        auto* text = dialog ? dialog->getControlByName<engine::LabelTTF>(name) : nullptr;
        return text ? text->getString() : "<none>";
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    template <class Record>
    static std::string bytesOf(Record& record) {
        // The count carries the length, as the bytes may contain zeros that would end a plain C
        // string early.
        int count = 0;
        auto bytes = Thriftserialize::serialize(&record, &count);
        return std::string(reinterpret_cast<const char*>(bytes.get()), count);
    }

    // Built on the inherited world, which outlives them since base members are destroyed last.
    testserver::LoginServices login{world};
    testserver::UpkeepServices upkeep{world};
    testserver::AchievementServices achievements{world};
    // Points at the flow of the most recent run().
    FlowProbe* flow = nullptr;
};

TEST_F(MenuLoginFlowTest, WholeChainRunsInOrderAndHandsOverToTheHomeScreen) {
    run();
    ASSERT_TRUE(handsOver());
    // handsOver() also accepts the tutorial intro, so the home screen is checked on its own.
    EXPECT_TRUE(topIs<ferv::MenuMain>());
    drain();
    // The home screen's own calls follow.
    std::vector<int32_t> sent = services();
    // Checked before the cut, because resize() on a shorter list would pad it with zeros and hide
    // how many calls were made.
    ASSERT_GE(sent.size(), 17u);
    sent.resize(17);
    EXPECT_EQ(sent, (std::vector<int32_t>{3002, 24, 20, 600, 8000, 8001, 30, 1300, 1301, 22000,
                                          8006, 23000, 1001, 1100, 17000, 800, 1500}));
    // The steps of a run without failures. The gaps, such as 140 and 210, are the failure steps
    // the tests below look for.
    EXPECT_EQ(steps(), (std::vector<int32_t>{120, 130, 150, 170, 180, 200, 220, 240, 260, 280, 300,
                                             320, 340, 360, 380}));
    // The request fields.
    EXPECT_EQ(world.requests<tr::autoLogin::Request>(3002).at(0).AccountToken, kAccountToken);
    EXPECT_EQ(world.requests<tr::getGlobalVals::Request>(24).at(0).ClientMD5, "");
    // Profile 7 is the one set up before the login; the reply's AvatarId replaces it only later,
    // as checked below.
    EXPECT_EQ(world.requests<tr::getUserGameData::Request>(20).at(0).Profile, 7);
    EXPECT_TRUE(world.requests<tr::getPvPMatchLog::Request>(600).at(0).AttackNotice);
    const auto exchange = world.requests<tr::userGamblingTransaction::Request>(8006).at(0);
    // The exchange goes out as a plain query: no amount is defined and no bundle is bought.
    EXPECT_EQ(exchange.BuyGamblingMoney.Value, 0);
    EXPECT_FALSE(exchange.BuyGamblingMoney.IsDefined);
    EXPECT_FALSE(exchange.BuyBundle);
    EXPECT_TRUE(world.requests<tr::getAnnouncements::Request>(1100).at(0).ExistIds.empty());
    EXPECT_TRUE(world.requests<tr::getBroadcasting::Request>(17000).at(0).IsGlobal);
    EXPECT_EQ(world.requests<tr::getGuildDetail::Request>(800).at(0).GuildId, -1);
    // The game token of the login goes with the game calls.
    EXPECT_EQ(world.requests<tr::getUserGameData::Request>(20).at(0).ClientInfo.Token,
              testserver::LoginServices::kNewGameToken);
    // The hand-over.
    const ferv::GlobalData::LoginInfo& active = data()->getAccountSystem().ActiveLoginInfo;
    // The time, profile and name all come from the user record the world served.
    EXPECT_EQ(active.LoginTime, 123456);
    EXPECT_EQ(active.ProfileId, 9);
    EXPECT_EQ(active.UserName, "Alex");
    // The address is the listed server's ChatServer with "/chat" added.
    EXPECT_EQ(ferv::ChatManager::sharedChatManager()->getWSUrl(), "ws://chat.example/chat");
    EXPECT_TRUE(overlay->getHasLogin());
    EXPECT_FALSE(data()->getAppCleanStart());
}

TEST_F(MenuLoginFlowTest, TutorialUserGoesToTheTutorialIntro) {
    world.edit([](testserver::WorldState& s) { s.user.__set_Tutorial(true); });
    run();
    ASSERT_TRUE(handsOver());
    EXPECT_TRUE(topIs<ferv::MenuGameIntro>());
    drain();
    // The tutorial path reports 370 where the home path reports 380, so exactly one of the two may
    // appear.
    EXPECT_TRUE(stepSent(370));
    EXPECT_FALSE(stepSent(380));
}

TEST_F(MenuLoginFlowTest, AServerWithoutAChatHostLeavesTheChatOff) {
    data()->getId2ServerList()[GameWorld::kServerId].__set_ChatServer("");
    // An address left from an earlier login makes the clearing visible. The result must be empty,
    // not a bare "/chat".
    ferv::ChatManager::sharedChatManager()->setWSUrl("ws://old.example/chat");
    run();
    ASSERT_TRUE(handsOver());
    EXPECT_EQ(ferv::ChatManager::sharedChatManager()->getWSUrl(), "");
}

TEST_F(MenuLoginFlowTest, AccountTokenIsTheActiveAccountsElseTheDefault) {
    struct Case {
        const char* accountId;
        const char* token;
    } cases[] = {{kAccountId, kAccountToken}, {"", kDefaultToken}, {"unknown", kDefaultToken}};
    // An account id that is empty or not among the stored accounts falls back to the default
    // token, so the login call still goes out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accountId);
        data()->getAccountSystem().ActiveLoginInfo.__set_AccountId(c.accountId);
        const size_t before = world.callsTo(3002).size();
        // A refused login keeps each case short, as only the request matters here.
        world.scriptResult(3002, -3);
        run();
        // Earlier cases have already made calls to 3002, so the wait is for one more than before.
        ASSERT_TRUE(pumpUntil([&] { return world.callsTo(3002).size() > before; }));
        EXPECT_EQ(world.requests<tr::autoLogin::Request>(3002).back().AccountToken, c.token);
        ASSERT_TRUE(dialogUp());
        drain();
        resetStack();
    }
}

TEST_F(MenuLoginFlowTest, PercentFollowsTheRepliesThatStoredSomething) {
    run();
    ASSERT_TRUE(handsOver());
    // The first note is 10. The 15 belongs to newly stored global values, and 85 is where the
    // replies end and the preload takes over up to 100.
    EXPECT_EQ(flow->percents,
              (std::vector<int>{10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 65, 70, 75, 80, 85, 100}));
}

TEST_F(MenuLoginFlowTest, FailedOptionalCallsSkipTheirPercent) {
    // These three calls may fail without a dialog; the chain just goes on.
    for (int service : {22000, 8006, 23000}) world.scriptResult(service, -3);
    run();
    ASSERT_TRUE(handsOver());
    // Against the full run 60 and 65 are gone and the percent jumps from 50 to 70. The later
    // values are unchanged, so they are fixed marks and not a sum of the steps passed.
    EXPECT_EQ(flow->percents,
              (std::vector<int>{10, 15, 20, 25, 30, 35, 40, 45, 50, 70, 75, 80, 85, 100}));
}

TEST_F(MenuLoginFlowTest, PreloadMovesThePercentFrom85) {
    run();
    // The hooks can be set only now, since run() makes the flow. The guild reply they wait for
    // comes near the end of the chain, well after this point.
    flow->afterReply = [](HttpResponce* record) {
        if (!ferv::MenuCommon::isReplyOf(record, 800)) return;
        // 40 pictures queued, 11 waiting: the next frame loads one.
        QuorvelLib::ZelkPreloadImage::s_preloadImages.assign(11, "res/images/resui/panel.png");
        QuorvelLib::ZelkPreloadImage::s_imageMax = 40;
    };
    int seen = -1;
    flow->afterFrame = [&] {
        // Takes the first frame with the chain done and 10 pictures left. Later frames are ignored
        // because seen is no longer negative.
        if (flow->getChainDone() && seen < 0 &&
            QuorvelLib::ZelkPreloadImage::getCurrentLoadingIndex() == 10)
            seen = flow->getPercent();
    };
    ASSERT_TRUE(handsOver());
    // With 10 of 40 left, 30 are done: 85 + 15 * 30 / 40 = 96.25, shown as 96.
    EXPECT_EQ(seen, 96);
    // The bar follows the percent.
    engine::Node* size = flow->getControlByName("progressSize");
    engine::Node* bar = flow->getControlByName("progressBar");
    ASSERT_NE(size, nullptr);
    EXPECT_FLOAT_EQ(size->getContentSize().width, bar->getContentSize().width);
    EXPECT_FLOAT_EQ(size->getContentSize().height, 40.f);
    // The ball sits at the bar's right end, its offset being the bar's current width.
    EXPECT_FLOAT_EQ(flow->getControlByName("ball")->getPositionX(),
                    size->getPositionX() + bar->getContentSize().width);
}

TEST_F(MenuLoginFlowTest, NewGlobalValuesAreStoredAsTheRawBody) {
    tr::getGlobalVals::Response reply;
    reply.GlobalVals.__set_CreateGuildSoftCost(77);
    // Fixed bytes are scripted so that the stored file can be checked against the body as sent,
    // byte for byte.
    const std::string body = bytesOf(reply);
    world.script(24, testserver::Reply::bytes(body));
    run();
    ASSERT_TRUE(handsOver());
    EXPECT_EQ(readFile(MenuLoginFlow::globalValsPath()), body);
    // Storing the body is not enough; the same reply must also reach GlobalData.
    EXPECT_EQ(data()->getGlobalVals().CreateGuildSoftCost, 77);
}

TEST_F(MenuLoginFlowTest, CurrentGlobalValuesAreReadFromTheStoredFile) {
    tr::getGlobalVals::Response stored;
    stored.GlobalVals.__set_CreateGuildSoftCost(55);
    const std::string bytes = bytesOf(stored);
    // Written through a temporary stream that closes with the statement, so nothing is left
    // unflushed when the flow reads the file.
    std::ofstream(MenuLoginFlow::globalValsPath(), std::ios::binary) << bytes;
    // With result 1 the server sends no values and the flow has to load its own copy, which is
    // where the 55 comes from.
    world.scriptResult(24, 1);
    run();
    ASSERT_TRUE(handsOver());
    EXPECT_EQ(data()->getGlobalVals().CreateGuildSoftCost, 55);
    // The hash covers the file as stored, which is why the raw body is kept and not a re-encoded
    // record.
    EXPECT_EQ(world.requests<tr::getGlobalVals::Request>(24).at(0).ClientMD5,
              QuorvelLib::getMd5(bytes));
    EXPECT_EQ(flow->percents.at(1), 20) << "no 15 without new values";
}

TEST_F(MenuLoginFlowTest, AchievementTreeComesFromTheGlobalValuesAndTheUsersFlags) {
    ferv::AchievementManager* tree = ferv::AchievementManager::sharedAchievementManager();
    // Same group and type for every row, so the three land side by side under group 1, type 2, and
    // are found by id.
    auto row = [](int32_t id, int8_t star) {
        kickvale::structs::AchievementRow r;
        r.__set_ID(id);
        r.__set_GroupID(1);
        r.__set_TypeID(2);
        r.__set_StarLevel(star);
        return r;
    };
    kickvale::structs::structGlobalVals values;
    values.__set_Achievements({row(10, 1), row(11, 2), row(12, 3)});
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "stored global values" : "fresh global values");
        // Clears the shared tree, so that each pass has to build it itself and the second cannot
        // pass on the first one's rows.
        tree->setAchievementSystem(kickvale::structs::AchievementSystem());
        world.edit([&](testserver::WorldState& s) {
            // Listed with true means unlocked with the reward taken, listed with false means
            // unlocked with the reward open, and not listed means locked.
            s.unlockedAchievements = {{10, true}, {11, false}};
            // Emptied for the cached pass, so the rows can come only from the file written below.
            s.globalVals = cached ? kickvale::structs::structGlobalVals() : values;
        });
        if (cached) {
            tr::getGlobalVals::Response stored;
            stored.__set_GlobalVals(values);
            std::ofstream(MenuLoginFlow::globalValsPath(), std::ios::binary) << bytesOf(stored);
            world.scriptResult(24, 1);
        }
        run();
        ASSERT_TRUE(handsOver());
        const auto& stars = tree->getAchievementSystem()
                                .AchievementGroups.at(1)
                                .Achievements.at(2)
                                .StarAchievements;
        ASSERT_EQ(stars.size(), 3u);
        EXPECT_TRUE(stars.at(10).IsUnlocked && stars.at(10).HasReceiveReward);
        EXPECT_TRUE(stars.at(11).IsUnlocked && !stars.at(11).HasReceiveReward);
        EXPECT_FALSE(stars.at(12).IsUnlocked);
        // One, although both 10 and 11 are unlocked: the count looks at more than IsUnlocked.
        EXPECT_EQ(tree->getUnlockedAchievementCount(), 1);
        drain();
        resetStack();
    }
    // The tree is shared with other tests and TearDown does not reset it, so it is emptied here.
    tree->setAchievementSystem(kickvale::structs::AchievementSystem());
}

TEST_F(MenuLoginFlowTest, CurrentGlobalValuesWithoutTheFileAreAskedForAgain) {
    struct Case {
        const char* name;
        bool damaged;
        int secondResult;
        bool handsOver;
    } cases[] = {{"missing, new values", false, 0, true},
                 {"damaged, new values", true, 0, true},
                 {"missing, current again", false, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for each case because a case that ended with new values has left them on disk.
        std::remove(MenuLoginFlow::globalValsPath().c_str());
        if (c.damaged)
            std::ofstream(MenuLoginFlow::globalValsPath(), std::ios::binary) << "\x0c\x7f";
        const size_t before = world.callsTo(24).size();
        // Says "current" to a client that has no readable copy. The flow then has to ask once
        // more, and the second reply is the world's own unless the case scripts another 1.
        world.scriptResult(24, 1);
        if (c.secondResult != 0) world.scriptResult(24, static_cast<int8_t>(c.secondResult));
        run();
        if (c.handsOver) {
            ASSERT_TRUE(handsOver());
        } else {
            // A second "current" leaves the flow without any values, so it stops on the data
            // dialog.
            ASSERT_TRUE(dialogUp());
            EXPECT_EQ(label("title"), "T294");
        }
        drain();
        const auto asked = world.requests<tr::getGlobalVals::Request>(24);
        // The difference counts this case's requests alone: one first try and one repeat, with no
        // third.
        ASSERT_EQ(asked.size() - before, 2u);
        // An empty hash on the repeat makes no claim to a stored copy, so a damaged file is not
        // offered again.
        EXPECT_EQ(asked.back().ClientMD5, "");
        resetStack();
    }
}

TEST_F(MenuLoginFlowTest, LoginResultsPickTheirDialog) {
    struct Case {
        int8_t result;
        const char* title;
        bool failStep;
    } cases[] = {{-5, "T292", false}, {-3, "T293", true}, {-81, "T293", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        const size_t before = steps().size();
        // The -81 is never sent as a result. It marks the case whose reply cannot be decoded,
        // which must look to the user like a refused login.
        if (c.result == -81)
            world.script(3002, testserver::Reply::garbage());
        else
            world.scriptResult(3002, c.result, "refused");
        run();
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(label("title"), c.title);
        // The step reports are calls of their own, so they are let through before the list is
        // read.
        drain();
        const std::vector<int32_t> all = steps();
        // Searches only the steps added by this case, as the list still holds those of the cases
        // before.
        const bool failStep = std::find(all.begin() + before, all.end(), 140) != all.end();
        EXPECT_EQ(failStep, c.failStep);
        // No case gets past the login, so the global values are not asked for even once.
        EXPECT_TRUE(world.callsTo(24).empty());
        resetStack();
    }
}

TEST_F(MenuLoginFlowTest, HostileGameTokenIsAFailedLoginAndTheOldTokenStays) {
    tr::autoLogin::Response hostile;
    // The server id is a listed one, so the token's length alone (1 << 20, or 1048576 characters)
    // makes this login fail.
    hostile.__set_ServerId(GameWorld::kServerId);
    hostile.__set_NewGameToken(std::string(1 << 20, 't'));
    world.script(3002, testserver::Reply::record(hostile));
    // Taken before the run to show that a rejected login does not switch the game host either.
    const std::string gameHost = ferv::Server::sharedServer()->getHostIp();
    testsupport::LogCapture log;
    run();
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(label("title"), "T293");
    drain();
    EXPECT_TRUE(stepSent(140));
    EXPECT_TRUE(world.callsTo(24).empty());
    // The token held before the attempt is still there; the reply is rejected as a whole, before
    // any of it is stored.
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.GameToken, kToken);
    EXPECT_EQ(ferv::Server::sharedServer()->getHostIp(), gameHost);
    // The log states the problem once and must not contain the token's text, of which even a short
    // piece would match "tttt".
    EXPECT_EQ(log.count("game token is longer than"), 1u);
    EXPECT_EQ(log.count("tttt"), 0u);
    resetStack();

    // The next login carries the token kept and takes the world's own.
    run();
    ASSERT_TRUE(handsOver());
    const auto logins = world.requests<tr::autoLogin::Request>(3002);
    ASSERT_EQ(logins.size(), 2u);
    // The scripted reply is used up, so this login gets the world's normal answer. Its request
    // still carries the old token, and the new one takes over only afterwards.
    EXPECT_EQ(logins.back().ClientInfo.Token, kToken);
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.GameToken,
              testserver::LoginServices::kNewGameToken);
}

TEST_F(MenuLoginFlowTest, LoginOnAnUnlistedServerStops) {
    // SetUp lists kServerId alone, so the flow has no host for server 42 and treats the login as
    // failed.
    login.setLoginServer(42);
    run();
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(label("title"), "T293");
    drain();
    EXPECT_TRUE(stepSent(140));
    EXPECT_TRUE(world.callsTo(24).empty());
}

TEST_F(MenuLoginFlowTest, GuildReplyStoresTheGuildOnlyForItsResults) {
    struct Case {
        int8_t result;
        bool inGuild;
        int32_t guildId;
    } cases[] = {{0, true, 31}, {1, false, 5}, {2, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        // Starting as a member with guild 5 makes both a cleared flag and an unwanted overwrite
        // visible.
        data()->setIsInGuild(true);
        kickvale::structs::structGuildDetail before;
        before.GuildBase.__set_Id(5);
        data()->getMyGuild() = before;
        tr::getGuildDetail::Response reply;
        reply.__set_Result(c.result);
        reply.GuildDetail.GuildBase.__set_Id(31);
        world.script(800, testserver::Reply::record(reply));
        run();
        // None of the three results stops the login.
        ASSERT_TRUE(handsOver());
        EXPECT_EQ(data()->getIsInGuild(), c.inGuild);
        EXPECT_EQ(data()->getMyGuild().GuildBase.Id, c.guildId);
        drain();
        resetStack();
    }
}

// A refused data call of the chain stops it on the data dialog with the
// server's text and reports its own failure step; the next call never goes.
TEST_F(MenuLoginFlowTest, RefusedDataCallStopsTheChainWithItsFailureStep) {
    struct Case {
        int32_t service;  // as the world records it
        int32_t failStep;
        int32_t next;
    } cases[] = {{600, 210, 8000}, {8000, 230, 8001},  {8001, 250, 30},  {30, 270, 47},
                 {47, 290, 1301},  {1301, 310, 22000}, {1001, 330, 1100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        // Steps and calls of earlier cases remain recorded, so both checks below count from here.
        const size_t stepsBefore = steps().size();
        const size_t nextBefore = world.callsTo(c.next).size();
        world.scriptResult(c.service, -3, "refused here");
        run();
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(label("title"), "T294");
        EXPECT_EQ(label("msg"), "refused here");
        drain();
        const std::vector<int32_t> all = steps();
        // Begins at this case's first step; an earlier case's failure step must not satisfy it.
        EXPECT_NE(std::find(all.begin() + stepsBefore, all.end(), c.failStep), all.end());
        EXPECT_EQ(world.callsTo(c.next).size(), nextBefore);
        EXPECT_FALSE(topIs<ferv::MenuMain>());
        resetStack();
    }
}

// The broadcasts go through the screen base's reply pattern: a refusal
// shows the server's text, an undecodable reply is also reported, and
// either way the dialog leads back to the account screens.
TEST_F(MenuLoginFlowTest, RefusedBroadcastsLeadBackToTheAccountScreens) {
    struct Case {
        const char* name;
        bool garbage;
        const char* message;
    } cases[] = {{"refused", false, "no broadcasts now"},
                 {"undecodable", true, "网络状况不佳,请稍后再试!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t stepsBefore = steps().size();
        const size_t guildBefore = world.callsTo(800).size();
        if (c.garbage)
            world.script(17000, testserver::Reply::garbage());
        else
            world.scriptResult(17000, -3, c.message);
        run();
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(label("msg"), c.message);
        drain();
        // The guild call comes after the broadcasts in the chain, so an unchanged count shows that
        // the chain stopped.
        EXPECT_EQ(world.callsTo(800).size(), guildBefore);
        const std::vector<int32_t> all = steps();
        // The report of an undecodable reply arrives as step -2048, and it must be missing when
        // the server merely refused.
        EXPECT_EQ(std::find(all.begin() + stepsBefore, all.end(), -2048) != all.end(), c.garbage);
        // The dialog does not take touches at once, and a tap before that would be lost.
        EXPECT_TRUE(pumpUntil([] { return touchEnabled(); }));
        ASSERT_TRUE(tapDialogButton(MenuLoginFlow::kDialogButton));
        EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuAccountEnter>(); }));
        drain();
        resetStack();
    }
}

TEST_F(MenuLoginFlowTest, BlockedUserWaitsForTheCountdownBeforeAskingAgain) {
    tr::getUserGameData::Response blocked;
    // Result 1 with a countdown means blocked for now. Only the first request is scripted, so the
    // repeat gets the normal user.
    blocked.__set_Result(1);
    blocked.__set_BlockCountDown(3);
    world.script(20, testserver::Reply::record(blocked));
    run();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuLoginBlock>(); }));
    auto* block = dynamic_cast<ferv::MenuLoginBlock*>(top());
    // One frame lets the block screen put the countdown into its label.
    frames.step();
    auto* time = block->getControlByName<QuorvelLib::ZelkLabel>("time");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getString(), "3s");
    // The flow stays below the block screen, waiting, and must not ask again before the countdown
    // ends.
    EXPECT_EQ(flow->getState(), MenuLoginFlow::LF_WAIT_BLOCK);
    EXPECT_EQ(world.callsTo(20).size(), 1u);
    EXPECT_EQ(flow->getPercent(), 20);
    // No input is needed: the block screen pops at zero, the flow asks a second time and the chain
    // runs to its end.
    ASSERT_TRUE(handsOver());
    EXPECT_EQ(world.callsTo(20).size(), 2u);
}

TEST_F(MenuLoginFlowTest, TransferFailureShowsTheNetworkDialogAndLeadsToTheAccountScreens) {
    struct Case {
        const char* name;
        bool accounts;
    } cases[] = {{"accounts", true}, {"no account", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The login itself still works without an account, as it falls back to the default token.
        if (!c.accounts) data()->getAccountSystem().Accounts.clear();
        // An HTTP error, unlike a refusal, brings no record to read, so the dialog shows the
        // client's own texts 149 and 295.
        world.script(47, testserver::Reply::withStatus(500));
        run();
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(label("title"), "T149");
        EXPECT_EQ(label("msg"), "T295");
        EXPECT_TRUE(pumpUntil([] { return touchEnabled(); })) << "the dialog takes touches";
        ASSERT_TRUE(tapDialogButton(MenuLoginFlow::kDialogButton));
        // With accounts stored the user can pick one; with none left, the way leads to creating a
        // player.
        if (c.accounts) {
            EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuAccountEnter>(); }));
        } else {
            EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuCreateNewPlayer>(); }));
        }
        // Only the new screen remains, so neither the dialog nor the flow is left beneath it.
        EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 1u);
        drain();
        resetStack();
    }
}

// Whichever call fails, and whether it held the input itself or ran under
// the flow's hold, nothing turns over the failure dialog.
TEST_F(MenuLoginFlowTest, TransferFailureDialogShowsWithoutTheLoadingSpinner) {
    struct Case {
        const char* name;
        int32_t service;
    } cases[] = {{"login call", 3002}, {"chain call", 47}, {"broadcasts", 17000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.script(c.service, testserver::Reply::withStatus(500));
        run();
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(label("title"), "T149");
        // Both are checked because they can differ: the spinner could be hidden while a lock is
        // still counted, and a leftover lock would keep the dialog from taking touches.
        EXPECT_FALSE(overlay->isWebLoadingShown());
        EXPECT_EQ(flow->getWebLockCount(), 0);
        EXPECT_TRUE(pumpUntil([] { return touchEnabled(); })) << "the dialog takes touches";
        ASSERT_TRUE(tapDialogButton(MenuLoginFlow::kDialogButton));
        EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuAccountEnter>(); }));
        drain();
        resetStack();
    }
}

TEST_F(MenuLoginFlowTest, CancelWhileACallPendsReturnsToTheIntro) {
    testserver::Reply slow = testserver::Reply::record(tr::getTasks::Response());
    // Holds the reply back for 300 ms, so the cancel falls while the call is still open.
    slow.delayMs = 300;
    world.script(47, slow);
    run();
    // Waits until the world has the request; cancelling earlier would not test a pending call.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(47).size() == 1; }));
    overlay->setUserCancelLogin(true);
    // A single frame is enough, since the flow looks at the flag as it updates and does not wait
    // for the reply.
    frames.step();
    auto* intro = dynamic_cast<ferv::MenuIntro*>(top());
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->getFromLogout());
    // The active login is dropped, with -1 standing for no user.
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.UserId, -1);
    overlay->setUserCancelLogin(false);
}

TEST_F(MenuLoginFlowTest, BlockCountdownShowsWholeSecondsBeforeTheFrameAndPopsAtZero) {
    struct Case {
        float start;
        const char* firstLabel;
        int framesOnTop;
    } cases[] = {{0.f, "0s", 1}, {-5.f, "5s", 5}, {2.5f, "2s", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ferv::MenuCreateNewPlayer* below =
            runAlone([] { return ferv::MenuCreateNewPlayer::create(); });
        // The hand-over has to end at the normal frame time, before frames are stretched to a
        // second.
        ASSERT_TRUE(pumpUntil([] { return !QuorvelLib::Director::isRunningTransitionScene(); }));
        frames.setDt(1.f);
        ferv::MenuLoginBlock* block = ferv::MenuLoginBlock::create();
        ASSERT_NE(block, nullptr);
        // The timer is set before the push, because the push already runs a frame.
        block->startTimer(c.start);
        push(block);
        auto* time = block->getControlByName<QuorvelLib::ZelkLabel>("time");
        ASSERT_NE(time, nullptr);
        // Read after that first frame, the label still shows the starting value: it is written
        // before the frame's time is taken off.
        EXPECT_EQ(time->getString(), c.firstLabel);
        // Starts at 1 for the frame run by push(). The limit of 10 ends the loop if the screen
        // never pops.
        int framesOnTop = 1;
        while (top() == block && framesOnTop < 10) {
            frames.step();
            ++framesOnTop;
        }
        EXPECT_EQ(framesOnTop, c.framesOnTop);
        EXPECT_EQ(top(), below);
        // Back to the usual frame time, which the next case needs for its hand-over.
        frames.setDt(1.f / 60.f);
    }
}

}  // namespace

namespace {

// ---- Analytics and the announcement ids ---------------------------------------------------

TEST_F(MenuLoginFlowTest, LoginStartsAnalyticsAndReportsTheLoginToTheTracker) {
    platform::FakeAnalyticsPlugin* tracker = nullptr;
    // The factory hands the plugin's raw pointer to the test, while the manager keeps ownership.
    // The lambda refers to a local variable, so the plugin is unloaded before the test ends.
    platform::PluginManager::getInstance()->registerPlugin("login-tracker", [&tracker] {
        auto plugin = std::make_unique<platform::FakeAnalyticsPlugin>("login-tracker");
        tracker = plugin.get();
        return plugin;
    });
    // The name has to be set before init(), which looks the tracker up by it and so calls the
    // factory.
    data()->getPackageSpecial().__set_PluginAppCpaName("login-tracker");
    ferv::AnalyticsManager::sharedAnalyticsManager()->init();
    ASSERT_NE(tracker, nullptr);
    testsupport::LogCapture log;
    run();
    ASSERT_TRUE(handsOver());
    // The account of the local analytics log is named, then its user.
    EXPECT_GE(log.count("analytics: account "), 1u);
    EXPECT_GE(log.count(" name Alex"), 1u);
    // Without this flag the loop would pass when the login was never reported, as it checks only
    // the calls it finds.
    bool loginReported = false;
    for (const auto& call : tracker->calls()) {
        if (call.operation != "AppCpaLogin") continue;
        loginReported = true;
        // The whole map is compared, so an extra value in the report fails as well.
        EXPECT_EQ(call.values, (std::map<std::string, std::string>{{"userid", kServerUdid}}));
    }
    EXPECT_TRUE(loginReported);
    // Starting again with no name makes the manager let go of the tracker before it is unloaded.
    data()->getPackageSpecial().__set_PluginAppCpaName("");
    ferv::AnalyticsManager::sharedAnalyticsManager()->init();
    platform::PluginManager::getInstance()->unloadPlugin("login-tracker");
}

// The account's name, level and server are told on the first login of a
// run only; every login still starts the account and reports to the tracker.
TEST_F(MenuLoginFlowTest, AnalyticsAccountIsDescribedOnTheFirstLoginOnly) {
    struct Case {
        const char* name;
        const char* user;
        bool described;
    } cases[] = {{"first login", "Alex", true}, {"later login", "Blair", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.edit([&](testserver::WorldState& s) { s.user.__set_Name(c.user); });
        // A new capture for each case, so the counts below start from zero.
        testsupport::LogCapture log;
        run();
        ASSERT_TRUE(handsOver());
        EXPECT_GE(log.count("analytics: account "), 1u);
        // The user's name differs in each case, so a line about Alex cannot be counted for Blair.
        EXPECT_EQ(log.count(std::string(" name ") + c.user), c.described ? 1u : 0u);
        EXPECT_EQ(log.count(" level "), c.described ? 1u : 0u);
        EXPECT_EQ(log.count(" server First"), c.described ? 1u : 0u);
        EXPECT_FALSE(data()->getAppCleanStart());
        drain();
    }
}

TEST_F(MenuLoginFlowTest, DamagedIdFileIsAskedWithNoIds) {
    // The bytes do not form a readable record. Losing the ids costs only a full answer from the
    // server, so the login must not stop over it.
    testsupport::writeFile(MenuLoginFlow::existIdsPath(), {0x0d, 0x00, 0x05, 0x08, 0x08, 0x7f});
    run();
    ASSERT_TRUE(handsOver());
    const auto asked = world.requests<tr::getAnnouncements::Request>(1100);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].ExistIds.empty());
}

TEST_F(MenuLoginFlowTest, UnusablePacksAreHeldButNeitherExtractedNorNew) {
    world.edit([](testserver::WorldState& s) {
        // The update times follow from the ids, 100 + 1 = 101 and so on, which gives the map
        // expected below.
        const std::pair<int32_t, const char*> packs[] = {{1, "plain"}, {2, "../x"}, {3, "/x"}};
        for (const auto& pack : packs) {
            kickvale::structs::Announcement a;
            a.__set_ID(pack.first);
            a.__set_updateTime(100 + pack.first);
            a.__set_CCBPath(pack.second);
            // The first has no pack at all; the others carry bytes to a bad place.
            a.__set_PackageData(pack.first == 1 ? "" : "PK\x03\x04 not really");
            s.announcements[a.ID] = a;
        }
    });
    run();
    ASSERT_TRUE(handsOver());
    kickvale::structs::ExistIdsObj held;
    // Read back through the save file, so the check covers what a later login would load and not
    // just what is in memory.
    ferv::RecordFiles::loadSaveFile(held, MenuLoginFlow::kExistIdsFile, "test");
    // Held with their update times even though nothing was unpacked, so the next request can list
    // them.
    EXPECT_EQ(held.ExistIds, (std::map<int32_t, int32_t>{{1, 101}, {2, 102}, {3, 103}}));
    // The mark for new announcements stays off in the file and in GlobalData, since there is
    // nothing the user could open.
    EXPECT_FALSE(held.HasNew);
    EXPECT_FALSE(data()->getHasNewAnnouncement());
    const std::string root = QuorvelLib::FileManager::getPathInCache("datas/res/announcements");
    EXPECT_FALSE(QuorvelLib::FileManager::isFileExist(root + "plain"));
    EXPECT_FALSE(QuorvelLib::FileManager::isFileExist("/x/tmp"));
}

}  // namespace
