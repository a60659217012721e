// The campaign's chapter map for the client state's current game mode: a
// horizontal list of chapters with their stars, locks, diamond markers,
// friends and, in event mode, opening-hours countdowns. An open chapter
// zooms in and opens its stage map. The screen also opens the chapter chest
// and the overtaking dialog that a campaign match leaves pending.
#pragma once

#include <string>

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class Actor;
class ZelkHList;
class ZelkItem;
}  // namespace QuorvelLib

namespace ferv {

class MenuChapter : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChapter)
    static constexpr const char* kLayoutFile = "res/uis/ccbChapterMenu.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlChapterListItem.ccbi";
    static constexpr const char* kMusic = "res/sounds/mainmenu.mp3";
    static constexpr int kGetChapterTimeRules = 31;
    static constexpr int kRowBoundEvent = 10242;
    static constexpr int kClosedText = 125;
    static constexpr int kLockedText = 128;
    static constexpr int kHardLockedText = 126;
    static constexpr int kHardFirstLockedText = 127;
    static constexpr int kHardLevelText = 122;
    static constexpr int kEventLevelText = 123;
    static constexpr int kEventProgressText = 124;
    static constexpr int kOpenText = 129;
    static constexpr int kWaitText = 130;
    static constexpr int kSurpassTitleText = 121;
    static constexpr int kSurpassText = 120;
    static constexpr int kFriendsText = 95;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onNormal(engine::Ref* sender);
    virtual void onHard(engine::Ref* sender);
    virtual void onActivity(engine::Ref* sender);
    virtual void onChapter(engine::Ref* sender, unsigned event);
    virtual void onZoomIn(engine::Node* sender);
    virtual void onZoomOut(engine::Node* sender);
    virtual void onSelectFriends(engine::Ref* sender, unsigned event);
    virtual void onListDataBind(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onExitExt() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void resetTabs();
    void initMap();
    void updateChapterStars();
    // Draws the countdown of a row; false once the chapter's rule has run
    // out and newer rules are needed.
    bool updateChapterTimer(QuorvelLib::ZelkItem* row, int chapterId);
    void onUpdatePreSecond(float dt);
    void startZoomIn();
    void startZoomOut();

    int getLastOpenChapter() const { return lastOpenChapter_; }
    bool getTimeRulesRequested() const { return timeRulesRequested_; }
    QuorvelLib::ZelkHList* getMap() const;
    // The chapter button actor of a built row; null when the row is not built.
    QuorvelLib::Actor* chapterButtonOf(int index) const;

protected:
    MenuChapter() = default;

private:
    void replaceWithFresh();
    void requestTimeRules(bool withHint);
    void onTimeRules(HttpResponce* record);
    void showFriends(QuorvelLib::Actor* button, int index);
    void refreshStars(QuorvelLib::Actor* button, int index);
    void refuse(int textId, engine::Ref* sender);
    void refuse(const std::string& text, engine::Ref* sender);

    int lastOpenChapter_ = -1;
    bool timeRulesRequested_ = false;
    bool zoomed_ = false;
    QuorvelLib::Actor* mapActor_ = nullptr;
    // The pending chest value this screen pushed the chest for: a claim
    // that fails leaves the value, and the chest must not open every frame.
    int chestPushedFor_ = 0;
};

}  // namespace ferv
