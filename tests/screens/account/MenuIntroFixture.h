// The intro screen against the game world over loopback HTTP: an intro that
// notes every state it enters, the world's intro services, the saved
// account list and a recording partner-login plug-in.
#pragma once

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

namespace introtest {

namespace tr = kickvale::transport;
using ferv::MenuIntro;
using testserver::GameWorld;
using LoginInfo = ferv::GlobalData::LoginInfo;

// The intro with a note of every state it enters.
class IntroProbe : public MenuIntro {
public:
    // Both flags are set between construction and doinit(), so the initialisation already knows
    // whether the screen comes from a logout. The result is null when doinit() fails.
    static IntroProbe* make(bool fromLogout = false) {
        IntroProbe* screen = initScreenNoInit(new IntroProbe());
        screen->setFirstLunch(false);
        screen->setFromLogout(fromLogout);
        return screen->doinit() != nullptr ? screen : nullptr;
    }
    // The base call has to come first, because it puts the machine into the start state noted
    // here: 0 for a normal start, 1000 after a logout. State 0 has no entry in the solver list
    // below, so this is its only record.
    void initMachine() override {
        MenuIntro::initMachine();
        states.push_back(getState());
    }
    // A state missing from this list is entered without a trace in states, so a new one has to be
    // added here before a test can expect it.
    void registerStateSolvers() override {
        MenuIntro::registerStateSolvers();
        for (int s : {10, 11, 15, 16, 20,  21,  30,  31,  40,  71,
                      80, 81, 90, 91, 100, 101, 110, 111, 999, 1000})
            registerStateSolver(s, kPhaseEnter, &IntroProbe::noteState);
    }
    void noteState() { states.push_back(getState()); }

    // In order of entry. Each run() builds a new probe, so the list starts empty for every case of
    // a loop.
    std::vector<int> states;

protected:
    IntroProbe() = default;
};

class MenuIntroTest : public testsupport::GameWorldFixture {
protected:
    // The same account id keys the world's user list and is sent as the plug-in's userId; the two
    // have to match for the list to be found.
    static constexpr const char* kPartnerAccount = "partner-account-7";
    static constexpr const char* kPartnerToken = "partner-token-7";

    void SetUp() override {
        GameWorldFixture::SetUp();
        // Static, so it outlives the screen and the test. With false the next intro walks the boot
        // steps; with true it goes straight to the login.
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        // A recognisable text under the network failure id lets a dialog be identified by what it
        // shows.
        QuorvelLib::TextManager::sharedTextManager()
            ->getTexts()
            .m_id2String[MenuIntro::kNetworkFailText]
            .m_langString = {"T1453"};
        kickvale::structs::Userbase user;
        user.__set_Id(GameWorld::kUserId);
        data()->setUserbase(user);
        // A factory, not an instance: after unloadPlugin() the next load builds a new fake with
        // its counters at zero. The manager owns the plug-in, while partner only points at the
        // latest one.
        platform::PluginManager::getInstance()->registerPlugin("partner", [this] {
            auto plugin = std::make_unique<platform::FakeAccountPlugin>("partner");
            partner = plugin.get();
            return plugin;
        });
    }

    // The tests change process-wide singletons, so each value goes back to its neutral one here.
    // The base fixture is torn down last, after the calls have drained.
    void TearDown() override {
        drain();
        MenuIntro::s_initialDataLoaded = false;
        // A destroyed intro hands the plug-in's listener back to the overlay, so the screens go
        // before the plug-in manager is reset.
        resetStack();
        ferv::Account3rdManager* bridge = ferv::Account3rdManager::sharedAccount3rdManager();
        bridge->setAccountManager(nullptr);
        bridge->set3rdAccountInited(false);
        platform::PluginManager::getInstance()->reset();
        QuorvelLib::TutorialRegistry::s_tutorialDelegate = nullptr;
        ferv::GlobalData* d = data();
        d->getUserbase() = kickvale::structs::Userbase();
        d->setId2ServerList({});
        d->setCrtSelectServer(-1);
        d->setDefaultServer(-1);
        d->setAvatarSystem(ferv::AvatarSystem());
        d->setConfig(kickvale::structs::config());
        GameWorldFixture::TearDown();
    }

    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }

    static std::string udidPath() { return ferv::RecordFiles::saveFolder() + "udid"; }
    // The temporary stream closes at the end of the statement, so the file is complete before an
    // intro reads it. Binary mode keeps control bytes as they are.
    static void writeUdid(const std::string& text) {
        std::ofstream(udidPath(), std::ios::binary) << text;
    }
    // A missing file reads as an empty string, just like an empty one.
    static std::string readUdid() {
        std::ifstream in(udidPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The services of the intro's calls, in the order they arrived; the
    // visit log as "80000:<step>".
    std::vector<std::string> introCalls() const {
        std::vector<std::string> out;
        for (const testserver::RecordedCall& call : world.calls()) {
            if (call.serviceId == 80000) {
                auto* report =
                    call.request ? call.request->as<tr::userVisitLog::Request>() : nullptr;
                // A visit report without a decoded request is listed with step 0 and keeps its
                // place in the order.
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
        std::vector<int32_t> out;
        // Drops 100 to 399: 60 and 410 stay, 120 and 380 go. Negative steps such as -1 pass too.
        for (const auto& report : world.requests<tr::userVisitLog::Request>(80000))
            if (report.Step < 100 || report.Step >= 400) out.push_back(report.Step);
        return out;
    }

    // Runs a fresh intro alone on the stack.
    IntroProbe* run(bool fromLogout = false) {
        // The first intro of a test is started by the base fixture; a later one replaces the whole
        // stack, which lets a test loop over cases.
        const bool running = engine::Director::getInstance()->getRunningScene() != nullptr;
        // The hand-over of the screen before may still be fading.
        if (running) {
            EXPECT_TRUE(
                pumpUntil([] { return !QuorvelLib::Director::isRunningTransitionScene(); }));
        }
        IntroProbe* screen = IntroProbe::make(fromLogout);
        EXPECT_NE(screen, nullptr);
        intro = screen;
        if (!running) return start(screen);
        // Forced just for this one replacement and switched off again, so later scene changes
        // behave as usual.
        QuorvelLib::Director::s_forceTransition = true;
        QuorvelLib::Director::popAllAndRunWithScene(screen);
        QuorvelLib::Director::s_forceTransition = false;
        frames.step();
        return screen;
    }
    // Compares for equality between frames, so it suits states in which the intro waits. States
    // passed on the way are read from states.
    bool reaches(int state) {
        return pumpUntil([&] { return intro->getState() == state; });
    }
    // Frames until the top screen is of type T (a transition may run first).
    template <class T>
    bool arrivesAt() {
        return pumpUntil([] { return topIs<T>(); });
    }

    void enablePartner() {
        kickvale::structs::PackageSpecial& package = data()->getPackageSpecial();
        package.__set_Use3rdAccount(true);
        package.__set_PluginAccountName("partner");
        package.__set_GType(9);
        ferv::Account3rdManager* bridge = ferv::Account3rdManager::sharedAccount3rdManager();
        // Loads the plug-in through the factory of SetUp(), which sets partner. The package names
        // the plug-in, so it is filled in before.
        bridge->init(nullptr);
        ASSERT_NE(partner, nullptr);
        // Operation 3 with code 0 reports the initialisation as done; without it the bridge does
        // not count as initialised.
        partner->deliver({3, 0, std::nullopt});
        ASSERT_TRUE(bridge->get3rdAccountInited());
    }
    void listWorldServer() {
        tr::getServerList::ServerInfo server;
        server.__set_Id(GameWorld::kServerId);
        server.__set_Host(world.baseUrl());
        data()->setId2ServerList({{GameWorld::kServerId, server}});
    }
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
        // The partner and the server list have to be in place before run(), since the intro takes
        // the listener and asks for the login by itself.
        enablePartner();
        listWorldServer();
        MenuIntro::s_initialDataLoaded = true;
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_3RD_LOGIN_WAITING));
        ASSERT_EQ(partner->count("login"), 1u);
        EXPECT_EQ(partner->listener(), intro);
        EXPECT_FALSE(intro->isRunning()) << "the screen waits for the partner's answer";
    }
    // Operation 0 is the login. Code 0 means success, 1 failure and 2 a cancel; the values may be
    // missing altogether.
    void partnerAnswers(int code, const std::optional<platform::StringMap>& values) {
        partner->deliver({0, code, values});
    }
    platform::StringMap loggedIn() const {
        return {{"userId", kPartnerAccount}, {"token", kPartnerToken}, {"nickName", "Nick"}};
    }
    bool loginButtonShown() const {
        engine::Node* button = intro->getControlByName("btnLogin");
        return button != nullptr && button->isVisible();
    }
    // Null whenever another kind of screen is on top, so it also serves as the condition to wait
    // for.
    static ferv::ConfirmDialog* dialog() { return dynamic_cast<ferv::ConfirmDialog*>(top()); }
    static std::string dialogText() {
        auto* label = dialog() ? dialog()->getControlByName<engine::LabelTTF>("msg") : nullptr;
        return label ? label->getString() : "<none>";
    }

    testserver::IntroServices introServices{world};
    testserver::UpkeepServices upkeep{world};
    testserver::UpdatePackServices updatePacks{world};
    platform::FakeAccountPlugin* partner = nullptr;
    IntroProbe* intro = nullptr;
};

}  // namespace introtest
