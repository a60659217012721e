// The login flow against the game world over loopback HTTP: a flow that
// notes every percent its replies set, the world's login, upkeep and
// achievement services, and the readers of its dialogs and visit-log steps.
#pragma once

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

namespace loginflowtest {

namespace tr = kickvale::transport;
using ferv::MenuLoginFlow;
using testserver::GameWorld;

// The flow with a note of every percent its replies set, and a hook after
// each reply.
class FlowProbe : public MenuLoginFlow {
public:
    // The start state is set between construction and doinit(), so it is already in place when the
    // flow initialises. Returns null when doinit() fails, which runAlone() reports as a failed
    // expectation.
    static FlowProbe* make() {
        FlowProbe* screen = initScreenNoInit(new FlowProbe());
        screen->setStartState(kAutoLoginState);
        return screen->doinit() != nullptr ? screen : nullptr;
    }
    // The base handles the reply first, so the percent noted is the one this reply led to. The
    // hook runs last and sees the flow with the reply already worked in.
    void solveFinished(HttpResponce* record) override {
        MenuLoginFlow::solveFinished(record);
        note();
        if (afterReply) afterReply(record);
    }
    // Frames are noted as well as replies, because the percent also moves while pictures preload
    // and no reply arrives.
    void onUpdate(float dt) override {
        MenuLoginFlow::onUpdate(dt);
        note();
        if (afterFrame) afterFrame();
    }
    // Keeps changes only: replies that leave the percent at 20, 20, 25 give {20, 25}. Tests can
    // therefore compare the whole list without knowing how many frames ran.
    void note() {
        if (percents.empty() || percents.back() != getPercent()) percents.push_back(getPercent());
    }

    std::vector<int> percents;
    std::function<void(HttpResponce*)> afterReply;
    std::function<void()> afterFrame;

protected:
    FlowProbe() = default;
};

// Fills the shared GlobalData with one server and one account and starts the flow through run().
// The tests then wait with handsOver() or dialogUp() and read what the world recorded. Calls and
// steps pile up over a whole test, so a test that loops over cases has to compare against counts
// taken before each run.
class MenuLoginFlowTest : public testsupport::GameWorldFixture {
protected:
    static constexpr const char* kAccountToken = "account-token-1001";
    static constexpr const char* kDefaultToken = "default-token";

    void SetUp() override {
        GameWorldFixture::SetUp();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // Each text becomes its own id, 294 giving "T294", so a dialog's title or message shows
        // which text was picked.
        for (int id : {149, 292, 293, 294, 295})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        tr::getServerList::ServerInfo server;
        server.__set_Id(GameWorld::kServerId);
        server.__set_Name("First");
        // The listed host is the test world itself, so the calls that follow the login also stay
        // on loopback.
        server.__set_Host(world.baseUrl());
        server.__set_ChatServer("ws://chat.example");
        data()->setId2ServerList({{GameWorld::kServerId, server}});
        tr::getAccountUserList::AccountSystem& accounts = data()->getAccountSystem();
        ferv::GlobalData::AccountRecord account;
        account.__set_GUID(kAccountId);
        account.__set_Token(kAccountToken);
        accounts.Accounts[kAccountId] = account;
        accounts.__set_DefaultAccountToken(kDefaultToken);
        // Differs from the user's AvatarId of 9 below, so a test can tell the profile held before
        // the login from the one taken over after it.
        accounts.ActiveLoginInfo.__set_ProfileId(7);
        world.edit([](testserver::WorldState& s) {
            s.user.__set_Id(GameWorld::kUserId);
            s.user.__set_Name("Alex");
            s.user.__set_Tutorial(false);
            s.user.__set_CurServerTime(123456);
            s.user.__set_AvatarId(9);
        });
        // Files left by an earlier test would change the requests: stored global values supply the
        // ClientMD5 and stored ids fill ExistIds.
        std::remove(MenuLoginFlow::globalValsPath().c_str());
        std::remove(MenuLoginFlow::existIdsPath().c_str());
        QuorvelLib::TutorialRegistry::s_enableTutorial = false;
        data()->setAppCleanStart(true);
    }

    // The singletons outlive the test, so what the flow wrote to them is put back to empty. The
    // drain and the stack reset come first, so that a screen still running cannot write to them
    // again afterwards.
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
        // False for the first screen of a test, which goes through start(). Later screens replace
        // the whole stack instead. Both paths must return the same pointer type, since the return
        // type is deduced.
        const bool running = engine::Director::getInstance()->getRunningScene() != nullptr;
        if (running) {
            EXPECT_TRUE(
                pumpUntil([] { return !QuorvelLib::Director::isRunningTransitionScene(); }));
        }
        auto* screen = make();
        EXPECT_NE(screen, nullptr);
        if (!running) return start(screen);
        // The flag is static, so it is raised for this one replacement only; left on, it would
        // hold for later scene changes too.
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

    // Calls in the order the world got them, without the visit-log reports (80000), which steps()
    // reads.
    std::vector<int32_t> services() const {
        std::vector<int32_t> out;
        // The gift list's path is recorded under its other id, 47.
        for (const testserver::RecordedCall& call : world.calls())
            if (call.serviceId != 80000)
                out.push_back(call.serviceId == 47 ? 1300 : call.serviceId);
        return out;
    }
    // Failure steps pass the filter too, negative ones included, since only the upper end is cut
    // off.
    std::vector<int32_t> steps() const {
        std::vector<int32_t> out;
        // The home screen's own entry steps (390 on) are not the flow's.
        for (const auto& report : world.requests<tr::userVisitLog::Request>(80000))
            if (report.Step < 390) out.push_back(report.Step);
        return out;
    }
    // Looks through the whole test's steps, so in a loop over cases it cannot tell which case sent
    // the step.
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
        // The length comes from the count, not from a terminator, because serialized records may
        // hold zero bytes.
        int count = 0;
        auto bytes = Thriftserialize::serialize(&record, &count);
        return std::string(reinterpret_cast<const char*>(bytes.get()), count);
    }

    // These take the inherited world, which is built before them and destroyed after them.
    testserver::LoginServices login{world};
    testserver::UpkeepServices upkeep{world};
    testserver::AchievementServices achievements{world};
    // The flow of the latest run(), null before the first. A test that calls run() again must read
    // it anew.
    FlowProbe* flow = nullptr;
};

}  // namespace loginflowtest
