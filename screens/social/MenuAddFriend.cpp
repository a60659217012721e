/*
 * Searches users by the typed text and sends friend requests to those found. The search reply
 * rebuilds the list without the player, and each row's button sends that row's GUID both in the
 * request and as an extra under kExid. When the answer comes, solveFinished reads that id back and
 * takes the row away. No pending request is remembered in the screen, because the id travels with
 * the call.
 */
#include "screens/social/MenuAddFriend.h"

#include <string>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "requestFriend_types.h"
#include "screens/social/FriendRows.h"
#include "searchFriends_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

using namespace friends;

}  // namespace

bool MenuAddFriend::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // The controls exist only once loadCCB has run, so this lookup has to follow it. Making the
    // screen the inner box's delegate is what brings the return key to editBoxReturn.
    if (auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtSearch")) {
        box->setMaxLength(kMaxSearchLength);
        if (box->getTextBox() != nullptr) box->getTextBox()->setDelegate(this);
    }
    return true;
}

void MenuAddFriend::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onSearch", &MenuAddFriend::onSearch);
    registerControlEventHandle("onClose", &MenuAddFriend::onClose);
    registerMenuEventHandle("onAdd", &MenuAddFriend::onAdd);
}

// The null sender is fine because onSearch does not use its argument.
void MenuAddFriend::editBoxReturn(engine::TextInputBox*) { onSearch(nullptr); }

void MenuAddFriend::onClose(engine::Ref*, unsigned) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuAddFriend::onSearch(engine::Ref*) {
    auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtSearch");
    const std::string text = box != nullptr ? box->getText() : std::string();
    // Trimming serves this test only: "   " is refused with a notice, while " bob" is sent with
    // its leading space.
    if (QuorvelLib::Trim(text).empty()) {
        showAutoReleseMsgBox(ui::textOf(kBlankSearchText), RiseUpMsgText);
        return;
    }
    tr::searchFriends::Request request;
    fillEnvelope(request);
    request.__set_SearchKey(text);
    sendStandardCall(kSearchFriends, request);
}

void MenuAddFriend::onAdd(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row = friends::rowOf(sender);
    // A sender outside a row has no user id to ask for, so nothing is sent.
    if (row == nullptr) return;
    tr::requestFriend::Request request;
    fillEnvelope(request);
    request.__set_RequestFriendId(row->getGUID());
    // The row stays listed until the reply arrives; this id is how the reply finds it again.
    const Params extras{{kExid, std::to_string(row->getGUID())}};
    sendStandardCall(kRequestFriend, request, &extras);
}

void MenuAddFriend::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kSearchFriends)) {
        tr::searchFriends::Response reply;
        // A refused search returns here, before the list is touched, so the rows of the previous
        // search stay on show.
        if (!friends::readApplied(*this, record, reply)) return;
        const int32_t self = GlobalData::sharedGlobalData()->getUserbase().Id;
        std::vector<QuorvelLib::ZelkItemDataPtr> rows;
        for (const ks::structUserBriefBase& user : reply.FoundPreFriends)
            if (user.Id != self) rows.push_back(friends::userRow(user, kRowFile, false));
        auto* list = getControlByName<QuorvelLib::ZelkList>("lstFriends");
        if (list != nullptr && list->getItemContainer() != nullptr) {
            ui::fillList(list, this, rows, ui::ListSetup().clear().withClip(true).animation(3));
        }
        // This goes by the rows left after the player is filtered out: a search that finds only
        // the player's own account counts as no result.
        ui::showControl(this, "noresult", rows.empty());
    } else if (isReplyOf(record, kRequestFriend)) {
        tr::requestFriend::Response reply;
        if (!readReply(record, reply)) return;
        AnalyticsManager::sharedAnalyticsManager()->onEventNP("ADD_FRIEND_COUNT");
        // The id comes from the reply, not from the list, because another search may have replaced
        // the rows in the meantime. If the row is no longer there, removeRow just returns false.
        if (auto id = friends::exidOf(record->getKeyValues()))
            friends::removeRow(getControlByName<QuorvelLib::ZelkList>("lstFriends"), *id);
    } else {
        MenuCommon::solveFinished(record);
    }
}

}  // namespace ferv
