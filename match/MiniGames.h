// The three duel mini-games: a colour sequence to tap in order, a power bar
// to fill by tapping and a swinging needle to stop on its target.
#pragma once

#include "match/miniGameBase.h"

namespace engine {
class ActionInterval;
}

namespace ferv {

class miniGameTouch123 : public miniGameBase {
public:
    QUORVEL_SCENE_CREATE(miniGameTouch123)
    static constexpr const char* kLayoutFile = "res/minigame/ccbTouch123.ccbi";
    static constexpr int kLength = 6;

    void onInitMiniGame() override;
    void registerCallBackFuncsMiniGame() override;
    void onTouchRed(engine::Ref* sender, unsigned event);
    void onTouchGreen(engine::Ref* sender, unsigned event);
    void onTouchBlue(engine::Ref* sender, unsigned event);
    // The colour the user must tap at position i: 0 red, 1 green, 2 blue.
    int getColour(int i) const { return colours_[i]; }
    int getNextIndex() const { return next_; }

protected:
    miniGameTouch123() = default;

private:
    void tap(int colour);
    int colours_[kLength] = {};
    int next_ = 0;
};

class miniGamePowerBar : public miniGameBase {
public:
    QUORVEL_SCENE_CREATE(miniGamePowerBar)
    static constexpr const char* kLayoutFile = "res/minigame/ccbPowerBar.ccbi";
    static constexpr float kGrowth = 30.f;

    void onInitMiniGame() override;
    void registerCallBackFuncsMiniGame() override;
    void onTouch(engine::Ref* sender, unsigned event);

protected:
    miniGamePowerBar() = default;
};

class miniGameBalance : public miniGameBase {
public:
    QUORVEL_SCENE_CREATE(miniGameBalance)
    static constexpr const char* kLayoutFile = "res/minigame/ccbBalance.ccbi";
    static constexpr float kSwing = 500.f;
    // How long a miss holds the needle.
    static constexpr float kMissHold = 0.3f;

    ~miniGameBalance() override;
    void onInitMiniGame() override;
    void onUpdateMiniGame(float dt) override;
    void registerCallBackFuncsMiniGame() override;
    void onTouch(engine::Ref* sender, unsigned event);

protected:
    miniGameBalance() = default;

private:
    engine::ActionInterval* missBounce_ = nullptr;
    float missHoldLeft_ = 0.f;
};

}  // namespace ferv
