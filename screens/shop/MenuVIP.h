// The VIP pages: the user's VIP level, the progress to the next level and,
// page by page, the privileges of each level. It leads to the diamond shop
// and to the VIP weekly gifts, and sends no call.
#pragma once

#include <string>

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class ZelkItemData;
}

namespace ferv {

class MenuVIP : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuVIP)
    static constexpr const char* kLayoutFile = "res/uis/ccbVIP.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlVIPRight.ccbi";

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onShop(engine::Ref* sender);
    virtual void onGetGift(engine::Ref* sender);
    virtual void onPreVIPLevel(engine::Ref* sender);
    virtual void onNextVIPLevel(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void solveFinished(HttpResponce*) override {}
    void onEnterExt() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

    static void setVIPRightDesc(QuorvelLib::ZelkItemData& row, const std::string& text);

    int getCurrentVip() const { return currentVip_; }
    int getShownLevel() const { return shownLevel_; }
    int getMaxLevel() const { return maxLevel_; }

protected:
    MenuVIP();

private:
    void setUp();
    void setcurLevelPage();
    void setVIPRights();

    int currentVip_ = 0;
    int shownLevel_ = 0;
    int maxLevel_ = 0;
};

}  // namespace ferv
