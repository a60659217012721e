/*
 * Sends a single request with a name and a mail address and reports success once the reply is
 * accepted. onReset refuses an incomplete form before anything is sent, and solveFinished picks
 * out the matching reply. The screen keeps no state between the two.
 */
#include "screens/account/MenuResetPassword.h"

#include <string>

#include "core/base/ConfirmDialog.h"
#include "quorvel/scene/Director.h"
#include "resetPasswd_types.h"
#include "screens/account/AccountForms.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;
using namespace AccountForms;

constexpr int kNoNameTitle = 391;
constexpr int kNoNameText = 392;
constexpr int kNoMailTitle = 72;
constexpr int kNoMailText = 393;
constexpr int kSuccessText = 394;

}  // namespace

bool MenuResetPassword::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuResetPassword::registerCallBackFuncs() {
    MenuAccountForm::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuResetPassword::onBack);
    registerMenuEventHandle("onReset", &MenuResetPassword::onReset);
}

// The name is checked first, so a form with both fields empty shows only the dialog about the
// name. Just emptiness is tested here, not the form of the address.
void MenuResetPassword::onReset(engine::Ref*) {
    const std::string name = fieldText(this, "edtLoginName");
    if (name.empty()) {
        showDialog(kNoNameTitle, kNoNameText, ConfirmDialog::kClose, nullptr, 0);
        return;
    }
    const std::string mail = fieldText(this, "edtEmail");
    if (mail.empty()) {
        showDialog(kNoMailTitle, kNoMailText, ConfirmDialog::kClose, nullptr, 0);
        return;
    }
    tr::resetPasswd::Request request;
    request.__set_Name(name);
    request.__set_Mail(mail);
    sendStandardCall(kResetPasswd, request);
}

void MenuResetPassword::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kResetPasswd)) return;
    tr::resetPasswd::Response reply;
    // A reply that readReply turns down ends here, without the success text.
    if (!readReply(record, reply)) return;
    showSuccess(kSuccessText);
}
}  // namespace ferv
