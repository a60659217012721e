// The update pack screen: lists the update packs newer than the installed
// one with their change notes and, on the user's command, downloads them one
// after another in ascending id. A zip pack is checked and unpacked into the
// library folder's "datas"; an installer is checked and handed to the
// system's installer. The installed id moves only past a pack that was
// checked and unpacked in full, so a failure retries the same pack.
#pragma once

#include <string>
#include <vector>

#include "core/MenuCommon.h"
#include "getUpdatePacks_types.h"

namespace ferv {

using kickvale::transport::getUpdatePacks::structPackInfo;

// True when the first pack's id is smaller.
bool compPackId(structPackInfo* first, structPackInfo* second);

class MenuAppUpdate : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuAppUpdate)
    static constexpr const char* kLayoutFile = "res/uis/ccbAppUpdate.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/ctrlAppUpdateItem.ccbi";
    static constexpr int kFailTitleText = 68;
    static constexpr int kFailText = 69;

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override { solveFailed(record); }

    // ---- Own virtual operations, in slot order ------------------------------
    // The start button.
    virtual void onUpdate(engine::Ref* sender);
    virtual void onExit(engine::Ref* sender);
    using MenuCommon::onExit;

    void initPacks();
    void updateNext();
    void updateProgress();
    void end();

    const std::vector<structPackInfo>& getPacks() const { return packs_; }
    int getCurrentIndex() const { return currentIndex_; }
    const std::string& getChangeNotes() const { return changeNotes_; }
    // Where a pack is downloaded to: "datas" and "<id>.<extension>", "" when
    // its URL names no extension a pack may have.
    static std::string localPath(const structPackInfo& pack);

protected:
    MenuAppUpdate() = default;

private:
    // The pack stays not installed: its files are deleted, the dialog shows,
    // and the next start fetches the same pack again.
    void failCurrent();
    void setRowBar(int packId, int length, const std::string& percent);
    void markRowComplete(int packId);
    engine::Node* rowControl(int packId, const char* name) const;

    int currentIndex_ = -1;
    std::vector<structPackInfo> packs_;
    std::string changeNotes_;
    // Set while a pack's download runs: the start button waits for it.
    bool downloading_ = false;
    // Set while a downloaded pack is checked and unpacked on the worker.
    bool checking_ = false;
    // Set once an installer was handed over: nothing further is fetched.
    bool installing_ = false;
};

}  // namespace ferv
