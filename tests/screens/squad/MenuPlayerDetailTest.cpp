// The player detail: what each open mode offers for a card in and outside
// the team, positions and flair, the photo following the tilt, the skill
// slots and their tips, locking through the server, and the shortcuts.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "lockUnlockPlayer_types.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/net/HttpManager.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuPlayerState.h"
#include "screens/squad/MenuPlayerUpdate.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "tests/screens/squad/GrowthScreensFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuPlayerDetail;
using squadtest::kCardId;

// An id that is not in the fixture's team. Tests also use it to check that looking for such a card
// adds nothing to the team.
constexpr int32_t kStranger = 99;

// The screen reads its mode from a static and its card from GlobalData, so tests prepare both
// before open(). The helpers below work on the screen that open() stored in detail.
class MenuPlayerDetailTest : public squadtest::GrowthScreensFixture {
protected:
    void TearDown() override {
        // The open mode is static and outlives the screen, so it is put back to 2, the default of
        // open(), before the next test.
        MenuPlayerDetail::s_openMode = 2;
        GrowthScreensFixture::TearDown();
    }
    MenuPlayerDetail* open(int mode = 2) {
        // The static has to be set before create(), which takes no mode argument.
        MenuPlayerDetail::s_openMode = mode;
        detail = MenuPlayerDetail::create();
        EXPECT_NE(detail, nullptr);
        push(detail);
        frames.step();
        return detail;
    }
    // The current player is a card the team does not hold.
    static void showStranger() {
        // Only the current player changes here. The team stays as it was, which is what makes this
        // card a stranger to the screen.
        ks::Player card = baseCard();
        card.__set_PlayerId(kStranger);
        ferv::GlobalData::sharedGlobalData()->setCurPlayer(card);
    }
    static void editCard(const std::function<void(ks::Player&)>& change) {
        // The reference edits the team's card in place, and the result is then copied to the
        // current player. Changing just one of them would leave the screen with two differing
        // versions of the same card.
        ks::Player& card = teamCard();
        change(card);
        ferv::GlobalData::sharedGlobalData()->setCurPlayer(card);
    }
    // Timeline of the first child under the numbered holder. An absent holder and an empty one
    // both give "", which is how a test sees that no further tag was placed.
    std::string tagOn(int holder) const {
        engine::Node* parent = detail->getControlByName("posTag" + std::to_string(holder));
        if (parent == nullptr || parent->getChildren().empty()) return "";
        return timelineOf(dynamic_cast<QuorvelLib::Actor*>(parent->getChildren()[0]));
    }
    // The photos belong to the large card and not to the screen itself, so the lookup goes through
    // the card and gives nullptr while there is none.
    engine::Node* photo(const char* name) const {
        return detail->getLargeCard() ? detail->getLargeCard()->getControlByName(name) : nullptr;
    }
    // False also covers a missing checkbox, so tests that expect an unchecked box rely on others
    // to show that it exists.
    bool lockChecked() const {
        auto* box = detail->getControlByName<QuorvelLib::ZelkCheckBox>("btnLock");
        return box != nullptr && box->getChecked();
    }
    // The popup object can exist without being on screen. It counts as shown only while the detail
    // screen is its parent.
    bool tipShown() const {
        return detail->getTipsPopup() != nullptr && detail->getTipsPopup()->getParent() == detail;
    }

    MenuPlayerDetail* detail = nullptr;
};

struct ModeCase {
    int mode;
    bool inTeam;
    std::string timeline;
};

class OpenModeTest : public MenuPlayerDetailTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(OpenModeTest, TheOpenModeAndTheTeamChooseWhatIsOffered) {
    const ModeCase& c = GetParam();
    // Runs before open() so that the screen is built for the card outside the team.
    if (!c.inTeam) showStranger();
    open(c.mode);
    EXPECT_EQ(detail->getOpenMode(), c.mode);
    EXPECT_EQ(timelineOf(detail), c.timeline);
    // This node follows team membership and not the mode: mode 0 with a team card is "viewOnly"
    // and still shows it.
    EXPECT_EQ(visible(detail, "nodeState"), c.inTeam);
}

// Modes 2 and 3 lead to the same timeline. Outside the team modes 1 and 2 both fall back to
// "viewOnly", so membership outranks the mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, OpenModeTest,
    ::testing::Values(ModeCase{0, true, "viewOnly"}, ModeCase{1, true, "lockOnly"},
                      ModeCase{2, true, "allFunctions"}, ModeCase{3, true, "allFunctions"},
                      ModeCase{1, false, "viewOnly"}, ModeCase{2, false, "viewOnly"}));

TEST_F(MenuPlayerDetailTest, AStrikerWhoKeepsGoalGetsForwardThenKeeperTags) {
    // Two positions are set to 1 and one to 2. The value 2 is there to show that the flag is
    // compared with 1 and not merely tested for being non-zero.
    editCard([](ks::Player& p) {
        p.__set_ST(1);
        p.__set_GK(1);
        p.__set_MC(2);
    });
    open();
    // Holders are numbered from 1 and filled without gaps: forward first, keeper second, and the
    // third stays empty because MC does not count.
    EXPECT_EQ(tagOn(1), "f");
    EXPECT_EQ(tagOn(2), "k");
    EXPECT_EQ(tagOn(3), "");
    EXPECT_TRUE(visible(detail, "ST"));
    EXPECT_TRUE(visible(detail, "GK"));
    // Only a byte of exactly 1 counts.
    EXPECT_FALSE(visible(detail, "MC"));
    EXPECT_FALSE(visible(detail, "LFR"));
}

struct FlairCase {
    double attack, control, defence, keeping;
    std::string flair;
};

class FlairTest : public MenuPlayerDetailTest, public ::testing::WithParamInterface<FlairCase> {};

TEST_P(FlairTest, TheFlairFollowsTheLargestBase) {
    const FlairCase& c = GetParam();
    // Capturing c by reference is fine here because editCard runs the function before it returns.
    editCard([&c](ks::Player& p) {
        p.__set_AttackBase(c.attack);
        p.__set_ControlBase(c.control);
        p.__set_DefenceBase(c.defence);
        p.__set_GKAbilityBase(c.keeping);
    });
    open();
    EXPECT_EQ(labelOf(detail, "flair"), c.flair);
}

INSTANTIATE_TEST_SUITE_P(Bases, FlairTest,
                         ::testing::Values(FlairCase{64.9, 70.0, 30.0, 10.0, "10"},
                                           FlairCase{10.0, 20.0, 100.0, 0.0, "15"},
                                           FlairCase{0.0, 0.0, 0.0, 60.0, "9"},
                                           FlairCase{65.0, 0.0, 0.0, 0.0, "9"},
                                           FlairCase{99.9, 0.0, 0.0, 0.0, "15"},
                                           FlairCase{0.0, 0.0, 0.0, 0.0, "9"}));

TEST_F(MenuPlayerDetailTest, ThePhotoMovesAFifthOfTheWayLeftPerReading) {
    open();
    auto* small = dynamic_cast<QuorvelLib::ZelkWebImage*>(photo("photo"));
    engine::Node* big = photo("photobig");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    engine::Accelerometer* sensor = engine::Director::getInstance()->getAccelerometer();
    // The cast matters: the delegate may be a different base subobject of the screen, so the
    // pointers must be compared as the same type.
    EXPECT_EQ(sensor->getDelegate(), static_cast<engine::AccelerometerDelegate*>(detail));
    engine::Acceleration tilt;
    tilt.x = 1.0;
    tilt.y = -1.0;
    // For a full tilt the photo heads for 15 and covers a fifth of the rest at each reading: 0 +
    // 15/5 = 3, 3 + 12/5 = 5.4, 5.4 + 9.6/5 = 7.32, 7.32 + 7.68/5 = 8.856. The y reading of -1
    // gives the same positive offsets, so that axis is inverted.
    const float expected[] = {3.f, 5.4f, 7.32f, 8.856f};
    for (float x : expected) {
        sensor->injectAcceleration(tilt);
        EXPECT_NEAR(small->getPositionX(), x, 1e-3);
        EXPECT_NEAR(small->getPositionY(), x, 1e-3);
        EXPECT_NEAR(big->getPositionX(), x, 1e-3);
    }
    // The remaining distance shrinks to four fifths per reading, so after 200 more it is far below
    // the tolerance. The upper bound shows that the photo approaches 15 without passing it.
    for (int i = 0; i < 200; ++i) sensor->injectAcceleration(tilt);
    EXPECT_LE(small->getPositionX(), 15.f);
    EXPECT_NEAR(small->getPositionX(), 15.f, 1e-2);
}

TEST_F(MenuPlayerDetailTest, SkillSlotsAndTheirTipsFollowTheRank) {
    // Rank 3 with a maximum of 4 gives three kinds of slot: open ones, slot 3 that this card can
    // still reach at rank 4, and slot 4 whose rank 5 lies above the card's maximum.
    editCard([](ks::Player& p) {
        p.__set_Rank(3);
        p.__set_RankMax(4);
    });
    open();
    // Slots open at ranks 1, 2, 2, 4 and 5.
    EXPECT_EQ(labelOf(detail, "skillName3"), "T509");
    EXPECT_EQ(labelOf(detail, "skillName4"), "T509");
    EXPECT_EQ(labelOf(detail, "skillName0"), "Power Lv.1");
    EXPECT_EQ(detail->getControlByName("skill4")->getColor(), engine::Color3B(128, 128, 128));

    struct Tip {
        const char* button;
        std::string timeline, upto;
    };
    // Slot 4 is out of reach for the card and shows T347, slot 3 is still reachable and shows
    // T348. The second press comes while the first tip is up, so the same popup has to be
    // refilled.
    for (const Tip& tip : {Tip{"btnSkill4", "rank", "T347"}, Tip{"btnSkill3", "rank", "T348"}}) {
        SCOPED_TRACE(tip.button);
        ASSERT_TRUE(press(detail, tip.button));
        ASSERT_TRUE(tipShown());
        EXPECT_EQ(timelineOf(detail->getTipsPopup()), tip.timeline);
        EXPECT_EQ(labelOf(detail->getTipsPopup(), "upto"), tip.upto);
    }
    // After two rank tips the popup must go back to its default timeline for an open slot, not
    // stay on the one played last.
    ASSERT_TRUE(press(detail, "btnSkill0"));
    EXPECT_EQ(timelineOf(detail->getTipsPopup()), "Default Timeline");
    EXPECT_NE(labelOf(detail->getTipsPopup(), "string"), "");
    detail->onHide(nullptr);
    EXPECT_FALSE(tipShown());
}

TEST_F(MenuPlayerDetailTest, ASlotWithoutAnOpeningRankShowsNoTip) {
    // The table keeps an entry for slot 0 alone, so the press on slot 2 finds no opening rank.
    globals().__set_SkillRankDic({{0, 1}});
    open();
    ASSERT_TRUE(press(detail, "btnSkill2"));
    EXPECT_FALSE(tipShown());
    // Indexing a map with a missing key would insert it. The size staying at 1 shows that the
    // lookup left the table unchanged.
    EXPECT_EQ(globals().SkillRankDic.size(), 1u);
}

TEST_F(MenuPlayerDetailTest, LockingAsksTheServerAndShowsItsAnswer) {
    open();
    EXPECT_FALSE(lockChecked());
    EXPECT_FALSE(visible(detail, "tagLock"));
    ASSERT_TRUE(press(detail, "btnLock"));
    // The reply arrives asynchronously, so the test waits for the card's state to appear instead
    // of stepping a fixed number of frames.
    ASSERT_TRUE(pumpUntil([&] {
        return ferv::GlobalData::sharedGlobalData()->getPlayerStates().count(kCardId) != 0;
    }));
    frames.step();
    // Exactly one request with the card's own id shows that the tap was sent once and for the
    // right player.
    const auto requests = world.requests<tr::lockUnlockPlayer::Request>(11000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].PlayerId, kCardId);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getPlayerStates().at(kCardId), 0x20);
    EXPECT_TRUE(lockChecked());
    EXPECT_TRUE(visible(detail, "tagLock"));
}

// Picks one of three endings. cancel is looked at first, so transport matters only when cancel is
// false; with both false the server answers with a refusal.
struct LockFault {
    const char* name;
    bool transport;
    bool cancel = false;
};

class LockFaultTest : public MenuPlayerDetailTest,
                      public ::testing::WithParamInterface<LockFault> {};

TEST_P(LockFaultTest, AnUnconfirmedLockPutsTheBoxBack) {
    // The reply is scripted before the press that triggers it. The cancelled case delays its
    // reply, so that the request is still pending when the test marks it as cancelled.
    if (GetParam().cancel)
        world.script(11000,
                     testserver::Reply::record(tr::lockUnlockPlayer::Response()).delayed(300));
    else if (GetParam().transport)
        world.script(11000, testserver::Reply::withStatus(500));
    else
        world.scriptResult(11000, 3, "busy");
    open();
    ASSERT_TRUE(press(detail, "btnLock"));
    if (GetParam().cancel) {
        // One pending id is expected before index 0 is used. The state is then set directly on the
        // waiting response.
        ASSERT_EQ(detail->getHttpResponceIds().size(), 1u);
        QuorvelLib::HttpManager::sharedHttpManager()
            ->peekResponce(detail->getHttpResponceIds()[0])
            ->setstate(HttpResponceStateCanceled);
    }
    // No lock state is stored in these cases, so the test waits for the screen's web lock to be
    // released, which happens on each of the three endings.
    ASSERT_TRUE(pumpUntil([&] { return detail->getWebLockCount() == 0; }));
    drain();
    frames.step(2);
    EXPECT_FALSE(lockChecked());
    EXPECT_FALSE(visible(detail, "tagLock"));
    // The tap had already moved the checkbox. Besides the box and the tag, the stored states must
    // stay empty, or the next screen would show the card as locked.
    EXPECT_TRUE(ferv::GlobalData::sharedGlobalData()->getPlayerStates().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, LockFaultTest,
                         ::testing::Values(LockFault{"Transport", true},
                                           LockFault{"Refused", false},
                                           LockFault{"Cancelled", false, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuPlayerDetailTest, ReturningShowsTheSquadsNewLevel) {
    open();
    EXPECT_EQ(labelOf(detail, "level"), std::to_string(teamCard().Level));
    ASSERT_TRUE(press(detail, "btnUpdate"));
    frames.step(2);
    ASSERT_NE(dynamic_cast<ferv::MenuPlayerUpdate*>(top()), nullptr);
    // The squad's card changes while the detail screen lies under the growth screen. On return
    // both the label and the screen's own player must be read anew from the squad.
    teamCard().__set_Level(17);
    teamCard().__set_Rank(6);
    ASSERT_TRUE(press(top(), "btnBack"));
    frames.step(2);
    ASSERT_EQ(top(), detail);
    EXPECT_EQ(labelOf(detail, "level"), "17");
    EXPECT_EQ(detail->getPlayer().Rank, 6);
}

TEST_F(MenuPlayerDetailTest, ShortcutsNeedACardOfTheTeam) {
    showStranger();
    open();
    const size_t before = depth();
    // The buttons still accept the press, as the assertion on press() shows. It is the screen that
    // declines, and the stack keeps its depth after each one.
    for (const char* button : {"btnUpdateSkill", "btnState", "btnUpdate"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(press(detail, button));
        frames.step(2);
        EXPECT_EQ(depth(), before);
    }
    // Checking the team for this card must not create an entry for it, as indexing the map would.
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.count(kStranger), 0u);
}

// The level is raised while the same screen stays open, so the gate has to be read at the press
// and not when the screen was built.
TEST_F(MenuPlayerDetailTest, TheFormShortcutNeedsLevelTen) {
    setLevel(9);
    open();
    ASSERT_TRUE(press(detail, "btnState"));
    frames.step(2);
    EXPECT_EQ(top(), detail);
    setLevel(10);
    ASSERT_TRUE(press(detail, "btnState"));
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuPlayerState>());
}

TEST_F(MenuPlayerDetailTest, TheSkillShortcutFlipsToTheSkillsScreen) {
    open();
    ASSERT_TRUE(press(detail, "btnUpdateSkill"));
    // The flip is an animated transition, hence many more frames here than the two that a plain
    // push gets.
    frames.step(30);
    EXPECT_TRUE(topIs<ferv::MenuUpdateSkill>());
    EXPECT_EQ(current().PlayerId, kCardId);
}

TEST_F(MenuPlayerDetailTest, ThePropertyExplanationGrowsAndShrinksAgain) {
    open();
    engine::Node* info = detail->getControlByName("propertyInfoNode");
    ASSERT_NE(info, nullptr);
    // The explanation is hidden by a scale of 0 rather than by visibility, so the scale is what
    // the test follows. Forty frames let each animation run to its end.
    EXPECT_FLOAT_EQ(info->getScale(), 0.f);
    detail->onProperty(nullptr);
    frames.step(40);
    EXPECT_FLOAT_EQ(info->getScale(), 1.f);
    detail->onCloseProperty(nullptr);
    frames.step(40);
    EXPECT_FLOAT_EQ(info->getScale(), 0.f);
}

TEST_F(MenuPlayerDetailTest, TheLargePhotoArrivingFadesTheSmallOneOut) {
    open();
    engine::Node* small = photo("photo");
    ASSERT_NE(small, nullptr);
    // A count of zero before the download means that the single action seen afterwards is the
    // fade.
    ASSERT_EQ(small->getNumberOfRunningActions(), 0u);
    // Without a picture headless the fade has nothing to dim: it runs for its
    // time and ends.
    detail->onDownloadComplete(nullptr);
    EXPECT_EQ(small->getNumberOfRunningActions(), 1u);
    frames.step(40);
    EXPECT_EQ(small->getNumberOfRunningActions(), 0u);
}

TEST_F(MenuPlayerDetailTest, BackReturnsToTheOpener) {
    // A screen below the detail gives the back button somewhere to return to, and its type
    // identifies it afterwards.
    start(screenbase::BaseScreen::make());
    open();
    detail->onBack(nullptr);
    frames.step(3);
    EXPECT_TRUE(topIs<screenbase::BaseScreen>());
}

}  // namespace
