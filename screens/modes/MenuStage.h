// The stages of one campaign chapter on a drawn map, joined by paths whose
// colour tells their state, with the chapter's stars, its reward panel and
// the friends on each stage. A tap fetches the stage's opponent and opens
// the stage detail.
#pragma once

#include <map>
#include <string>

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

class MenuStage : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuStage)
    static constexpr const char* kLayoutFile = "res/uis/ccbStageMenu.ccbi";
    static constexpr const char* kButtonFile = "res/uis/ctrls/CtrlStagrBtn.ccbi";
    static constexpr const char* kDotPathFile = "res/uis/ctrls/CtrlDotPath.ccbi";
    static constexpr const char* kRewardPanelFile = "res/uis/ctrls/CtrlChapterReward.ccbi";
    static constexpr const char* kMusic = "res/sounds/mainmenu.mp3";
    static constexpr int kGetClubTeam = 41;
    static constexpr int kReceiveChapterHardMoney = 1305;
    static constexpr int kTitleText = 409;
    static constexpr int kLockedText = 410;
    static constexpr int kDiamondText = 411;

    // The colours of the paths, by the state of the stage they lead to.
    static const engine::Color4F kPathCurrent;
    static const engine::Color4F kPathLocked;
    static const engine::Color4F kPathCleared;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onStage(engine::Ref* sender, unsigned event);
    virtual void onSelectFriends(engine::Ref* sender, unsigned event);
    virtual void onGetReward(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void initMap();
    // A path from one anchor to the one before it: a solid segment or a
    // dotted line, below the anchor's own children.
    void drawPath(engine::Node* from, engine::Node* to, const engine::Color4F& colour, bool dotted);
    void setRewards();

    // The button actor of a stage id; null when the map has no anchor for it.
    QuorvelLib::Actor* buttonOf(int stageId) const;
    int getStarSum() const { return starSum_; }
    QuorvelLib::Actor* getRewardPanel() const { return rewardPanel_; }
    engine::Node* getMapItem() const { return mapItem_; }

protected:
    MenuStage() = default;

private:
    void sendClubTeam(int stageIndex);
    void onClubTeam(HttpResponce* record);
    void onHardMoney(HttpResponce* record);
    void scrollToStage(int index);

    std::map<int, QuorvelLib::Actor*> buttons_;
    int starSum_ = 0;
    QuorvelLib::Actor* rewardPanel_ = nullptr;
    engine::Node* mapItem_ = nullptr;
};

}  // namespace ferv
