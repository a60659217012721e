// The achievements screen: the tree group by group, each achievement at its
// current star level with its progress, and the claim of an unlocked level's
// bonus, shown as a card that flips in the middle of the screen and opens
// the level-up screen when the bonus raised the user's level.
#pragma once

#include <map>

#include <cstdint>

#include "achievement_types.h"
#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class Actor;
class ZelkGroupList;
class ZelkItem;
}  // namespace QuorvelLib

namespace ferv {

class MenuAchievement : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuAchievement)
    static constexpr const char* kLayoutFile = "res/uis/ccbAchievement.ccbi";
    static constexpr const char* kNpcFile = "res/uis/ctrls/CtrlNPCTalking.ccbi";
    static constexpr const char* kHeaderFile = "res/uis/ctrls/CtrlFragmentRankTitle.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlAchieveListItem.ccbi";
    static constexpr int kGetAchievementReward = 1002;
    static constexpr int kRowBoundEvent = 10242;
    // The row a tutorial step points at.
    static constexpr int kTutorialRow = 207;
    static constexpr int kFlipTag = 1024;
    static constexpr int kFlipBackTag = 1025;
    static constexpr float kBarLength = 148.f;

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;

    virtual void onGetRewards(engine::Ref* sender);
    virtual void onListDataBind(engine::Ref* sender);
    virtual void onNext(engine::Ref* sender);
    virtual void onFlip1();
    virtual void onStarEffect();
    virtual void onFlip2();
    virtual void onFlipUnlock();
    virtual void onLevelUp();

    bool scrollToRecieveItem(bool jump, bool countOnly);
    void recieveFlip();
    void refreshAchievementList();
    void ncpTalking(const std::string& text);

    // Whether a claim is pending or its flip runs.
    bool isClaiming() const { return claimedCell_ != nullptr; }

protected:
    MenuAchievement();
    ~MenuAchievement() override;

private:
    QuorvelLib::ZelkGroupList* list() const;
    kickvale::structs::StarAchievement* findStar(int32_t id);
    void endClaim();
    void onReward(HttpResponce* record);

    QuorvelLib::Actor* npc_ = nullptr;
    // The cell of the claimed row; retained while it is set.
    QuorvelLib::ZelkItem* claimedCell_ = nullptr;
    // Where the claimed cell sat in the list's container, and on the screen.
    engine::Vec2 cellHome_;
    engine::Vec2 cellWorld_;
    // The star levels the last list build walked, by id, inside the tree: a
    // claim marks its level through it.
    std::map<int32_t, kickvale::structs::StarAchievement*> starIndex_;
    int32_t pendingId_ = -1;
    bool levelUp_ = false;
};

}  // namespace ferv
