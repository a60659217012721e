// The about screen: the client version and a wheel of credit items that
// turns slowly by itself and follows a horizontal drag, between a lowest and
// a highest turn. Its reward button asks the server for the one-time diamond
// reward. It covers the screen beneath it.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuAbout : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuAbout)
    static constexpr const char* kLayoutFile = "res/uis/ccbAbout.ccbi";
    static constexpr const char* kVersion = "1.0.6";
    static constexpr int kReceiveAboutRewards = 1304;
    static constexpr int kVersionText = 45;
    static constexpr int kRewardText = 46;
    static constexpr int kTouchPriority = 1024;
    // Degrees between neighbouring items, and the turn of each frame.
    static constexpr float kItemStep = 45.f;
    static constexpr float kTurnPerFrame = 0.1f;
    static constexpr float kMinAngle = 40.f;
    // Points of drag per degree of turn.
    static constexpr float kDragPerDegree = 10.f;

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerWithTouchDispatcher() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    // Own operations, in slot order.
    virtual void onAboutReward(engine::Ref* sender);
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void initStuffs();
    // Shows the items whose tag lies within the half turn from x.
    void updateStuffs(float x);

    float getAngle() const { return angle_; }
    bool getDragging() const { return dragging_; }
    float getMinAngle() const { return minAngle_; }
    float getMaxAngle() const { return maxAngle_; }

protected:
    MenuAbout() = default;

private:
    float angle_ = 0.f;
    bool dragging_ = false;
    float minAngle_ = 0.f;
    float maxAngle_ = 0.f;
};

}  // namespace ferv
