// The real overlay over the game world: the game world fixture with its
// recording overlay replaced by a NotificationScene made as start-up makes
// it, the user base of the world's user, a toast text, and the client
// state, the achievement manager and the tutorial switch put back after
// each test.
#pragma once

#include <memory>
#include <string>

#include "core/base/NotificationScene.h"
#include "core/state/AchievementManager.h"
#include "core/state/GlobalData.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/TextManager.h"
#include "support/GameWorldFixture.h"

namespace coretest {

class OverlayFixture : public testsupport::GameWorldFixture {
protected:
    static constexpr const char* kToastFormat = "Unlocked %s!";

    void SetUp() override {
        GameWorldFixture::SetUp();
        overlay->onExit();
        // The director held the only reference; it goes with the swap.
        overlay = nullptr;
        live = ferv::NotificationScene::create();
        ASSERT_NE(live, nullptr);
        live->onEnter();
        QuorvelLib::Director::setNotificationScene(live);
        // The overlay loaded the packaged table; the tests read their own.
        loadTexts();
        QuorvelLib::TextManager::sharedTextManager()
            ->getTexts()
            .m_id2String[ferv::NotificationScene::kAchievementToastText]
            .m_langString = {kToastFormat};
        kickvale::structs::Userbase user;
        user.__set_Id(testserver::GameWorld::kUserId);
        data()->setUserbase(user);
    }

    void TearDown() override {
        drain();
        if (live != nullptr && live->isRunning()) live->onExit();
        QuorvelLib::Director::setNotificationScene(nullptr);
        live = nullptr;
        namespace ks = kickvale::structs;
        ferv::GlobalData* d = data();
        d->getUserbase() = ks::Userbase();
        d->setOldUserbase(ks::Userbase());
        d->setGlobalVals(ks::structGlobalVals());
        d->setGameResult(ks::GameResult());
        d->setReplayMode(false);
        d->setCurGameMode(ks::MatchMode::MODE_NORMAL);
        d->setCurChapter(0);
        d->setCurStage(0);
        d->setChaptersNormal({});
        d->setTimeScale(0);
        d->setShouldShowAnim(true);
        d->setConfig(ks::config());
        d->setCurrentClub0(nullptr);
        d->setCurrentClub1(nullptr);
        ferv::AchievementManager* achievements =
            ferv::AchievementManager::sharedAchievementManager();
        achievements->setAchievementSystem(ks::AchievementSystem());
        achievements->setAchievementParams({});
        QuorvelLib::ZelkTutorial::s_enableTutorial = false;
        GameWorldFixture::TearDown();
    }

    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }

    std::string labelText(const char* name) const {
        auto* label = live->getControlByName<engine::LabelTTF>(name);
        return label != nullptr ? label->getString() : "<none>";
    }
    engine::Node* control(const char* name) const { return live->getControlByName(name); }

    ferv::NotificationScene* live = nullptr;
};

}  // namespace coretest
