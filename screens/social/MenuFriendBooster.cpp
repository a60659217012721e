/*
 * Runs the frame of the friends club and its friend tabs: a tap sends a call to the server, and
 * the reply rebuilds or trims the list it concerns. Setup links the tab boxes to their pages and
 * opens a first tab by the two counts, so these must be set before onInit. Row buttons send the id
 * their row carries, and briefs_ keeps the user behind that id for the detail screen. Replies
 * enter at solveFinished, which offers them to the friend, help and invitation handlers in turn
 * and then to the base class.
 */
#include "screens/social/MenuFriendBooster.h"

#include <memory>

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "deleteFriend_types.h"
#include "engine/Node.h"
#include "getFriendRequests_types.h"
#include "getFriends_types.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/util/StringUtils.h"
#include "recommendFriends_types.h"
#include "requestFriend_types.h"
#include "responceFriend_types.h"
#include "screens/social/FriendRows.h"
#include "screens/social/MenuAddFriend.h"
#include "screens/social/MenuUserDetail.h"
#include "searchFriends_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

using namespace friends;

constexpr int kBlankSearchText = 58;
constexpr int kDeleteTitleText = 236;
// Formatted with one argument, the name of the friend to delete.
constexpr int kDeleteMessageText = 235;
constexpr int kMaxSearchLength = 32;

// Pairs a tab's check box with the page it shows, both by their names in the layout.
struct TabLink {
    const char* box;
    const char* page;
};
const TabLink kTabs[] = {{"btnHelps", "l0"},      {"btnFriends", "l1"},  {"btnRequests", "l2"},
                         {"btnRCMFriends", "l3"}, {"btnHelpSlot", "l4"}, {"btnInviteCode", "l5"}};

// What a row button asks of the server.
enum RowCall { kAddCall, kPassCall, kRefuseCall, kBoostCall };

}  // namespace

// The order matters: chooseFirstTab needs the links made by linkTabs and the marker held in
// choice_, or the first tab would open without its page or with the marker out of place.
bool MenuFriendBooster::onInit() {
    loadCCB(kLayoutFile);
    // The error is kept by the loader, not by this screen, so it is read right after the load,
    // before another layout can replace it.
    if (!QuorvelLib::LayoutLoader::getLastError().empty()) return false;
    setShouldRenderParent(true);
    linkTabs();
    choice_ = getControlByName("curChoice");
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& user = data->getUserbase();
    // The price of a call for help grows with the user's level: at level 12 and a base cost of 50
    // the label shows 600.
    const int cost = static_cast<int>(user.Level) * data->getGlobalVals().CallHelpCostSoftMoney;
    ui::setLabel(this, "callHelpCost", std::to_string(cost));
    if (auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtSearch"))
        box->setMaxLength(kMaxSearchLength);
    getHelpRemainTime();
    getBoosters();
    chooseFirstTab();
    ui::setLabel(this, "strInvoteCode", user.InviteCode);
    updateBoostLimit();
    updateRedPoints();
    return true;
}

// The strings are the names the layout calls, so renaming a method here leaves its string as it
// is. Handlers that also take an event number go through registerControlEventHandle, the plain
// ones through registerMenuEventHandle.
void MenuFriendBooster::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onFadeInEnd", &MenuFriendBooster::onFadeInEnd);
    registerMenuEventHandle("onBack", &MenuFriendBooster::onBack);
    registerMenuEventHandle("onHelpFriend", &MenuFriendBooster::onHelpFriend);
    registerMenuEventHandle("onFriends", &MenuFriendBooster::onFriends);
    registerMenuEventHandle("onRequests", &MenuFriendBooster::onRequests);
    registerMenuEventHandle("onRCMFriends", &MenuFriendBooster::onRCMFriends);
    registerMenuEventHandle("onHelpSlot", &MenuFriendBooster::onHelpSlot);
    registerMenuEventHandle("onInviteCode", &MenuFriendBooster::onInviteCode);
    registerMenuEventHandle("onAddFriend", &MenuFriendBooster::onAddFriend);
    registerMenuEventHandle("onPass", &MenuFriendBooster::onPass);
    registerMenuEventHandle("onRefuse", &MenuFriendBooster::onRefuse);
    registerMenuEventHandle("onSearch", &MenuFriendBooster::onSearch);
    registerMenuEventHandle("onAdd", &MenuFriendBooster::onAdd);
    registerMenuEventHandle("onDeleteFriend", &MenuFriendBooster::onDeleteFriend);
    registerControlEventHandle("onFriendDetail", &MenuFriendBooster::onFriendDetail);
    registerMenuEventHandle("onCallHelp", &MenuFriendBooster::onCallHelp);
    registerMenuEventHandle("onBoost", &MenuFriendBooster::onBoost);
    registerControlEventHandle("onBuySlot", &MenuFriendBooster::onBuySlot);
    registerMenuEventHandle("onInputCode", &MenuFriendBooster::onInputCode);
    registerControlEventHandle("onRewardsDetail", &MenuFriendBooster::onRewardsDetail);
    registerMenuEventHandle("onGetRewards", &MenuFriendBooster::onGetRewards);
    registerMenuEventHandle("onUnionList", &MenuFriendBooster::onUnionList);
    registerMenuEventHandle("onUserList", &MenuFriendBooster::onUserList);
}

void MenuFriendBooster::onBack(engine::Ref*) {
    // Touch goes off before each scene change in these methods; a second tap during the switch
    // could otherwise pop or push twice.
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuFriendBooster::linkTabs() {
    for (const TabLink& tab : kTabs) {
        engine::Node* page = getControlByName(tab.page);
        // Brings the pages to one common origin, wherever the layout has placed them, so that they
        // take each other's place when the tab changes.
        if (page != nullptr) page->setPosition(engine::Vec2(0.f, 0.f));
        if (auto* box = getControlByName<QuorvelLib::ZelkCheckBox>(tab.box)) box->setLinkTab(page);
    }
    if (auto* box = getControlByName<QuorvelLib::ZelkCheckBox>("tabUser"))
        box->setLinkTab(getControlByName("ufList"));
    if (auto* box = getControlByName<QuorvelLib::ZelkCheckBox>("tabUnion"))
        box->setLinkTab(getControlByName("gfList"));
    // Checked last, when both lists are linked, so that the choice acts on the linked pages.
    if (auto* box = getControlByName<QuorvelLib::ZelkCheckBox>("tabUser")) box->setChecked(true);
}

// Picks the tab by urgency: calls for help, then open requests, then friends already known, else
// the help tab again. With 0 calls and 2 requests it opens btnRequests through onRequests, which
// also sends that tab's first fetch.
void MenuFriendBooster::chooseFirstTab() {
    const char* name = "btnHelps";
    void (MenuFriendBooster::*open)(engine::Ref*) = &MenuFriendBooster::onHelpFriend;
    // Empty because the defaults above already name the help tab; the branch keeps the
    // lower-ranked cases from being tried.
    if (friendCallHelpCount_ > 0) {
    } else if (friendRequestCount_ > 0) {
        name = "btnRequests";
        // The friends come from GlobalData here; friends_ is filled only by a later reply.
        open = &MenuFriendBooster::onRequests;
    } else if (!GlobalData::sharedGlobalData()->getFriends().empty()) {
        name = "btnFriends";
        open = &MenuFriendBooster::onFriends;
    }
    auto* box = getControlByName<QuorvelLib::ZelkCheckBox>(name);
    (this->*open)(box);
    // The handler has just been called directly, so the box is checked without an event, which
    // would run it a second time.
    if (box != nullptr) box->setCheckedNoEvent(true);
}

// Only the height is copied, so the marker keeps its own column beside the tabs. A null sender is
// harmless: the cast yields null and the marker stays where it is.
void MenuFriendBooster::moveChoice(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (choice_ != nullptr && node != nullptr) choice_->setPositionY(node->getPositionY());
}

void MenuFriendBooster::updateRedPoints() {
    setCountRedPoint("frcount", friendRequestCount_);
    setCountRedPoint("fchcount", friendCallHelpCount_);
}

// Shows the content once, when no web lock is left. It is tried after every reply, so a reply that
// comes while locks are held leaves the reveal to a later one; once the root is visible, further
// calls return at once.
void MenuFriendBooster::revealWhenReady() {
    engine::Node* content = getControlByName("root");
    if (content == nullptr || content->isVisible() || getWebLockCount() > 0) return;
    // The fade starts before the node turns visible, so that the content does not flash up before
    // the animation begins.
    playActionWithTimes("fadein", 1);
    content->setVisible(true);
}

// ---- Friend tabs ------------------------------------------------------------------

void MenuFriendBooster::onFriends(engine::Ref* sender) {
    moveChoice(sender);
    // The flag is set when the call is sent, not when the reply comes, so tapping the tab again
    // while waiting sends no second call.
    if (friendsLoaded_) return;
    friendsLoaded_ = true;
    onFriendsListReachTop(sender);
}

void MenuFriendBooster::onRequests(engine::Ref* sender) {
    moveChoice(sender);
    if (requestsLoaded_) return;
    requestsLoaded_ = true;
    onFriendsRequestListReachTop(sender);
}

void MenuFriendBooster::onRCMFriends(engine::Ref* sender) {
    moveChoice(sender);
    // The list itself serves as the loaded mark: an empty one is asked for again on the next
    // visit. Showing it again also replaces search results left in the same list.
    if (!recommended_.empty()) {
        showRecommended(recommended_);
        return;
    }
    tr::recommendFriends::Request request;
    fillEnvelope(request);
    sendStandardCall(kRecommendFriends, request);
}

// The sender is not used, so the reply handler can call this with null to refresh the list.
void MenuFriendBooster::onFriendsListReachTop(engine::Ref*) {
    tr::getFriends::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetFriends, request);
}

void MenuFriendBooster::onFriendsRequestListReachTop(engine::Ref*) {
    tr::getFriendRequests::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetFriendRequests, request);
}

void MenuFriendBooster::onAddFriend(engine::Ref*) {
    MenuAddFriend* popup = MenuAddFriend::create();
    // Tested before touch goes off, so a popup that could not be made leaves this screen usable.
    if (popup == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(popup);
}

// Replaces the whole content of a list and records each shown user in briefs_. That map is shared
// by the lists and not cleared here, so rows of the other lists keep their details; a user seen
// again gets the newer brief.
void MenuFriendBooster::rebuildUserList(const char* list, const char* emptyLabel, const char* file,
                                        const std::vector<ks::structUserBriefBase>& users,
                                        bool withDelete, bool leaveSelfOut) {
    const int32_t self = GlobalData::sharedGlobalData()->getUserbase().Id;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const ks::structUserBriefBase& user : users) {
        if (leaveSelfOut && user.Id == self) continue;
        QuorvelLib::ZelkItemDataPtr row = friends::userRow(user, file, true);
        // Only the friend row file gets this property; guild friends share the file but are passed
        // with withDelete false.
        if (file == kFriendRowFile) row->append("btnDelete.Visible", withDelete);
        briefs_[user.Id] = user;
        rows.push_back(row);
    }
    friends::fillList(getControlByName<QuorvelLib::ZelkList>(list), rows, this, 2);
    // Judged by the rows made, not the users received: a list holding just the user himself counts
    // as empty when leaveSelfOut is set.
    if (emptyLabel != nullptr) ui::showControl(this, emptyLabel, rows.empty());
}

void MenuFriendBooster::showRecommended(const std::vector<ks::structUserBriefBase>& users) {
    rebuildUserList("lstRCMFriends", nullptr, kSearchRowFile, users, false, true);
}

void MenuFriendBooster::onSearch(engine::Ref*) {
    auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtSearch");
    const std::string text = box != nullptr ? box->getText() : std::string();
    // Trimming serves only this test: a text of blanks is turned down without a call, while any
    // other text is sent as typed, outer blanks included.
    if (QuorvelLib::Trim(text).empty()) {
        showAutoReleseMsgBox(ui::textOf(kBlankSearchText), RiseUpMsgText);
        return;
    }
    tr::searchFriends::Request request;
    fillEnvelope(request);
    request.__set_SearchKey(text);
    sendStandardCall(kSearchFriends, request);
}

// Common path of the add, pass and refuse buttons. The row's id goes out twice: in the request for
// the server, and in the extras, from which the reply handler learns which row to remove.
void MenuFriendBooster::sendRowCall(engine::Ref* sender, int serviceId, int kind) {
    QuorvelLib::ZelkItemData* row = friends::rowOf(sender);
    if (row == nullptr) return;
    const int32_t id = row->getGUID();
    const Params extras{{kExid, std::to_string(id)}};
    switch (kind) {
        case kAddCall: {
            tr::requestFriend::Request request;
            fillEnvelope(request);
            request.__set_RequestFriendId(id);
            sendStandardCall(serviceId, request, &extras);
            break;
        }
        case kPassCall:
        // Both answers use the same request and service; only the SolveResult tells them apart.
        case kRefuseCall: {
            tr::responceFriend::Request request;
            fillEnvelope(request);
            request.__set_ResponceFriendId(id);
            request.__set_SolveResult(kind == kPassCall
                                          ? tr::responceFriend::FriendResponceType::FRP_PASS
                                          : tr::responceFriend::FriendResponceType::FRP_REFUSE);
            sendStandardCall(serviceId, request, &extras);
            break;
        }
        default:
            break;
    }
}

void MenuFriendBooster::onAdd(engine::Ref* sender) {
    sendRowCall(sender, kRequestFriend, kAddCall);
}
void MenuFriendBooster::onPass(engine::Ref* sender) {
    sendRowCall(sender, kResponceFriend, kPassCall);
}
void MenuFriendBooster::onRefuse(engine::Ref* sender) {
    sendRowCall(sender, kResponceFriend, kRefuseCall);
}

// Sends nothing yet: the friend's id travels through the dialog as its parameter and comes back to
// SolveConfirmDialogResult, which sends the delete on yes.
void MenuFriendBooster::onDeleteFriend(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row = friends::rowOf(sender);
    if (row == nullptr) return;
    // The name goes in as an argument: a name is never read as a format.
    const std::string message =
        ui::formatText(kDeleteMessageText, {friends::rowText(row, "name.String")});
    ConfirmDialog::confirm(ui::textOf(kDeleteTitleText).c_str(), message.c_str(),
                           ConfirmDialog::kClose, kDialogYes, this, kDeleteFriendGuid,
                           row->getGUID());
}

void MenuFriendBooster::sendDelete(int32_t friendId) {
    tr::deleteFriend::Request request;
    fillEnvelope(request);
    request.__set_DeleteFriendId(friendId);
    const Params extras{{kExid, std::to_string(friendId)}};
    sendStandardCall(kDeleteFriend, request, &extras);
}

void MenuFriendBooster::SolveConfirmDialogResult(int guid, int buttonCode, int param) {
    // What param means depends on guid: a friend's id for a delete, a slot for a purchase.
    // Deleting friend 4711 arrives as kDeleteFriendGuid with 4711; other buttons and other dialogs
    // end here.
    if (buttonCode != kDialogYes || (guid != kDeleteFriendGuid && guid != kBuySlotGuid)) return;
    // The dialog leaves only on the buttons it knows; this one is ours.
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
    if (guid == kDeleteFriendGuid) sendDelete(param);
    if (guid == kBuySlotGuid) sendBuySlot(param);
}

void MenuFriendBooster::onFriendDetail(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row = friends::rowOf(sender);
    if (row == nullptr) return;
    // Works because rows and briefs_ use the same user id; a row whose user was not recorded opens
    // nothing.
    auto brief = briefs_.find(row->getGUID());
    if (brief == briefs_.end()) return;
    // Set before the detail screen is created, so that the chosen user is already in place during
    // its setup.
    GlobalData::sharedGlobalData()->setCurUserBrief(brief->second);
    MenuUserDetail* detail = MenuUserDetail::create();
    if (detail == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(detail);
}

// ---- Replies ----------------------------------------------------------------------

void MenuFriendBooster::solveFinished(HttpResponce* record) {
    // The chain stops at the first handler that returns true, so the base class sees only records
    // none of the three claimed. The reveal below runs in either case, failed replies included.
    if (!solveFriendReplies(record) && !solveHelpReplies(record) && !solveInviteReplies(record))
        MenuCommon::solveFinished(record);
    revealWhenReady();
}

// True means the record belonged here, not that it succeeded: a reply that readApplied turns down
// also returns true, so no other handler takes it up.
bool MenuFriendBooster::solveFriendReplies(HttpResponce* record) {
    if (isReplyOf(record, kSearchFriends)) {
        tr::searchFriends::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        // A search without hits falls back to the recommended users. Hits are shown but not stored
        // in recommended_, so the next visit to the tab brings the recommendations back.
        showRecommended(reply.FoundPreFriends.empty() ? recommended_ : reply.FoundPreFriends);
    } else if (isReplyOf(record, kRequestFriend)) {
        tr::requestFriend::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        AnalyticsManager::sharedAnalyticsManager()->onEventNP("ADD_FRIEND_COUNT");
        // The id is the one sendRowCall attached; without it the list stays as it is.
        if (auto id = friends::exidOf(record->getKeyValues()))
            friends::removeRow(getControlByName<QuorvelLib::ZelkList>("lstRCMFriends"), *id);
    } else if (isReplyOf(record, kGetFriendRequests)) {
        tr::getFriendRequests::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        rebuildUserList("lstFriendsRequest", "lblNoFriendRequest", kRequestRowFile,
                        reply.FriendsWithRequest, false, false);
    } else if (isReplyOf(record, kResponceFriend)) {
        tr::responceFriend::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        auto id = friends::exidOf(record->getKeyValues());
        // The count drops only if a row was really removed, so a repeated reply for the same user
        // does not lower it twice. It goes from 3 to 2, and from 0 it stays at 0.
        if (id &&
            friends::removeRow(getControlByName<QuorvelLib::ZelkList>("lstFriendsRequest"), *id)) {
            friendRequestCount_ = std::max(0, friendRequestCount_ - 1);
            setCountRedPoint("frcount", friendRequestCount_);
        }
        // Asks for the friends again, since an accepted request changes them. This passes by
        // friendsLoaded_, so the friends tab still makes its own fetch on its first visit.
        onFriendsListReachTop(nullptr);
    } else if (isReplyOf(record, kGetFriends)) {
        tr::getFriends::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        friends_ = reply.Friends;
        guildFriends_ = reply.GuildFriends;
        // An empty reply leaves what the list shows.
        if (!friends_.empty())
            rebuildUserList("glstFriends", "lblNoFriend", kFriendRowFile, friends_, true, false);
        // Checked apart from the friends above: either list can be rebuilt while the other keeps
        // its rows.
        if (!guildFriends_.empty())
            rebuildUserList("glstFriendsGuild", "lblNoFriendGuild", kFriendRowFile, guildFriends_,
                            false, false);
    } else if (isReplyOf(record, kDeleteFriend)) {
        tr::deleteFriend::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        if (auto id = friends::exidOf(record->getKeyValues()))
            friends::removeRow(getControlByName<QuorvelLib::ZelkList>("glstFriends"), *id);
    } else if (isReplyOf(record, kRecommendFriends)) {
        tr::recommendFriends::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        // Stored before showing, because later visits and searches without hits draw on this copy.
        recommended_ = reply.RecommendFriendsList;
        showRecommended(recommended_);
    } else {
        // Not a friend reply: solveFinished passes the record on to the next handler.
        return false;
    }
    return true;
}

}  // namespace ferv
