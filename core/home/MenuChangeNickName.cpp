/*
 * Sends a typed or proposed name to the server and, once it is accepted, copies it into the local
 * user, team and login records. onOk stores the text in enteredName_ before sending, and onNameSet
 * applies that field later, since the reply is read just for its result and message. solveFinished
 * sorts the two kinds of reply by call id. A forced rename ends by replacing the scene with the
 * home screen, an ordinary one by popping back to the screen beneath.
 */
#include "core/home/MenuChangeNickName.h"

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/home/MenuMain.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "engine/TransitionScene.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/DeviceId.h"
#include "quorvel/util/TextManager.h"
#include "randName_types.h"
#include "setName_types.h"
#include "userVisitLog_types.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

constexpr int kSameNameTitleText = 110;
constexpr int kSameNameText = 111;
constexpr int kEmptyNameTitleText = 112;
constexpr int kEmptyNameText = 113;
constexpr int kVisitLogService = 80000;
// The visit log goes on the client kept for the login server.
constexpr int kVisitLogClient = 2;

using ui::setTouch;
using ui::textOf;

// Passes a null listener, so closing the notice reports nothing back and the rename screen stays
// as it was. The texts are held in local strings because the c_str() pointers must stay valid
// during the call.
void refuse(int titleId, int messageId) {
    const std::string title = textOf(titleId);
    const std::string message = textOf(messageId);
    ConfirmDialog::confirm(title.c_str(), message.c_str(), ConfirmDialog::kClose, nullptr, 0, 0);
}

}  // namespace

bool MenuChangeNickName::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuChangeNickName::onEnterExt() {
    MenuCommon::onEnterExt();
    // The forced flag is read at entry, so a caller has to set it before the scene is entered to
    // get the first-input animation.
    const bool first = QuorvelLib::ZelkTutorial::s_enableTutorial || forceSet_;
    playActionWithTimes(first ? "firstInput" : "fadein", 1);
}

void MenuChangeNickName::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuChangeNickName::onBack);
    registerMenuEventHandle("onOk", &MenuChangeNickName::onOk);
    registerMenuEventHandle("onRandom", &MenuChangeNickName::onRandom);
}

void MenuChangeNickName::onBack(engine::Ref*) {
    setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuChangeNickName::onOk(engine::Ref* sender) {
    auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtNickName");
    // A missing box counts as an empty name and so ends in one of the two refusals below.
    enteredName_ = box != nullptr ? box->getText() : std::string();
    GlobalData* data = GlobalData::sharedGlobalData();
    // Runs before the empty check: if the stored name is itself empty, empty input gets the
    // same-name notice. The comparison is exact, so a change of case alone counts as a new name.
    if (enteredName_ == data->getUserbase().Name) {
        refuse(kSameNameTitleText, kSameNameText);
        return;
    }
    if (enteredName_.empty()) {
        refuse(kEmptyNameTitleText, kEmptyNameText);
        return;
    }
    // Length and characters are the server's to judge. The price is checked
    // in the tutorial too, although it is not deducted there.
    if (!checkIsDiamondEnough(dynamic_cast<engine::Node*>(sender),
                              data->getGlobalVals().ChangeNameCostHardMoney, true))
        return;
    tr::setName::Request request;
    fillEnvelope(request);
    request.__set_Name(enteredName_);
    sendStandardCall(kSetName, request);
}

void MenuChangeNickName::onRandom(engine::Ref*) {
    tr::randName::Request request;
    fillEnvelope(request);
    sendStandardCall(kRandName, request);
}

void MenuChangeNickName::sendRenameVisitLog() {
    tr::userVisitLog::Request log;
    fillEnvelope(log);
    log.__set_UUID(QuorvelLib::getUserUID());
    log.__set_Step(kForcedRenameStep);
    log.__set_Comment("");
    // Nobody waits for the answer: not registered, and dropped when it ends.
    QuorvelLib::HttpManager::sharedHttpManager()->sendBinaryRequest(
        kVisitLogService, Server::sharedServer()->getUrl(kVisitLogService), kVisitLogClient, log,
        nullptr, false, true);
}

void MenuChangeNickName::onNameSet(HttpResponce* record) {
    tr::setName::Response reply;
    if (!readReply(record, reply)) return;
    // A refusal: the name stays and the server took no diamonds.
    if (reply.Result != 0) {
        ConfirmDialog::confirm("", reply.Message.c_str(), ConfirmDialog::kOk, nullptr, 0, 0);
        return;
    }
    // Reached only after the server accepted the name; a refused or unreadable reply leaves the
    // tutorial mark and the records untouched.
    QuorvelLib::ZelkTutorial::setTutorialParam("HasInputNickName", 1);
    GlobalData* data = GlobalData::sharedGlobalData();
    data->getUserbase().__set_Name(enteredName_);
    data->getUserTeam().__set_Name(enteredName_);
    data->getAccountSystem().ActiveLoginInfo.__set_UserName(enteredName_);
    // Saved after the login record has the new name, so that the saved copy carries it.
    data->saveAccountSystem();
    // The tutorial's rename is free on the client's side.
    if (!QuorvelLib::ZelkTutorial::s_enableTutorial) {
        // The price is widened to 64 bits before the minus sign, so the negation cannot overflow.
        // A price of 50 adds -50.
        addSaturated(data->getUserbase().HardMoney,
                     -static_cast<int64_t>(data->getGlobalVals().ChangeNameCostHardMoney));
    }
    // Must come after the price step: that step reads s_enableTutorial, and clearing the flag
    // earlier would charge for a rename made in the tutorial.
    if (forceSet_) {
        // Only the switch: the current step stays as it is.
        QuorvelLib::ZelkTutorial::s_enableTutorial = false;
        MenuMain* home = MenuMain::create();
        if (home != nullptr)
            QuorvelLib::Director::replaceScene(
                home, engine::TransitionFade::create(kHomeFadeSeconds, home));
        sendRenameVisitLog();
        return;
    }
    setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuChangeNickName::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kSetName)) {
        onNameSet(record);
    } else if (isReplyOf(record, kRandName)) {
        tr::randName::Response reply;
        if (!readReply(record, reply)) return;
        // Only proposed: it is sent when the user presses OK.
        if (auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtNickName"))
            box->setText(reply.Name);
    }
}

}  // namespace ferv
