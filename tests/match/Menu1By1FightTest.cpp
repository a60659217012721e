// The one-by-one fight against the game world: one load for the same club on
// both sides, the own team toggled off again, the server's refusal in an OK
// box, a failed load that leaves the screen as it was and an empty chapter.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "getClubTeam_types.h"
#include "match/AClub.h"
#include "match/Menu1By1Fight.h"
#include "match/ScnGameResultDetail.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "support/GameWorldFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace cm = kickvale::transport::calcMatch;
namespace ct = kickvale::transport::getClubTeam;
using ferv::Menu1By1Fight;

// The fixture scripts the game world's replies for the two services the menu uses, then each test
// drives the menu through its own handlers and judges it by the calls that arrived, the ids it
// holds and the scene on top. Club choice and result live in the shared GlobalData and in statics,
// so SetUp fills them before open() creates the menu and TearDown empties them again.
class Menu1By1FightTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        ks::ChapterInfo chapter;
        // Row 0 is club 101 "Alpha" and row 1 is club 102 "Beta". The tests pass rows to
        // selectClub but expect ids, so selectClub(1) must end as 102.
        for (int i = 0; i < 2; ++i) {
            ks::clubInfo club;
            club.Id = 101 + i;
            club.Name = i == 0 ? "Alpha" : "Beta";
            chapter.ClubList.push_back(club);
        }
        state()->getChapterList() = {chapter};
        // The reply echoes the requested id in both name and team id, so a loaded team tells which
        // request it came from: asking for 101 gives "club 101".
        world.answer<ct::Request, ct::Response>(
            Menu1By1Fight::kGetClubTeam,
            [](const ct::Request& request, ct::Response& reply, auto&) {
                reply.UserTeam.Name = "club " + std::to_string(request.ClubId);
                reply.UserTeam.TeamID = request.ClubId;
            });
        // By default the match is computed. A test that wants another outcome calls answerMatch
        // again before it starts the fight.
        answerMatch(0);
    }
    void TearDown() override {
        GameWorldFixture::TearDown();
        // All that is reset from here on outlives the test object. A chapter list, club or result
        // left behind would be the starting state of the next test.
        state()->getChapterList().clear();
        state()->setCurrentClub0(nullptr);
        state()->setCurrentClub1(nullptr);
        state()->setGameResult(ks::GameResult());
        ferv::GlobalData::s_initResult = ks::GameResult();
        ferv::ScnGameResultDetail::m_lastClub0.reset();
        ferv::ScnGameResultDetail::m_lastClub1.reset();
        ferv::ScnGameResultDetail::m_crtClub0.reset();
        ferv::ScnGameResultDetail::m_crtClub1.reset();
    }
    void answerMatch(int8_t result) {
        // The result is captured by value because the handler runs long after answerMatch has
        // returned. Score0 of 2 is the mark by which a test recognises this reply in the stored
        // game result.
        world.answer<cm::Request, cm::Response>(
            Menu1By1Fight::kCalcMatch, [result](const cm::Request&, cm::Response& reply, auto&) {
                reply.Result = result;
                reply.Message = "not today %s";
                reply.MatchResult.Score0 = 2;
            });
    }
    static ferv::GlobalData* state() { return ferv::GlobalData::sharedGlobalData(); }
    Menu1By1Fight* open() {
        // An empty scene runs below the menu, so that closing the menu leaves one scene on the
        // stack. The frame lets the director take it on before the menu is pushed.
        QuorvelLib::Director::runWithScene(QuorvelLib::Scene::create());
        frames.step();
        return push(Menu1By1Fight::create());
    }
    size_t callsTo(int service) const { return world.callsTo(service).size(); }
};

TEST_F(Menu1By1FightTest, OneClubOnBothSidesIsLoadedOnceIntoTwoClubs) {
    Menu1By1Fight* fight = open();
    ASSERT_NE(fight, nullptr);
    // The first choice goes to side 1, the side that is active when the menu opens. After
    // onSetAsClub0 the same row goes to side 0, so both sides ask for club 101.
    fight->selectClub(0);
    fight->onSetAsClub0(nullptr);
    fight->selectClub(0);
    fight->onFight(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::ScnGameResultDetail>(); }));
    EXPECT_EQ(callsTo(Menu1By1Fight::kGetClubTeam), 1u);
    EXPECT_EQ(callsTo(Menu1By1Fight::kCalcMatch), 1u);
    auto club0 = state()->getCurrentClub0();
    auto club1 = state()->getCurrentClub1();
    ASSERT_NE(club0, nullptr);
    ASSERT_NE(club1, nullptr);
    // These are pointers: one reply has to yield two separate club objects, since both sides of
    // the match would otherwise share one club's state.
    EXPECT_NE(club0, club1);
    EXPECT_EQ(club1->getTeamData().Name, "club 101");
    EXPECT_EQ(state()->getGameResult().Score0, 2);
    const auto requests = world.requests<cm::Request>(Menu1By1Fight::kCalcMatch);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].TeamId0, 101);
    EXPECT_EQ(requests[0].TeamType0, cm::MatchTeamType::MTT_STORY);
}

TEST_F(Menu1By1FightTest, TheOwnTeamToggledTwiceLeavesClubZeroUnset) {
    Menu1By1Fight* fight = open();
    fight->selectClub(1);
    // The first call picks the own team for side 0 and the second takes it back. The id returns to
    // -1 while the team type stays MTT_USER, so the type alone doesn't show whether side 0 is set.
    fight->onChooseUserTeam(nullptr);
    fight->onChooseUserTeam(nullptr);
    EXPECT_EQ(fight->getClub0Id(), -1);
    EXPECT_EQ(fight->getMatchRequest().TeamType0, cm::MatchTeamType::MTT_USER);
    fight->onFight(nullptr);
    // A count of zero proves something only after pending work has run, so the queue is drained
    // before the calls are counted. Side 1 holds club 102 here, yet the unset side 0 is enough to
    // stop the load.
    drain();
    EXPECT_EQ(callsTo(Menu1By1Fight::kGetClubTeam), 0u);
}

TEST_F(Menu1By1FightTest, ARefusedMatchShowsTheServersMessageInAnOkBox) {
    // 0x40 | 2 is 66, which still fits in int8_t. With the 0x40 bit dropped, 2 remains and the
    // match counts as refused; 0x40 alone leaves 0 and counts as computed.
    answerMatch(0x40 | 2);
    Menu1By1Fight* fight = open();
    fight->onChooseUserTeam(nullptr);
    fight->selectClub(1);
    fight->onFight(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    // The own team on side 0 needs no request, so the only load is the one for club 102 on side 1.
    EXPECT_EQ(callsTo(Menu1By1Fight::kGetClubTeam), 1u);
    EXPECT_EQ(world.requests<ct::Request>(Menu1By1Fight::kGetClubTeam)[0].ClubId, 102);
}

// The match's reply drops the achievement bit without a check, whether the
// match was refused or computed.
TEST_F(Menu1By1FightTest, TheMatchReplysAchievementBitStartsNoCheck) {
    struct Case {
        const char* name;
        int8_t result;
        bool computed;
    } cases[] = {{"refused", 0x40 | 2, false}, {"computed", 0x40, true}};
    // Both cases run in one test on the same overlay and scene stack, so each pass sets its reply,
    // zeroes the counter and unwinds the stack at its end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerMatch(c.result);
        overlay->achievementChecks = 0;
        Menu1By1Fight* fight = open();
        fight->onChooseUserTeam(nullptr);
        fight->selectClub(1);
        fight->onFight(nullptr);
        if (c.computed) {
            ASSERT_TRUE(pumpUntil([] { return topIs<ferv::ScnGameResultDetail>(); }));
        } else {
            ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
        }
        // A check started late, after the new scene has appeared, would still be counted because
        // the queue is drained first.
        drain();
        EXPECT_EQ(overlay->achievementChecks, 0);
        resetStack();
        // Leaving a screen can turn touch off, as the close test sees after onClose. It is turned
        // on again so that the second case starts like the first.
        engine::Director::getInstance()->setTouchEnabled(true);
    }
}

TEST_F(Menu1By1FightTest, AFailedLoadLeavesTheScreenAsItWas) {
    world.scriptResult(Menu1By1Fight::kGetClubTeam, -3, "closed");
    Menu1By1Fight* fight = open();
    fight->onSetAsClub0(nullptr);
    fight->selectClub(0);
    fight->onSetAsClub1(nullptr);
    fight->selectClub(1);
    fight->onFight(nullptr);
    // The load must have reached the world before the checks below mean anything. Without this
    // wait, zero match calls could just mean that nothing had been sent yet.
    ASSERT_TRUE(world.waitForCalls(1, std::chrono::seconds(5)));
    drain();
    EXPECT_EQ(callsTo(Menu1By1Fight::kCalcMatch), 0u);
    EXPECT_FALSE(topIs<ferv::ScnGameResultDetail>());
}

TEST_F(Menu1By1FightTest, AnEmptyChapterListLeavesFightInert) {
    // The list is emptied before the menu is created, so row 0 doesn't exist when it is chosen.
    // The id then stays at -1, the value for an unset side, and the fight starts no load.
    state()->getChapterList().clear();
    Menu1By1Fight* fight = open();
    fight->selectClub(0);
    fight->onFight(nullptr);
    EXPECT_EQ(fight->getClub1Id(), -1);
    drain();
    EXPECT_EQ(callsTo(Menu1By1Fight::kGetClubTeam), 0u);
}

TEST_F(Menu1By1FightTest, AClubRowsButtonPutsItOnTheChosenSideAndCloseGoesBack) {
    Menu1By1Fight* fight = open();
    ASSERT_NE(fight, nullptr);
    auto* list = fight->getControlByName<QuorvelLib::ZelkList>("clubList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemContainer()->getItemsCount(), 2);
    // The select button of a club row, as the row's cell holds it.
    std::vector<QuorvelLib::ZelkItem*> cells;
    // The select handlers receive only the button, so the row has to be found through the cell
    // above it and the item data linked to that cell. Each cell is retained to keep it alive
    // across the calls, and stored so that the loop below can release it.
    auto buttonOf = [&](int row) {
        QuorvelLib::ZelkItem* cell = QuorvelLib::ZelkItem::create();
        cell->retain();
        cell->setLinkItemData(list->getItemContainer()->getItemData(row).get());
        engine::Node* button = engine::Node::create();
        cell->addChild(button);
        cells.push_back(cell);
        return button;
    };
    auto label = [&](const char* name) {
        auto* text = fight->getControlByName<engine::LabelTTF>(name);
        return text != nullptr ? text->getString() : std::string("<none>");
    };

    // At first a chosen club goes to side 1; the row's control event does
    // the same as its menu event.
    fight->onSelectClub(buttonOf(1));
    EXPECT_EQ(fight->getClub1Id(), 102);
    EXPECT_EQ(fight->getMatchRequest().TeamId1, 102);
    fight->onSetAsClub0(nullptr);
    fight->onSelectClubControl(buttonOf(0), 0);
    EXPECT_EQ(fight->getClub0Id(), 101);
    EXPECT_EQ(fight->getMatchRequest().TeamType0, cm::MatchTeamType::MTT_STORY);
    EXPECT_EQ(label("club0"), "Alpha");
    EXPECT_EQ(label("club1"), "Beta");
    // A sender outside any row and the chapter callback change nothing.
    fight->onSelectClub(fight);
    fight->onSelectChapter(nullptr, 0);
    EXPECT_EQ(fight->getClub0Id(), 101);
    EXPECT_EQ(fight->getClub1Id(), 102);
    // The link is a raw pointer to data the list owns, so it is cleared before the cell's
    // reference is given up.
    for (QuorvelLib::ZelkItem* cell : cells) {
        cell->setLinkItemData(nullptr);
        cell->release();
    }
    drain();
    EXPECT_EQ(callsTo(Menu1By1Fight::kGetClubTeam), 0u);

    fight->onClose(nullptr);
    // Touch goes off at once, while the scene change is only seen after the next frame. That order
    // keeps a second tap from reaching a menu that is already closing.
    EXPECT_FALSE(engine::Director::getInstance()->isTouchEnabled());
    frames.step();
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
    EXPECT_EQ(dynamic_cast<Menu1By1Fight*>(QuorvelLib::Director::getCurrentScene()), nullptr);
}

// The rows get their cells once the list knows the screen's height, as the
// client's screen set-up gives it (the world fixture leaves it at 0, so the
// list's show range is empty there): a row shows its club and its own button
// picks that club.
TEST_F(Menu1By1FightTest, ClubRowsBindWithinTheScreenAndTheirButtonPicksTheClub) {
    using QuorvelLib::ScreenMetrics;
    // The members copy the static metrics when the object is built and the destructor puts them
    // back. This also happens when an ASSERT leaves the test early, so the screen size can't leak
    // into other tests.
    struct Screen {
        float height = ScreenMetrics::s_deviceHeight;
        float width = ScreenMetrics::s_deviceWidth;
        ~Screen() {
            ScreenMetrics::s_deviceHeight = height;
            ScreenMetrics::s_deviceWidth = width;
        }
    } saved;
    ScreenMetrics::s_deviceHeight = 640.f;
    ScreenMetrics::s_deviceWidth = 960.f;
    Menu1By1Fight* fight = open();
    ASSERT_NE(fight, nullptr);
    auto* list = fight->getControlByName<QuorvelLib::ZelkList>("clubList");
    ASSERT_NE(list, nullptr);
    // The cells are looked up only after a frame has passed, as the list needs one to lay out its
    // visible rows and link a cell to each.
    frames.step();
    std::vector<QuorvelLib::ZelkItem*> cells;
    for (int row = 0; row < list->getItemContainer()->getItemsCount(); ++row)
        cells.push_back(list->getItemContainer()->getItemData(row)->getLinkItem());
    ASSERT_EQ(cells.size(), 2u);
    const char* names[] = {"Alpha", "Beta"};
    for (size_t i = 0; i < cells.size(); ++i) {
        ASSERT_NE(cells[i], nullptr) << i;
        auto* name = cells[i]->getControlByName<engine::LabelTTF>("name");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), names[i]);
    }
    // The rows rise in from below the list; a tap waits until they are home.
    EXPECT_TRUE(frames.waitFor(
        [&] {
            return cells[0]->getNumberOfRunningActions() + cells[1]->getNumberOfRunningActions() ==
                   0;
        },
        200));
    engine::Node* button = cells[1]->getControlByName("btnSelectClub");
    ASSERT_NE(button, nullptr);
    // Unlike the test above, this goes through a real tap on the bound button, and the frame after
    // it lets the tap be handled. Row 1 gives side 1 club 102; after onSetAsClub0, row 0 gives
    // side 0 club 101.
    taps.tapNode(button);
    frames.step();
    EXPECT_EQ(fight->getClub1Id(), 102);
    fight->onSetAsClub0(nullptr);
    taps.tapNode(cells[0]->getControlByName("btnSelectClub"));
    frames.step();
    EXPECT_EQ(fight->getClub0Id(), 101);
}

}  // namespace
