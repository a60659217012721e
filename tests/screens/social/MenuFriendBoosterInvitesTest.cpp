// The friends club's invitation tab against the game world: the rows of the
// status, the claims, the code popup and the rewards preview.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "claimInvitationRewards_types.h"
#include "inputInvitationCode_types.h"
#include "queryInvitationStatus_types.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/social/MenuInputInviteCode.h"
#include "screens/social/MenuRewardsPreview.h"
#include "tests/screens/social/FriendsFixture.h"

namespace {

using namespace friendstest;
using ferv::MenuFriendBooster;
using Status = tr::queryInvitationStatus::Response;
using Identity = tr::queryInvitationStatus::UserIdentity;

// The Thrift __set_ calls store the value and, for a field that is not required, also mark it as
// present. The avatar defaults to -1; statusWith passes 3 for invited users instead.
Identity identity(int32_t id, const std::string& name, int32_t avatar = -1) {
    Identity out;
    out.__set_Id(id);
    out.__set_Name(name);
    out.__set_AvatarId(avatar);
    return out;
}

// Invited users get the ids 500, 501 and so on, so list index 2 is user 502 in the claims checked
// below. An empty charges argument becomes one zero per user, while a shorter list that is not
// empty goes into the reply unchanged.
Status statusWith(int invited, int16_t gotInvite = 0, int16_t gotCharge = 0,
                  std::vector<int32_t> charges = {}) {
    Status status;
    // The inviter id -1 stands for no code entered; with it the club's own row shows "inputCode".
    status.__set_Inviter(identity(-1, ""));
    std::vector<Identity> list;
    for (int i = 0; i < invited; ++i)
        list.push_back(identity(500 + i, "friend " + std::to_string(i), 3));
    status.__set_Invited(list);
    if (charges.empty()) charges.assign(static_cast<size_t>(invited), 0);
    status.__set_FPRewardsForInviting(charges);
    // Both claim fields are bit sets over the invited list: bit i belongs to the user at index i.
    // 0b011 means users 0 and 1 are claimed and user 2 is open.
    status.__set_GotRewardsForInviting(gotInvite);
    status.__set_GotFPRewardsForInviting(gotCharge);
    return status;
}

// The amount alone tells two rewards apart, as with 111 and 222 in SetUp.
ks::structRewardBrief briefWithCoins(int coins) {
    ks::structRewardBrief brief;
    brief.__set_SoftMoney(coins);
    return brief;
}

// Opens the club on its invitation tab with a chosen status. The helpers rely on the order of the
// list: the own row at 0, the title at 1, the invited users from 2 and then the empty places.
class MenuFriendBoosterInvitesTest : public FriendsFixture {
protected:
    // The global values are held here as a copy, so the edits count only once setGlobalVals hands
    // them back. Starting from the present values keeps the other settings of the base fixture.
    void SetUp() override {
        FriendsFixture::SetUp();
        ks::structGlobalVals values = data->getGlobalVals();
        ferv::Avatar avatar;
        avatar.__set_Name("avatar3");
        // Number 3 must match the avatar id that statusWith gives its users, because a test looks
        // for avatar3.png in the picture's address.
        values.AvatarSystemDef.Avatars[3] = avatar;
        values.__set_InvitedRewards(briefWithCoins(111));
        values.__set_InviterRewards(briefWithCoins(222));
        data->setGlobalVals(values);
    }
    // The status has to be in place before onInviteCode, since opening the tab sends the query.
    // The drain then lets the reply fill the rows before a test reads them.
    void openTab(const Status& status) {
        friendWorld.setStatus(status);
        openClub();
        club->onInviteCode(club->getControlByName("btnInviteCode"));
        drain();
    }
    // The title row is told by its layout file and stands as "title", so positions in the result
    // equal positions in the list.
    std::vector<std::string> animations() {
        std::vector<std::string> out;
        for (const auto& row : rowsOf(club, "lstInvotes"))
            out.push_back(row->getCCBFile() == MenuFriendBooster::kInviteTitleRowFile
                              ? "title"
                              : valueOf(row, "#animation"));
        return out;
    }
    // Skips the own row and the title: index 3 reads row 5. Past the end of the list it gives
    // null, but an index beyond the invited users can still land on an empty place.
    QuorvelLib::ZelkItemDataPtr invitedRow(size_t index) {
        auto rows = rowsOf(club, "lstInvotes");
        return index + 2 < rows.size() ? rows[index + 2] : nullptr;
    }
    size_t emptyRows() {
        size_t count = 0;
        for (const std::string& a : animations()) count += a == "empty" ? 1 : 0;
        return count;
    }
};

// The inviter's id chooses between asking for a code and naming the inviter, and GotReward then
// separates the open reward from the claimed one.
TEST_F(MenuFriendBoosterInvitesTest, TheOwnRowShowsWhetherACodeWasEnteredAndClaimed) {
    struct Case {
        const char* name;
        int32_t inviter;
        bool gotReward;
        const char* animation;
        const char* text;
    };
    // The name "ann" is in the reply here too, yet the text is T1419: the id -1 decides, not the
    // name.
    const Case cases[] = {{"no code", -1, false, "inputCode", "T1419"},
                          {"code entered", 77, false, "invoted", "T1435(ann)"},
                          {"claimed", 77, true, "codeInputed", "T1435(ann)"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Status status = statusWith(0);
        status.__set_Inviter(identity(row.inviter, "ann"));
        status.__set_GotReward(row.gotReward);
        openTab(status);
        auto rows = rowsOf(club, "lstInvotes");
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(valueOf(rows[0], "#animation"), row.animation);
        EXPECT_EQ(valueOf(rows[0], "desc1.String"), row.text);
        EXPECT_EQ(intOf(rows[0], "btnRewardsDetail.Tag"), 1);
        // The tag -1 is the same value that getInvitationRewards takes for the own reward, whereas
        // invited rows carry their list index.
        EXPECT_EQ(intOf(rows[0], "btnGetRewards.Tag"), -1);
        // Start over, so that the next case does not open its tab on the rows and scenes of this
        // one.
        startFresh(Opener::make());
    }
}

// The row count stays at 12: the own row, the title and ten places. With 3 invited, 7 places are
// empty; with 10, none is.
TEST_F(MenuFriendBoosterInvitesTest, EmptyPlacesFillTheListUpToTheLimit) {
    struct Case {
        int invited;
        size_t rows;
        size_t empty;
    };
    for (const Case& row : {Case{3, 12, 7}, Case{9, 12, 1}, Case{10, 12, 0}, Case{0, 12, 10}}) {
        SCOPED_TRACE(row.invited);
        openTab(statusWith(row.invited));
        EXPECT_EQ(rowsOf(club, "lstInvotes").size(), row.rows);
        EXPECT_EQ(emptyRows(), row.empty);
        EXPECT_EQ(animations()[1], "title");
        EXPECT_EQ(labelOf(club, "strInvotedCount"), std::to_string(row.invited) + "/10");
        // With ten invited the last row is a user, so the text of an empty place can be checked
        // only when there is one.
        if (row.empty > 0) {
            EXPECT_EQ(valueOf(rowsOf(club, "lstInvotes").back(), "desc1.String"), "T1420(50%)");
        }
        startFresh(Opener::make());
    }
}

// In 0b1101 bit 1 is clear, so user 1 is still "invoted". User 0 has both bits set and reads
// "allRecieved" although the charge is 0: the claim bits win over the amount. Users 2 and 3 lack
// the charge bit, so 0 and 8 decide between "noCharge" and "hasCharge".
TEST_F(MenuFriendBoosterInvitesTest, InvitedRowsFollowTheClaimBitsInOrder) {
    // User 0 both claimed, 1 invitation open, 2 claimed without charge, 3 with charge.
    openTab(statusWith(4, 0b1101, 0b0001, {0, 5, 0, 8}));
    EXPECT_EQ(animations(),
              (std::vector<std::string>{"inputCode", "title", "allRecieved", "invoted", "noCharge",
                                        "hasCharge", "empty", "empty", "empty", "empty", "empty",
                                        "empty"}));
    EXPECT_EQ(valueOf(invitedRow(0), "strChargeState.String"), "T1425");
    EXPECT_EQ(valueOf(invitedRow(1), "desc1.String"), "T1421(friend 1)");
    EXPECT_EQ(valueOf(invitedRow(2), "strChargeState.String"), "T1424");
    EXPECT_EQ(valueOf(invitedRow(2), "desc2.String"), "T1422(50%)");
    EXPECT_EQ(valueOf(invitedRow(3), "strChargeState.String"), "T1425");
    EXPECT_EQ(valueOf(invitedRow(2), "strName.String"), "friend 2");
    EXPECT_EQ(intOf(invitedRow(2), "btnGetRewards.Tag"), 2);
    EXPECT_EQ(intOf(invitedRow(2), "btnRewardsDetail.Tag"), 2);
    EXPECT_NE(valueOf(invitedRow(2), "avatar:avatar.Url").find("avatar3.png"), std::string::npos);
}

// The list {9} covers user 0 alone. Index 2 lies past its end and must read as zero, not fail. The
// invitation bits are set for the three users, because the charge shows only after that claim.
TEST_F(MenuFriendBoosterInvitesTest, AShortChargeListReadsAsNoCharge) {
    openTab(statusWith(3, 0b111, 0, {9}));
    EXPECT_EQ(valueOf(invitedRow(0), "#animation"), "hasCharge");
    EXPECT_EQ(valueOf(invitedRow(2), "#animation"), "noCharge");
}

TEST_F(MenuFriendBoosterInvitesTest, UsersPastTheSixteenBitsReadAsNotClaimed) {
    ks::structGlobalVals values = data->getGlobalVals();
    // Ten places would be too few for the 18 users below, so the limit is raised before the tab
    // opens.
    values.__set_InviteFriendsLimit(20);
    data->setGlobalVals(values);
    // As an int16_t, -1 has its sixteen bits set, which marks users 0 to 15 as claimed. Users 16
    // and 17 have no bit; a plain shift on a sign-extended value would wrongly read them as
    // claimed.
    openTab(statusWith(18, -1, 0));
    EXPECT_EQ(valueOf(invitedRow(15), "#animation"), "noCharge");
    EXPECT_EQ(valueOf(invitedRow(17), "#animation"), "invoted");
    // The claim must use the same reading as the rows: index 17 is still open, so its id 517 goes
    // out as an invitation reward.
    club->getInvitationRewards(17);
    drain();
    auto claims = world.requests<tr::claimInvitationRewards::Request>(
        MenuFriendBooster::kClaimInvitationRewards);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].RewardsForInvitingIds, (std::vector<int32_t>{517}));
}

// The invitation comes first and the charge after it. For index 2, 0b011 leaves the invitation
// open and names 502 there; 0b111 with charge bits 0b011 names 502 as a charge. When both are
// claimed, a request still goes out with both lists empty.
TEST_F(MenuFriendBoosterInvitesTest, AClaimNamesTheRewardTheBitsLeaveOpen) {
    struct Case {
        const char* name;
        int index;
        int16_t gotInvite;
        int16_t gotCharge;
        std::vector<int32_t> invite;
        std::vector<int32_t> charge;
        bool reward;
    };
    const Case cases[] = {
        {"invited reward", -1, 0, 0, {}, {}, true},
        {"invitation open", 2, 0b011, 0, {502}, {}, false},
        {"charge open", 2, 0b111, 0b011, {}, {502}, false},
        {"both claimed", 2, 0b111, 0b111, {}, {}, false},
    };
    openTab(statusWith(3));
    // The recorded requests pile up over the cases, since startFresh does not clear them. The
    // count therefore lives outside the loop and grows by one per case.
    size_t count = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        friendWorld.setStatus(statusWith(3, row.gotInvite, row.gotCharge));
        // The claim is worked out from the status the club holds, so the case's bits must be
        // fetched and drained before getInvitationRewards.
        club->getInvitationStatus();
        drain();
        club->getInvitationRewards(row.index);
        drain();
        auto claims = world.requests<tr::claimInvitationRewards::Request>(
            MenuFriendBooster::kClaimInvitationRewards);
        ASSERT_EQ(claims.size(), ++count);
        EXPECT_EQ(claims.back().RewardsForInvitingIds, row.invite);
        // The charges in this status are zero, yet 502 is named in the third case: the claim goes
        // by the bits and not by the amount.
        EXPECT_EQ(claims.back().FPRewardsForInvitingIds, row.charge);
        EXPECT_EQ(claims.back().Reward, row.reward);
        startFresh(Opener::make());
        openTab(statusWith(3));
    }
}

// The order is claim, new status, reward screen. The claim's reply alone does not finish the flow.
TEST_F(MenuFriendBoosterInvitesTest, AClaimShowsTheRewardScreenOnceAfterTheNextStatus) {
    tr::claimInvitationRewards::Response claim;
    ks::structRewards rewards;
    rewards.__set_SoftMoney(250);
    claim.__set_Rewards(rewards);
    friendWorld.setClaim(claim);
    openTab(statusWith(1));
    const size_t statusBefore = sent(MenuFriendBooster::kQueryInvitationStatus);
    // Row 2 belongs to the first invited user, after the own row and the title.
    club->onGetRewards(cellControl(club, "lstInvotes", 2, "btnGetRewards"));
    drain();
    frames.step();
    EXPECT_EQ(sent(MenuFriendBooster::kQueryInvitationStatus), statusBefore + 1);
    EXPECT_TRUE(topIs<ferv::MenuFragResult>());
    // The 250 coins are added to a balance of 5000, and the reward screen gets the same 250.
    EXPECT_EQ(data->getUserbase().SoftMoney, 5250);
    EXPECT_EQ(ferv::MenuFragResult::getRewardsData().SoftMoney, 250);
    // The flag must be down once the screen is shown, or the next status would open it a second
    // time.
    EXPECT_FALSE(club->getRewardClaimed());
    QuorvelLib::Director::popScene();
    frames.step(2);
    // A later status alone shows nothing again.
    club->getInvitationStatus();
    drain();
    frames.step();
    EXPECT_EQ(top(), club);
}

// The refused reply still lists two invited users, which shows that a result other than 0 keeps
// the data out of the list.
TEST_F(MenuFriendBoosterInvitesTest, ARefusedStatusShowsItsMessageAndKeepsAsking) {
    Status refused = statusWith(2);
    refused.__set_Result(1);
    refused.__set_Message("later");
    openTab(refused);
    EXPECT_EQ(dialogMessage(), "later");
    EXPECT_TRUE(rowsOf(club, "lstInvotes").empty());
    QuorvelLib::Director::popScene();
    frames.step(2);
    // A refusal must not count as a fetched status: the opening sent one query, and this second
    // visit sends another.
    club->onInviteCode(nullptr);
    drain();
    EXPECT_EQ(sent(MenuFriendBooster::kQueryInvitationStatus), 2u);
}

// The own row previews InvitedRewards, 111 coins, and an invited user's row previews
// InviterRewards, 222 coins.
TEST_F(MenuFriendBoosterInvitesTest, ThePreviewShowsTheRewardOfItsRow) {
    openTab(statusWith(1));
    for (int tag : {1, 2}) {
        SCOPED_TRACE(tag);
        engine::Node* button =
            cellControl(club, "lstInvotes", tag == 1 ? 0 : 2, "btnRewardsDetail");
        ASSERT_NE(button, nullptr);
        club->onRewardsDetail(button, 0);
        frames.step();
        auto* preview = dynamic_cast<ferv::MenuRewardsPreview*>(top());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->getRewards().SoftMoney, tag == 1 ? 111 : 222);
        EXPECT_FALSE(rowsOf(preview, "grid").empty());
        EXPECT_EQ(preview->getControlByName<QuorvelLib::ZelkGrid>("grid")->getColsCount(), 3);
        // The preview has to be gone before the next round, which presses a button of the club
        // beneath it.
        preview->onBack(nullptr);
        frames.step(2);
    }
}

// ---- The code popup ----------------------------------------------------------------------

class MenuInputInviteCodeTest : public MenuFriendBoosterInvitesTest {
protected:
    // ASSERT macros return without a value and cannot stand in a function that returns a pointer.
    // A wrong top scene is thus reported here and handed on as null, so callers check before use.
    ferv::MenuInputInviteCode* openPopup() {
        club->onInputCode(nullptr);
        frames.step();
        auto* popup = dynamic_cast<ferv::MenuInputInviteCode*>(top());
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    void type(ferv::MenuInputInviteCode* popup, const std::string& text) {
        popup->getControlByName<QuorvelLib::ZelkTextEditBox>("edtNickName")->setText(text);
    }
};

// Three spaces count as no code: the message T82 rises and nothing is sent.
TEST_F(MenuInputInviteCodeTest, BlanksAreRefusedWithoutACall) {
    openTab(statusWith(0));
    ferv::MenuInputInviteCode* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    auto* title = popup->getControlByName<QuorvelLib::ZelkBMLabel>("bmTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "T1434");
    type(popup, "   ");
    popup->onOk(nullptr);
    drain();
    EXPECT_EQ(campaigntest::CampaignFixture::riseUp(popup), "T82");
    EXPECT_EQ(sent(ferv::MenuInputInviteCode::kInputInvitationCode), 0u);
}

// One press on OK leads to four steps: the code is sent, the own reward is claimed, the status is
// asked for again and the result screen opens.
TEST_F(MenuInputInviteCodeTest, AnAcceptedCodeClaimsTheInvitedRewardAndShowsItOnce) {
    tr::claimInvitationRewards::Response claim;
    ks::structRewards rewards;
    rewards.__set_HardMoney(5);
    claim.__set_Rewards(rewards);
    friendWorld.setClaim(claim);
    openTab(statusWith(0));
    ferv::MenuInputInviteCode* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // The blanks around the code are cut off before sending, while four characters remain.
    type(popup, "  ab12  ");
    popup->onOk(nullptr);
    drain();
    frames.step(2);
    auto codes = world.requests<tr::inputInvitationCode::Request>(
        ferv::MenuInputInviteCode::kInputInvitationCode);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].InvitationCode, "ab12");
    auto claims = world.requests<tr::claimInvitationRewards::Request>(
        MenuFriendBooster::kClaimInvitationRewards);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_TRUE(claims[0].Reward);
    EXPECT_TRUE(claims[0].RewardsForInvitingIds.empty());
    // One query came from opening the tab and one from the claim.
    EXPECT_EQ(sent(MenuFriendBooster::kQueryInvitationStatus), 2u);
    EXPECT_TRUE(topIs<ferv::MenuFragResult>());
    // Looking at the top scene would miss a second result screen beneath it, so the whole stack is
    // counted.
    const auto stack = QuorvelLib::Director::getSceneStack();
    size_t results = 0;
    for (QuorvelLib::Scene* scene : stack)
        results += dynamic_cast<ferv::MenuFragResult*>(scene) != nullptr ? 1 : 0;
    EXPECT_EQ(results, 1u);
}

// A result other than 0 ends the flow at the popup, with no claim sent.
TEST_F(MenuInputInviteCodeTest, ARefusedCodeKeepsThePopup) {
    tr::inputInvitationCode::Response refused;
    refused.__set_Result(2);
    friendWorld.setInputCode(refused);
    openTab(statusWith(0));
    ferv::MenuInputInviteCode* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    type(popup, std::string(40, 'x'));
    popup->onOk(nullptr);
    drain();
    EXPECT_EQ(top(), popup);
    // Forty characters were set, but the code is cut to 32.
    EXPECT_EQ(popup->getCode().size(), 32u);
    EXPECT_EQ(sent(MenuFriendBooster::kClaimInvitationRewards), 0u);
}

}  // namespace
