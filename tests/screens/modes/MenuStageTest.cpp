// The stage map: button states and path colours, event mode, the reward
// panel and its claim, and the stage tap with its opponent call.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "engine/DrawNode.h"
#include "getClubTeam_types.h"
#include "idl/records/Thriftserialize.h"
#include "match/AClub.h"
#include "receiveChapterHardMoney_types.h"
#include "screens/modes/MenuChapter.h"
#include "screens/modes/MenuStage.h"
#include "screens/modes/MenuStageDetail.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/social/MenuStoryFriends.h"
#include "screens/social/MenuUserDetail.h"
#include "support/DecodeBound.h"
#include "support/LiveHeap.h"
#include "support/ThriftWire.h"
#include "tests/screens/modes/CampaignFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::chapter;
using campaigntest::labelOf;
using campaigntest::runningTimeline;
using campaigntest::shown;
using ferv::MenuStage;

// The path drawn under a stage's anchor: "solid" with its colour, "dotted"
// or "none".
std::string pathOf(MenuStage* screen, int index) {
    // The index counts from zero while the layout names its anchors from one, so index 0 looks up
    // "stage1".
    auto* item = dynamic_cast<QuorvelLib::NodeContainer*>(screen->getMapItem());
    engine::Node* anchor = item->getControlByName("stage" + std::to_string(index + 1));
    for (engine::Node* child : anchor->getChildren()) {
        if (auto* solid = dynamic_cast<engine::DrawNode*>(child)) {
            // The colour is read from the first polygon's fill, and at(0) throws if nothing was
            // drawn. An unexpected fill gives "other", so a wrong colour cannot pass for a missing
            // path.
            const engine::Color4F c = solid->getPolygons().at(0).fill;
            if (c == MenuStage::kPathCleared) return "yellow";
            if (c == MenuStage::kPathLocked) return "grey";
            return "other";
        }
        if (auto* actor = dynamic_cast<QuorvelLib::Actor*>(child)) {
            // The stage button hangs on the same anchor and is an Actor too, so the animation file
            // decides whether this child is the dotted path.
            if (actor->getAnimFile() == MenuStage::kDotPathFile) return "dotted";
        }
    }
    return "none";
}

// Tests change the client data first and then call open(), because a screen is built from the
// state it finds. Chapter and stage indices in the data count from zero, while stage ids join the
// chapter and stage numbers: index 2, stage 5 is 305.
class MenuStageTest : public campaigntest::CampaignFixture {
protected:
    // The base set-up runs first because the lines below write into the client data. The three
    // modes start from the same chapters, and both last ids point at 305, which makes the fifth
    // stage of chapter 3 the current one.
    void SetUp() override {
        CampaignFixture::SetUp();
        // Chapters 1 and 2 all won; chapter 3 up to its fourth stage.
        std::vector<ks::ChapterInfo> list = {chapter(0, std::vector<int>(8, 3)),
                                             chapter(1, std::vector<int>(8, 3)),
                                             chapter(2, {3, 2, 1, 3, 0, 0, 0, 0})};
        list[2].__set_RewardPlayerList({ks::Player()});
        list[2].__set_RewardGoodsList({ks::Goods()});
        list[2].__set_RewardHardMoney(50);
        data->setChaptersNormal(list);
        data->setChaptersHard(list);
        data->setChaptersActivity(list);
        data->setCurChapter(2);
        data->getUserbase().__set_LastNormalId(305);
        data->getUserbase().__set_LastHardId(305);
    }
    // Builds a new screen on each call, so a test can alter the data and open again to see the
    // effect.
    MenuStage* open() { return startFresh(MenuStage::create()); }
};

// With 305 as the current stage, indices 0 to 3 are won, 4 is current and 5 to 7 are locked. A
// path takes its look from the stage it is drawn under, and the first stage has none.
TEST_F(MenuStageTest, StagesShowTheirStateAndThePathsTheirColour) {
    MenuStage* screen = open();
    const char* timelines[] = {"star3",    "star2",  "star1",  "star3",
                               "curStage", "locked", "locked", "locked"};
    const char* paths[] = {"none", "yellow", "yellow", "yellow", "dotted", "grey", "grey", "grey"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        QuorvelLib::Actor* button = screen->buttonOf(301 + i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(runningTimeline(button), timelines[i]);
        EXPECT_EQ(pathOf(screen, i), paths[i]);
        if (i < 4) {
            // The "passed" mark belongs to the latest won stage, 304, and not to the earlier ones.
            // Buttons from the current stage on are left unchecked.
            EXPECT_EQ(shown(button, "passed"), i == 3);
        }
    }
    EXPECT_NE(screen->getControlByName("btnCurStage"), nullptr);
    // The tag is the zero-based stage index, so stage 305 carries 4.
    EXPECT_EQ(screen->getControlByName("btnCurStage")->getTag(), 4);
    // The won stages give 3 + 2 + 1 + 3 = 9 stars, and eight stages of three stars make 24.
    EXPECT_EQ(labelOf(screen, "starNum"), "9/24");
    EXPECT_EQ(labelOf(screen, "chapterName"), "T409(3,chapter 3)");
}

// The last normal stage is still 305 here, yet stages 306 to 308 open as well, and the tap on 308
// has to reach the server. The path under the first stage is left out of the check.
TEST_F(MenuStageTest, EventStagesAreAllOpenWithoutStarsOrPanel) {
    data->setCurGameMode(ks::MatchMode::MODE_EVENT);
    campaign.setStage(308, ks::Userteam(), ks::ClubBase(), {});
    MenuStage* screen = open();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runningTimeline(screen->buttonOf(301 + i)), "noStar");
        if (i > 0) {
            EXPECT_EQ(pathOf(screen, i), "yellow");
        }
    }
    EXPECT_FALSE(shown(screen, "nodeStar"));
    EXPECT_EQ(screen->getRewardPanel(), nullptr);
    screen->onStage(screen->buttonOf(308)->getControlByName("curStageBtn"), 0);
    // The call goes out while frames are pumped, so the test waits for it before it indexes the
    // first request.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(MenuStage::kGetClubTeam).size() == 1; }));
    EXPECT_EQ(world.requests<tr::getClubTeam::Request>(41)[0].MatchMode, ks::MatchMode::MODE_EVENT);
}

// A next stage of 401 lies in chapter 4, which makes chapter 3 cleared, while 305 leaves it open.
// Stars are set on eight stages: 3 each gives 24 of 24 and shows the claim button, 2 each gives 16
// of 24 and hides it. An empty timeline in a row means that no panel is expected.
TEST_F(MenuStageTest, TheRewardPanelFollowsClearingAndTheDiamondClaim) {
    struct Row {
        const char* name;
        int next;
        bool received;
        int stars;
        const char* timeline;
        bool button;
    } rows[] = {
        {"cleared, taken, full", 401, true, 3, "", false},
        {"cleared, pending, full", 401, false, 3, "diamond", true},
        {"cleared, pending, short", 401, false, 2, "diamond", false},
        {"not cleared", 305, false, 0, "cards", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A reference into the client's own list, so the writes below are what the next screen
        // reads.
        ks::ChapterInfo& third = data->getChaptersNormal()[2];
        for (ks::clubInfo& stage : third.ClubList)
            stage.__set_Stars(static_cast<int8_t>(row.stars));
        third.__set_RewardHardMoneyReceived(row.received);
        data->getUserbase().__set_LastNormalId(static_cast<int16_t>(row.next));
        // Opened after the row's values are in place, since the panel is chosen from them.
        MenuStage* screen = open();
        QuorvelLib::Actor* panel = screen->getRewardPanel();
        if (*row.timeline == '\0') {
            EXPECT_EQ(panel, nullptr);
            continue;
        }
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(runningTimeline(panel), row.timeline);
        if (std::string(row.timeline) == "diamond") {
            EXPECT_EQ(shown(panel, "btnGetReward"), row.button);
            EXPECT_EQ(labelOf(panel, "diamond"), "x 50");
            EXPECT_EQ(labelOf(panel, "desc"), "T411");
        }
    }
}

// The first claim is refused and must leave money and flag alone. The second succeeds and adds the
// chapter's 50 to the 7 held, giving 57.
TEST_F(MenuStageTest, TheDiamondClaimNamesTheChapterAndMergesOnlyOnSuccess) {
    for (ks::clubInfo& stage : data->getChaptersNormal()[2].ClubList) stage.__set_Stars(3);
    data->getUserbase().__set_LastNormalId(401);
    data->getUserbase().__set_HardMoney(7);
    // The scripted failure is used up by one call, so the second claim below gets the normal
    // answer.
    world.scriptResult(MenuStage::kReceiveChapterHardMoney, 2, "later");
    MenuStage* screen = open();
    screen->onGetReward(nullptr);
    // Waiting for the message proves that the refusal has arrived. Without it the two checks below
    // would pass simply because no reply had been handled yet.
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    EXPECT_EQ(data->getUserbase().HardMoney, 7);
    EXPECT_FALSE(data->getChaptersNormal()[2].RewardHardMoneyReceived);
    screen = open();
    screen->onGetReward(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(data->getUserbase().HardMoney, 57);
    EXPECT_TRUE(data->getChaptersNormal()[2].RewardHardMoneyReceived);
    ASSERT_EQ(ferv::MenuFragResult::getRewardItems().size(), 1u);
    EXPECT_EQ(ferv::MenuFragResult::getRewardItems()[0].Type, ferv::MenuFragResult::HardMoney);
    // Checked on the same screen without opening it again, so the panel itself must react to the
    // reply.
    EXPECT_FALSE(shown(screen->getRewardPanel(), "btnGetReward"));
    std::vector<tr::receiveChapterHardMoney::Request> sent =
        world.requests<tr::receiveChapterHardMoney::Request>(1305);
    ASSERT_EQ(sent.size(), 2u);
    // Chapter 3 goes out as 30 in normal mode and as 31 in hard mode below. Entry 1 is the
    // successful claim, entry 0 the refused one.
    EXPECT_EQ(sent[1].ChapterId, 30);
    data->setCurGameMode(ks::MatchMode::MODE_HARD);
    // The last hard stage is still 305, so the chapter is not cleared in this mode. The handler is
    // called directly and the request still goes out, which is enough to read its chapter id.
    open()->onGetReward(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(1305).size() == 3; }));
    EXPECT_EQ(world.requests<tr::receiveChapterHardMoney::Request>(1305)[2].ChapterId, 31);
}

// The reply supplies the squad, the energy and the drops, but the club's name and id must come out
// as those of the tapped stage: "club 303" replaces "server name", and the id is 303 although the
// reply's team sets none.
TEST_F(MenuStageTest, AStageTapFetchesItsOpponentAndOpensTheDetail) {
    ks::Userteam team;
    team.__set_Name("server name");
    ks::ClubBase club;
    club.__set_EnergyNeed(6);
    ks::Goods drop;
    drop.__set_Id(77);
    campaign.setStage(303, team, club, {drop});
    MenuStage* screen = open();
    // Stage 306 lies beyond the current 305, so the tap answers with a rising text. The later
    // count of exactly one request shows that this tap sent none.
    screen->onStage(screen->buttonOf(306)->getControlByName("curStageBtn"), 0);
    EXPECT_EQ(riseUp(screen), "T410");
    screen->onStage(screen->buttonOf(303)->getControlByName("curStageBtn"), 0);
    // The stage index is set by the tap itself, before the reply is pumped in; stage 303 is index
    // 2.
    EXPECT_EQ(data->getCurStage(), 2);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStageDetail>(); }));
    ASSERT_EQ(world.callsTo(MenuStage::kGetClubTeam).size(), 1u);
    const tr::getClubTeam::Request sent = world.requests<tr::getClubTeam::Request>(41)[0];
    EXPECT_EQ(sent.ClubId, 303);
    EXPECT_EQ(sent.MatchMode, ks::MatchMode::MODE_NORMAL);
    ASSERT_NE(data->getCurrentClub1(), nullptr);
    EXPECT_EQ(data->getCurrentClub1()->getTeamData().Name, "club 303");
    EXPECT_EQ(data->getCurrentClub1()->getTeamData().TeamID, 303);
    EXPECT_EQ(data->getClubBase().EnergyNeed, 6);
    ASSERT_EQ(data->getMatchGoods().size(), 1u);
    EXPECT_EQ(data->getMatchGoods()[0].Id, 77);
}

// Stage 307 is past the current 305: no call goes out and the id stays stored. Stage 304 can be
// reached, so opening the map fetches it, resets the id to -1 and selects index 3.
TEST_F(MenuStageTest, ADirectStageIsFetchedOnlyWhenReachable) {
    data->setDirectStageId(307);
    open();
    // Lets pending work run out first, so that an empty call list means no request rather than a
    // late one.
    drain();
    EXPECT_TRUE(world.callsTo(MenuStage::kGetClubTeam).empty());
    EXPECT_EQ(data->getDirectStageId(), 307);
    campaign.setStage(304, ks::Userteam(), ks::ClubBase(), {});
    data->setDirectStageId(304);
    open();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStageDetail>(); }));
    EXPECT_EQ(data->getDirectStageId(), -1);
    EXPECT_EQ(data->getCurStage(), 3);
}

// A friend stands on the stage named by his last normal id. Two share 302 and lead to the grid,
// one is on 303 and leads straight to his profile, and 301 has nobody, so its button is hidden.
TEST_F(MenuStageTest, FriendsOnAStageOpenTheGridOrTheOneProfile) {
    auto friendAt = [](int id, int stage) {
        ks::structUserBriefBase out;
        out.__set_Id(id);
        out.__set_Name("friend " + std::to_string(id));
        out.__set_LastNormalId(static_cast<int16_t>(stage));
        return out;
    };
    data->setFriends({friendAt(1, 302), friendAt(2, 302), friendAt(3, 303)});
    MenuStage* screen = open();
    // An anchor holds paths beside its stage button. A drawn path fails the cast and a dotted one
    // has no such control, so the search passes over both.
    auto selectOf = [&](int index) -> engine::Node* {
        auto* item = dynamic_cast<QuorvelLib::NodeContainer*>(screen->getMapItem());
        engine::Node* anchor = item->getControlByName("stage" + std::to_string(index + 1));
        for (engine::Node* child : anchor->getChildren())
            if (auto* button = dynamic_cast<QuorvelLib::Actor*>(child))
                if (engine::Node* select = button->getControlByName("btnSelectFriends"))
                    return select;
        return nullptr;
    };
    engine::Node* none = selectOf(0);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isVisible());

    engine::Node* two = selectOf(1);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->isVisible());
    screen->onSelectFriends(two, 0);
    frames.step();
    auto* grid = dynamic_cast<ferv::MenuStoryFriends*>(top());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getFriends().size(), 2u);
    // Returns to the stage map before the second tap, because the next check looks at the scene on
    // top.
    QuorvelLib::Director::popScene();
    frames.step(2);

    screen->onSelectFriends(selectOf(2), 0);
    frames.step();
    ASSERT_TRUE(topIs<ferv::MenuUserDetail>());
    EXPECT_EQ(data->getCurUserBrief().Id, 3);
}

}  // namespace

namespace {

// The opponent's squad of count players with an id only: five bytes on the
// wire each, a whole record each in memory.
std::string bareSquadReply(int32_t count) {
    // Each entry is the map key, the same id again as the player's field 2, and a stop. The ids
    // run from 1 without repeats, since equal keys would fall together in the map and the squad
    // would be shorter than count. The map is field 1 of the team, and the team field 5 of the
    // reply.
    wire::Bytes entries;
    for (int32_t id = 1; id <= count; ++id)
        wire::append(entries, wire::cat({wire::vI32(id), wire::i32(2, id), wire::kStop}));
    const wire::Bytes team =
        wire::cat({wire::map(1, wire::kI32, wire::kStruct, count, entries), wire::kStop});
    const wire::Bytes body = wire::cat({wire::rec(5, team), wire::kStop});
    return std::string(body.begin(), body.end());
}

bool decodes(const std::string& body) {
    // A new reply for each attempt, so nothing decoded by an earlier try counts in this one.
    tr::getClubTeam::Response reply;
    return Thriftserialize::deserializeFresh(&reply, reinterpret_cast<const uint8_t*>(body.data()),
                                             static_cast<int>(body.size()));
}

// The longest such squad that still decodes under the reply's budget.
int32_t longestBareSquad() {
    // The search is capped at 16384 players; the test checks that the result stays below the cap.
    return testsupport::longestDecoding(bareSquadReply, decodes, 1 << 14);
}

// What the client holds of a stage opponent's squad once the detail stands,
// for the longest squad of the smallest players that decodes: the decoded
// reply is gone, the club keeps the squad and one player model per card
// beside it, so about twice what the reply took to decode (eight times its
// body and 1 MiB). A copy of the squad per row or per player would go far
// past three times.
TEST_F(MenuStageTest, TheOpponentsSquadIsHeldWithinAFewTimesTheDecodeBound) {
    const int32_t count = longestBareSquad();
    ASSERT_GT(count, 100);
    // A result equal to the cap would mean that no refusal was met, and the squad would not be the
    // longest one.
    ASSERT_LT(count, 1 << 14) << "the search starts below a squad that is refused";
    const std::string body = bareSquadReply(count);
    world.answerWithBytes(MenuStage::kGetClubTeam, body);
    MenuStage* screen = open();
    // Drops a club left from before, so that freeing it later cannot hide part of the new squad's
    // memory. The baseline follows once the map is open, which keeps the map itself out of the
    // figure.
    data->setCurrentClub1(nullptr);
    const size_t before = testsupport::liveHeapBytes();
    screen->onStage(screen->buttonOf(303)->getControlByName("curStageBtn"), 0);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStageDetail>(); }));
    // Lets the remaining work finish, so the measurement is of what stays and not of what is still
    // passing through.
    drain();
    ASSERT_NE(data->getCurrentClub1(), nullptr);
    EXPECT_EQ(data->getCurrentClub1()->getTeamData().Players.size(), static_cast<size_t>(count));
    const size_t held = testsupport::heapHeldSince(before);
    const size_t bound = testsupport::decodeBound(body);
    // By the formula above, a body of 100000 bytes has a bound of 800000 + 1048576 = 1848576
    // bytes, and the limit is three times that, 5545728.
    EXPECT_LE(held, 3 * bound) << count << " players, body " << body.size() << ", held " << held;
    RecordProperty("body", static_cast<int>(body.size()));
    RecordProperty("held", static_cast<int>(held));
}

}  // namespace
