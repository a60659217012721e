// Game screens against the scripted game world over real loopback HTTP:
// a fresh engine with the packaged layouts, an empty library stack, the
// client state logged in as the world's user, the endpoint table pointed at
// the world, a recording host, a small text table and an overlay that
// records the hooks that later parts fill in.
//
// Header only: the executables that include it link game and testserver.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/NotificationScene.h"
#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "platform/DeviceServices.h"
#include "platform/RecordingHostBackend.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/TextManager.h"
#include "support/ClientSettle.h"
#include "support/EngineFixture.h"
#include "support/TouchDriver.h"
#include "tools/testserver/GameWorld.h"

namespace testsupport {

// An overlay that counts the achievement checks and notes the help pages.
class RecordingOverlay : public ferv::NotificationScene {
public:
    static RecordingOverlay* make() { return initScreen(new RecordingOverlay()); }
    void checkAchievement() override { ++achievementChecks; }
    void getHelp(int pageId, const std::string&) override { helpPages.push_back(pageId); }

    int achievementChecks = 0;
    std::vector<int> helpPages;

protected:
    RecordingOverlay() = default;
};

class GameWorldFixture : public EngineFixture {
protected:
    static constexpr const char* kToken = "game-token-1001";
    static constexpr const char* kAccountId = "account-1001";
    static constexpr const char* kChannel = "test-channel";
    static constexpr const char* kServerUdid = "server-udid-1001";

    GameWorldFixture() : taps(&frames) {}

    void SetUp() override {
        EngineFixture::SetUp();
        // The packaged layouts and pictures; saves still go to the temporary folder.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
        QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
        QuorvelLib::SoundUtils::soundOn();
        resetStack();
        host = std::make_shared<platform::RecordingHostBackend>();
        DeviceServices::setHostBackend(host);
        logIn();
        pointServerAtWorld();
        overlay = RecordingOverlay::make();
        // After the overlay, which loads the packaged text table.
        loadTexts();
        overlay->onEnter();
        QuorvelLib::Director::setNotificationScene(overlay);
        QuorvelLib::HttpManager::sharedHttpManager()->attachToScheduler();
    }

    void TearDown() override {
        drain();
        if (overlay != nullptr && overlay->isRunning()) overlay->onExit();
        QuorvelLib::Director::setNotificationScene(nullptr);
        overlay = nullptr;
        EngineFixture::TearDown();
        resetStack();
        DeviceServices::setHostBackend(nullptr);
        QuorvelLib::TextManager::sharedTextManager()->setTexts(QuorvelLib::Texts());
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        data->setAccountSystem(kickvale::transport::getAccountUserList::AccountSystem());
        data->setPackageSpecial(kickvale::structs::PackageSpecial());
        data->setServerUDID("");
        data->setUpdateUrl("");
        data->setIsInGuild(false);
        ferv::Server* server = ferv::Server::sharedServer();
        server->setHostIp(ferv::Server::kNotInited);
        server->setLoginHostIp("");
        server->setInited(false);
        server->refreshUrls();
    }

    static void resetStack() {
        QuorvelLib::Director::s_sceneStack.clear();
        QuorvelLib::Director::s_forceTransition = false;
    }

    // Every text the dialogs and messages of the screen base use, as "T<id>".
    static void loadTexts() {
        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        for (int id : {145, 146, 147, 148, 151, 490, 679, 683, 684, 1196, 1460, 1461, 1498, 1499,
                       1500, 1501, 1502, 1503})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        QuorvelLib::TextManager* manager = QuorvelLib::TextManager::sharedTextManager();
        manager->setTexts(texts);
        manager->setLanguage("CN");
    }

    static void logIn() {
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        kickvale::transport::getAccountUserList::AccountSystem accounts;
        accounts.ActiveLoginInfo.__set_UserId(testserver::GameWorld::kUserId);
        accounts.ActiveLoginInfo.__set_GameToken(kToken);
        accounts.ActiveLoginInfo.__set_AccountId(kAccountId);
        accounts.ActiveLoginInfo.__set_ServerId(testserver::GameWorld::kServerId);
        data->setAccountSystem(accounts);
        kickvale::structs::PackageSpecial package;
        package.__set_ChannelName(kChannel);
        data->setPackageSpecial(package);
        data->setServerUDID(kServerUdid);
    }

    void pointServerAtWorld() {
        ferv::Server* server = ferv::Server::sharedServer();
        server->setHostIp(world.baseUrl());
        server->setLoginHostIp(world.baseUrl());
        server->setVrxAccountHostIp(world.baseUrl());
        server->refreshUrls();
    }

    // Runs the screen as the first of both stacks and lets it enter.
    template <class T>
    T* start(T* screen) {
        QuorvelLib::Director::runWithScene(screen);
        frames.step();
        return screen;
    }
    // Pushes the screen and lets it enter.
    template <class T>
    T* push(T* screen) {
        QuorvelLib::Director::pushScene(screen);
        frames.step();
        return screen;
    }

    // Frames, with the loopback server's threads let run between them,
    // until the predicate holds; false after about ten seconds.
    bool pumpUntil(const std::function<bool()>& done) {
        return frames.waitForWithThreads(done, 2000, 5);
    }
    // Waits until the client is idle (support/ClientSettle.h): no request
    // out, every reply handed to its screen, the world answering nothing.
    // The wait for a test that counts calls or reads the state after a
    // press or a reply.
    bool settle() {
        const bool idle = settleClient(frames, [this] { return world.idle(); });
        if (!idle) ADD_FAILURE() << "the client did not become idle";
        return idle;
    }
    // The same wait.
    void drain() { settle(); }

    // Taps the button of that code on the confirm dialog on top; false when
    // there is none.
    bool tapDialogButton(int code) {
        QuorvelLib::Scene* dialog = top();
        engine::Node* group = dialog != nullptr ? dialog->getControlByName("btnGroup") : nullptr;
        if (group == nullptr) return false;
        for (engine::Node* button : group->getChildren()) {
            if (button->getTag() != code) continue;
            taps.tapNode(button);
            // A button answers a moment after the finger is lifted.
            frames.step(6);
            return true;
        }
        return false;
    }

    static QuorvelLib::Scene* top() { return QuorvelLib::Director::getCurrentScene(); }
    template <class T>
    static bool topIs() {
        return dynamic_cast<T*>(top()) != nullptr;
    }
    static bool touchEnabled() { return engine::Director::getInstance()->isTouchEnabled(); }

    // The world is made first and goes last, after the test's screens.
    testserver::GameWorld world;
    std::shared_ptr<platform::RecordingHostBackend> host;
    RecordingOverlay* overlay = nullptr;
    TouchDriver taps;
};

}  // namespace testsupport
