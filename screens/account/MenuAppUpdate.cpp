/*
 * Runs a list of packs through download, check and install as a chain of callbacks. updateNext
 * moves currentIndex_ forward and starts one download; its reply comes to solveFinished, whose
 * worker callback goes on to the next pack, hands over an installer or ends in failCurrent.
 * failCurrent deletes the file, counts the failure and leaves the index so that the next
 * updateNext lands on the same pack or the one after it. The flags downloading_, checking_ and
 * installing_ keep the start button from opening a second chain, and goOnPending_ carries a
 * dialog's answer over to the per-frame update.
 */
#include "screens/account/MenuAppUpdate.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/TimelineManager.h"
#include "platform/DeviceServices.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/TextManager.h"
#include "screens/account/UpdatePackage.h"

namespace ferv {

namespace {

constexpr int kDownloadClient = 3;
constexpr int kFailDialogGuid = 0;

}  // namespace

bool compPackId(structPackInfo* first, structPackInfo* second) {
    return first->PackId < second->PackId;
}

std::string MenuAppUpdate::localPath(const structPackInfo& pack) {
    const std::string ext = UpdatePackage::packExtension(pack.packUrl);
    if (ext.empty()) return std::string();
    return UpdatePackage::datasFolder() + "/" + std::to_string(pack.PackId) + "." + ext;
}

bool MenuAppUpdate::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    initPacks();
    return true;
}

void MenuAppUpdate::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onUpdate", &MenuAppUpdate::onUpdate);
    registerMenuEventHandle("onExit", &MenuAppUpdate::onExit);
}

void MenuAppUpdate::initPacks() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int32_t installed = data->getConfig().CurrentUpdatePackId;
    // This local copy must stay unchanged while newer points into it. packs_ takes copies of the
    // elements, so no pointer outlives the method.
    std::vector<structPackInfo> offered = data->getUpdatePacks();
    std::vector<structPackInfo*> newer;
    // With 5 installed and 7, 5, 6 offered, 7 and 6 pass here and the sort turns them into 6, 7.
    for (structPackInfo& pack : offered)
        if (pack.PackId > installed) newer.push_back(&pack);
    // Ascending order matters because the installed id moves to each pack in turn: with 7
    // installed before 6, a later visit would filter 6 out as old.
    std::stable_sort(newer.begin(), newer.end(), compPackId);
    packs_.clear();
    changeNotes_.clear();
    bool forced = false;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (structPackInfo* pack : newer) {
        packs_.push_back(*pack);
        changeNotes_ += pack->ChangeList + "\n";
        // One forced pack among the newer ones is enough to hide the back button for the whole
        // list.
        forced = forced || pack->ForceUpdate;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        // The pack id doubles as the row's GUID, which is how the progress and completion code
        // finds the row again.
        row->setGUID(pack->PackId);
        row->append("name.String", std::to_string(pack->PackId).c_str());
        row->append("percent.String", "");
        row->append("progress.Length", 0.f);
        rows.push_back(row);
    }
    if (auto* list = getControlByName<QuorvelLib::ZelkList>("lstUpdate")) {
        list->clear();
        // Clipping comes with the layout's "withClip"; rows appear at once.
        list->setAnimationAddType(-1);
        list->setFullInit(true);
        list->addItems(rows, false, true);
        list->goTop();
    }
    if (forced) {
        if (engine::Node* back = getControlByName("btnBack")) back->setVisible(false);
    }
    if (auto* memo = getControlByName<QuorvelLib::ZelkMemo>("mmChangeList"))
        memo->setString(changeNotes_);
}

void MenuAppUpdate::onUpdate(engine::Ref*) {
    // One pack at a time: a second press while a download or its check runs,
    // or after an installer was handed over, starts nothing.
    if (downloading_ || checking_ || installing_) return;
    if (engine::TimelineManager* timelines = getAnimationManager())
        timelines->runSequence("startupdate");
    updateNext();
}

void MenuAppUpdate::onExit(engine::Ref*) { ::DeviceServices::exit_app(); }

void MenuAppUpdate::end() {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuAppUpdate::updateNext() {
    // The index starts at -1, so the first start takes pack 0. A retry relies on this step too:
    // failCurrent moves the index back by one and the increment returns to the same pack. An empty
    // list gives 0 >= 0 and closes the screen.
    ++currentIndex_;
    if (currentIndex_ >= static_cast<int>(packs_.size())) {
        end();
        return;
    }
    const structPackInfo& pack = packs_[static_cast<size_t>(currentIndex_)];
    const std::string path = localPath(pack);
    // A pack turned down before its download goes through failCurrent like a broken one, so it
    // counts as an attempt and is given up after the third.
    if (path.empty() || pack.packSize <= 0) {
        engine::log("update: pack %d names no usable package; it is not fetched", pack.PackId);
        failCurrent();
        return;
    }
    if (const char* why = UpdatePackage::refusalBeforeDownload(PackIdentity::updatePack(pack))) {
        engine::log("update: pack %d is not fetched: %s", pack.PackId, why);
        failCurrent();
        return;
    }
    // A download always starts from nothing, and stops at the pack's size.
    UpdatePackage::discard(path);
    const long long id = QuorvelLib::HttpManager::sharedHttpManager()->sendDownloadRequest(
        "download " + path, pack.packUrl, path, kDownloadClient, nullptr, nullptr, true,
        pack.packSize);
    if (id < 0) {
        failCurrent();
        return;
    }
    // updateProgress finds the running download through the registered ids.
    registerHttpResponce(id);
    downloading_ = true;
}

void MenuAppUpdate::onUpdate(float dt) {
    MenuCommon::onUpdate(dt);
    // Both directors must report this screen as the one on top, because updateNext may open a
    // dialog or pop the current scene. The flag is cleared first so that one answer leads to one
    // step.
    if (goOnPending_ && QuorvelLib::Director::getCurrentScene() == this &&
        engine::Director::getInstance()->getRunningScene() == this) {
        goOnPending_ = false;
        updateNext();
    }
    updateProgress();
}

void MenuAppUpdate::updateProgress() {
    // The index is out of range before the first start and again once the last pack is done.
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(packs_.size())) return;
    engine::Node* tmp = getControlByName("progressTmp");
    if (tmp == nullptr) return;
    const int packId = packs_[static_cast<size_t>(currentIndex_)].PackId;
    QuorvelLib::HttpManager* http = QuorvelLib::HttpManager::sharedHttpManager();
    const std::vector<long long>& ids = getHttpResponceIds();
    // The newest request is looked at first; an id whose record is gone is passed over.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        std::shared_ptr<HttpResponce> record = http->peekResponce(*it);
        if (!record) continue;
        const float percent = record->getProgressPercent();
        // The width of "progressTmp" stands for 100 percent: at a width of 200, 45 percent gives a
        // length of 90.
        const int target = static_cast<int>(tmp->getContentSize().width * percent / 100.f);
        auto* bar = dynamic_cast<QuorvelLib::ZelkProgressBar*>(rowControl(packId, "progress"));
        QuorvelLib::ZelkItemData* row = nullptr;
        if (auto* list = getControlByName<QuorvelLib::ZelkList>("lstUpdate"))
            row = list->getItemDataByGuid(packId);
        // The length on display comes from the row's cell if it has one, otherwise from the row
        // data, so progress is also tracked for a row without a cell.
        float current = 0.f;
        if (bar != nullptr) {
            current = bar->getLength();
        } else if (row != nullptr) {
            if (QuorvelLib::VariantPtr value = row->getValue("progress.Length"))
                current = value->getFloatValue();
        }
        // The bar never moves backwards here, and the caption changes together with it. At a width
        // of 200, going from 45 to 45.3 percent still gives 90, so nothing is redrawn.
        if (static_cast<int>(current) < target)
            setRowBar(packId, target, std::to_string(static_cast<int>(percent)) + "%");
    }
}

engine::Node* MenuAppUpdate::rowControl(int packId, const char* name) const {
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstUpdate");
    QuorvelLib::ZelkItem* cell = list ? list->getItemByGuid(packId) : nullptr;
    return cell ? cell->getControlByName(name) : nullptr;
}

// Writes to the row data and to the cell, if there is one. The data must be kept in step because
// updateProgress falls back on it when no bar is found.
void MenuAppUpdate::setRowBar(int packId, int length, const std::string& percent) {
    if (auto* list = getControlByName<QuorvelLib::ZelkList>("lstUpdate")) {
        if (QuorvelLib::ZelkItemData* row = list->getItemDataByGuid(packId)) {
            row->append("progress.Length", static_cast<float>(length));
            row->append("percent.String", percent.c_str());
        }
    }
    if (auto* bar = dynamic_cast<QuorvelLib::ZelkProgressBar*>(rowControl(packId, "progress")))
        bar->setLength(static_cast<float>(length));
    if (auto* label = rowControl(packId, "percent")) {
        if (auto* caption = dynamic_cast<engine::LabelTTF*>(label)) caption->setString(percent);
    }
}

// Swaps the bar for the completion mark in the row data as well as in the cell, so the two agree
// whether or not the row has a cell now.
void MenuAppUpdate::markRowComplete(int packId) {
    if (auto* list = getControlByName<QuorvelLib::ZelkList>("lstUpdate")) {
        if (QuorvelLib::ZelkItemData* row = list->getItemDataByGuid(packId)) {
            row->append("nodeBar.Visible", false);
            row->append("complete.Visible", true);
        }
    }
    if (engine::Node* bar = rowControl(packId, "nodeBar")) bar->setVisible(false);
    if (engine::Node* done = rowControl(packId, "complete")) done->setVisible(true);
}

void MenuAppUpdate::solveFinished(HttpResponce* record) {
    if (record == nullptr || currentIndex_ < 0 || currentIndex_ >= static_cast<int>(packs_.size()))
        return;
    downloading_ = false;
    // A copy, because the callbacks below capture it by value and run after this method has
    // returned.
    const structPackInfo pack = packs_[static_cast<size_t>(currentIndex_)];
    const std::string path = localPath(pack);
    const std::string ext = UpdatePackage::packExtension(record->getUrl());
    const PackIdentity offered = PackIdentity::updatePack(pack);
    // The check runs on the worker; the screen stays alive until it is back.
    checking_ = true;
    // Each callback ends with the matching release, which must stay its last step: it may destroy
    // the screen, so no member may be touched after it.
    retain();
    // An installer leaves the installed id and the row as they are. A verified one sets
    // installing_, which is not cleared again and so keeps the start button idle.
    if (ext == "apk" || ext == "ipa") {
        UpdatePackage::verifyFileAsync(path, pack.packSize, offered, [this, path](bool verified) {
            checking_ = false;
            if (!verified) {
                failCurrent();
            } else {
                installing_ = true;
                ::DeviceServices::installPack(path);
            }
            release();
        });
        return;
    }
    UpdatePackage::installArchiveAsync(
        path, pack.packSize, offered, [this, pack](bool installed, bool) {
            checking_ = false;
            if (installed) {
                // If 6 was skipped and 7 is now unpacked, saving 7 would hide 6 from the next
                // visit. The id therefore stays at 5, and both are offered again.
                if (!skipped_) {
                    GlobalData* data = GlobalData::sharedGlobalData();
                    data->getConfig().__set_CurrentUpdatePackId(pack.PackId);
                    data->saveConfig();
                }
                markRowComplete(pack.PackId);
                // The next download starts straight away, without another press of the start
                // button.
                updateNext();
            } else {
                failCurrent();
            }
            release();
        });
}

void MenuAppUpdate::solveFailed(HttpResponce*) {
    downloading_ = false;
    failCurrent();
}

void MenuAppUpdate::failCurrent() {
    downloading_ = false;
    // This check guards the access to packs_ below; a failure with no current pack just clears the
    // download flag.
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(packs_.size())) return;
    const structPackInfo& pack = packs_[static_cast<size_t>(currentIndex_)];
    const std::string path = localPath(pack);
    if (!path.empty()) UpdatePackage::discard(path);
    // A missing entry starts at 0, so the first failure gives 1. The count is not reset by a
    // retry: a forced pack that fails a fourth time gets the retry-or-quit dialog again.
    const int attempts = ++failures_[pack.PackId];
    const std::string title = ui::textOf(kFailTitleText);
    if (attempts < kMaxAttempts) {
        // The next start comes back to this pack.
        --currentIndex_;
        ConfirmDialog::confirm(title.c_str(), ui::textOf(kFailText).c_str(), ConfirmDialog::kClose,
                               nullptr, kFailDialogGuid, 0);
        return;
    }
    // A pack that keeps failing is given up by name, so the user is never
    // left pressing start on it for ever.
    const std::string message = std::to_string(pack.PackId) + "\n" + ui::textOf(kFailText);
    if (!pack.ForceUpdate) {
        engine::log("update: pack %d failed %d times; it is skipped", pack.PackId, attempts);
        // The index is left on the skipped pack, so the increment in updateNext moves past it.
        skipped_ = true;
        ConfirmDialog::confirm(title.c_str(), message.c_str(), kGoOnButton, this,
                               kSkippedDialogGuid, pack.PackId);
        return;
    }
    engine::log("update: forced pack %d failed %d times", pack.PackId, attempts);
    // Stepping back makes the same increment return to the forced pack, which keeps the list from
    // passing it.
    --currentIndex_;
    ConfirmDialog::confirm(title.c_str(), message.c_str(), kGoOnButton, ConfirmDialog::kQuit, this,
                           kForcedDialogGuid, pack.PackId);
}

void MenuAppUpdate::SolveConfirmDialogResult(int guid, int buttonCode, int param) {
    // Answers other than the go-on button of the two give-up dialogs, including the forced one's
    // quit button, are left to the base class.
    if ((guid != kSkippedDialogGuid && guid != kForcedDialogGuid) || buttonCode != kGoOnButton) {
        MenuCommon::SolveConfirmDialogResult(guid, buttonCode, param);
        return;
    }
    // With the dialog already gone, the pop below would take this screen instead.
    if (!ConfirmDialog::isShowing()) return;
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
    // Past a skipped pack the list goes on, a forced one is tried again:
    // once the screen is on top again, as a dialog or the end needs it.
    goOnPending_ = true;
}

}  // namespace ferv
