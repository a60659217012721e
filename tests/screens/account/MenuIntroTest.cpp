// The intro screen's first start: the boot steps, the device id file, the
// server choice and the retry dialogs.
#include "tests/screens/account/MenuIntroFixture.h"

namespace introtest {

TEST_F(MenuIntroTest, FirstRunWalksTheBootStepsAndStartsTheLoginFlow) {
    // The saved account list names the user of the world's server.
    tr::getAccountUserList::AccountSystem& accounts = data()->getAccountSystem();
    ferv::GlobalData::AccountRecord own;
    own.__set_GUID("own");
    own.__set_Token("own-token");
    own.Users[GameWorld::kUserId] = accounts.ActiveLoginInfo;
    accounts.Accounts["own"] = own;
    data()->saveAccountSystem();
    data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
    run();
    ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
    EXPECT_EQ(intro->states, (std::vector<int>{0, 10, 11, 15, 16, 20, 21, 30, 31, 40, 71, 80, 81}));
    EXPECT_TRUE(MenuIntro::s_initialDataLoaded);
    drain();
    EXPECT_EQ(introCalls(), (std::vector<std::string>{"80000:-1", "3004", "1606", "3000", "5000",
                                                      "5000", "80000:410"}));
    ASSERT_EQ(world.requests<tr::getServerList::Request>(3000).size(), 1u);
    EXPECT_EQ(world.requests<tr::getServerList::Request>(3000)[0].UserId, GameWorld::kUserId);
    ASSERT_EQ(world.requests<tr::getUDID::Request>(3004).size(), 1u);
    EXPECT_EQ(world.requests<tr::getUDID::Request>(3004)[0].UserId, 0);
    EXPECT_EQ(world.callsTo(1606).at(0).method, "GET");
    EXPECT_TRUE(world.callsTo(1606).at(0).body.empty());
    EXPECT_TRUE(arrivesAt<ferv::MenuLoginFlow>());
    auto* flow = dynamic_cast<ferv::MenuLoginFlow*>(top());
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->getStartState(), 512);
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
    EXPECT_EQ(intro->getWebLockCount(), 1);
    EXPECT_FALSE(touchEnabled());
    ASSERT_TRUE(reaches(MenuIntro::ILF_GET_SERVER_LIST_WAITING));
    EXPECT_EQ(intro->getWebLockCount(), 1);
    ASSERT_TRUE(
        pumpUntil([&] { return intro->getState() > MenuIntro::ILF_GET_SERVER_LIST_WAITING; }));
    drain();
}

TEST_F(MenuIntroTest, DeviceIdComesFromItsFileUnlessTheFileIsMissingEmptyOrDamaged) {
    struct Case {
        const char* name;
        bool write;
        std::string text;
        size_t asked;
        std::string stored;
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
        std::remove(udidPath().c_str());
        if (c.write) writeUdid(c.text);
        testsupport::LogCapture log;
        const size_t before = world.callsTo(3004).size();
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_GET_SERVER_LIST_WAITING));
        EXPECT_EQ(world.callsTo(3004).size() - before, c.asked);
        EXPECT_EQ(data()->getServerUDID(), c.stored);
        EXPECT_EQ(readUdid(), c.write && c.asked == 0 ? c.text : c.stored);
        EXPECT_EQ(log.count("saved device id"), c.logged);
        drain();
    }
}

TEST_F(MenuIntroTest, HostileDeviceIdOrServerAddressIsRefusedAndNothingIsStored) {
    const std::string huge(1 << 20, 'x');
    auto udidReply = [](const std::string& udid) {
        tr::getUDID::Response reply;
        reply.__set_UDID(udid);
        return testserver::Reply::record(reply);
    };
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
        std::remove(udidPath().c_str());
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        data()->setServerUDID("old-udid");
        data()->setId2ServerList({});
        world.script(c.service, c.reply);
        const size_t before = world.callsTo(c.service).size();
        testsupport::LogCapture log;
        run();
        ASSERT_TRUE(pumpUntil([] { return dialog() != nullptr; }));
        frames.step(2);
        EXPECT_EQ(dialogText(), HttpResponce::kUndecodableMessage);
        // The device id held before: the old one, or the one issued first.
        const std::string udid = c.service == 3004 ? "old-udid" : data()->getServerUDID();
        if (c.service == 3004) {
            EXPECT_EQ(data()->getServerUDID(), "old-udid");
        }
        EXPECT_TRUE(data()->getId2ServerList().empty());
        if (c.service == 3004) {
            EXPECT_FALSE(std::ifstream(udidPath()).good());
        }
        EXPECT_EQ(log.count("the reply is refused"), 1u);
        EXPECT_EQ(log.count("xxxx"), 0u) << "the value is never logged";

        // Asked again with the value kept before; the world's own answer is taken.
        ASSERT_TRUE(tapDialogButton(10));
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
        ASSERT_EQ(world.callsTo(c.service).size() - before, 2u);
        const auto retried =
            c.service == 3004 ? world.requests<tr::getUDID::Request>(3004).back().ClientInfo
                              : world.requests<tr::getServerList::Request>(3000).back().ClientInfo;
        EXPECT_EQ(retried.UDID, udid);
        if (c.service == 3000) {
            EXPECT_EQ(data()->getId2ServerList().size(), 1u);
        }
        drain();
    }
}

TEST_F(MenuIntroTest, UdidFileIsWrittenForTheUserOnly) {
    run();
    ASSERT_TRUE(reaches(MenuIntro::ILF_LOADAVATAR_WAITING));
    struct stat info {};
    ASSERT_EQ(::stat(udidPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readUdid(), testserver::IntroServices::kIssuedUdid);
}

TEST_F(MenuIntroTest, ServerChoiceIsTheListedDefaultElseTheSmallestId) {
    struct Case {
        std::vector<int16_t> ids;
        int16_t defaultId;
        int32_t chosen;
    } cases[] = {{{3, 5, 9}, 5, 5}, {{3, 5, 9}, 7, 3}, {{}, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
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
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
        EXPECT_EQ(data()->getCrtSelectServer(), c.chosen);
        EXPECT_EQ(data()->getDefaultServer(), c.chosen);
        EXPECT_EQ(data()->getId2ServerList().size(), c.ids.size());
        drain();
    }
}

TEST_F(MenuIntroTest, FailedRequestsOfferADialogWhoseButtonSendsThemAgain) {
    struct Case {
        const char* name;
        testserver::Reply reply;
        std::string text;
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
        overlay->setNoTouchTime(0.f);
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        world.script(3000, c.reply);
        const size_t before = world.callsTo(3000).size();
        run();
        ASSERT_TRUE(pumpUntil([] { return dialog() != nullptr; }));
        // The dialog takes the touches once it has entered.
        frames.step(2);
        EXPECT_EQ(intro->getState(), MenuIntro::ILF_GET_SERVER_LIST_WAITING);
        EXPECT_EQ(dialogText(), c.text);
        EXPECT_EQ(dialog()->getButtonCodes(), std::vector<int>{10});
        EXPECT_EQ(dialog()->getDelegate(), intro);
        EXPECT_EQ(dialog()->getGuid(), 0);
        EXPECT_FLOAT_EQ(overlay->getNoTouchTime(), c.noTouch);
        // The screen's own handling: no report of the undecodable reply.
        for (int32_t step : steps()) EXPECT_NE(step, -2048);

        ASSERT_TRUE(tapDialogButton(10));
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING))
            << intro->getState() << " " << world.callsTo(3000).size() - before;
        EXPECT_EQ(world.callsTo(3000).size() - before, 2u);
        drain();
    }
}

}  // namespace introtest
