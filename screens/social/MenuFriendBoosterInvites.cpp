// The friends club's invitation tab: the user's own invitation, the users he
// invited with their two rewards each, the claims and the two popups (code
// input and rewards preview). The status comes from the login server.
#include "claimInvitationRewards_types.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Log.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/social/FriendRows.h"
#include "screens/social/MenuFriendBooster.h"
#include "screens/social/MenuInputInviteCode.h"
#include "screens/social/MenuRewardsPreview.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

using namespace friends;

constexpr int kInputCodeText = 1419;
constexpr int kEmptyPlaceText = 1420;
constexpr int kInvitedUserText = 1421;
constexpr int kNoChargeText = 1422;
constexpr int kNoChargeStateText = 1424;
constexpr int kChargeStateText = 1425;
constexpr int kInviterText = 1435;
// The inviter id that stands for no inviter. On the own row it decides between the code input and
// the reward that waits to be claimed.
constexpr int32_t kNobody = -1;
// The preview tag of the own row: the reward for having been invited.
constexpr int kInvitedPreviewTag = 1;
// Tag on the rows of invited users and free places. onRewardsDetail compares with
// kInvitedPreviewTag alone, so any other tag shows the inviter's rewards.
constexpr int kInviterPreviewTag = 2;

// Bit i of a 16-bit set; indexes outside it read as clear.
bool bitSet(int16_t bits, size_t index) {
    if (index >= static_cast<size_t>(MenuFriendBooster::kClaimBits)) return false;
    // The top bit of the set is the sign of the int16: -32768 reads as 0x8000, and shifting it by
    // 15 gives 1, so the user at index 15 counts as claimed.
    return ((static_cast<uint16_t>(bits) >> index) & 1u) != 0;
}

// Rows of this kind share one layout file; the animation name picks the state it shows.
QuorvelLib::ZelkItemDataPtr inviteRow(int id, const char* animation) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(MenuFriendBooster::kInviteRowFile);
    row->setGUID(id);
    row->append("#animation", animation);
    return row;
}

}  // namespace

void MenuFriendBooster::onInviteCode(engine::Ref*) {
    // The flag is set once a status has been applied, not when it is asked for, so after a failed
    // request the next opening of the tab asks again.
    if (!invitationStatusLoaded_) getInvitationStatus();
}

void MenuFriendBooster::getInvitationStatus() {
    tr::queryInvitationStatus::Request request;
    fillEnvelope(request);
    sendStandardCall(kQueryInvitationStatus, request);
}

// Rebuilds the whole list from the stored status: the own row, a title, one row per invited user,
// then free places up to the limit. With 3 invited and a limit of 10 the label reads 3/10 and the
// ids run 0 for the own row, 1 for the title, 2 to 4 for the users and 5 to 11 for the free
// places.
void MenuFriendBooster::refreshInvotes() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::structGlobalVals& values = data->getGlobalVals();
    const tr::queryInvitationStatus::Response& status = invitationStatus_;
    const int limit = values.InviteFriendsLimit;
    ui::setLabel(this, "strInvotedCount",
                 friends::format("%d/%d", {static_cast<int>(status.Invited.size()), limit}));

    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    int id = 0;
    QuorvelLib::ZelkItemDataPtr own;
    // The claimed reward is tested first, as an inviter is known in that case too. Without an
    // inviter the row offers the code input; with one and no claim yet, the reward is still open.
    if (status.GotReward) {
        own = inviteRow(id++, "codeInputed");
        own->append("desc1.String", ui::formatText(kInviterText, {status.Inviter.Name}).c_str());
    } else if (status.Inviter.Id == kNobody) {
        own = inviteRow(id++, "inputCode");
        own->append("desc1.String", ui::textOf(kInputCodeText).c_str());
    } else {
        own = inviteRow(id++, "invoted");
        own->append("desc1.String", ui::formatText(kInviterText, {status.Inviter.Name}).c_str());
    }
    own->append("btnRewardsDetail.Tag", kInvitedPreviewTag);
    // The button's tag comes back through onGetRewards as the index. This one must be negative,
    // since getInvitationRewards takes any negative index for the own reward.
    own->append("btnGetRewards.Tag", kInvitedRewardIndex);
    rows.push_back(own);

    auto title = std::make_shared<QuorvelLib::ZelkItemData>();
    title->setCCBFile(kInviteTitleRowFile);
    title->setGUID(id++);
    rows.push_back(title);

    const std::string percent = friends::format("%d%%", {values.InviterFPRewardPercent});
    for (size_t i = 0; i < status.Invited.size(); ++i) {
        const tr::queryInvitationStatus::UserIdentity& user = status.Invited[i];
        // A charge list shorter than the invited list reads as no charge.
        const int charge =
            i < status.FPRewardsForInviting.size() ? status.FPRewardsForInviting[i] : 0;
        QuorvelLib::ZelkItemDataPtr row;
        // The order of the tests matters, as a claimed second reward wins over the rest. With
        // first rewards claimed for bits 0 and 1, the second for bit 0, and charges 5, 0, 0, user
        // 0 shows "allRecieved", user 1 "noCharge" and user 2 "invoted".
        if (bitSet(status.GotFPRewardsForInviting, i)) {
            row = inviteRow(id++, "allRecieved");
            row->append("strChargeState.String", ui::textOf(kChargeStateText).c_str());
        } else if (!bitSet(status.GotRewardsForInviting, i)) {
            row = inviteRow(id++, "invoted");
            row->append("desc1.String", ui::formatText(kInvitedUserText, {user.Name}).c_str());
        } else if (charge < 1) {
            row = inviteRow(id++, "noCharge");
            row->append("strChargeState.String", ui::textOf(kNoChargeStateText).c_str());
            row->append("desc2.String", ui::formatText(kNoChargeText, {percent}).c_str());
        } else {
            row = inviteRow(id++, "hasCharge");
            row->append("strChargeState.String", ui::textOf(kChargeStateText).c_str());
        }
        row->append("strName.String", user.Name.c_str());
        row->append("btnRewardsDetail.Tag", kInviterPreviewTag);
        // The index into Invited, not the row's id, which is 2 higher because of the own row and
        // the title.
        row->append("btnGetRewards.Tag", static_cast<int>(i));
        // An avatar id the catalogue lacks leaves the default picture.
        const std::string avatar = data->getAvatarNameById(user.AvatarId);
        if (!avatar.empty()) data->setAvatarData(avatar.c_str(), row.get(), "avatar");
        rows.push_back(row);
    }
    // At or above the limit the loop adds no free place.
    for (int shown = static_cast<int>(status.Invited.size()); shown < limit; ++shown) {
        QuorvelLib::ZelkItemDataPtr row = inviteRow(id++, "empty");
        row->append("desc1.String", ui::formatText(kEmptyPlaceText, {percent}).c_str());
        row->append("btnRewardsDetail.Tag", kInviterPreviewTag);
        rows.push_back(row);
    }
    friends::fillList(getControlByName<QuorvelLib::ZelkList>("lstInvotes"), rows, this, 2);
}

void MenuFriendBooster::onGetRewards(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node != nullptr) getInvitationRewards(node->getTag());
}

// Claims one reward per call. A negative index asks for the own reward; otherwise the user's first
// reward goes out while its bit is clear, and the second only once the first is claimed. Both id
// lists start empty, so at most one of them carries an id. The bits come from the last stored
// status, which is why a claim is followed by a new query.
void MenuFriendBooster::getInvitationRewards(int index) {
    tr::claimInvitationRewards::Request request;
    fillEnvelope(request);
    request.__set_RewardsForInvitingIds({});
    request.__set_FPRewardsForInvitingIds({});
    if (index < 0) {
        request.__set_Reward(true);
    } else {
        const auto& invited = invitationStatus_.Invited;
        if (static_cast<size_t>(index) >= invited.size()) {
            engine::log("invitations: no invited user %d to claim for", index);
            return;
        }
        request.__set_Reward(false);
        const size_t i = static_cast<size_t>(index);
        const int32_t id = invited[i].Id;
        if (!bitSet(invitationStatus_.GotRewardsForInviting, i))
            request.__set_RewardsForInvitingIds({id});
        else if (!bitSet(invitationStatus_.GotFPRewardsForInviting, i))
            request.__set_FPRewardsForInvitingIds({id});
    }
    sendStandardCall(kClaimInvitationRewards, request);
}

// Entered from the code popup after the server accepted the code. The own reward does not depend
// on the stored status, so the claim can go out before that is reloaded.
void MenuFriendBooster::onInvitationCodeSuccess() { getInvitationRewards(kInvitedRewardIndex); }

void MenuFriendBooster::onInputCode(engine::Ref*) {
    MenuInputInviteCode* popup = MenuInputInviteCode::create();
    if (popup == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(popup);
}

void MenuFriendBooster::onRewardsDetail(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    const ks::structGlobalVals& values = GlobalData::sharedGlobalData()->getGlobalVals();
    // Created in two steps so that the rewards are in place before doinit runs.
    MenuRewardsPreview* preview = MenuRewardsPreview::create_noinit();
    if (preview == nullptr) return;
    preview->setRewards(node->getTag() == kInvitedPreviewTag ? values.InvitedRewards
                                                             : values.InviterRewards);
    // A preview that failed to initialise is left to the autorelease pool.
    if (preview->doinit() == nullptr) return;
    QuorvelLib::Director::pushScene(preview);
}

bool MenuFriendBooster::solveInviteReplies(HttpResponce* record) {
    if (isReplyOf(record, kQueryInvitationStatus)) {
        tr::queryInvitationStatus::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        // Stored before refreshInvotes, which builds the rows from it.
        invitationStatus_ = reply;
        invitationStatusLoaded_ = true;
        refreshInvotes();
        if (rewardClaimed_) {
            // Shown once: a later status reply must not show old rewards again.
            rewardClaimed_ = false;
            if (MenuFragResult* result = MenuFragResult::create()) {
                ui::setTouch(false);
                QuorvelLib::Director::pushScene(result);
            }
        }
    } else if (isReplyOf(record, kClaimInvitationRewards)) {
        tr::claimInvitationRewards::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        // The rewards are credited and handed to the result scene at once, but that scene opens
        // only when the status asked for below has arrived and the rows are redrawn.
        // rewardClaimed_ carries the wish to show it across the two replies.
        GlobalData::sharedGlobalData()->insertRewardsToUserBase(reply.Rewards);
        MenuFragResult::setRewards(reply.Rewards);
        rewardClaimed_ = true;
        getInvitationStatus();
    } else {
        // Neither of the two invitation calls: the caller may offer the record elsewhere.
        return false;
    }
    return true;
}

}  // namespace ferv
