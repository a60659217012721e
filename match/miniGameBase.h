// The duel mini-games' common screen: a four-second limit shown on
// "timeLabel", the overlay moved out of the way while the game runs, the
// match speed held at the first step, and the two endings that tell the
// delegate and pop the game. The games themselves are in MiniGames.h.
#pragma once

#include <memory>

#include "quorvel/scene/Scene.h"

namespace ferv {

class APlayer;

// Told how a mini-game ended.
class MiniGameDelegate {
public:
    virtual ~MiniGameDelegate() = default;
    // The game was won.
    virtual void onMiniGameEnd(int, int) = 0;
    virtual void onMiniGameFailed() = 0;
};

class miniGameBase : public QuorvelLib::Scene {
public:
    static constexpr float kTimeLimit = 4.f;
    static constexpr int kTimeText = 508;
    // Where the overlay waits while a game runs.
    static constexpr float kOverlayAwayX = 10240.f;

    virtual MiniGameDelegate* getDelegate() const { return Delegate_; }
    virtual void setDelegate(MiniGameDelegate* delegate) { Delegate_ = delegate; }
    virtual std::shared_ptr<APlayer> getPlayer() const { return Player_; }
    virtual void setPlayer(std::shared_ptr<APlayer> player) { Player_ = std::move(player); }

    virtual void onInitMiniGame() {}
    virtual void onUpdateMiniGame(float) {}
    virtual void registerCallBackFuncsMiniGame() {}
    virtual void onTimeOut() {}

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onEnterExt() override;
    void onExitExt() override;
    // Timeline endings.
    virtual void onResult(engine::Node* sender);
    void onPopScene(engine::Node* sender) override;

    bool isWon() const { return won_; }
    bool isFailed() const { return failed_; }

protected:
    miniGameBase() = default;
    void markWon() { won_ = true; }
    void markFailed() { failed_ = true; }
    bool isOver() const { return won_ || failed_; }
    void finish();

private:
    MiniGameDelegate* Delegate_ = nullptr;
    std::shared_ptr<APlayer> Player_;
    int savedSpeed_ = 0;
    bool won_ = false;
    bool failed_ = false;
    bool timedOut_ = false;
};

}  // namespace ferv
