// The loading screen of a replay: shows a progress bar while the match
// images load, then replaces itself with the battle of the clubs and the
// match record set on it. Created without initialisation, so that the
// opener sets Club_0, Club_1 and GameResult first.
#pragma once

#include <memory>

#include "GameResult_types.h"
#include "core/base/MenuCommon.h"

namespace ferv {

class AClub;

class MenuLoadingIngame : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLoadingIngame)
    static constexpr const char* kLayoutFile = "res/uis/ccbLoading.ccbi";
    static constexpr float kBarHeight = 40.f;

    // ---- Properties, in slot order ---------------------------------------------
    virtual kickvale::structs::GameResult& getGameResult() { return GameResult_; }
    virtual void setGameResult(const kickvale::structs::GameResult& result) {
        GameResult_ = result;
    }
    virtual std::shared_ptr<AClub> getClub_0() const { return Club_0_; }
    virtual void setClub_0(std::shared_ptr<AClub> club) { Club_0_ = std::move(club); }
    virtual std::shared_ptr<AClub> getClub_1() const { return Club_1_; }
    virtual void setClub_1(std::shared_ptr<AClub> club) { Club_1_ = std::move(club); }

    bool onInit() override;
    void onUpdate(float dt) override;
    // The bar at the preloader's share of loaded images; full when nothing
    // was queued.
    void showProgress();

protected:
    MenuLoadingIngame() = default;

private:
    kickvale::structs::GameResult GameResult_;
    std::shared_ptr<AClub> Club_0_;
    std::shared_ptr<AClub> Club_1_;
    bool handedOver_ = false;
};

}  // namespace ferv
