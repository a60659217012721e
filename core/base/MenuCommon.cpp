/*
 * Ties a screen's input lock to its requests and supplies the default answers to replies that
 * fail. Taking a lock stores a request id in one list, shows the overlay's loading indicator and
 * can turn touch off; releasing looks up the id of the reply being solved and restores input once
 * the list is empty. The failure paths begin with that release, then open a dialog, show a message
 * through the overlay or leave the screen. To free a request's lock, the release has to run inside
 * the reply hook of that request.
 */
#include "core/base/MenuCommon.h"

#include <algorithm>

#include "core/base/ConfirmDialog.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenOpener.h"
#include "core/base/VisitLog.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "platform/DeviceServices.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

// Indexed by the RiseUpMsgTypes value, so the order must follow the enum: type 2 plays "diamond".
const char* const autoReleaseAnimNames[4] = {"text", "coin", "diamond", "energy"};

namespace {

// Ids of registered requests are 0 or more, which leaves -1 free to mark a lock that belongs to no
// request.
constexpr long long kNoRequest = -1;
constexpr int kDebugService = -1;
// Seconds without a touch past the idle limit: the overlay ends the login.
constexpr float kEndLoginIdleTime = 601.f;
// The text-only box is the label's height and this margin; a box with an
// icon has a fixed height.
constexpr float kTextBoxMargin = 30.f;
constexpr float kIconBoxHeight = 60.f;

using ui::setTouch;

}  // namespace

MenuCommon::MenuCommon() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    riseUpMsgPos_ = engine::Vec2(win.width / 2.f, win.height / 2.f);
}

MenuCommon::~MenuCommon() = default;

// ---- Input lock ----------------------------------------------------------------

void MenuCommon::setWebLockCount(int count) {
    // A negative count is taken as 0. Shrinking drops the newest locks: with {7, 9}, a count of 1
    // leaves {7}, while 3 gives {7, 9, -1}. Touch and the loading indicator are left as they are.
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    if (locks_.size() > wanted) locks_.resize(wanted);
    while (locks_.size() < wanted) locks_.push_back(kNoRequest);
    webLockCount_ = static_cast<int>(locks_.size());
}

long long MenuCommon::freshRequest() const {
    const std::vector<long long>& ids = getHttpResponceIds();
    if (ids.empty()) return kNoRequest;
    const long long last = ids.back();
    // An id that already holds a lock is not given a second one, since one release removes one
    // entry. With {7} locked and 7 registered last, the next lock is a requestless one.
    return std::find(locks_.begin(), locks_.end(), last) == locks_.end() ? last : kNoRequest;
}

void MenuCommon::takeLock(long long id, bool touch) {
    locks_.push_back(id);
    webLockCount_ = static_cast<int>(locks_.size());
    if (NotificationScene* overlay = NotificationScene::current()) overlay->showWebLoading();
    if (touch) setTouch(false);
}

void MenuCommon::dropStaleLocks() {
    // The request being solved is kept even when it is no longer among the registered ids, so that
    // releaseLock can still find it. Requestless locks are kept too, as no id could vouch for
    // them.
    const std::vector<long long>& ids = getHttpResponceIds();
    const long long solving = getSolvingResponceId();
    locks_.erase(std::remove_if(locks_.begin(), locks_.end(),
                                [&](long long id) {
                                    return id != kNoRequest && id != solving &&
                                           std::find(ids.begin(), ids.end(), id) == ids.end();
                                }),
                 locks_.end());
}

// With {7, 9} locked and reply 7 being solved, 7 goes and the early return keeps input off until 9
// is released. A call that finds the list empty still hides the indicator and, when asked, turns
// touch on. The count is refreshed only after both removals, so it matches the list again here.
void MenuCommon::releaseLock(bool touch) {
    dropStaleLocks();
    const long long solving = getSolvingResponceId();
    // Inside a reply hook only that request's lock goes (a second release of
    // it finds nothing); elsewhere a lock taken without a request.
    auto it = std::find(locks_.begin(), locks_.end(), solving >= 0 ? solving : kNoRequest);
    if (it != locks_.end()) locks_.erase(it);
    webLockCount_ = static_cast<int>(locks_.size());
    if (!locks_.empty()) return;
    if (NotificationScene* overlay = NotificationScene::current()) overlay->hideWebLoading();
    if (touch) setTouch(true);
}

void MenuCommon::cleanup() {
    QuorvelLib::Scene::cleanup();
    if (locks_.empty()) return;
    // Their replies will never reach this screen, so nothing else would
    // take the loading indicator away; it stays only for a lock another
    // screen or the overlay still holds.
    locks_.clear();
    webLockCount_ = 0;
    NotificationScene* overlay = NotificationScene::current();
    // The overlay can be this very screen, or hold locks of its own; in both cases its indicator
    // is left alone.
    if (overlay == nullptr || overlay == this || overlay->getWebLockCount() > 0) return;
    for (QuorvelLib::Scene* scene : QuorvelLib::Director::getSceneStack()) {
        auto* screen = dynamic_cast<MenuCommon*>(scene);
        if (screen != nullptr && screen != this && screen->getWebLockCount() > 0) return;
    }
    overlay->hideWebLoading();
}

void MenuCommon::showWebHint() { takeLock(freshRequest(), true); }
void MenuCommon::hideWebHint() { releaseLock(true); }
void MenuCommon::showWebHintNoLocker() { takeLock(freshRequest(), false); }
// Both kinds of lock share one list. If this call releases the last one, touch stays off even when
// showWebHint had turned it off.
void MenuCommon::hideWebHintNoLocker() { releaseLock(false); }

// ---- Calls and replies ------------------------------------------------------------

kickvale::structs::structClientInfo MenuCommon::makeClientInfo() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const GlobalData::LoginInfo& login = data->getAccountSystem().ActiveLoginInfo;
    kickvale::structs::structClientInfo info;
    info.__set_Token(login.GameToken);
    info.__set_Version(data->getVersion());
    info.__set_UserId(login.UserId);
    info.__set_Channel(data->getPackageSpecial().ChannelName);
    info.__set_Device(DeviceServices::getDeviceModelAndOs());
    info.__set_UDID(data->getServerUDID());
    info.__set_AccountId(login.AccountId);
    return info;
}

int32_t MenuCommon::activeUserId() {
    return GlobalData::sharedGlobalData()->getAccountSystem().ActiveLoginInfo.UserId;
}

// A null record matches no service, so callers need no check of their own.
bool MenuCommon::isReplyOf(HttpResponce* record, int serviceId) {
    return record != nullptr &&
           record->getNameKey() == Server::sharedServer()->getServiceName(serviceId);
}

void MenuCommon::checkAchievement() {
    if (NotificationScene* overlay = NotificationScene::current()) overlay->checkAchievement();
}

std::string MenuCommon::text(int id) {
    return QuorvelLib::TextManager::sharedTextManager()->getText(id);
}

void MenuCommon::confirmWebResponceFail(const std::string& message, int result,
                                        HttpResponce* record) {
    // After readReply the lock is already gone and this finds nothing more to remove; it matters
    // for replies that were read without releasing.
    releaseLock(true);
    switch (result) {
        case -100: {
            // For this code the message is the update link, not text to show. It is stored before
            // the dialog opens, so it is kept even if the dialog is dropped because another one is
            // on top.
            GlobalData::sharedGlobalData()->setUpdateUrl(message);
            if (!DeviceServices::isOpenableUrl(message))
                engine::log(
                    "update: the update link is not an http or https address; kept, "
                    "it will not be opened");
            const std::string title = text(147);
            const std::string body = text(148);
            ConfirmDialog::confirm(title.c_str(), body.c_str(), ConfirmDialog::kQuit,
                                   ConfirmDialog::kOpenUpdate, this, kResultDialogGuid, 0);
            return;
        }
        case -99: {
            const std::string title = text(145);
            const std::string body = text(146);
            ConfirmDialog::confirm(title.c_str(), body.c_str(), ConfirmDialog::kQuit,
                                   ConfirmDialog::kBackToIntro, this, kResultDialogGuid, 0);
            return;
        }
        // No dialog here: the overlay's idle time is set past its limit, and the overlay does the
        // rest.
        case -98:
            if (NotificationScene* overlay = NotificationScene::current())
                overlay->setNoTouchTime(kEndLoginIdleTime);
            return;
        // Breaks instead of returning, so the user still gets the plain message dialog after the
        // report.
        case HttpResponce::kUndecodableResult:
            sendErrorReport(record);
            break;
        default:
            break;
    }
    // The server's text is shown as it stands; it never becomes a format.
    ConfirmDialog::confirm("", message.c_str(), ConfirmDialog::kClose, nullptr, 0, 0);
}

void MenuCommon::refuseReply() {
    // The null record keeps the reply's body out of the report call made for this result code.
    confirmWebResponceFail(HttpResponce::kUndecodableMessage, HttpResponce::kUndecodableResult,
                           nullptr);
}

void MenuCommon::sendErrorReport(HttpResponce* record) { VisitLog::sendErrorReport(record); }

void MenuCommon::solveFailed(HttpResponce* record) {
    releaseLock(true);
    // A debug call is told by its URL and fails without a message. The error flag and the possible
    // exit below apply to it as well.
    const bool debugCall =
        record != nullptr && record->getUrl() == Server::sharedServer()->getUrl(kDebugService);
    if (!debugCall) {
        if (NotificationScene* overlay = NotificationScene::current()) {
            overlay->showRiseUpMsg(overlay->getControlByName("nodeInfo"), text(kNetworkFailText),
                                   RiseUpMsgText, false);
        }
    }
    withWebError_ = true;
    // A screen whose first request failed has nothing to show: it leaves.
    if (contentHidden()) backOutWhenOnTop();
}

bool MenuCommon::contentHidden() {
    engine::Node* content = getControlByName("root");
    // A layout without a "root" control counts as showing its content, so a failure does not make
    // such a screen leave.
    return content != nullptr && !content->isVisible();
}

void MenuCommon::backOutWhenOnTop() {
    if (QuorvelLib::Director::getCurrentScene() == this) {
        QuorvelLib::Director::s_forceTransition = true;
        callMenuEvent("onBack", this);
        return;
    }
    // Another reply of the same frame put a dialog over this screen: a
    // forced back now would take that dialog off instead and leave this
    // screen on top with touch off. It leaves once it is back on top.
    if (isScheduled(kBackOutKey)) return;
    // The check repeats under one key until this screen is on top, and the isScheduled test above
    // keeps several failures from queuing several exits.
    schedule(
        [this](float) {
            // Both directors must agree: being top of the scene stack is not enough while another
            // scene is still the running one.
            if (QuorvelLib::Director::getCurrentScene() != this ||
                engine::Director::getInstance()->getRunningScene() != this)
                return;
            unschedule(kBackOutKey);
            // Another reply may have filled the screen during the wait; then it has something to
            // show and stays.
            if (!contentHidden()) return;
            QuorvelLib::Director::s_forceTransition = true;
            callMenuEvent("onBack", this);
        },
        kBackOutKey);
}

// Goes through the virtual solveFailed, so a screen that overrides it handles cancelled requests
// the same way.
void MenuCommon::solveCanceled(HttpResponce* record) { solveFailed(record); }

// ---- Dialog answers and callbacks ---------------------------------------------------

void MenuCommon::SolveConfirmDialogResult(int guid, int buttonCode, int) {
    // Answers from the update and back-to-intro dialogs arrive with guid 1 and are ignored here;
    // their buttons act on their own.
    if (guid != kGuildOfferGuid || buttonCode != ConfirmDialog::kGuildOffer) return;
    GlobalData::sharedGlobalData()->setIsInGuild(false);
    setTouch(false);
    ScreenOpener::replace("MenuUnion");
}

void MenuCommon::registerCommonCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuCommon::onBack);
    registerMenuEventHandle("onHelp", &MenuCommon::onHelp);
}

void MenuCommon::onBack(engine::Ref*) {
    QuorvelLib::SoundUtils::playSfx(kExitSound);
    // Touch goes off before the pop, so that a second press during the change of scene cannot fire
    // another back.
    setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuCommon::onHelp(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    // The sender's tag selects the help entry, so a help button's tag in the layout must be set to
    // match.
    if (NotificationScene* overlay = NotificationScene::current())
        overlay->getHelp(node->getTag(), "");
}

// ---- Rise-up message box --------------------------------------------------------------

void MenuCommon::showRiseUpMsg(engine::Node*, const std::string& message, RiseUpMsgTypes type,
                               bool) {
    showAutoReleseMsgBox(message, type);
}

void MenuCommon::showAutoReleseMsgBox(const std::string& message, RiseUpMsgTypes type) {
    // The box is built once and then reused. If the layout cannot be read, the pointer stays null
    // and the next message tries again.
    if (messageBox_ == nullptr) {
        messageBox_ = QuorvelLib::Actor::create(kRiseUpBoxFile, this);
        if (messageBox_ == nullptr) {
            engine::log("rise-up message: the layout %s cannot be read", kRiseUpBoxFile);
            return;
        }
        addChild(messageBox_);
    }
    // A value outside the enum falls back to the text type, which keeps the index inside the four
    // timeline names.
    const int index = type >= RiseUpMsgText && type <= RiseUpMsgEnergy ? type : RiseUpMsgText;
    messageBox_->setPosition(riseUpMsgPos_);
    // Stopping first lets a new message restart the timeline while the previous one is still
    // playing.
    messageBox_->stopAnimation();
    messageBox_->playActionWithTimes(autoReleaseAnimNames[index], 1);

    float height = kIconBoxHeight;
    if (index == RiseUpMsgText) {
        if (auto* label = messageBox_->getControlByName<engine::LabelTTF>("langMsg")) {
            label->setString(message);
            // Measured after setString, because the label's height follows its text: a label 40
            // high gives a box of 70.
            height = label->getContentSize().height + kTextBoxMargin;
        }
    } else if (auto* label = messageBox_->getControlByName<engine::LabelTTF>("shortMsg")) {
        label->setString(message);
        if (engine::Node* row = messageBox_->getControlByName("nodeMsgWithIcon")) {
            // The row ends where the text ends: a label at x 50 that is 120 wide makes it 170
            // wide, assuming a left-anchored label. Its height is unchanged.
            row->setContentSize(engine::Size(label->getPositionX() + label->getContentSize().width,
                                             row->getContentSize().height));
        }
    }
    if (engine::Node* box = messageBox_->getControlByName("box"))
        box->setContentSize(engine::Size(box->getContentSize().width, height));
}

}  // namespace ferv
