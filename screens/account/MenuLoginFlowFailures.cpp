// The login flow's failure dialogs and what their buttons lead to.
#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/VisitLog.h"
#include "core/state/Server.h"
#include "quorvel/scene/Director.h"
#include "screens/account/MenuAccountEnter.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuLoginFlowShared.h"

namespace ferv {

using namespace loginflow;

void MenuLoginFlow::showErrorDialog(int titleText, const std::string& message) {
    const std::string title = ui::textOf(titleText);
    // The flow keeps its hold under the dialog until its button is pressed.
    setHoldsInputOnPurpose(true);
    // The server's text is shown as it stands; it never becomes a format.
    ConfirmDialog::confirm(title.c_str(), message.c_str(), kDialogButton, this, kErrorDialogGuid,
                           0);
}

// Only the broadcasting and guild calls come here. The update, back-to-intro
// and idle codes keep the base's handling; any other message's button leads
// to the account screens, since the flow cannot go on from its loading screen.
void MenuLoginFlow::confirmWebResponceFail(const std::string& message, int result,
                                           HttpResponce* record) {
    if (result == -100 || result == -99 || result == -98) {
        MenuCommon::confirmWebResponceFail(message, result, record);
        return;
    }
    if (result == HttpResponce::kUndecodableResult) VisitLog::sendErrorReport(record);
    setHoldsInputOnPurpose(true);
    ConfirmDialog::confirm("", message.c_str(), kDialogButton, this, kErrorDialogGuid, 0);
}

void MenuLoginFlow::solveFailed(HttpResponce* record) {
    hideWebHint();
    if (record != nullptr && record->getUrl() == Server::sharedServer()->getUrl(-1)) return;
    // The chain ends here, so the flow's own hold goes with the failed call's:
    // no spinner may turn over the dialog.
    setWebLockCount(0);
    if (NotificationScene* scene = overlay()) scene->hideWebLoading();
    const std::string title = ui::textOf(kNetworkTitle);
    const std::string body = ui::textOf(kNetworkBody);
    ConfirmDialog::confirm(title.c_str(), body.c_str(), kDialogButton, this, kNetworkDialogGuid, 0);
}

void MenuLoginFlow::SolveConfirmDialogResult(int guid, int buttonCode, int) {
    // The base's update and back-to-intro dialogs share id 1; their buttons
    // act by themselves.
    if (guid > kNetworkDialogGuid || buttonCode != kDialogButton) return;
    setHoldsInputOnPurpose(false);
    hideWebHint();
    if (NotificationScene* scene = overlay()) scene->hideWebLoading();
    ui::setTouch(true);
    if (!data()->getAccountSystem().Accounts.empty()) {
        if (MenuAccountEnter* next = MenuAccountEnter::create())
            QuorvelLib::Director::popAllAndRunWithScene(next);
    } else if (MenuCreateNewPlayer* next = MenuCreateNewPlayer::create()) {
        QuorvelLib::Director::popAllAndRunWithScene(next);
    }
}

}  // namespace ferv
