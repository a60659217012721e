// The detail of one player card, the client state's current player, drawn
// over the screen that opened it: the large card with its photo that follows
// the device's tilt, level, rank, form, abilities, suitable positions,
// flair and skill slots with a tip each. What else it offers depends on how
// it was opened: locking the card and the ways to the growth, skill and
// form screens, for a card of the user's team only.
#pragma once

#include "Player_types.h"
#include "core/base/MenuCommon.h"
#include "quorvel/controls/ZelkWebImage.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

class MenuPlayerDetail : public MenuCommon, public QuorvelLib::ZelkWebImageDelegate {
public:
    QUORVEL_SCENE_CREATE(MenuPlayerDetail)
    static constexpr const char* kLayoutFile = "res/uis/ccbPlayerCardDetailLarge.ccbi";
    static constexpr const char* kTipsFile = "res/uis/ccbPopUpTips.ccbi";
    static constexpr const char* kPositionTagFile = "res/uis/ctrls/CtrlPlayerSuitablePos.ccbi";
    static constexpr int kLockUnlock = 11000;
    // How far the photo moves at a full tilt, and the share of the way left
    // that one reading covers.
    static constexpr float kTiltRange = 15.f;
    static constexpr float kTiltShare = 5.f;
    static constexpr float kPhotoFadeSeconds = 0.4f;

    // What the opener allows: 0 view only, 1 lock only, 2 all functions. Each
    // opener sets it before creating the screen, which copies it.
    static int s_openMode;

    // The view-only detail of card over the current screen: the card becomes
    // the client state's current player and touch stays off until the
    // detail has entered. Nothing when the screen cannot be made.
    static void showCard(const kickvale::structs::Player& card);

    ~MenuPlayerDetail() override;

    // ---- Own operations, in slot order ---------------------------------------
    void onDownloadComplete(QuorvelLib::ZelkWebImage* image) override;
    virtual void onSkill(engine::Ref* sender);
    virtual void onProperty(engine::Ref* sender);
    virtual void onCloseProperty(engine::Ref* sender);
    virtual void onHide(engine::Ref* sender);
    virtual void onLock(engine::Ref* sender);
    virtual void onUpdateSkill(engine::Ref* sender);
    virtual void onUpdate(engine::Ref* sender);
    virtual void onState(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;
    void registerCallBackFuncs() override;
    void didAccelerate(const engine::Acceleration& acceleration) override;
    void onUpdate(float) override {}

    int getOpenMode() const { return openMode_; }
    const kickvale::structs::Player& getPlayer() const { return player_; }
    QuorvelLib::Actor* getLargeCard() const { return largeCard_; }
    QuorvelLib::Actor* getTipsPopup() const { return tipsPopup_; }

protected:
    MenuPlayerDetail();

private:
    bool inTeam() const;
    void showPositions();
    void fillCard();
    void fillSkills();
    void setLockState();

    const int openMode_;
    kickvale::structs::Player player_;
    // A child of "card"; not owned.
    QuorvelLib::Actor* largeCard_ = nullptr;
    // Retained while the screen lives; added to it while a tip shows.
    QuorvelLib::Actor* tipsPopup_ = nullptr;
};

}  // namespace ferv
