// The shields on sale for diamonds, one row each; a bought shield replaces
// the user's shield end and the popup closes.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuBuySheild : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuBuySheild)
    static constexpr const char* kLayoutFile = "res/uis/ccbBuySheild.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlSheild.ccbi";
    static constexpr const char* kImageFolder = "res/images/ui/union";
    static constexpr int kBuyShield = 102;

    // The picture number of the i-th offer: 1, then 3, 4, 5... (2 is not used).
    static int imageNumber(int index) { return index + (index != 0 ? 1 : 0) + 1; }

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onBuy(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;

    int getPendingPrice() const { return pendingPrice_; }

protected:
    MenuBuySheild() = default;

private:
    int pendingPrice_ = 0;
    // One purchase at a time: a second tap must not buy twice.
    bool pending_ = false;
};

}  // namespace ferv
