// The outcome of a card duel: both cards, the winner's result animation,
// the loser's fall and a flash; then the tactics window shows its final
// cards and everything above it goes.
#pragma once

#include <memory>
#include <string>

#include "match/ScnInGameHeader.h"

namespace ferv {

class APlayer;

class ScnAnimFightResult : public ScnInGameHeader {
public:
    QUORVEL_SCENE_CREATE(ScnAnimFightResult)
    static constexpr const char* kLayoutFile = "res/ingames/ccbAnimFightResult.ccbi";
    static constexpr const char* kCrashSound = "res/sounds/crash.mp3";
    static constexpr float kFallAfter = 1.f;
    static constexpr float kCloseAfter = 1.5f;

    ~ScnAnimFightResult() override;

    virtual std::shared_ptr<APlayer> getPlayer0() const { return Player0_; }
    virtual void setPlayer0(std::shared_ptr<APlayer> player) { Player0_ = std::move(player); }
    virtual std::shared_ptr<APlayer> getPlayer1() const { return Player1_; }
    virtual void setPlayer1(std::shared_ptr<APlayer> player) { Player1_ = std::move(player); }
    // The layout file of the result animation; built from a checked name.
    virtual const std::string& getAnimation() const { return Animation_; }
    virtual void setAnimation(const std::string& file) { Animation_ = file; }
    virtual bool getFlip() const { return Flip_; }
    virtual void setFlip(bool flip) { Flip_ = flip; }
    virtual int getWinClub() const { return WinClub_; }
    virtual void setWinClub(int side) { WinClub_ = side; }
    virtual std::shared_ptr<APlayer> getLegendPlayer0() const { return LegendPlayer0_; }
    virtual void setLegendPlayer0(std::shared_ptr<APlayer> p) { LegendPlayer0_ = std::move(p); }
    virtual std::shared_ptr<APlayer> getLegendPlayer1() const { return LegendPlayer1_; }
    virtual void setLegendPlayer1(std::shared_ptr<APlayer> p) { LegendPlayer1_ = std::move(p); }

    bool onInit() override;
    void onUpdate(float dt) override;
    void onAnimationComplete(const std::string& name, int sequenceId) override;

protected:
    ScnAnimFightResult() = default;

private:
    void close();

    std::shared_ptr<APlayer> Player0_;
    std::shared_ptr<APlayer> Player1_;
    std::string Animation_;
    bool Flip_ = false;
    int WinClub_ = 0;
    std::shared_ptr<APlayer> LegendPlayer0_;
    std::shared_ptr<APlayer> LegendPlayer1_;
    bool fallen_ = false;
    bool closed_ = false;
};

}  // namespace ferv
