#include "app/GameApplication.h"

#include "core/base/MenuCommon.h"
#include "core/base/NotificationScene.h"
#include "core/home/Menu3rdSplash.h"
#include "core/state/Account3rdManager.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/DeviceIdAdapter.h"
#include "core/state/GlobalData.h"
#include "core/state/RecordFiles.h"
#include "core/state/Server.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "platform/DeviceServices.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/scene/ScreenSetup.h"
#include "quorvel/util/DeviceId.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/UpdatePackage.h"
#include "screens/social/ChatManager.h"
#include "userVisitLog_types.h"

namespace kickvale {

bool GameApplication::applicationDidFinishLaunching() {
    // Before anything reads "datas" or a save: an install a kill cut short
    // is undone, and what a killed process left half-written goes.
    ferv::UpdatePackage::settleAtStartUp();
    ferv::RecordFiles::removeStaleTemporaries();

    // The library reads the install id through the host layer.
    ferv::DeviceIdAdapter::install();

    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::sharedOpenGLView());
    director->setAnimationInterval(1.0 / 60.0);

    const engine::Size window = director->getFrameSize();
    if (!QuorvelLib::Director::initResourcePaths(static_cast<int>(window.width),
                                                 static_cast<int>(window.height), true)) {
        engine::logLine("start-up: the screen setup for this window cannot be read");
        return false;
    }
    if (!QuorvelLib::ScreenSetup::loadLibraryShaders())
        engine::logLine("start-up: a shader program of the library could not be loaded");

    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    data->loadServerConfig();
    data->loadSPData(kPackageSettingsFile);
    const kickvale::structs::PackageSpecial& package = data->getPackageSpecial();
    if (package.UseLDRes) director->setContentScaleFactor(kLowDefinitionScale);

    // The table's first use; the hosts are handed over all the same, so a
    // table made earlier (by a test) cannot keep other ones.
    ferv::Server* server = ferv::Server::sharedServer();
    server->setLoginHostIp(data->getLoginServer());
    server->setVrxAccountHostIp(data->getVrxAccountServer());
    server->refreshUrls();
    sendStartUpVisitLog();

    QuorvelLib::ZelkControl::s_buttonCancelDeltaScale =
        kButtonCancelInches / DeviceServices::getScreenInchSize();
    if (DeviceServices::getFullMemory() <= kLowMemoryKilobytes)
        engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA4444);

    ferv::AnalyticsManager::sharedAnalyticsManager()->init();
    ferv::Account3rdManager::sharedAccount3rdManager()->init(nullptr);
    director->setDepthTest(false);
    QuorvelLib::Scene::registerExtraNodeLoaders();

    // The overlay is never on the stack: it is entered here and stays.
    if (ferv::NotificationScene* overlay = ferv::NotificationScene::create()) {
        overlay->onEnter();
        QuorvelLib::Director::setNotificationScene(overlay);
    } else {
        engine::logLine("start-up: the overlay could not be made; it is left out");
    }

    QuorvelLib::Scene* first = nullptr;
    if (package.Use3rdSplash)
        first = ferv::Menu3rdSplash::create();
    else
        first = ferv::MenuIntro::create();
    if (first == nullptr) {
        engine::logLine("start-up: the first screen could not be made");
        return false;
    }
    QuorvelLib::Director::runWithScene(first);
    return true;
}

void GameApplication::sendStartUpVisitLog() {
    ferv::Server* server = ferv::Server::sharedServer();
    // Without a configured login host there is nowhere to report to.
    if (server->getLoginHostIp().empty()) {
        engine::logLine("start-up: no login host is configured; the visit log is not sent");
        return;
    }
    // The account list is not read yet, so the account fields carry the
    // empty login's values.
    kickvale::transport::userVisitLog::Request request;
    request.__set_UserId(ferv::MenuCommon::activeUserId());
    request.__set_ClientInfo(ferv::MenuCommon::makeClientInfo());
    request.__set_UUID(QuorvelLib::getUserUID());
    request.__set_Step(0);
    request.__set_Comment("");
    // Nobody reads the reply; a failure is never shown.
    QuorvelLib::HttpManager::sharedHttpManager()->sendBinaryRequest(
        kVisitLogService, server->getUrl(kVisitLogService), kVisitLogClient, request, nullptr,
        false, true);
}

void GameApplication::applicationDidEnterBackground() {
    ferv::Account3rdManager* partner = ferv::Account3rdManager::sharedAccount3rdManager();
    if (partner->get3rdAccountInited()) partner->EnterBackground(nullptr);
    ferv::ChatManager::sharedChatManager()->close();
    engine::Director::getInstance()->stopAnimation();
    // The overlay and the current screen run their return step after it.
    QuorvelLib::Director::pause();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    ferv::Account3rdManager* partner = ferv::Account3rdManager::sharedAccount3rdManager();
    if (partner->get3rdAccountInited()) partner->LeaveBackground(nullptr);
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
}

}  // namespace kickvale
