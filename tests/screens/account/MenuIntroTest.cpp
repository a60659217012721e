// The intro screen against the game world over loopback HTTP: the boot
// steps of the first start, the device id file, the server choice, the
// retry dialogs, the routing of an own account and the partner login with
// the choice of its newest user.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/base/ConfirmDialog.h"
#include "core/state/Account3rdManager.h"
#include "core/state/GlobalData.h"
#include "core/state/RecordFiles.h"
#include "engine/LabelTTF.h"
#include "engine/ShaderCache.h"
#include "getAccountUserList_types.h"
#include "getServerList_types.h"
#include "getUDID_types.h"
#include "platform/FakePlugins.h"
#include "platform/PluginManager.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/net/HttpResponce.h"
#include "screens/account/MenuAccountEnter.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/MenuLoginFlow.h"
#include "support/GameWorldFixture.h"
#include "support/LogCapture.h"
#include "tools/testserver/IntroServices.h"
#include "tools/testserver/UpdatePackServices.h"
#include "tools/testserver/UpkeepServices.h"
#include "userVisitLog_types.h"

namespace {

namespace tr = kickvale::transport;
using ferv::MenuIntro;
using testserver::GameWorld;
using LoginInfo = ferv::GlobalData::LoginInfo;

// The intro with a note of every state it enters.
class IntroProbe : public MenuIntro {
public:
    // The logout flag decides the start state, so it has to be set before doinit() builds the
    // machine. A failed doinit() gives null, which run() reports as a test failure.
    static IntroProbe* make(bool fromLogout = false) {
        IntroProbe* screen = initScreenNoInit(new IntroProbe());
        screen->setFirstLunch(false);
        screen->setFromLogout(fromLogout);
        return screen->doinit() != nullptr ? screen : nullptr;
    }
    // Notes the state in which the machine starts, before any enter handler can run. This is where
    // the leading 0 of the expected lists comes from.
    void initMachine() override {
        MenuIntro::initMachine();
        states.push_back(getState());
    }
    // The base registers its own handlers first and the probe adds its note for the numbers below.
    // The expected lists are exact, so leaving out a number here would make a visited state vanish
    // from them.
    void registerStateSolvers() override {
        MenuIntro::registerStateSolvers();
        for (int s : {10, 11, 15, 16, 20,  21,  30,  31,  40,  71,
                      80, 81, 90, 91, 100, 101, 110, 111, 999, 1000})
            registerStateSolver(s, kPhaseEnter, &IntroProbe::noteState);
    }
    void noteState() { states.push_back(getState()); }

    // Compared as a whole by the tests, so an extra, missing or repeated state fails them.
    std::vector<int> states;

protected:
    IntroProbe() = default;
};

// Each test gets a world with the intro, account and update services attached, and an intro that
// is not yet built. Tests set up accounts, servers and the partner first and then call run(),
// because the intro reads them as it starts.
class MenuIntroTest : public testsupport::GameWorldFixture {
protected:
    static constexpr const char* kPartnerAccount = "partner-account-7";
    static constexpr const char* kPartnerToken = "partner-token-7";

    void SetUp() override {
        GameWorldFixture::SetUp();
        // Each test begins as the first intro of the process. Tests that want to go directly to
        // the login set it to true themselves.
        MenuIntro::s_initialDataLoaded = false;
        // Cleared along with the flag above whenever a test wants the boot steps again; the loops
        // below do the same for each case.
        overlay->setCheckHostDone(false);
        QuorvelLib::TextManager::sharedTextManager()
            ->getTexts()
            .m_id2String[MenuIntro::kNetworkFailText]
            .m_langString = {"T1453"};
        // This id comes back in the server list request, which
        // FirstRunWalksTheBootStepsAndStartsTheLoginFlow checks.
        kickvale::structs::Userbase user;
        user.__set_Id(GameWorld::kUserId);
        data()->setUserbase(user);
        // Captures the fixture, so the registration must not outlive the test; TearDown() resets
        // the manager. The raw pointer stored in partner is valid until the plug-in is unloaded.
        platform::PluginManager::getInstance()->registerPlugin("partner", [this] {
            auto plugin = std::make_unique<platform::FakeAccountPlugin>("partner");
            partner = plugin.get();
            return plugin;
        });
    }

    void TearDown() override {
        // Outstanding calls are finished first, so that no late reply lands in the state being
        // reset below.
        drain();
        MenuIntro::s_initialDataLoaded = false;
        resetStack();
        ferv::Account3rdManager* bridge = ferv::Account3rdManager::sharedAccount3rdManager();
        // The bridge is shared by the whole process. It lets go of its account manager before the
        // plug-in manager is reset.
        bridge->setAccountManager(nullptr);
        bridge->set3rdAccountInited(false);
        platform::PluginManager::getInstance()->reset();
        QuorvelLib::TutorialRegistry::s_tutorialDelegate = nullptr;
        ferv::GlobalData* d = data();
        // Assigned through the reference, so the user set in SetUp() does not reach the next test.
        d->getUserbase() = kickvale::structs::Userbase();
        d->setId2ServerList({});
        // -1 stands for no server chosen; the server choice test expects 0 or above, so a leftover
        // cannot be mistaken for a result.
        d->setCrtSelectServer(-1);
        d->setDefaultServer(-1);
        d->setAvatarSystem(ferv::AvatarSystem());
        d->setConfig(kickvale::structs::config());
        GameWorldFixture::TearDown();
    }

    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }

    static std::string udidPath() { return ferv::RecordFiles::saveFolder() + "udid"; }
    static void writeUdid(const std::string& text) {
        std::ofstream(udidPath(), std::ios::binary) << text;
    }
    // Reads the raw bytes, so a comparison also notices changed control bytes or line ends.
    static std::string readUdid() {
        std::ifstream in(udidPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The services of the intro's calls, in the order they arrived; the
    // visit log as "80000:<step>".
    std::vector<std::string> introCalls() const {
        // Copied in order of arrival at the world, so a test can check both the set of calls and
        // their sequence.
        std::vector<std::string> out;
        for (const testserver::RecordedCall& call : world.calls()) {
            if (call.serviceId == 80000) {
                auto* report =
                    call.request ? call.request->as<tr::userVisitLog::Request>() : nullptr;
                out.push_back("80000:" + std::to_string(report ? report->Step : 0));
            } else {
                out.push_back(std::to_string(call.serviceId));
            }
        }
        return out;
    }
    // The intro's own steps: those of the login flow it opens (120 to 380)
    // are left out.
    std::vector<int32_t> steps() const {
        // The login flow reports to the same service 80000, and how far it gets before a test ends
        // can vary. Without the filter the exact comparisons of the intro's steps would depend on
        // that.
        std::vector<int32_t> out;
        for (const auto& report : world.requests<tr::userVisitLog::Request>(80000))
            if (report.Step < 100 || report.Step >= 400) out.push_back(report.Step);
        return out;
    }

    // Runs a fresh intro alone on the stack.
    IntroProbe* run(bool fromLogout = false) {
        const bool running = engine::Director::getInstance()->getRunningScene() != nullptr;
        // The hand-over of the screen before may still be fading.
        if (running) {
            // A replacement during a running transition would meet two scenes at once, so the old
            // one has to finish first.
            EXPECT_TRUE(
                pumpUntil([] { return !QuorvelLib::Director::isRunningTransitionScene(); }));
        }
        IntroProbe* screen = IntroProbe::make(fromLogout);
        EXPECT_NE(screen, nullptr);
        // Stored before the screen runs, because reaches(), dialog checks and the partner helpers
        // all look at intro. It points at the newest intro and does not own it.
        intro = screen;
        if (!running) return start(screen);
        QuorvelLib::Director::s_forceTransition = true;
        QuorvelLib::Director::popAllAndRunWithScene(screen);
        QuorvelLib::Director::s_forceTransition = false;
        // One frame lets the director carry out the replacement before the caller looks at the
        // stack.
        frames.step();
        return screen;
    }
    bool reaches(int state) {
        // Reads intro anew on each check and gives false when the state is not reached in time, so
        // callers wrap it in an assertion.
        return pumpUntil([&] { return intro->getState() == state; });
    }
    // Frames until the top screen is of type T (a transition may run first).
    template <class T>
    bool arrivesAt() {
        return pumpUntil([] { return topIs<T>(); });
    }

    // Leaves the bridge initialised and the fake loaded. A failed assertion ends just this helper,
    // so callers check their own conditions again.
    void enablePartner() {
        kickvale::structs::PackageSpecial& package = data()->getPackageSpecial();
        package.__set_Use3rdAccount(true);
        package.__set_PluginAccountName("partner");
        package.__set_GType(9);
        ferv::Account3rdManager* bridge = ferv::Account3rdManager::sharedAccount3rdManager();
        bridge->init(nullptr);
        // Set by the factory, so null here means that init() did not load the plug-in.
        ASSERT_NE(partner, nullptr);
        partner->deliver({3, 0, std::nullopt});
        ASSERT_TRUE(bridge->get3rdAccountInited());
    }
    void listWorldServer() {
        tr::getServerList::ServerInfo server;
        server.__set_Id(GameWorld::kServerId);
        server.__set_Host(world.baseUrl());
        // Replaces the whole list by one entry. Its id is the one user() gives to each login, so
        // those users count as being on a listed server.
        data()->setId2ServerList({{GameWorld::kServerId, server}});
    }
    // Users differ by id and login time alone. The token is derived from the id, so user 5 has
    // "game-5".
    static LoginInfo user(int32_t id, int32_t loginTime) {
        LoginInfo info;
        info.__set_UserId(id);
        info.__set_ServerId(GameWorld::kServerId);
        info.__set_LoginTime(loginTime);
        info.__set_GameToken("game-" + std::to_string(id));
        return info;
    }
    // The partner path up to the login the plug-in was asked for.
    void startPartnerLogin() {
        enablePartner();
        listWorldServer();
        // Goes past the boot steps, so no device id, catalogue or server list call mixes with the
        // partner's.
        MenuIntro::s_initialDataLoaded = true;
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_3RD_LOGIN_WAITING));
        // Exactly one: the intro asks once and then waits. The fake must be a new one for this to
        // hold in a loop.
        ASSERT_EQ(partner->count("login"), 1u);
        EXPECT_EQ(partner->listener(), intro);
        // The screen is paused while the partner's own interface is in front. Each answer to the
        // login has to wake it again.
        EXPECT_FALSE(intro->isRunning()) << "the screen waits for the partner's answer";
    }
    void partnerAnswers(int code, const std::optional<platform::StringMap>& values) {
        partner->deliver({0, code, values});
    }
    // The smallest complete answer is userId and token; nickName is extra and ends up in the
    // stored account.
    platform::StringMap loggedIn() const {
        return {{"userId", kPartnerAccount}, {"token", kPartnerToken}, {"nickName", "Nick"}};
    }
    // False also when the control does not exist, so a missing button fails the test without a
    // crash.
    bool loginButtonShown() const {
        engine::Node* button = intro->getControlByName("btnLogin");
        return button != nullptr && button->isVisible();
    }
    static ferv::ConfirmDialog* dialog() { return dynamic_cast<ferv::ConfirmDialog*>(top()); }
    static std::string dialogText() {
        auto* label = dialog() ? dialog()->getControlByName<engine::LabelTTF>("msg") : nullptr;
        // The placeholder keeps a missing dialog apart from a dialog with an empty text.
        return label ? label->getString() : "<none>";
    }

    testserver::IntroServices introServices{world};
    testserver::UpkeepServices upkeep{world};
    testserver::UpdatePackServices updatePacks{world};
    platform::FakeAccountPlugin* partner = nullptr;
    IntroProbe* intro = nullptr;
};

TEST_F(MenuIntroTest, FirstRunWalksTheBootStepsAndStartsTheLoginFlow) {
    // The saved account list names the user of the world's server.
    tr::getAccountUserList::AccountSystem& accounts = data()->getAccountSystem();
    ferv::GlobalData::AccountRecord own;
    own.__set_GUID("own");
    own.__set_Token("own-token");
    // The base fixture's active login is filed under its user id, so the saved account holds a
    // user that the routing can accept.
    own.Users[GameWorld::kUserId] = accounts.ActiveLoginInfo;
    accounts.Accounts["own"] = own;
    data()->saveAccountSystem();
    // Emptied in memory after saving, so the account that the routing finds at the end can come
    // only from the saved file.
    data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
    run();
    ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
    // Mostly pairs of a step and its wait: 10 and 11, 15 and 16, 20 and 21, 30 and 31. The intro
    // moves on from a wait when the reply has been handled, so the pairs may not overlap.
    EXPECT_EQ(intro->states, (std::vector<int>{0, 10, 11, 15, 16, 20, 21, 30, 31, 40, 71, 80, 81}));
    EXPECT_TRUE(MenuIntro::s_initialDataLoaded);
    drain();
    // The order matters: the first visit report, the device id, the catalogue, the server list,
    // two calls of 5000, and last the report of the route. 410 means a user on a listed server.
    EXPECT_EQ(introCalls(), (std::vector<std::string>{"80000:-1", "3004", "1606", "3000", "5000",
                                                      "5000", "80000:410"}));
    ASSERT_EQ(world.requests<tr::getServerList::Request>(3000).size(), 1u);
    // The server list request carries the user of SetUp(), while the device id request goes out
    // with user 0.
    EXPECT_EQ(world.requests<tr::getServerList::Request>(3000)[0].UserId, GameWorld::kUserId);
    ASSERT_EQ(world.requests<tr::getUDID::Request>(3004).size(), 1u);
    EXPECT_EQ(world.requests<tr::getUDID::Request>(3004)[0].UserId, 0);
    // The catalogue is fetched with a GET and no body, unlike the standard calls.
    EXPECT_EQ(world.callsTo(1606).at(0).method, "GET");
    EXPECT_TRUE(world.callsTo(1606).at(0).body.empty());
    EXPECT_TRUE(arrivesAt<ferv::MenuLoginFlow>());
    auto* flow = dynamic_cast<ferv::MenuLoginFlow*>(top());
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->getStartState(), 512);
    // The in-memory accounts were emptied before the run, so this shows that the saved list was
    // read back.
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.UserId, GameWorld::kUserId);
    // The one-time loading ran.
    EXPECT_NE(engine::ShaderCache::getInstance()->programForKey("GRAY"), nullptr);
    EXPECT_NE(QuorvelLib::TutorialRegistry::s_tutorialDelegate, nullptr);
}

// The catalogue is a plain request, not a standard call: it takes its one
// lock itself, and its reply gives it back before the server list takes
// the next.
TEST_F(MenuIntroTest, EachBootCallHoldsOneLockUntilItsReply) {
    run();
    ASSERT_TRUE(reaches(MenuIntro::ILF_LOADAVATAR_WAITING));
    // One lock and not two: the request must not be locked a second time by the code for standard
    // calls. While it is held, touches are off.
    EXPECT_EQ(intro->getWebLockCount(), 1);
    EXPECT_FALSE(touchEnabled());
    ASSERT_TRUE(reaches(MenuIntro::ILF_GET_SERVER_LIST_WAITING));
    // Still 1 after the change of step. Had the catalogue's reply kept its lock, the count would
    // be 2 here and touches would stay blocked after the boot.
    EXPECT_EQ(intro->getWebLockCount(), 1);
    ASSERT_TRUE(
        pumpUntil([&] { return intro->getState() > MenuIntro::ILF_GET_SERVER_LIST_WAITING; }));
    drain();
}

// A usable file saves the request: "abc" is kept and nothing is asked. In the other cases the
// world issues an id, which then replaces the file. Only damaged content is logged; a missing or
// empty file is a normal first start.
TEST_F(MenuIntroTest, DeviceIdComesFromItsFileUnlessTheFileIsMissingEmptyOrDamaged) {
    struct Case {
        const char* name;
        bool write;
        std::string text;
        // How many requests for an id the case may send: 0 when the file is used, 1 when it is
        // not.
        size_t asked;
        std::string stored;
        // Number of log lines about the saved id. It tells the damaged files from the missing and
        // empty ones, which end with the same stored id.
        size_t logged;
    } cases[] = {
        {"missing", false, "", 1, testserver::IntroServices::kIssuedUdid, 0},
        {"empty", true, "", 1, testserver::IntroServices::kIssuedUdid, 0},
        {"kept", true, "abc", 0, "abc", 0},
        {"control bytes", true, std::string("ab\x01\x02", 4), 1,
         testserver::IntroServices::kIssuedUdid, 1},
        {"too long", true, std::string(129, 'u'), 1, testserver::IntroServices::kIssuedUdid, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has left its id on disk, so the file goes first and comes back only
        // where the case writes one.
        std::remove(udidPath().c_str());
        if (c.write) writeUdid(c.text);
        testsupport::LogCapture log;
        // The world counts over all cases, so the test takes the difference.
        const size_t before = world.callsTo(3004).size();
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        run();
        // By this state the device id step is over, whether it used the file or a request, and the
        // result can be read.
        ASSERT_TRUE(reaches(MenuIntro::ILF_GET_SERVER_LIST_WAITING));
        EXPECT_EQ(world.callsTo(3004).size() - before, c.asked);
        EXPECT_EQ(data()->getServerUDID(), c.stored);
        // For "kept" the file must still hold "abc". In the other four cases it must hold the
        // issued id, so the next start finds it and asks nothing.
        EXPECT_EQ(readUdid(), c.write && c.asked == 0 ? c.text : c.stored);
        EXPECT_EQ(log.count("saved device id"), c.logged);
        drain();
    }
}

// A value from the server is checked before it is kept. The whole reply counts as undecodable, the
// old values stay, and the dialog offers to ask again.
TEST_F(MenuIntroTest, HostileDeviceIdOrServerAddressIsRefusedAndNothingIsStored) {
    // 1 << 20 is 1,048,576 characters. They are all the same letter, so a short run of x in the
    // log would give the value away.
    const std::string huge(1 << 20, 'x');
    auto udidReply = [](const std::string& udid) {
        tr::getUDID::Response reply;
        reply.__set_UDID(udid);
        return testserver::Reply::record(reply);
    };
    // A valid server stands beside the bad one, so the test shows that one bad address refuses the
    // complete list and not just its own entry.
    auto serverReply = [this](const std::string& address) {
        tr::getServerList::Response reply;
        tr::getServerList::ServerInfo good;
        good.__set_Id(GameWorld::kServerId);
        good.__set_Host(world.baseUrl());
        tr::getServerList::ServerInfo bad;
        bad.__set_Id(GameWorld::kServerId + 1);
        bad.__set_Host(address);
        reply.__set_ServerList({{good.Id, good}, {bad.Id, bad}});
        return testserver::Reply::record(reply);
    };
    struct Case {
        const char* name;
        int service;
        testserver::Reply reply;
    } cases[] = {
        {"1 MiB device id", 3004, udidReply(huge)},
        {"1 MiB server address", 3000, serverReply(huge)},
        {"server address with a space", 3000, serverReply("http://a b")},
        {"server address with a control byte", 3000, serverReply("http://a\nb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the file the intro has to ask for an id, so the scripted reply to 3004 is really
        // used.
        std::remove(udidPath().c_str());
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        // A marker value: if it is still there after the refusal, nothing was overwritten.
        data()->setServerUDID("old-udid");
        data()->setId2ServerList({});
        // Answers one request only. The retry after the dialog gets the world's own reply and
        // succeeds.
        world.script(c.service, c.reply);
        const size_t before = world.callsTo(c.service).size();
        testsupport::LogCapture log;
        run();
        ASSERT_TRUE(pumpUntil([] { return dialog() != nullptr; }));
        frames.step(2);
        // The same text as for bytes that cannot be decoded, so the player sees no difference
        // between the two.
        EXPECT_EQ(dialogText(), HttpResponce::kUndecodableMessage);
        // The device id held before: the old one, or the one issued first.
        const std::string udid = c.service == 3004 ? "old-udid" : data()->getServerUDID();
        if (c.service == 3004) {
            EXPECT_EQ(data()->getServerUDID(), "old-udid");
        }
        EXPECT_TRUE(data()->getId2ServerList().empty());
        if (c.service == 3004) {
            // The file was removed above, so its absence shows that the refused id was not written
            // either.
            EXPECT_FALSE(std::ifstream(udidPath()).good());
        }
        EXPECT_EQ(log.count("the reply is refused"), 1u);
        EXPECT_EQ(log.count("xxxx"), 0u) << "the value is never logged";

        // Asked again with the value kept before; the world's own answer is taken.
        ASSERT_TRUE(tapDialogButton(10));
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
        // The refused request and one retry. More would mean that the intro repeats by itself,
        // fewer that the button did nothing.
        ASSERT_EQ(world.callsTo(c.service).size() - before, 2u);
        const auto retried = c.service == 3004
                                 ? world.requests<tr::getUDID::Request>(3004).back().ClientInfo
                                 : world.requests<tr::getServerList::Request>(3000).back().ClientInfo;
        // The id travels in the client info of each request, so this shows which id the intro was
        // using when it asked again.
        EXPECT_EQ(retried.UDID, udid);
        if (c.service == 3000) {
            // The world lists one server; the refused list with two has left nothing behind.
            EXPECT_EQ(data()->getId2ServerList().size(), 1u);
        }
        drain();
    }
}

TEST_F(MenuIntroTest, UdidFileIsWrittenForTheUserOnly) {
    run();
    // The first wait after the device id step, so the file has been written by now.
    ASSERT_TRUE(reaches(MenuIntro::ILF_LOADAVATAR_WAITING));
    struct stat info {};
    ASSERT_EQ(::stat(udidPath().c_str(), &info), 0);
    // The mask removes the file type bits and keeps the permissions. 0600 is read and write for
    // the owner and nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readUdid(), testserver::IntroServices::kIssuedUdid);
}

// Default 5 is in {3, 5, 9} and is taken. Default 7 is not, so the smallest id, 3, takes its
// place. An empty list has no smallest id and gives 0.
TEST_F(MenuIntroTest, ServerChoiceIsTheListedDefaultElseTheSmallestId) {
    struct Case {
        std::vector<int16_t> ids;
        int16_t defaultId;
        int32_t chosen;
    } cases[] = {{{3, 5, 9}, 5, 5}, {{3, 5, 9}, 7, 3}, {{}, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The world's list is replaced through edit(), and the intro fetches it itself during the
        // boot, so the choice is made from a real reply.
        world.edit([&](testserver::WorldState& s) {
            s.servers.clear();
            for (int16_t id : c.ids) {
                tr::getServerList::ServerInfo server;
                server.__set_Id(id);
                server.__set_Host(world.baseUrl());
                s.servers[id] = server;
            }
            s.defaultServerId = c.defaultId;
        });
        // Boot steps run again for each case; otherwise the server list of the case before would
        // stay in use.
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
        EXPECT_EQ(data()->getCrtSelectServer(), c.chosen);
        // The default is overwritten by the choice as well. With default 7 both values become 3,
        // not 3 and 7.
        EXPECT_EQ(data()->getDefaultServer(), c.chosen);
        EXPECT_EQ(data()->getId2ServerList().size(), c.ids.size());
        drain();
    }
}

// A transport error, a reply that cannot be decoded and a refusal all end in the same dialog and
// differ in the text. Refusals show the server's own message, transport errors the text prepared
// in SetUp().
TEST_F(MenuIntroTest, FailedRequestsOfferADialogWhoseButtonSendsThemAgain) {
    struct Case {
        const char* name;
        testserver::Reply reply;
        std::string text;
        // Expected touch block in seconds as held by the overlay. Only the refusal with -98 sets
        // one; -99 leaves it at 0.
        float noTouch;
    } cases[] = {
        {"transport", testserver::Reply::withStatus(500), "T1453", 0.f},
        {"undecodable", testserver::Reply::garbage(), HttpResponce::kUndecodableMessage, 0.f},
        {"refused -98", testserver::Reply::bytes(GameWorld::envelopeBytes(-98, "gone")), "gone",
         601.f},
        {"refused -99", testserver::Reply::bytes(GameWorld::envelopeBytes(-99, "old")), "old", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        // Cleared for each case, since the 601 of the -98 case would otherwise still be seen by
        // the -99 case after it.
        overlay->setNoTouchTime(0.f);
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        // Scripted for one request, so the retry is answered normally and the boot can go on to
        // the routing.
        world.script(3000, c.reply);
        const size_t before = world.callsTo(3000).size();
        run();
        ASSERT_TRUE(pumpUntil([] { return dialog() != nullptr; }));
        // The dialog takes the touches once it has entered.
        frames.step(2);
        // The machine stays in the wait while the dialog is open, so the button can resume the
        // same step.
        EXPECT_EQ(intro->getState(), MenuIntro::ILF_GET_SERVER_LIST_WAITING);
        EXPECT_EQ(dialogText(), c.text);
        EXPECT_EQ(dialog()->getButtonCodes(), std::vector<int>{10});
        // The intro itself receives the button. Code 10 makes it send the request again.
        EXPECT_EQ(dialog()->getDelegate(), intro);
        EXPECT_EQ(dialog()->getGuid(), 0);
        EXPECT_FLOAT_EQ(overlay->getNoTouchTime(), c.noTouch);
        // The screen's own handling: no report of the undecodable reply.
        for (int32_t step : steps()) EXPECT_NE(step, -2048);

        ASSERT_TRUE(tapDialogButton(10));
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING))
            << intro->getState() << " " << world.callsTo(3000).size() - before;
        // One failed call and one retry. The earlier boot steps are not repeated for it, and
        // nothing is sent until the button is tapped.
        EXPECT_EQ(world.callsTo(3000).size() - before, 2u);
        drain();
    }
}

// Two conditions have to hold for the login flow: an active user and a listed server. "server
// gone" fails the second and "nobody logged in" the first; both still have an account, so the
// player gets the account screen. Without an account there is nothing to choose from.
TEST_F(MenuIntroTest, OwnAccountRoutingNeedsAUserOnAListedServer) {
    struct Case {
        const char* name;
        int32_t userId;
        bool listed;
        bool hasAccount;
        int32_t step;
    } cases[] = {
        {"server gone", GameWorld::kUserId, false, true, 420},
        {"nobody logged in", -1, true, true, 420},
        {"no account", -1, true, false, 430},
        {"listed", GameWorld::kUserId, true, true, 410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuIntro::s_initialDataLoaded = true;
        tr::getAccountUserList::AccountSystem accounts;
        // -1 marks nobody as active. The other fields stay filled in, so the user id alone makes
        // the difference.
        accounts.ActiveLoginInfo.__set_UserId(c.userId);
        accounts.ActiveLoginInfo.__set_ServerId(GameWorld::kServerId);
        accounts.ActiveLoginInfo.__set_GameToken(kToken);
        if (c.hasAccount) {
            ferv::GlobalData::AccountRecord account;
            account.__set_GUID("own");
            account.__set_Token("own-token");
            account.Users[c.userId] = accounts.ActiveLoginInfo;
            accounts.Accounts["own"] = account;
        }
        data()->setAccountSystem(accounts);
        if (c.listed)
            listWorldServer();
        else
            data()->setId2ServerList({});
        const size_t before = steps().size();
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
        // Same path for all four cases. They part after the routing, in the screen that opens and
        // the step reported.
        EXPECT_EQ(intro->states, (std::vector<int>{0, 80, 81}));
        if (c.step == 410) {
            EXPECT_TRUE(arrivesAt<ferv::MenuLoginFlow>());
        } else if (c.step == 420) {
            EXPECT_TRUE(arrivesAt<ferv::MenuAccountEnter>());
        } else {
            EXPECT_TRUE(arrivesAt<ferv::MenuCreateNewPlayer>());
        }
        ASSERT_TRUE(world.waitForCalls(before + 1, std::chrono::seconds(5)));
        drain();
        // Exactly one report per route; a second would mean that the intro was routed twice.
        ASSERT_EQ(steps().size(), before + 1);
        EXPECT_EQ(steps().back(), c.step);
    }
}

TEST_F(MenuIntroTest, SecondIntroOfTheProcessLoadsAndSendsNothingBeforeRouting) {
    MenuIntro::s_initialDataLoaded = true;
    // No server and no account, so the route has to be the new-player screen and its step 430.
    data()->setId2ServerList({});
    data()->getAccountSystem().Accounts.clear();
    run();
    ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
    EXPECT_EQ(intro->states, (std::vector<int>{0, 80, 81}));
    // The program and the delegate are created with the one-time loading, so their absence shows
    // that it was skipped.
    EXPECT_EQ(engine::ShaderCache::getInstance()->programForKey("GRAY"), nullptr);
    EXPECT_EQ(QuorvelLib::TutorialRegistry::s_tutorialDelegate, nullptr);
    drain();
    EXPECT_EQ(introCalls(), std::vector<std::string>{"80000:430"});
}

TEST_F(MenuIntroTest, FromLogoutItWaitsForTheLoginButton) {
    enablePartner();
    listWorldServer();
    MenuIntro::s_initialDataLoaded = true;
    // All of this is ready for a login at once. Only the logout flag holds it back, so that a
    // player who has just logged out is not logged in again.
    run(true);
    frames.step(30);
    EXPECT_EQ(intro->states, std::vector<int>{1000});
    EXPECT_TRUE(loginButtonShown());
    EXPECT_TRUE(world.calls().empty());
    EXPECT_EQ(partner->count("login"), 0u);

    taps.tapNode(intro->getControlByName("btnLogin"));
    frames.step(6);
    // The partner is asked once per tap, with the two display settings below as its values.
    ASSERT_EQ(partner->count("login"), 1u);
    EXPECT_EQ(partner->calls().back().values,
              (platform::StringMap{{"IsLandscape", "1"}, {"IsTranspart", "1"}}));
    EXPECT_EQ(intro->getState(), 1000);
    // Set before the answer, because the answer makes the intro ask for this list immediately.
    upkeep.setAccountUsers(kPartnerAccount, {{5, user(5, 100)}});
    partnerAnswers(0, loggedIn());
    ASSERT_TRUE(arrivesAt<ferv::MenuLoginFlow>());
    drain();
    EXPECT_EQ(steps(), (std::vector<int32_t>{30, 20, 40, 60}));
}

TEST_F(MenuIntroTest, FailureWhileIdleLeavesTheMachineInAStateWithoutHandler) {
    enablePartner();
    MenuIntro::s_initialDataLoaded = true;
    // The transport fails once for the user list, after the partner has already accepted the
    // login.
    world.script(3003, testserver::Reply::withStatus(500));
    run(true);
    taps.tapNode(intro->getControlByName("btnLogin"));
    frames.step(6);
    partnerAnswers(0, loggedIn());
    ASSERT_TRUE(pumpUntil([] { return dialog() != nullptr; }));
    frames.step(2);
    ASSERT_TRUE(tapDialogButton(10));
    frames.step(10);
    // The dialog's button changes the state, but 999 sends no request and opens no screen, so the
    // intro stays on top.
    EXPECT_EQ(intro->getState(), 999);
    EXPECT_EQ(top(), intro);
    EXPECT_TRUE(loginButtonShown());
    EXPECT_EQ(world.callsTo(3003).size(), 1u);
}

// Follows one login from the plug-in's answer to the next screen: the account is stored, its users
// are asked for, the newest is made active and the login flow opens. Without a suitable user the
// new-player screen opens instead.
TEST_F(MenuIntroTest, PartnerLoginChoosesTheNewestUserOfTheAccount) {
    struct Case {
        const char* name;
        testserver::UpkeepServices::Users users;
        int32_t chosen;  // -1: the new-player screen
        std::vector<int32_t> steps;
    } cases[] = {
        {"newest, first of equals",
         {{5, user(5, 100)}, {6, user(6, 300)}, {7, user(7, 300)}},
         6,
         {10, 20, 40, 60}},
        {"no login time above 0", {{5, user(5, 0)}, {6, user(6, -4)}}, -1, {10, 20, 40, 450}},
        {"no users", {}, -1, {10, 20, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An account left by the case before would satisfy the checks below without the answer
        // having stored it.
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        const size_t before = steps().size();
        upkeep.setAccountUsers(kPartnerAccount, c.users);
        // Also drops the old fake with its listener, so the intro of this case has to register
        // itself anew.
        platform::PluginManager::getInstance()->unloadPlugin("partner");
        startPartnerLogin();
        partnerAnswers(0, loggedIn());
        // The account is stored, nobody active, while its users are asked for.
        auto& accounts = data()->getAccountSystem();
        ASSERT_EQ(accounts.Accounts.count(kPartnerAccount), 1u);
        EXPECT_EQ(accounts.Accounts[kPartnerAccount].Token, kPartnerToken);
        EXPECT_EQ(accounts.Accounts[kPartnerAccount].GType, 9);
        EXPECT_EQ(accounts.Accounts[kPartnerAccount].NickName, "Nick");
        // The account is already named as the active one, although no user of it is chosen until
        // the list arrives.
        EXPECT_EQ(accounts.ActiveLoginInfo.AccountId, kPartnerAccount);
        EXPECT_TRUE(intro->isRunning());
        EXPECT_TRUE(touchEnabled() || intro->getWebLockCount() > 0);

        if (c.chosen >= 0) {
            ASSERT_TRUE(arrivesAt<ferv::MenuLoginFlow>());
            // For the first case this is 6 and not 7: both logged in at 300, and an equal time
            // does not replace the user found first.
            EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.UserId, c.chosen);
            EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.AccountId, kPartnerAccount);
        } else {
            ASSERT_TRUE(arrivesAt<ferv::MenuCreateNewPlayer>());
        }
        const auto asked = world.requests<tr::getAccountUserList::Request>(3003);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().GUID, kPartnerAccount);
        EXPECT_EQ(asked.back().Token, kPartnerToken);
        EXPECT_EQ(asked.back().GType, 9);
        EXPECT_EQ(asked.back().UserId, 0);
        EXPECT_FALSE(asked.back().ReadOnly);
        drain();
        const std::vector<int32_t> all = steps();
        // Skips the reports of earlier cases. A first case with four steps makes before equal to 4
        // in the second.
        EXPECT_EQ(std::vector<int32_t>(all.begin() + static_cast<long>(before), all.end()),
                  c.steps);
    }
}

TEST_F(MenuIntroTest, CancelWhileTheUserListIsAskedForLeavesTheScreenIdle) {
    upkeep.setAccountUsers(kPartnerAccount, {{5, user(5, 100)}});
    startPartnerLogin();
    partnerAnswers(0, loggedIn());
    // The account has a user that could be chosen, so staying on the intro is due to the cancel
    // and not to an empty list.
    overlay->setUserCancelLogin(true);
    ASSERT_TRUE(reaches(MenuIntro::ILF_JUST_WAITING));
    frames.step(10);
    EXPECT_EQ(top(), intro);
    // The loading sign must go as well, or the idle screen would look busy with nothing to wait
    // for.
    EXPECT_FALSE(overlay->isWebLoadingShown());
}

// Covers code 1, code 2 and five answers with code 0 that lack a usable value. The token of 257
// characters and the user id with a line break are refused before anything is stored or sent.
TEST_F(MenuIntroTest, FailedCancelledOrIncompletePartnerLoginShowsTheButtonAgain) {
    struct Case {
        const char* name;
        int code;
        std::optional<platform::StringMap> values;
    } cases[] = {
        {"failed", 1, std::nullopt},
        {"cancelled", 2, platform::StringMap{}},
        {"no token", 0, platform::StringMap{{"userId", "u1"}}},
        {"empty token", 0, platform::StringMap{{"userId", "u1"}, {"token", ""}}},
        {"no values", 0, std::nullopt},
        {"token too long", 0,
         platform::StringMap{{"userId", "u1"}, {"token", std::string(257, 't')}}},
        {"user id with a newline", 0, platform::StringMap{{"userId", "u\n1"}, {"token", "t"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::PluginManager::getInstance()->unloadPlugin("partner");
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        startPartnerLogin();
        overlay->setUserCancelLogin(false);
        partnerAnswers(c.code, c.values);
        EXPECT_TRUE(loginButtonShown());
        EXPECT_TRUE(overlay->getUserCancelLogin());
        // The wait for the partner paused the screen, so even a bad answer has to resume it;
        // otherwise the visible button could not be used.
        EXPECT_TRUE(intro->isRunning());
        EXPECT_TRUE(touchEnabled());
        frames.step(5);
        EXPECT_EQ(intro->getState(), MenuIntro::ILF_3RD_LOGIN_WAITING);
        EXPECT_TRUE(world.callsTo(3003).empty());
        EXPECT_TRUE(data()->getAccountSystem().Accounts.empty());
        drain();
    }
}

TEST_F(MenuIntroTest, AnswerOfAnotherOperationChangesNothing) {
    startPartnerLogin();
    // Operation 2 first, then 3, both with code 0 and full values: the operation number alone
    // decides whether an answer belongs to the login.
    partner->deliver({2, 0, loggedIn()});
    partner->deliver({3, 0, loggedIn()});
    frames.step(5);
    EXPECT_FALSE(intro->isRunning());
    EXPECT_FALSE(overlay->getUserCancelLogin());
    EXPECT_TRUE(world.callsTo(3003).empty());
}

TEST_F(MenuIntroTest, RefusedUserListShowsItsMessageAndTheButton) {
    // The transport works and the server itself says no with -7, so its message is shown and not
    // the network text.
    world.scriptResult(3003, -7, "no such account");
    startPartnerLogin();
    partnerAnswers(0, loggedIn());
    ASSERT_TRUE(pumpUntil([] { return dialog() != nullptr; }));
    EXPECT_EQ(dialogText(), "no such account");
    EXPECT_EQ(dialog()->getButtonCodes(), std::vector<int>{0});
    // Without a delegate the intro does not hear of the button, so closing the dialog sends
    // nothing. A new attempt starts at the login button.
    EXPECT_EQ(dialog()->getDelegate(), nullptr);
    EXPECT_TRUE(loginButtonShown());
    EXPECT_EQ(intro->getState(), MenuIntro::ILF_3RD_LOGIN_WAITING);
}

TEST_F(MenuIntroTest, WithoutTheAccountPluginALoginIsAnsweredAtOnceAsFailed) {
    kickvale::structs::PackageSpecial& package = data()->getPackageSpecial();
    package.__set_Use3rdAccount(true);
    package.__set_PluginAccountName("nowhere");
    ferv::Account3rdManager::sharedAccount3rdManager()->init(nullptr);
    MenuIntro::s_initialDataLoaded = true;
    // Created before the run, so messages from the start and from the tap are both counted.
    testsupport::LogCapture log;
    run(true);
    taps.tapNode(intro->getControlByName("btnLogin"));
    frames.step(6);
    EXPECT_TRUE(intro->isRunning());
    EXPECT_TRUE(loginButtonShown());
    // Marked like a cancel by the player, so the failed login takes the same way back to the
    // button.
    EXPECT_TRUE(overlay->getUserCancelLogin());
    EXPECT_EQ(log.count("without the account plug-in"), 1u);
}

TEST_F(MenuIntroTest, DestroyedIntroGivesThePartnerListenerBackToTheOverlay) {
    enablePartner();
    MenuIntro::s_initialDataLoaded = true;
    // The listener is taken during construction of the screen, not when it is shown, so it has to
    // be given back even if the screen never appears.
    IntroProbe* screen = IntroProbe::make(true);
    ASSERT_NE(screen, nullptr);
    // The listener at once, as the service is initialised.
    EXPECT_EQ(partner->listener(), screen);
    // Never shown: the end of the frame frees it.
    frames.step();
    // The overlay takes over, so a later answer of the plug-in does not go to a destroyed screen.
    EXPECT_EQ(partner->listener(), overlay);
}

}  // namespace
