// The overlay's upkeep of the login over the game world: the real overlay
// of OverlayFixture, logged in as the world's user on an initialised
// endpoint table, the upkeep services of the world, a second world as the
// backup login host, the idle dialog's texts, and everything the upkeep
// writes put back after each test.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "OverlayFixture.h"
#include "core/base/ConfirmDialog.h"
#include "core/state/Account3rdManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "platform/PluginManager.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/net/HttpManager.h"
#include "tools/testserver/GameWorld.h"
#include "tools/testserver/UpkeepServices.h"

namespace coretest {

class UpkeepFixture : public OverlayFixture {
protected:
    void SetUp() override {
        OverlayFixture::SetUp();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        for (int id :
             {ferv::NotificationScene::kIdleTitleText, ferv::NotificationScene::kIdleMessageText})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        ferv::Server::sharedServer()->setInited(true);
        ferv::Server::sharedServer()->refreshUrls();
        data()->setLoginServerIp(backup.baseUrl());
        kickvale::transport::getServerList::ServerInfo server;
        server.__set_Id(testserver::GameWorld::kServerId);
        server.__set_Host(world.baseUrl());
        data()->setId2ServerList({{testserver::GameWorld::kServerId, server}});
    }

    void TearDown() override {
        drain();
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
        QuorvelLib::ZelkTutorial::s_tutorialLogicLockTouch = false;
        ferv::GlobalData* d = data();
        d->setLoginServerIp("");
        d->setId2ServerList({});
        d->setGifts({});
        d->setMonthCardList({});
        d->setCampInfo(kickvale::transport::getCampInfos::Response());
        d->setBroadcastings({});
        d->setTasks({});
        ferv::Account3rdManager::sharedAccount3rdManager()->setAccountManager(nullptr);
        platform::PluginManager::getInstance()->reset();
        OverlayFixture::TearDown();
    }

    // Steps frames of the given length; the clocks move with them.
    void stepSeconds(int frameCount, float seconds) {
        frames.setDt(seconds);
        frames.step(frameCount);
    }
    // Frames until every request of the overlay has been answered.
    bool answered() {
        return pumpUntil([this] { return live->getHttpResponceIds().empty(); });
    }
    std::size_t callsOf(int32_t service) const { return world.callsTo(service).size(); }
    static ferv::ConfirmDialog* dialogOnTop() { return dynamic_cast<ferv::ConfirmDialog*>(top()); }
    template <class Container>
    static std::string labelOf(Container* container, const char* name) {
        auto* label = container->template getControlByName<engine::LabelTTF>(name);
        return label != nullptr ? label->getString() : "<none>";
    }

    testserver::UpkeepServices services{world};
    // The backup login host, with a login server of its own.
    testserver::GameWorld backup;
};

}  // namespace coretest
