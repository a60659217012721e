// What the forms of the game's own account service share: drawn over the
// screen that pushed them, left by "onBack", and closed together with their
// success dialog when its one button is pressed. A form that takes a new
// password checks its two boxes the same way.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuAccountForm : public MenuCommon {
public:
    static constexpr int kSuccessGuid = 0;
    static constexpr int kSuccessButton = 10;

    void onUpdate(float) override {}
    void onBack(engine::Ref* sender) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

protected:
    MenuAccountForm() = default;

    // The success dialog: title 43, the text, one button answered here.
    void showSuccess(int messageText);
    // True when the new password and its repeat agree and are not empty.
    // Otherwise a dialog says why, and a mismatch empties both boxes.
    bool checkNewPassword(const char* newBox, const char* repeatBox, int mismatchText,
                          int missingText);
};

}  // namespace ferv
