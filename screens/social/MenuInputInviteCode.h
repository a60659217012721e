// The invitation code popup over the friends club: the user enters the code
// of the user who invited him; once the server accepts it the club claims
// the reward for having been invited.
#pragma once

#include <string>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuInputInviteCode : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuInputInviteCode)
    static constexpr const char* kLayoutFile = "res/uis/ccbCDKey.ccbi";
    static constexpr int kInputInvitationCode = 20001;
    static constexpr int kTitleText = 1434;
    static constexpr int kEmptyCodeText = 82;
    static constexpr int kMaxCodeLength = 32;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onOk(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    // The last code entered, trimmed.
    const std::string& getCode() const { return code_; }

protected:
    MenuInputInviteCode() = default;

private:
    std::string code_;
};

}  // namespace ferv
