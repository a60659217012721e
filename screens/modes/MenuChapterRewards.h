// The chest of three face-down reward cards after the tutorial or a
// finished chapter: the user picks one and the server decides what it
// holds. The pending reward is the user base's ChapterReward (1 the
// tutorial's, chapter x 10 + 1 for a hard chapter, chapter x 10 otherwise).
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuChapterRewards : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChapterRewards)
    static constexpr const char* kLayoutFile = "res/uis/ccbChapterReward.ccbi";
    static constexpr int kReceiveChapterReward = 1303;
    static constexpr int kTutorialTitleText = 131;
    static constexpr int kChapterTitleText = 132;
    static constexpr int kRegisterText = 133;
    static constexpr int kFailText = 3;
    static constexpr int kSlots = 3;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onGetReward(engine::Ref* sender);
    virtual void onCardPlayer(engine::Ref* sender, unsigned event);
    virtual void onCardGoods(engine::Ref* sender, unsigned event);
    virtual void onEffect(engine::Node* sender);
    virtual void onEnd(engine::Node* sender);

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    int getPending() const { return pending_; }
    int getPicked() const { return picked_; }

protected:
    MenuChapterRewards() = default;

private:
    // The chapter of the pending value in its own list (hard or normal);
    // null for the tutorial reward or a chapter the list lacks.
    kickvale::structs::ChapterInfo* pendingChapter() const;
    bool isHard() const { return pending_ > 1 && pending_ % 10 == 1; }
    void closeWithMessage(const std::string& text);
    void closeLater(engine::Ref* sender);
    void onReward(HttpResponce* record);

    int pending_ = 0;
    int picked_ = -1;
    bool closePending_ = false;
    bool missingChapter_ = false;
};

}  // namespace ferv
