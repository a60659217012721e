/*
 * Loads the tabbed layout, requests the data behind the tabs and turns each reply into stored
 * lists, dialogs or a pushed result screen. onInit shows the announcements from GlobalData and
 * sends the start calls; every finished call then passes through solveFinished to handleReply,
 * which picks a handler by call number. The mail tab builds its rows from the stored reply when
 * pressed, not when the reply arrives. Unread counts live in GlobalData's user values, so clearing
 * one here changes it for other readers too. A mail claim spans two methods, linked by the id kept
 * under kReceiveIdKey.
 */
#include "screens/social/MenuNoticeCenter.h"

#include <memory>
#include <string>
#include <vector>

#include "calcMatch_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "getGamblingRewardList_types.h"
#include "getMails_types.h"
#include "getNoticeCount_types.h"
#include "getPvPMatchDetail_types.h"
#include "getUserBriefBase_types.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/TimeUtils.h"
#include "readMail_types.h"
#include "receiveChampionshipReward_types.h"
#include "receiveGamblingReward_types.h"
#include "receiveMailReward_types.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/social/AnnouncementRows.h"

namespace ferv {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

// Both fields are control names that must match the loaded layout, since onInit looks them up by
// string.
struct Tab {
    const char* button;
    const char* panel;
};
// The position in this table is the number used elsewhere: the mail button at index 5 goes with
// panel "l5", red point "am5" and empty label "lbl5". A reordered or inserted tab needs all of
// these moved together.
const Tab kTabs[] = {{"btnAnnouncements", "l0"}, {"btnAttackLog", "l1"},
                     {"btnDefendLog", "l2"},     {"btnChampionshipBonus", "l3"},
                     {"btnGamblingBonus", "l4"}, {"btnMail", "l5"}};

}  // namespace

// The claim button and its node are retained until the reply, so a screen destroyed while a cup
// claim is still pending must release them here.
MenuNoticeCenter::~MenuNoticeCenter() { forgetCupClaim(); }

// The layout has to be loaded first because every lookup below searches it. A control that is
// missing is skipped, and the method still reports success.
bool MenuNoticeCenter::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    playActionWithTimes("fadein", 1);
    // Every panel found is moved to (0, 0), so all tabs occupy the same place and switching
    // between them relies on the panel linked to each button.
    for (const Tab& tab : kTabs) {
        engine::Node* panel = getControlByName(tab.panel);
        if (panel != nullptr) panel->setPosition(engine::Vec2(0.f, 0.f));
        if (auto* button = getControlByName<QuorvelLib::ZelkCheckBox>(tab.button))
            button->setLinkTab(panel);
    }
    // enterTab_ is read once, so setEnterTab must be called before onInit to matter. For example,
    // 4 gives "btnGamblingBonus", while 5 falls through to "btnAnnouncements".
    const char* entry = enterTab_ == kNoticeCupRewards       ? "btnChampionshipBonus"
                        : enterTab_ == kNoticeBettingRewards ? "btnGamblingBonus"
                                                             : "btnAnnouncements";
    // Must be set before the entry button is handled, because moveMarker does nothing while
    // marker_ is null.
    marker_ = getControlByName("curChoice");
    if (auto* button = getControlByName<QuorvelLib::ZelkCheckBox>(entry)) {
        // Checking without the event means the tab's handler does not run, so the marker is placed
        // by hand. The lists those handlers draw from have not been received at this point.
        button->setCheckedNoEvent(true);
        moveMarker(button);
    }
    // Visibility doubles as the "not yet revealed" flag that revealWhenReady tests, so it must be
    // cleared before any reply can come in.
    if (engine::Node* content = getControlByName("root")) content->setVisible(false);
    // The points start from counts already held in GlobalData, without waiting for a call; the
    // digit in each name follows the order of kTabs.
    const tr::getUserVals::structUserVals& counts = GlobalData::sharedGlobalData()->getUserValues();
    setCountRedPoint("am0", counts.AnnouncementsRewardCount);
    setCountRedPoint("am1", counts.PvPAttackCount);
    setCountRedPoint("am2", counts.PvPBeAttackCount);
    setCountRedPoint("am3", counts.ChampionshipRewardCount);
    setCountRedPoint("am4", counts.GamblingRewardCount);
    setCountRedPoint("am5", counts.MailCount);
    initAnnouncements();
    getPVPLogs();
    getChampionshipLogs();
    getGamblingRewards();
    getMails();
    return true;
}

// The strings are the names the layout's events are bound by, so they keep their exact spelling,
// "onGamlingRewards" included, even if a method is renamed.
void MenuNoticeCenter::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuNoticeCenter::onBack);
    registerMenuEventHandle("onAnnouncement", &MenuNoticeCenter::onAnnouncement);
    registerMenuEventHandle("onAttack", &MenuNoticeCenter::onAttack);
    registerMenuEventHandle("onBeAttack", &MenuNoticeCenter::onBeAttack);
    registerMenuEventHandle("onChampionshipLog", &MenuNoticeCenter::onChampionshipLog);
    registerMenuEventHandle("onMail", &MenuNoticeCenter::onMail);
    registerMenuEventHandle("onReplay", &MenuNoticeCenter::onReplay);
    registerMenuEventHandle("onRevenge", &MenuNoticeCenter::onRevenge);
    // Registered as a control event because this handler also takes the controlEvents argument,
    // unlike the menu handlers around it.
    registerControlEventHandle("onDetail", &MenuNoticeCenter::onDetail);
    registerMenuEventHandle("onChampionshipBonus", &MenuNoticeCenter::onChampionshipBonus);
    registerMenuEventHandle("onGamlingRewards", &MenuNoticeCenter::onGamlingRewards);
    registerMenuEventHandle("onBonus", &MenuNoticeCenter::onBonus);
    registerMenuEventHandle("onGamblingLog", &MenuNoticeCenter::onGamblingLog);
}

void MenuNoticeCenter::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// Only the height changes: a button at y 320 puts the marker at y 320 with its x untouched.
// Positions are relative to the parent, so the marker and the buttons need to share one coordinate
// space.
void MenuNoticeCenter::moveMarker(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (marker_ != nullptr && node != nullptr) marker_->setPositionY(node->getPositionY());
}

// ---- Tabs ---------------------------------------------------------------------

void MenuNoticeCenter::onAnnouncement(engine::Ref* sender) { moveMarker(sender); }

void MenuNoticeCenter::initAnnouncements() {
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstAM");
    if (list != nullptr) list->setReverseSpaceSize(kReverseSpace);
    const GlobalData::AnnouncementMap& all = GlobalData::sharedGlobalData()->getAnnouncements();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows =
        AnnouncementRows::build<Comp>(all, AnnouncementRows::ButtonRule::NoticeCenter);
    // Pages that cannot be shown get no row: the label follows the rows.
    const bool none = rows.empty();
    // The emptiness is taken before this call, so the label does not depend on what filling does
    // with the rows.
    AnnouncementRows::fill(list, rows, this);
    if (engine::Node* empty = getControlByName("lbl0")) empty->setVisible(none);
}

// Asks for the announcements and the counts again once an action may have changed them;
// handleReply passes the new counts on to GlobalData.
void MenuNoticeCenter::afterAnnouncementAction() {
    getAnnouncement();
    getNoticeCount();
}

// ---- Calls --------------------------------------------------------------------

void MenuNoticeCenter::getPVPLogs() {
    // One request serves both log tabs: the reply is kept whole in pvpLogs_, and initPVPLogs takes
    // a flag for the side to list.
    tr::getPvPMatchLog::Request request;
    fillEnvelope(request);
    request.__set_AttackNotice(false);
    sendStandardCall(kGetPvPMatchLog, request);
}

void MenuNoticeCenter::getChampionshipLogs() {
    tr::getChampionshipRewardList::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetChampionshipRewardList, request);
}

void MenuNoticeCenter::getGamblingRewards() {
    tr::getGamblingRewardList::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetGamblingRewardList, request);
}

// The reply only replaces mails_; the rows are made by refreshMailList when the mail tab is
// pressed.
void MenuNoticeCenter::getMails() {
    tr::getMails::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetMails, request);
}

void MenuNoticeCenter::getNoticeCount() {
    tr::getNoticeCount::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetNoticeCount, request);
}

// ---- Mails --------------------------------------------------------------------

void MenuNoticeCenter::onMail(engine::Ref* sender) {
    moveMarker(sender);
    refreshMailList();
    // Held by reference, so the reset at the end writes to the shared user values and not to a
    // copy.
    tr::getUserVals::structUserVals& counts = GlobalData::sharedGlobalData()->getUserValues();
    // With 3 unread mails the first press sends the call and then sets the count to 0, so a second
    // press sends nothing. The reset must therefore stay after this test.
    if (counts.MailCount > 0) {
        tr::readMail::Request request;
        fillEnvelope(request);
        sendBackgroundCall(kReadMail, request);
    }
    setCountRedPoint("am5", 0);
    counts.__set_MailCount(0);
}

void MenuNoticeCenter::refreshMailList() {
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstMails");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    // A list that still has rows is left alone. A claim deletes the row but not the entry in
    // mails_, so rebuilding here would bring the claimed mail back.
    if (list->getItemContainer()->getItemsCount() > 0) return;
    list->setReverseSpaceSize(kReverseSpace);
    // Server time keeps the ages independent of the device's clock: with now at 10000 and
    // CreateTime at 9400, the gap formatted is 600.
    const long long now = GlobalData::sharedGlobalData()->getCurServerTime();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const ks::AMail& mail : mails_) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kMailRowFile);
        // The mail id serves as the row's key: onBonus reads it from the pressed row and
        // onMailReward deletes the row by it.
        row->setGUID(mail.id);
        row->append("title.String", mail.Title.c_str());
        row->append("content.String", mail.Content.c_str());
        const std::string age =
            QuorvelLib::formatTimeGapString(now - static_cast<long long>(mail.CreateTime));
        row->append("time.String", age.c_str());
        // Only the lowest bit of Status counts: 0 and 2 show the bonus button, 1 and 3 hide it.
        row->append("btnBonus.Visible", (static_cast<int32_t>(mail.Status) & 1) == 0);
        rows.push_back(row);
    }
    ui::fillList(list, this, rows, ui::ListSetup().clear().withClip(true).animation(2));
    if (engine::Node* empty = getControlByName("lbl5")) empty->setVisible(mails_.empty());
}

void MenuNoticeCenter::onBonus(engine::Ref* sender) {
    // The button carries no id itself, so the row is found by walking up from the sender; a sender
    // outside a row ends the press without a call.
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    const int mailId = row->getGUID();
    // Kept for onMailReward, which takes the id of the row to delete from this slot and not from
    // the reply.
    getIntValues()[kReceiveIdKey] = mailId;
    tr::receiveMailReward::Request request;
    fillEnvelope(request);
    request.__set_MailId(mailId);
    sendStandardCall(kReceiveMailReward, request);
}

void MenuNoticeCenter::onMailReward(HttpResponce* record) {
    tr::receiveMailReward::Response reply;
    // Passing false skips the achievement check but still strips its bit, 0x40: a Result of 65
    // becomes 1. A negative Result has already gone to the failure dialog when this returns false.
    if (!readNoticeReply(record, reply, false)) return;
    // Without the reward there is nothing to merge or show: the claim did
    // not happen, whatever the result says.
    if (!reply.__isset.Reward) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, QuorvelLib::ObjectSelector(),
                           nullptr);
        return;
    }
    GlobalData::sharedGlobalData()->insertRewardsToUserBase(reply.Reward);
    // Handed over through a static call, so it has to come before create() builds the result
    // screen.
    MenuFragResult::setRewards(reply.Reward);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuFragResult::create());
    // This screen stays beneath the pushed one, so the claimed row is removed now and is gone when
    // the user returns.
    if (auto* list = getControlByName<QuorvelLib::ZelkList>("lstMails")) {
        list->deleteItem(getIntValues()[kReceiveIdKey]);
        list->flushItemsState();
    }
}

// ---- Replies ------------------------------------------------------------------

bool MenuNoticeCenter::handleReply(HttpResponce* record) {
    // The first matching call number wins. Lists are replaced only after a successful read, so a
    // refused reply leaves the earlier contents in place.
    if (isReplyOf(record, kGetUserBriefBase)) {
        onUserBrief(record);
    } else if (isReplyOf(record, kGetPvPMatchLog)) {
        tr::getPvPMatchLog::Response reply;
        if (readNoticeReply(record, reply, true)) pvpLogs_ = reply.PvPMatchLogList;
    } else if (isReplyOf(record, kGetMails)) {
        tr::getMails::Response reply;
        if (readNoticeReply(record, reply, true)) mails_ = reply.MailList;
    } else if (isReplyOf(record, kGetChampionshipRewardList)) {
        onCupRewards(record);
    } else if (isReplyOf(record, kGetGamblingRewardList)) {
        onBetRewards(record);
    } else if (isReplyOf(record, kGetPvPMatchDetail)) {
        onMatchDetail(record);
    } else if (isReplyOf(record, kReceiveChampionshipReward)) {
        onCupClaim(record);
    } else if (isReplyOf(record, kReceiveGamblingReward)) {
        onBetClaim(record);
    } else if (isReplyOf(record, kGetNoticeCount)) {
        tr::getNoticeCount::Response reply;
        // The isset test keeps a reply without counts from overwriting the stored ones with
        // default values.
        if (readNoticeReply(record, reply, true) && reply.__isset.NoticeCount)
            GlobalData::sharedGlobalData()->setNoticeCount(reply.NoticeCount);
    } else if (isReplyOf(record, kCalcMatch)) {
        onRevengeMatch(record);
    } else if (isReplyOf(record, kReceiveMailReward)) {
        onMailReward(record);
    } else {
        // Reached by replies without a branch here, such as the one to kReadMail; solveFinished
        // ignores this result.
        return false;
    }
    return true;
}

void MenuNoticeCenter::solveFinished(HttpResponce* record) {
    MenuCommon::solveFinished(record);
    handleReply(record);
    // Also after a refusal: a failing last start call must not leave the
    // screen on top with nothing to see.
    revealWhenReady();
}

void MenuNoticeCenter::revealWhenReady() {
    engine::Node* content = getControlByName("root");
    // Once the content is visible this returns early, so later replies such as a mail claim do not
    // replay the fade. A web lock count above 0 means calls are still pending, and a later reply
    // tries again.
    if (content == nullptr || content->isVisible() || getWebLockCount() > 0) return;
    content->setVisible(true);
    playActionWithTimes("fadein", 1);
}

}  // namespace ferv
