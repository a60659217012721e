/*
 * Gives the account forms a shared ending and a shared password check. Results are shown in
 * dialogs: showSuccess names the form as the dialog's listener, so the answer returns to
 * SolveConfirmDialogResult, which closes both scenes in one step. The dialogs of checkNewPassword
 * have no listener, so closing one leaves the form open.
 */
#include "screens/account/MenuAccountForm.h"

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "quorvel/scene/Director.h"
#include "screens/account/AccountForms.h"

namespace ferv {

namespace {

constexpr int kSuccessTitle = 43;
constexpr int kMissingTitle = 114;
constexpr int kMismatchTitle = 116;

}  // namespace

void MenuAccountForm::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuAccountForm::showSuccess(int messageText) {
    AccountForms::showDialog(kSuccessTitle, messageText, kSuccessButton, this, kSuccessGuid);
}

// The success dialog and this form go together.
void MenuAccountForm::SolveConfirmDialogResult(int guid, int buttonCode, int) {
    if (guid != kSuccessGuid || buttonCode != kSuccessButton) return;
    ui::setTouch(false);
    QuorvelLib::Director::popSceneWithCount(2);
}

bool MenuAccountForm::checkNewPassword(const char* newBox, const char* repeatBox, int mismatchText,
                                       int missingText) {
    // Two empty boxes are equal and pass this test, so they are reported as missing further down;
    // "abc" against an empty box counts as a mismatch.
    if (AccountForms::fieldText(this, newBox) != AccountForms::fieldText(this, repeatBox)) {
        AccountForms::showDialog(kMismatchTitle, mismatchText, ConfirmDialog::kClose, nullptr, 0);
        AccountForms::clearField(this, newBox);
        AccountForms::clearField(this, repeatBox);
        return false;
    }
    if (AccountForms::fieldText(this, newBox).empty()) {
        AccountForms::showDialog(kMissingTitle, missingText, ConfirmDialog::kClose, nullptr, 0);
        return false;
    }
    return true;
}

}  // namespace ferv
