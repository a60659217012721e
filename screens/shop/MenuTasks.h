// The user's quests in four tabs, one per quest type: "new" markers on the
// tabs that hold new quests, a counter of the collectable ones, and the claim
// of a quest's reward. Leaving a tab that held new quests tells the server
// they have been seen.
#pragma once

#include <array>
#include <set>

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class ZelkCheckBox;
}

namespace ferv {

class MenuTasks : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuTasks)
    static constexpr const char* kLayoutFile = "res/uis/ccbTasks.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlTaskItem.ccbi";
    static constexpr int kUserQuest = 24000;
    // Quest types are counted 0 to 4; the tabs show 1 to 4.
    static constexpr int kTypeCount = 5;
    static constexpr int kFirstTab = 1;
    static constexpr int kLastTab = 4;
    static constexpr int kNewStatus = 1;
    static constexpr int kCollectableStatus = 3;
    // The length of a full progress bar.
    static constexpr float kBarLength = 148.f;

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    virtual void onType(engine::Ref* sender);
    virtual void onGetBonus(engine::Ref* sender);

    void refreshTaskState();
    void refreshTaskList(int type);

    // The type of the current tab; -1 before the first.
    int currentType() const;
    int newCount(int type) const { return inRange(type) ? newCounts_[type] : 0; }
    int collectableCount(int type) const { return inRange(type) ? collectCounts_[type] : 0; }

protected:
    MenuTasks() = default;

private:
    static bool inRange(int type) { return type >= 0 && type < kTypeCount; }
    void reportView(int type);
    void onQuests(HttpResponce* record);

    QuorvelLib::ZelkCheckBox* currentTab_ = nullptr;
    std::array<int, kTypeCount> newCounts_{};
    std::array<int, kTypeCount> collectCounts_{};
    std::array<bool, kTypeCount> listFlags_{};
    // Types whose view report waits for its reply: a tab left twice reports once.
    std::set<int> viewsPending_;
};

}  // namespace ferv
