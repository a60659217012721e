// The leaderboards against the game world: one request per tab while its
// list is empty, the own place pinned or replaced by the unranked note, rows
// that open profiles and guild pages, the guild join and the credit rewards.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "engine/LabelTTF.h"
#include "getLeaderBoard_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuPvpBonusInfo.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/social/MenuLeaderboard.h"
#include "screens/social/MenuUnionMembers.h"
#include "screens/social/MenuUserDetail.h"
#include "support/GameWorldFixture.h"
#include "support/InputLockCheck.h"
#include "tools/testserver/LeaderboardServices.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuLeaderboard;
using Def = tr::getLeaderBoard::LeadBoardDef;

// The shown numbers are derived from the id, so an expected text points back to one user: id 7
// gives 107 fans and 17 credit. Level and VIP are the same for all entries and can't tell two rows
// apart.
ks::structUserBriefBase user(int id, const std::string& name) {
    ks::structUserBriefBase out;
    out.__set_Id(id);
    out.__set_Name(name);
    out.__set_Level(5);
    out.__set_Fans(100 + id);
    out.__set_Credit(10 + id);
    out.__set_VIP(2);
    out.__set_Profile("face" + std::to_string(id));
    return out;
}

// The map key is the rank and has the field's int8_t type, so no case can go beyond -128 to 127.
// myPos is passed on raw, because the tabs read it differently: the users' tab counts from zero,
// the PvP tab and the ladder from one.
tr::getLeaderBoard::Response board(std::map<int8_t, ks::structUserBriefBase> rows, int myPos) {
    tr::getLeaderBoard::Response reply;
    reply.__set_userLeadBoardList(rows);
    reply.__set_MyPos(myPos);
    return reply;
}

// Apart from id and name only minFans varies, since a minimum of zero hides the row's fans
// condition. The fixed 3 of 20 members is what the members column prints as "3/20".
ks::structGuildBase guild(int id, const std::string& name, int minFans) {
    ks::structGuildBase out;
    out.__set_Id(id);
    out.__set_Name(name);
    out.__set_MinFans(minFans);
    out.__set_CurMembers(3);
    out.__set_MaxMembers(20);
    out.__set_Fans(5000);
    out.__set_Symbol(77);
    return out;
}

// The screen pointer is replaced by each open(), so a control fetched from an earlier screen must
// not be used after the next one. The helpers find lists and labels by control name and call the
// tab handlers directly, without touch events.
class MenuLeaderboardTest : public testsupport::GameWorldFixture {
protected:
    // The shared data outlives a single test, so the user values are emptied and the own user is
    // filled in anew. The own figures differ from what user() yields for the ids used here: 55
    // credit or 321 fans can only come from this user base.
    void SetUp() override {
        GameWorldFixture::SetUp();
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        data->setUserValues({});
        ks::Userbase& me = data->getUserbase();
        me.__set_Id(testserver::GameWorld::kUserId);
        me.__set_Name("me");
        me.__set_Level(9);
        me.__set_Fans(321);
        me.__set_Credit(55);
        me.__set_VIP(3);
    }
    // Counters and end times that a test put into the shared user values would otherwise still be
    // there for the next fixture. The user base needs no reset, as SetUp writes the fields the
    // tests rely on.
    void TearDown() override {
        ferv::GlobalData::sharedGlobalData()->setUserValues({});
        GameWorldFixture::TearDown();
    }

    // Opening already asks for the PvP board, so replies must be set before this call. The answer
    // has been handled when it returns, and a test can read lstPvp straight away.
    MenuLeaderboard* open() {
        screen = start(MenuLeaderboard::create());
        drain();
        frames.step();
        return screen;
    }
    // The count runs over all tabs and all screens a test opens, so the first board already counts
    // as one before any visit().
    size_t boardCalls() const { return world.callsTo(MenuLeaderboard::kGetLeaderBoard).size(); }
    // Each handler gets its own tab button as the sender, as it would from a tap. The default
    // branch stands for the ladder, so a new Tab value needs its own case here or it would
    // silently visit the ladder.
    void visit(MenuLeaderboard::Tab tab) {
        switch (tab) {
            case MenuLeaderboard::kUsers:
                screen->onUserList(screen->getControlByName("tabUser"));
                break;
            case MenuLeaderboard::kGuilds:
                screen->onUnionList(screen->getControlByName("tabUnion"));
                break;
            case MenuLeaderboard::kPvp:
                screen->onPvp(screen->getControlByName("btnPVP"));
                break;
            default:
                screen->onLadder(screen->getControlByName("btnLadder"));
                break;
        }
        drain();
        frames.step();
    }
    // Returns the data behind the rows, whether or not a cell is on screen. The vector is a copy,
    // so a result taken earlier doesn't grow when the list is filled later. The named list must
    // exist, since the pointer is used unchecked.
    std::vector<QuorvelLib::ZelkItemDataPtr> rows(const char* list) {
        auto* l = screen->getControlByName<QuorvelLib::ZelkList>(list);
        return l->getItemContainer()->getItemDatas();
    }
    // On the board lists a row's GUID is its rank and not the user's id: users 7 and 8 at ranks 1
    // and 2 give {1, 2}.
    std::vector<int> ids(const char* list) {
        std::vector<int> out;
        for (const auto& r : rows(list)) out.push_back(r->getGUID());
        return out;
    }
    // The marker keeps a missing key apart from a key with an empty text, which lets a test assert
    // that a row doesn't carry a value at all.
    static std::string text(const QuorvelLib::ZelkItemDataPtr& r, const char* key) {
        auto v = r->getValue(key);
        return v != nullptr ? v->getStringValue() : "<none>";
    }
    // The own entry in its holder, null when there is none.
    QuorvelLib::Actor* ownEntry(const char* holder) {
        // Null covers a missing holder, an empty one and a first child that is no Actor, so
        // callers that expect an entry assert on it before they read labels.
        engine::Node* node = screen->getControlByName(holder);
        if (node == nullptr || node->getChildren().empty()) return nullptr;
        return dynamic_cast<QuorvelLib::Actor*>(node->getChildren().front());
    }
    // Uses the same marker as text(), here for a label that is missing or of another type, so a
    // wrong name fails the comparison instead of crashing.
    static std::string labelOf(QuorvelLib::NodeContainer* c, const char* name) {
        auto* label = c->getControlByName<engine::LabelTTF>(name);
        return label != nullptr ? label->getString() : "<none>";
    }
    // The tag is all that tells onDetail which row was meant, so a bare node that belongs to no
    // row can stand in for the button. The step lets a pushed scene become the top one before the
    // caller checks it.
    void press(int tag) {
        engine::Node* button = engine::Node::create();
        button->setTag(tag);
        screen->onDetail(button, 0);
        frames.step();
    }

    // Built from the base fixture's world, which exists by then because base classes are
    // constructed before members.
    testserver::LeaderboardServices boards{world};
    // Stays null until open(), so visit(), rows() and press() need an opened screen.
    MenuLeaderboard* screen = nullptr;
};

// Place 2 is shown as "2." on this tab, with no offset, and the own entry comes from the local
// user base and not from the board's second row.
TEST_F(MenuLeaderboardTest, OpensOnThePvpTabWithOneRequest) {
    boards.setBoard(Def::CREDIT, board({{1, user(7, "ace")}, {2, user(8, "bee")}}, 2));
    open();
    ASSERT_EQ(boardCalls(), 1u);
    EXPECT_EQ(world.requests<tr::getLeaderBoard::Request>(400)[0].LeadBoardType, Def::CREDIT);
    EXPECT_EQ(screen->getCurrentTab(), MenuLeaderboard::kPvp);
    ASSERT_EQ(ids("lstPvp"), (std::vector<int>{1, 2}));
    const auto first = rows("lstPvp")[0];
    EXPECT_EQ(text(first, "No.String"), "1.");
    EXPECT_EQ(text(first, "name.String"), "ace");
    // The fans column carries the credit on this tab: 10 + 7 = 17, where the fans would read 107.
    EXPECT_EQ(text(first, "fans.String"), "17");
    EXPECT_EQ(text(first, "vip.Animation"), "2");
    EXPECT_NE(text(first, "avatar:avatar.Url"), "<none>");
    QuorvelLib::Actor* own = ownEntry("myPvpPos");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(labelOf(own, "No"), "2.");
    // The board's own second row would give 10 + 8 = 18; 55 shows that the entry was built from
    // the user base.
    EXPECT_EQ(labelOf(own, "fans"), "55");
    // The row layout holds one node for the own entry and one for everybody else, and exactly one
    // of the two is visible.
    EXPECT_TRUE(own->getControlByName("me")->isVisible());
    EXPECT_FALSE(own->getControlByName("normal")->isVisible());
    EXPECT_FALSE(screen->getControlByName("noPvpRank")->isVisible());
}

// The request count is the evidence. Only the users' board has a row, so the count goes 1 on
// opening, 2 for the users, still 2 on the second visit, 3 for PvP and 5 after two ladder visits.
TEST_F(MenuLeaderboardTest, AFilledTabIsNotAskedAgainAnEmptyOneIs) {
    boards.setBoard(Def::PLAYER, board({{1, user(7, "ace")}}, 0));
    open();
    visit(MenuLeaderboard::kUsers);
    EXPECT_EQ(boardCalls(), 2u);
    EXPECT_EQ(world.requests<tr::getLeaderBoard::Request>(400)[1].LeadBoardType, Def::PLAYER);
    visit(MenuLeaderboard::kUsers);
    EXPECT_EQ(boardCalls(), 2u) << "the users' list holds a row";
    // The PvP board came back empty at the start and the ladder's does too:
    // each visit asks again.
    visit(MenuLeaderboard::kPvp);
    EXPECT_EQ(boardCalls(), 3u);
    visit(MenuLeaderboard::kLadder);
    visit(MenuLeaderboard::kLadder);
    EXPECT_EQ(boardCalls(), 5u);
    // Requests are indexed from zero in the order sent, so the fifth one belongs to the second
    // ladder visit.
    EXPECT_EQ(world.requests<tr::getLeaderBoard::Request>(400)[4].LeadBoardType, Def::REPUTATION);
}

// A lock or hint left behind by one tab would block the next, so the check runs after every step
// of the tour and not just at its end.
TEST_F(MenuLeaderboardTest, EveryTabAndTheCreditClaimLeaveTouchOnAndTheHintHidden) {
    boards.setBoard(Def::PLAYER, board({{1, user(7, "ace")}}, 0));
    tr::getLeaderBoard::Response guilds;
    guilds.__set_guildLeadBoardList({guild(41, "first", 0)});
    boards.setBoard(Def::GUILD, guilds);
    ks::structRewards reward;
    reward.__set_HardMoney(5);
    boards.setCreditRewards({reward});
    open();
    EXPECT_TRUE(testsupport::inputReleased(screen)) << "the first tab";
    struct Case {
        const char* name;
        MenuLeaderboard::Tab tab;
    };
    // PvP comes last on purpose: its list is still empty, so going back sends a request again and
    // takes the lock a second time.
    for (const Case& c : {Case{"users", MenuLeaderboard::kUsers},
                          Case{"guilds", MenuLeaderboard::kGuilds},
                          Case{"ladder", MenuLeaderboard::kLadder},
                          Case{"pvp again", MenuLeaderboard::kPvp}}) {
        SCOPED_TRACE(c.name);
        visit(c.tab);
        EXPECT_TRUE(testsupport::inputReleased(screen));
    }
    // The own guild is asked for once in the whole tour, by the guild tab.
    EXPECT_EQ(world.callsTo(MenuLeaderboard::kGetGuildDetail).size(), 1u);
    screen->onReceiveBonus(nullptr);
    // The claim ends with the result screen on top, so the locks are then checked on the
    // leaderboard underneath.
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_TRUE(testsupport::locksReleased(screen)) << "the credit claim";
}

// Covers both ways to treat an unranked user: the users' tab keeps an entry at place zero, while
// PvP and ladder drop the entry and show a note.
TEST_F(MenuLeaderboardTest, TheOwnPlaceShowsOrTheUnrankedNote) {
    struct Case {
        const char* name;
        MenuLeaderboard::Tab tab;
        Def::type type;
        int myPos;
        const char* holder;
        const char* note;
        const char* shown;  // null: no own entry
    };
    // The users' position counts from zero, so 4 prints "5." and -1 prints "0.". The ladder prints
    // its 3 unchanged. A case with a null shown text must name a note, because that note is then
    // looked up and read.
    const Case cases[] = {
        {"users ranked", MenuLeaderboard::kUsers, Def::PLAYER, 4, "myPos", nullptr, "5."},
        {"users unranked", MenuLeaderboard::kUsers, Def::PLAYER, -1, "myPos", nullptr, "0."},
        {"pvp unranked", MenuLeaderboard::kPvp, Def::CREDIT, -1, "myPvpPos", "noPvpRank", nullptr},
        {"ladder ranked", MenuLeaderboard::kLadder, Def::REPUTATION, 3, "myPosLadder",
         "noLadderRank", "3."},
        {"ladder unranked", MenuLeaderboard::kLadder, Def::REPUTATION, -1, "myPosLadder",
         "noLadderRank", nullptr},
    };
    // Each case opens a new screen. On the old one a filled list would stop the request, and the
    // position from the case before would stay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boards.setBoard(c.type, board({{1, user(7, "ace")}}, c.myPos));
        open();
        visit(c.tab);
        QuorvelLib::Actor* own = ownEntry(c.holder);
        if (c.shown == nullptr) {
            EXPECT_EQ(own, nullptr);
            EXPECT_TRUE(screen->getControlByName(c.note)->isVisible());
        } else {
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(labelOf(own, "No"), c.shown);
            // No board entry is called "me", so the name too must come from the user base.
            EXPECT_EQ(labelOf(own, "name"), "me");
            if (c.note != nullptr) {
                EXPECT_FALSE(screen->getControlByName(c.note)->isVisible());
            }
        }
        // Ladder rows leave the fans value out entirely, which is different from an empty text.
        if (c.tab == MenuLeaderboard::kLadder) {
            EXPECT_EQ(text(rows("lstLadder")[0], "fans.String"), "<none>");
        }
    }
}

// The map is sorted, so -3 and 0 come before the valid rank 1. A build that stopped at the first
// bad rank would leave the list empty; skipping gives exactly one row.
TEST_F(MenuLeaderboardTest, RanksOutsideTheByteRangeAreSkipped) {
    boards.setBoard(Def::CREDIT,
                    board({{-3, user(5, "neg")}, {0, user(6, "zero")}, {1, user(7, "ace")}}, 1));
    open();
    EXPECT_EQ(ids("lstPvp"), (std::vector<int>{1}));
}

// MyPos 0 means first place on the users' tab, so the own entry and user 7's row share tag 1. The
// own entry wins, and tag 2 still reaches user 8.
TEST_F(MenuLeaderboardTest, TheOwnTagOpensTheOwnProfileOthersTheirs) {
    boards.setBoard(Def::PLAYER, board({{1, user(7, "ace")}, {2, user(8, "bee")}}, 0));
    open();
    visit(MenuLeaderboard::kUsers);
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    struct Case {
        int tag;
        int id;
        const char* name;
    };
    // The own entry is tagged 1 (MyPos + 1), the same as the first row.
    for (const Case& c : {Case{1, testserver::GameWorld::kUserId, ""}, Case{2, 8, "bee"}}) {
        SCOPED_TRACE(c.tag);
        press(c.tag);
        ASSERT_TRUE(topIs<ferv::MenuUserDetail>());
        EXPECT_EQ(data->getCurUserBrief().Id, c.id);
        EXPECT_EQ(data->getCurUserBrief().Name, c.name);
        // The profile is taken off again so that the next press starts from the leaderboard, and
        // the steps let the pop take effect first.
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
    // A tag with no row opens nothing.
    press(9);
    EXPECT_TRUE(topIs<MenuLeaderboard>());
}

// The own guild has to be known before rows are built, since the mark on a row depends on its id.
// The world therefore puts the user into guild 42, the second row.
TEST_F(MenuLeaderboardTest, TheGuildTabBuildsAfterTheOwnGuildAndOpensAGuildPage) {
    tr::getLeaderBoard::Response reply;
    reply.__set_guildLeadBoardList({guild(41, "first", 0), guild(42, "second", 300)});
    reply.__set_MyPos(2);
    boards.setBoard(Def::GUILD, reply);
    world.edit([](testserver::WorldState& s) {
        s.inGuild = true;
        s.guild.GuildBase.__set_Id(42);
        s.guild.GuildBase.__set_Name("second");
    });
    open();
    visit(MenuLeaderboard::kGuilds);
    ASSERT_EQ(world.callsTo(MenuLeaderboard::kGetGuildDetail).size(), 1u);
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    // The client starts with no knowledge of the membership; both values come from the reply to
    // the guild request.
    EXPECT_TRUE(data->getIsInGuild());
    EXPECT_EQ(data->getMyGuild().GuildBase.Id, 42);
    const auto list = rows("lst1");
    // Two guilds and two padding rows make four. The padding sits at the end, so the guilds keep
    // indexes 0 and 1.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2]->getCCBFile(), MenuLeaderboard::kPaddingFile);
    EXPECT_EQ(list[3]->getCCBFile(), MenuLeaderboard::kPaddingFile);
    EXPECT_EQ(text(list[1], "members.String"), "3/20");
    EXPECT_TRUE(list[1]->getValue("me.Visible")->getBoolValue());
    EXPECT_FALSE(list[0]->getValue("me.Visible")->getBoolValue());
    // This guild asks for a minimum of 0 fans, so its condition is hidden.
    EXPECT_FALSE(list[0]->getValue("minFansNode.Visible")->getBoolValue());
    // A symbol missing from the catalogue still gives the row.
    EXPECT_EQ(text(list[0], "name.String"), "first");

    // Tags count from one: tag 1 is list[0], guild 41.
    press(1);
    EXPECT_TRUE(topIs<ferv::MenuUnionMembers>());
    EXPECT_EQ(data->getCurGuildId(), 41);
    QuorvelLib::Director::popScene();
    frames.step(2);

    // The popup's page button acts on the guild last pressed.
    press(2);
    QuorvelLib::Director::popScene();
    frames.step(2);
    // With the shared id cleared, the 42 checked below can only come from what the screen itself
    // remembered of the last press.
    data->setCurGuildId(0);
    screen->onUnionMember(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuUnionMembers>());
    EXPECT_EQ(data->getCurGuildId(), 42);
}

// Result 0 joins at once, 1 files an application and 3 is refused with a message. Only 0 makes the
// user a guild member on the client.
TEST_F(MenuLeaderboardTest, JoiningPlaysTheJoinedOrAppliedTimeline) {
    tr::getLeaderBoard::Response reply;
    reply.__set_guildLeadBoardList({guild(41, "first", 0)});
    boards.setBoard(Def::GUILD, reply);
    struct Case {
        int result;
        const char* timeline;  // null: a message box
    };
    for (const Case& c : {Case{0, "unionJoined"}, Case{1, "unionApplied"}, Case{3, nullptr}}) {
        SCOPED_TRACE(c.result);
        tr::joinGuild::Response join;
        join.__set_Result(static_cast<int8_t>(c.result));
        join.__set_Message("no room");
        // All three replies carry the guild's detail, so a client that went by its presence and
        // not by Result would wrongly count as joined in the last two cases.
        join.GuildDetail.GuildBase.__set_Id(41);
        boards.setJoin(join);
        open();
        visit(MenuLeaderboard::kGuilds);
        // No row was pressed before, yet guild 41 is sent: loading the tab already selects the
        // first guild.
        screen->onJoinUnion(nullptr);
        drain();
        frames.step();
        EXPECT_EQ(world.requests<tr::joinGuild::Request>(804).back().GuildId, 41);
        EXPECT_TRUE(testsupport::locksReleased(screen));
        if (c.timeline != nullptr) {
            // The timeline runs on the popup's own animation manager, not on the screen's.
            engine::TimelineManager* manager = screen->getUnionPopup()->getAnimationManager();
            ASSERT_NE(manager, nullptr);
            EXPECT_EQ(manager->getRunningSequenceName(), c.timeline);
        } else {
            EXPECT_TRUE(topIs<ferv::MessageBox>());
        }
        EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getIsInGuild(), c.result == 0);
        // The flag lives in the shared data and would carry the first case's membership into the
        // next one.
        ferv::GlobalData::sharedGlobalData()->setIsInGuild(false);
    }
}

// All rewards of one claim are added up: 5 + 7 = 12, and the balance goes from 10 to 22.
TEST_F(MenuLeaderboardTest, CollectingCreditRewardsZeroesBothCounters) {
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    data->getUserValues().__set_CreditRewardCount(3);
    data->getUserbase().__set_HardMoney(10);
    ks::structRewards a, b;
    a.__set_HardMoney(5);
    b.__set_HardMoney(7);
    boards.setCreditRewards({a, b});
    open();
    EXPECT_TRUE(screen->getControlByName("amRewardCount")->isVisible());
    screen->onReceiveBonus(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(data->getUserbase().HardMoney, 22);
    // The result screen is handed the sum of this claim, 12, and not the new balance.
    EXPECT_EQ(ferv::MenuFragResult::getRewardsData().HardMoney, 12);
    EXPECT_EQ(data->getUserValues().CreditRewardCount, 0);
    EXPECT_FALSE(screen->getControlByName("amRewardCount")->isVisible());
}

// A reward is set up on the server in both passes, so an unchanged balance shows that the result
// code was respected, whether negative or positive.
TEST_F(MenuLeaderboardTest, ARefusedCreditClaimKeepsTheCountersAndTheBalance) {
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    ks::structRewards a;
    a.__set_HardMoney(5);
    boards.setCreditRewards({a});
    for (int8_t result : {-2, 3}) {
        SCOPED_TRACE(static_cast<int>(result));
        data->getUserValues().__set_CreditRewardCount(3);
        data->getUserbase().__set_HardMoney(10);
        open();
        // A scripted result answers one request, so it is set again for each pass.
        world.scriptResult(MenuLeaderboard::kReceiveCreditRewards, result, "not yet");
        screen->onReceiveBonus(nullptr);
        drain();
        frames.step(2);
        EXPECT_FALSE(topIs<ferv::MenuFragResult>());
        EXPECT_EQ(data->getUserbase().HardMoney, 10);
        EXPECT_EQ(data->getUserValues().CreditRewardCount, 3);
        EXPECT_TRUE(screen->getControlByName("amRewardCount")->isVisible());
    }
    // One claim per pass: a refusal isn't retried behind the user's back.
    EXPECT_EQ(world.callsTo(MenuLeaderboard::kReceiveCreditRewards).size(), 2u);
}

// A failed load leaves the list empty, and an empty list is what triggers the next request. The
// three requests meet a refusal, then a 500 status, then the board set at the start.
TEST_F(MenuLeaderboardTest, RefusalsAndFailuresBuildNothingAndAskAgain) {
    boards.setBoard(Def::CREDIT, board({{1, user(7, "ace")}}, 1));
    world.scriptResult(400, -2, "board closed");
    open();
    EXPECT_TRUE(topIs<ferv::ConfirmDialog>() || topIs<ferv::MessageBox>());
    EXPECT_TRUE(ids("lstPvp").empty());
    // The dialog covers the leaderboard and has to go before the next visit.
    QuorvelLib::Director::popScene();
    frames.step(2);
    world.script(400, testserver::Reply::withStatus(500));
    visit(MenuLeaderboard::kPvp);
    EXPECT_TRUE(ids("lstPvp").empty());
    // Both scripted failures are used up, so this visit gets the real board with its one row.
    visit(MenuLeaderboard::kPvp);
    EXPECT_EQ(boardCalls(), 3u);
    EXPECT_EQ(ids("lstPvp"), (std::vector<int>{1}));
}

// At 92799.5 on the clock 7200.5 seconds remain and the label shows 7201: fractions round up, so
// the display doesn't reach zero early. With exactly 60 left nothing is added.
TEST_F(MenuLeaderboardTest, TheCountdownFollowsTheOverlayClock) {
    ferv::GlobalData::sharedGlobalData()->getUserValues().__set_CreditEndTime(100000);
    open();
    overlay->setServerTime(100000 - 7200.5);
    frames.step();
    auto* label = screen->getControlByName<engine::LabelTTF>("timeRemain");
    EXPECT_EQ(label->getString(), QuorvelLib::timeSnap2StringShort(7201));
    overlay->setServerTime(100000 - 60);
    frames.step();
    EXPECT_EQ(label->getString(), QuorvelLib::timeSnap2StringShort(60));
}

// Neither the name nor the tag of the animation matters. The users' list is still empty, so the
// switch sends a second request after the one from opening.
TEST_F(MenuLeaderboardTest, AnAnimationOfTheScreenEndingShowsTheUsersTab) {
    open();
    screen->onAnimationComplete("any", 0);
    drain();
    EXPECT_EQ(screen->getCurrentTab(), MenuLeaderboard::kUsers);
    ASSERT_EQ(boardCalls(), 2u);
    EXPECT_EQ(world.requests<tr::getLeaderBoard::Request>(400)[1].LeadBoardType, Def::PLAYER);
}

// The table needs no reply from the server, so a single step is enough to see it on top.
TEST_F(MenuLeaderboardTest, TheBonusTableOpensOverTheBoard) {
    open();
    screen->onShowBonus(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuPvpBonusInfo>());
}

}  // namespace
