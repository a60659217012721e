// The screen that sets the e-mail address of the account of the active
// login and shows whether the account service has seen it verified. An
// unverified address is checked once each time the screen opens.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuBindEmail : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuBindEmail)
    static constexpr const char* kLayoutFile = "res/uis/ccbBindEmail.ccbi";
    static constexpr int kSetMail = 2004;
    static constexpr int kCheckMailVerify = 2006;
    static constexpr int kSuccessGuid = 0;
    static constexpr int kSuccessButton = 10;
    static constexpr const char* kPlaceHolder = "name@example.com";

    // ---- Virtual operations, in slot order -------------------------------
    virtual void onBind(engine::Ref* sender);
    virtual void onBindAgain(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void onBack(engine::Ref* sender) override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

    void checkMail();

protected:
    MenuBindEmail() = default;

private:
    void showEntry();
    void onMailSet(HttpResponce* record);
    void onVerifyChecked(HttpResponce* record);
};

}  // namespace ferv
