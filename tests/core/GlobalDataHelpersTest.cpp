// Campaign position, friends by stage and cup, guild member lists, betting
// matches, formation names and the quick-time check.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClientStateFixture.h"
#include "support/LogCapture.h"

namespace {

namespace ks = kickvale::structs;
using ks::MatchMode;
using testsupport::LogCapture;

// Loads small hand-made records into the client's shared data store and compares its lookups and
// list changes with ids worked out by hand. The builders at the top make chapters, friends and
// guild members. SetUp then stores one user, an older copy of that user's progress and three
// chapter lists, from which the tests start. Stage ids carry their chapter, so an expected 201
// reads as chapter 2, stage 1. Table rows within a test share one store, so a row has to set
// everything its answer depends on.
ks::ChapterInfo chapter(int32_t id, const std::vector<int8_t>& stars) {
    ks::ChapterInfo c;
    c.Id = id;
    for (size_t i = 0; i < stars.size(); ++i) {
        ks::clubInfo stage;
        // Positions count from one inside the id: index 2 of chapter 2 gives 2 * 100 + 2 + 1 =
        // 203.
        stage.Id = id * 100 + static_cast<int32_t>(i) + 1;
        stage.Stars = stars[i];
        c.ClubList.push_back(stage);
    }
    return c;
}

ks::structUserBriefBase friendAt(int32_t id, int16_t lastNormal, int32_t cup = -1) {
    ks::structUserBriefBase f;
    f.Id = id;
    f.LastNormalId = lastNormal;
    // With the default of -1 a friend stays out of the lookup for cup 7.
    f.cpInstanceId = cup;
    return f;
}

ks::structGuildMember member(int32_t userId, int32_t fans, int8_t confirmed) {
    ks::structGuildMember m;
    m.GuildUserBase.Id = userId;
    m.GuildUserBase.Fans = fans;
    m.Confirmed = confirmed;
    return m;
}

std::vector<int32_t> idsOf(const std::vector<ks::structUserBriefBase>& list) {
    std::vector<int32_t> ids;
    for (const auto& f : list) ids.push_back(f.Id);
    return ids;
}

class GlobalDataHelpersTest : public coretest::ClientStateFixture {
protected:
    void SetUp() override {
        ClientStateFixture::SetUp();
        ks::Userbase base;
        base.LastNormalId = 103;
        base.LastHardId = 102;
        storeUser(base);
        // The older copy gets different values from the current user, so a getter that reads the
        // wrong one shows up as 103 instead of 101, or 102 instead of 0.
        data.getOldUserbase().LastNormalId = 101;
        data.getOldUserbase().LastHardId = 0;
        // The normal list has stars up to 201 and none on 202. The hard list starts with a stage
        // without stars, so its three stars on 102 must not count.
        data.setChaptersNormal({chapter(1, {3, 2, 1}), chapter(2, {1, 0, 0})});
        data.setChaptersHard({chapter(1, {0, 3})});
        data.setChaptersActivity({chapter(9, {3})});
    }
};

TEST_F(GlobalDataHelpersTest, CampaignPositionByGameMode) {
    struct Case {
        MatchMode::type mode;
        // PVP and camp share the normal chapter list and its last stage 201, yet have no next
        // stage. The event mode answers -1 for its last stage although its only stage has three
        // stars. In normal mode lastChapter is 1, from the user's stage 103, while the walk over
        // stars ends in chapter 2.
        int32_t firstChapter;  // of getChapterList()
        int next, oldNext, lastChapter, lastStage;
    } cases[] = {
        {MatchMode::MODE_NORMAL, 1, 103, 101, 1, 201}, {MatchMode::MODE_HARD, 1, 102, 0, 1, -1},
        {MatchMode::MODE_EVENT, 9, -1, -1, 0, -1},     {MatchMode::MODE_PVP, 1, -1, -1, 0, 201},
        {MatchMode::MODE_CAMP, 1, -1, -1, 0, 201},
    };
    for (const Case& c : cases) {
        // Only the mode changes between rows; the lists and the user stay as SetUp left them.
        data.setCurGameMode(c.mode);
        EXPECT_EQ(data.getChapterList().front().Id, c.firstChapter) << c.mode;
        EXPECT_EQ(data.getNextStageId(), c.next) << c.mode;
        EXPECT_EQ(data.getOldNextStageId(), c.oldNext) << c.mode;
        EXPECT_EQ(data.getLastChapterId(), c.lastChapter) << c.mode;
        EXPECT_EQ(data.getLastStageId(), c.lastStage) << c.mode;
    }
}

TEST_F(GlobalDataHelpersTest, StarsStopTheWalk) {
    struct Case {
        const char* name;
        std::vector<ks::ChapterInfo> chapters;
        // The answer is the stage just before the first one with zero or negative stars, and the
        // walk crosses chapter borders. In the second row 104 has no stars, so the result is 103
        // and the stars on 105 are not reached. If the very first stage fails, or there is none,
        // the result is -1.
        int last;
    } cases[] = {
        {"the first stage has no stars", {chapter(1, {0, 3, 3})}, -1},
        {"stars on three stages, none on the fourth", {chapter(1, {1, 2, 3, 0, 3})}, 103},
        {"stars on every stage", {chapter(1, {1, 1}), chapter(2, {2})}, 201},
        {"negative stars stop it too", {chapter(1, {1, -1})}, 101},
        {"no chapters", {}, -1},
    };
    for (const Case& c : cases) {
        data.setChaptersNormal(c.chapters);
        EXPECT_EQ(data.getLastStageId(), c.last) << c.name;
    }
}

TEST_F(GlobalDataHelpersTest, CurrentStageIdAndIndexesOutsideTheList) {
    LogCapture log;
    struct Case {
        // Both indexes count from zero, so 1, 2 is the third stage of the second chapter, 203. A
        // bad index on either side gives -1.
        int chapter, stage, id;
    } cases[] = {{0, 0, 101}, {1, 2, 203}, {2, 0, -1}, {-1, 0, -1}, {0, 3, -1}, {1, -1, -1}};
    for (const Case& c : cases) {
        data.setCurChapter(c.chapter);
        data.setCurStage(c.stage);
        EXPECT_EQ(data.getCurrentStageId(), c.id) << c.chapter << "," << c.stage;
    }
    // Chapters 2 and -1 are both out of range but share one log line, and so do stages 3 and -1.
    EXPECT_EQ(log.count("chapter index"), 1u);
    EXPECT_EQ(log.count("stage index"), 1u);
}

TEST_F(GlobalDataHelpersTest, StagesThatDropAGoods) {
    struct Case {
        // An entry is a stage id followed by one more digit: 1021 is stage 102 with 1 for hard,
        // 1020 the same stage with 0 for normal. One reached stage is enough, as the row with
        // three entries shows, and an empty list counts as not reached.
        std::vector<int32_t> inClubs;
        bool reached;
    } cases[] = {
        {{1021}, true},   // hard 102 against LastHardId 102
        {{1031}, false},  // hard 103
        {{1020}, true},   // normal 102 against LastNormalId 103
        {{1040}, false},  // normal 104
        {{1040, 1031, 1015}, true},
        {{}, false},
    };
    for (const Case& c : cases) {
        ks::Goods g;
        g.inClubs = c.inClubs;
        EXPECT_EQ(data.findStageHasGoods(g), c.reached) << ::testing::PrintToString(c.inClubs);
    }
}

TEST_F(GlobalDataHelpersTest, FriendsInListOrder) {
    data.setFriends({friendAt(1, 102, 7), friendAt(2, 201), friendAt(3, 102), friendAt(4, 104, 7),
                     friendAt(5, 101)});
    EXPECT_EQ(idsOf(data.getFriendsOnStage(102)), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(idsOf(data.getFriendsOnStage(999)), std::vector<int32_t>{});
    ks::ChapterInfo first = chapter(1, {1, 1, 1});
    // The chapter's stages set the outer order and the friend list the inner one: friend 5 on 101
    // comes first, then 1 and 3 on 102. Friend 4 on 104 is outside the three stages.
    EXPECT_EQ(idsOf(data.getFriendsOnChapter(first)), (std::vector<int32_t>{5, 1, 3}));
    EXPECT_EQ(idsOf(data.getFriendsOnChampionship(7)), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(data.getFriendsForwardMe(), 2) << "201 and 104 are past 103";
}

TEST_F(GlobalDataHelpersTest, AcceptedApplicantsJoinInFansOrder) {
    struct Case {
        const char* name;
        std::vector<ks::structGuildMember> members;
        int index;
        // The accepted member goes in front of the first confirmed one with fewer fans, so equal
        // fans keep the older member ahead: 9 lands behind 2 and before 3. In the third row member
        // 8 has fewer fans but is not confirmed, so it does not hold the place and 9 goes to the
        // end.
        std::vector<int32_t> order;
    } cases[] = {
        {"500 among 900, 500 and 300",
         {member(1, 900, 1), member(2, 500, 1), member(3, 300, 1), member(9, 500, 0)},
         3,
         {1, 2, 9, 3}},
        {"the most fans go first", {member(1, 900, 1), member(9, 1000, 0)}, 1, {9, 1}},
        {"no confirmed member with fewer fans: at the end",
         {member(1, 900, 1), member(8, 5, 0), member(9, 10, 0)},
         2,
         {1, 8, 9}},
        {"an index outside the list changes nothing",
         {member(1, 900, 1), member(9, 10, 0)},
         2,
         {1, 9}},
    };
    for (const Case& c : cases) {
        data.getMyGuild().GuildMembers = c.members;
        data.addMemberToMyUnionByIndex(c.index);
        std::vector<int32_t> order;
        for (const auto& m : data.getMyGuild().GuildMembers) order.push_back(m.GuildUserBase.Id);
        EXPECT_EQ(order, c.order) << c.name;
        // A refused index must leave the applicant unconfirmed as well as unmoved.
        const bool accepted = c.index < static_cast<int>(c.members.size());
        for (const auto& m : data.getMyGuild().GuildMembers) {
            if (m.GuildUserBase.Id == 9) {
                EXPECT_EQ(m.Confirmed, accepted ? 1 : 0) << c.name;
            }
        }
    }
}

TEST_F(GlobalDataHelpersTest, RemovingTheUsersOwnEntryLeavesNoSelfLink) {
    data.getMyGuild().GuildMembers = {member(3, 100, 1), member(7, 50, 1), member(8, 10, 1)};
    data.setGuildMemberSelf();
    ASSERT_NE(data.getGuildMemberSelf(), nullptr);
    // Erasing the first entry moves the user's own one from index 1 to 0. A link still aimed at
    // the old slot would now show member 8.
    data.removeMemberFromMyUnionByIndex(0);
    ASSERT_NE(data.getGuildMemberSelf(), nullptr);
    EXPECT_EQ(data.getGuildMemberSelf()->GuildUserBase.Id, 7);
    // The user's own entry is now at index 0. Once it is gone the link must be null, while member
    // 8 stays in the list.
    data.removeMemberFromMyUnionByIndex(0);
    EXPECT_EQ(data.getGuildMemberSelf(), nullptr);
    EXPECT_EQ(data.getMyGuild().GuildMembers.size(), 1u);

    LogCapture log;
    // One member is left, so 1 is just past the end and -1 lies before the start. Both are ignored
    // and share one log line.
    data.removeMemberFromMyUnionByIndex(1);
    data.removeMemberFromMyUnionByIndex(-1);
    EXPECT_EQ(data.getMyGuild().GuildMembers.size(), 1u);
    EXPECT_EQ(log.count("member index"), 1u);
}

TEST_F(GlobalDataHelpersTest, BettingMatchesAndFormationNames) {
    ks::GamblingMatch a, b, c;
    a.Id = 10;
    b.Id = 20;
    b.TeamA = "first twenty";
    c.Id = 20;
    c.TeamA = "second twenty";
    data.getGambingMatchList()[3] = {c};
    // Id 20 exists under both keys. The match under key 1 must win although key 3 was filled
    // first.
    data.getGambingMatchList()[1] = {a, b};
    ASSERT_NE(data.findGamblingMatchById(20), nullptr);
    EXPECT_EQ(data.findGamblingMatchById(20)->TeamA, "first twenty");
    // The result points into the stored list and is not a copy, so it is valid only as long as
    // that list is not changed.
    EXPECT_EQ(data.findGamblingMatchById(20), &data.getGambingMatchList()[1][1]);
    EXPECT_EQ(data.findGamblingMatchById(30), nullptr);

    data.getFormatioId2NameMap()[442] = "4-4-2";
    EXPECT_EQ(data.getFormatioName(442), "4-4-2");
    EXPECT_EQ(data.getFormatioName(433), "");
}

TEST_F(GlobalDataHelpersTest, QuickTimeEventsAreAlwaysOffAndChangeNothing) {
    // Scores and keeper values are set to four different non-zero numbers, so a reset or a swap by
    // the calls below would be seen at the end.
    data.setScoreClub0(2);
    data.setScoreClub1(1);
    data.setGkHpClub0(3.5f);
    data.setGkHpClub1(4.5f);
    const MatchMode::type modes[] = {
        MatchMode::MODE_NORMAL, MatchMode::MODE_HARD,        MatchMode::MODE_EVENT,
        MatchMode::MODE_PVP,    MatchMode::MODE_PVP_REVENGE, MatchMode::MODE_REPUTATION,
        MatchMode::MODE_CAMP,
    };
    // Seven modes with and without replay give 14 combinations.
    for (bool replay : {false, true}) {
        for (MatchMode::type mode : modes) {
            data.setReplayMode(replay);
            data.setCurGameMode(mode);
            EXPECT_EQ(data.getQTERemainTime(), 0);
            EXPECT_FALSE(data.isCurrentQTEOn()) << mode << replay;
            EXPECT_FALSE(data.computeQTEFinalResult()) << mode << replay;
        }
    }
    EXPECT_EQ(data.getScoreClub0(), 2);
    EXPECT_EQ(data.getScoreClub1(), 1);
    EXPECT_EQ(data.getGkHpClub0(), 3.5f);
    EXPECT_EQ(data.getGkHpClub1(), 4.5f);
}

}  // namespace
