// The update pack screen: lists the update packs newer than the installed
// one with their change notes and, on the user's command, downloads them one
// after another in ascending id. A zip pack is checked and unpacked into the
// library folder's "datas"; an installer is checked and handed to the
// system's installer. The installed id moves only past a pack that was
// checked and unpacked in full, so a failure retries the same pack. A pack
// that failed three times is given up with a message naming it: an optional
// one is skipped and the list goes on, a forced one offers retry or quit.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/base/MenuCommon.h"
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
    // Failed attempts at one pack before it is given up.
    static constexpr int kMaxAttempts = 3;
    // The dialogs of a given-up pack. Their one own button (the "OK" code,
    // as the intro's retry) goes on past a skipped pack or retries a forced
    // one; the forced pack's other button quits.
    static constexpr int kSkippedDialogGuid = 1;
    static constexpr int kForcedDialogGuid = 2;
    static constexpr int kGoOnButton = 10;

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override { solveFailed(record); }
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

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
    // Failed attempts per pack id in this visit.
    std::map<int32_t, int> failures_;
    // Set once a pack was skipped: the installed id no longer moves, so the
    // skipped pack is offered again at the next start.
    bool skipped_ = false;
    // Set when a given-up pack's dialog closed: the next pack (or the same
    // forced one) follows in the next frame the screen is on top.
    bool goOnPending_ = false;
};

}  // namespace ferv
