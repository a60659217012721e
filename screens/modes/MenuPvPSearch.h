// The way into raids on other clubs: the user's fans, the raids used today
// against the VIP allowance, the weekly raid credit, the shield that keeps
// other clubs away with its time left, and the price of a search.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuPvPSearch : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuPvPSearch)
    static constexpr const char* kLayoutFile = "res/uis/ccbPvPSearchNew.ccbi";
    static constexpr int kPvPCredit = 103;
    static constexpr int kNoRaidsText = 370;
    static constexpr int kShieldTitle = 371;
    static constexpr int kShieldText = 372;

    // The raids a day for the user's VIP level; 0 without a VIP row.
    static int raidAllowance();
    // Coins a search costs: the search price per level times the level.
    static int searchCost();
    // Whether the user's own shield is up at the current server time.
    static bool shieldIsUp();

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onSearchWithCheck(engine::Ref* sender);
    virtual void onSearch(engine::Ref* sender);
    virtual void onBuySheild(engine::Ref* sender);
    virtual void onVIP(engine::Ref* sender);

    bool onInit() override;
    void onEnter() override;
    void onExit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void solveFailed(HttpResponce* record) override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void updateSheildTime();
    void scheduleUpdateExt(float dt);

    int getSearchCost() const { return searchCost_; }

protected:
    MenuPvPSearch() = default;

private:
    int searchCost_ = 0;
};

}  // namespace ferv
