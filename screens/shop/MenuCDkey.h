// The gift-code popup over the shop hub: the user types a code and the
// server grants its rewards. The code is never logged.
#pragma once

#include <string>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuCDkey : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCDkey)
    static constexpr const char* kLayoutFile = "res/uis/ccbCDKey.ccbi";
    static constexpr int kInputCDKey = 13000;
    // Codes are short; the box takes no more.
    static constexpr int kMaxCodeLength = 64;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onOk(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    const std::string& getCode() const { return code_; }

protected:
    MenuCDkey() = default;

private:
    void onRedeemed(HttpResponce* record);

    std::string code_;
};

}  // namespace ferv
