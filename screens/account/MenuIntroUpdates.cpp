// The intro's hot-fix package and update-pack steps: the two update-pack
// queries, the download and install of a hot-fix package, the decision to
// open the update screen, and the hold before the login routing.
#include <algorithm>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "getUpdatePacks_types.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/scene/Director.h"
#include "screens/account/MenuAppUpdate.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/UpdatePackage.h"

namespace ferv {

namespace up = kickvale::transport::getUpdatePacks;

namespace {

constexpr int kUpdatePacksService = 5000;
constexpr int kDownloadClient = 3;

}  // namespace

std::string MenuIntro::hotFixPath() { return UpdatePackage::datasFolder() + "/hfp.zip"; }

void MenuIntro::sendUpdatePackQuery(bool hotFix) {
    up::Request request;
    request.__set_Platform(hotFix ? up::PlatformType::PT_HOTFIXPACKAGE
                                  : up::PlatformType::PT_ANDROID);
    request.__set_UserId(-1);
    request.__set_ClientPackId(0);
    request.__set_HotFix(hotFix);
    request.__set_LastHotFixTime(hotFix ? GlobalData::sharedGlobalData()->getConfig().HotFixTime
                                        : 0);
    request.__set_ClientInfo(makeClientInfo());
    getIntValues()[kHotFixKey] = hotFix ? 1 : 0;
    sendStandardCall(kUpdatePacksService, request);
}

void MenuIntro::solver_update_ILF_GET_HOTFIXPACKAGE() {
    sendUpdatePackQuery(true);
    switchState(ILF_GET_HOTFIXPACKAGE_WAITING);
}

void MenuIntro::solver_update_ILF_GET_UPDATEPACK() {
    sendUpdatePackQuery(false);
    switchState(ILF_GET_UPDATEPACK_WAITING);
}

void MenuIntro::onUpdatePacksReply(HttpResponce* record) {
    up::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    if (getIntValues()[kHotFixKey] != 1) {
        data->setIsVersionUpdate(reply.IsVersionUpdate);
        data->setUpdatePacks(reply.Packs);
        switchState(ILF_DO_UPDATEPACK);
        return;
    }
    if (reply.Packs.size() != 1) {
        switchState(ILF_GET_UPDATEPACK);
        return;
    }
    const up::structPackInfo& pack = reply.Packs.front();
    // A hot-fix at or before the one taken is a replay: its script would run
    // again and the saved time go back.
    if (const char* why = UpdatePackage::refusalBeforeDownload(PackIdentity::hotFix(pack))) {
        engine::log("intro: the hot-fix package of time %d is not fetched: %s", pack.Time, why);
        switchState(ILF_GET_UPDATEPACK);
        return;
    }
    // HotFixTime is saved only once the package is installed, so a failed
    // or forged download never marks the package as taken.
    hotFixSize_ = pack.packSize;
    hotFixTime_ = pack.Time;
    const std::string path = hotFixPath();
    const std::string nameKey = "download " + path;
    getStringValues()[kHotFixNameKey] = nameKey;
    // The download stops once it passes the announced size.
    const long long id = QuorvelLib::HttpManager::sharedHttpManager()->sendDownloadRequest(
        nameKey, pack.packUrl, path, kDownloadClient, nullptr, nullptr, true,
        std::max<int32_t>(pack.packSize, 0));
    registerHttpResponce(id);
    switchState(ILF_GET_HOTFIXPACKAGE_WAITING);
}

bool MenuIntro::isHotFixDownload(HttpResponce* record) {
    if (record == nullptr) return false;
    auto found = getStringValues().find(kHotFixNameKey);
    return found != getStringValues().end() && record->getNameKey() == found->second;
}

void MenuIntro::onHotFixDownloaded() {
    // Checked and unpacked on the worker; the intro waits in its state until
    // the result is back on the main thread, and stays alive until then.
    retain();
    const int32_t time = hotFixTime_;
    up::structPackInfo offered;
    offered.__set_Time(time);
    UpdatePackage::installArchiveAsync(hotFixPath(), hotFixSize_, PackIdentity::hotFix(offered),
                                       [this, time](bool installed, bool fixScript) {
                                           onHotFixInstalled(installed, fixScript, time);
                                           release();
                                       });
}

void MenuIntro::onHotFixInstalled(bool installed, bool fixScript, int32_t time) {
    if (installed) {
        GlobalData* data = GlobalData::sharedGlobalData();
        data->getConfig().__set_HotFixTime(time);
        data->saveConfig();
        if (fixScript) UpdatePackage::runFixScript();
    } else {
        engine::log("intro: the hot-fix package was not installed; the update packs come next");
    }
    switchState(ILF_GET_UPDATEPACK);
}

void MenuIntro::solver_update_ILF_DO_UPDATEPACK() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::vector<up::structPackInfo>& packs = data->getUpdatePacks();
    bool due = false;
    if (data->getIsVersionUpdate()) {
        due = !packs.empty();
    } else {
        int32_t newest = -1;
        for (const up::structPackInfo& pack : packs) newest = std::max(newest, pack.PackId);
        due = data->getConfig().CurrentUpdatePackId < newest;
    }
    switchState(ILF_DO_UPDATEPACK_WAITING);
    if (!due) return;
    ui::setTouch(false);
    if (MenuAppUpdate* screen = MenuAppUpdate::create()) QuorvelLib::Director::pushScene(screen);
}

void MenuIntro::solver_update_ILF_DO_UPDATEPACK_WAITING() {
    s_initialDataLoaded = true;
    if (getRunningTime() <= kUpdateHoldSeconds) return;
    switchState(routeState());
}

}  // namespace ferv
