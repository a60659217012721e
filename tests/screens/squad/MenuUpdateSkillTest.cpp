// The skills screen against the game world: the slots it shows by the
// card's rank, the level-up and max buttons, locking in the reset view with
// the lock that always leaves one slot to redraw, the reset price in
// lockers and diamonds, the reset call and its reply, the description
// pop-up and the way back into the squad.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/controls/Actor.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/MenuUpdateSkillConfirm.h"
#include "skillReset_types.h"
#include "support/LogCapture.h"
#include "tests/screens/squad/SkillScreensFixture.h"
#include "tools/testserver/Reply.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuUpdateSkill;
using squadtest::kCardId;

// Each test first arranges the user, the card or the server's script, then calls open(), and from
// there acts only through taps on named controls. What it checks is the labels and visibility on
// the screen, the shared game data and the calls the test world received under 12002, the number
// of the reset call.
class MenuUpdateSkillTest : public squadtest::SkillScreensFixture {
protected:
    void SetUp() override {
        // The base class has to run first: it replaces the global values as a whole, so lock
        // prices set before it would be wiped.
        SkillScreensFixture::SetUp();
        // With these numbers a reset costs 10 diamonds, and each locked slot takes 2 lockers. A
        // lock the lockers cannot cover multiplies the price by 2, so one such lock makes it 20
        // and two make it 40.
        globals().__set_SkillLockDef(
            {{"HardCostBase", 10}, {"HardCostRate", 2}, {"SkillLockerCost", 2}});
        // 100 covers the dearest case tried here, 40, so only the test that lowers it meets the
        // shortage message.
        user().__set_HardMoney(100);
        // Three lockers pay for one lock and leave 1 over, which is too few for a second. The odd
        // number keeps a part-paid lock apart from a paid one.
        user().__set_SkillLocker(3);
        user().__set_SkillDrug(12);
        // The starting card has no skill with this id, so finding it in a slot proves that the
        // slot was redrawn.
        services->setResetSkill(squadtest::kRedrawn);
    }
    void TearDown() override {
        // A plain pointer that owns nothing; it is dropped before the base class tears down, so no
        // helper can reach the screen through it afterwards.
        skills = nullptr;
        SkillScreensFixture::TearDown();
    }

    // Whatever the screen should show from its first frame must be in place before this call. An
    // ASSERT inside a helper ends only the helper, and the test that called it goes on.
    void open() {
        skills = MenuUpdateSkill::create();
        ASSERT_NE(skills, nullptr);
        push(skills);
        frames.step(2);
    }
    void toReset() { ASSERT_TRUE(press(skills, "btnRefresh")); }
    // Slots count from 0 and the number is part of the control's name, so lock(2) taps "btnLock2".
    void lock(int slot) { ASSERT_TRUE(press(skills, "btnLock" + std::to_string(slot))); }
    std::string label(const std::string& name) const { return labelOf(skills, name.c_str()); }
    bool shown(const std::string& name) const { return visible(skills, name); }
    // Joins the locked slots of all the reset requests so far in the order they were sent; with a
    // single request this is exactly its list. The int8_t values are widened to int, so a failed
    // comparison prints numbers and not characters.
    std::vector<int> lockedInRequests() const {
        std::vector<int> slots;
        for (const auto& request : world.requests<tr::skillReset::Request>(12002))
            for (int8_t slot : request.LockedSkillIdList) slots.push_back(slot);
        return slots;
    }

    MenuUpdateSkill* skills = nullptr;
};

// The card's rank 5 meets the unlock ranks 1, 2, 2, 4 and 5, so all five slots are open. Levels
// are stored from 0 and shown from 1: Strike's stored 2 reads "Lv.3".
TEST_F(MenuUpdateSkillTest, OpensOnTheLevelUpViewWithEveryOpenSlotNamed) {
    open();
    EXPECT_EQ(label("name"), "Striker");
    EXPECT_EQ(label("skillSoul"), "12");
    EXPECT_TRUE(shown("updateNode"));
    EXPECT_FALSE(shown("resetNode"));
    EXPECT_FALSE(shown("actDesc"));
    EXPECT_EQ(label("skillName0"), "Power Lv.1");
    EXPECT_EQ(label("skillName1"), "Strike Lv.3");
    EXPECT_EQ(label("skillName2"), "Dash Lv.1");
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_TRUE(skills->isSlotOpen(slot)) << slot;
        EXPECT_TRUE(shown("btnUpdate" + std::to_string(slot))) << slot;
        EXPECT_FALSE(shown("btnLock" + std::to_string(slot))) << slot;
    }
    // The drug count follows the user base every frame.
    user().__set_SkillDrug(3);
    // The label is refreshed by the frame and not by the setter, so one step is needed before
    // reading it.
    frames.step();
    EXPECT_EQ(label("skillSoul"), "3");
}

// Uses one card to walk through three reasons for a button to be hidden: the level is at its top,
// the slot is closed, or a lock would leave nothing to redraw.
TEST_F(MenuUpdateSkillTest, ButtonsFollowTheLevelTheRankAndTheLocks) {
    ks::Player card = baseCard();
    // Only the Max list is raised while PassiveSkills stays at 0, so the max button can appear
    // only if the screen takes the level from the Max list.
    card.MaxPassiveSkills[0].__set_Level(9);
    // Rank 4: slot 4 (rank 5) stays closed.
    card.__set_Rank(4);
    card.__set_RankMax(4);
    putCard(card);
    open();

    // Level index 9 is the highest level.
    EXPECT_FALSE(shown("btnUpdate0"));
    EXPECT_TRUE(shown("btnMax0"));
    EXPECT_TRUE(shown("btnUpdate1"));
    EXPECT_FALSE(shown("btnMax1"));
    // A closed slot shows text 487 in place of a skill name, although the card does hold a legend
    // skill for it.
    EXPECT_EQ(label("skillName4"), "T487");
    EXPECT_FALSE(shown("btnUpdate4"));
    EXPECT_FALSE(skills->isSlotOpen(4));

    toReset();
    EXPECT_FALSE(shown("updateNode"));
    EXPECT_TRUE(shown("resetNode"));
    // Slot 0 is still at its top level, but its max button belongs to the level-up view and has to
    // go with it.
    EXPECT_FALSE(shown("btnMax0"));
    for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(shown("btnLock" + std::to_string(slot)));
    EXPECT_FALSE(shown("btnLock4"));
    lock(0);
    lock(1);
    // Two of the four open slots are locked here, so locking slot 3 would still leave slot 2 to
    // redraw.
    EXPECT_TRUE(shown("btnLock3"));
    lock(2);
    // Three of four open slots locked: the fourth must stay to be redrawn.
    EXPECT_FALSE(shown("btnLock3"));
    EXPECT_TRUE(shown("locker2"));
    EXPECT_TRUE(shown("btnUnlock2"));
    EXPECT_FALSE(shown("btnLock2"));
    EXPECT_FALSE(shown("locker4"));
    // Unlocking slot 1 brings the count back from three to two. That returns the lock button to
    // slot 1 and also to slot 3, which was not touched itself, so one change has to refresh the
    // buttons of the other slots.
    ASSERT_TRUE(press(skills, "btnUnlock1"));
    EXPECT_FALSE(skills->isSlotLocked(1));
    EXPECT_TRUE(shown("btnLock3"));
    EXPECT_TRUE(shown("btnLock1"));

    // The locks stay while the views switch.
    ASSERT_TRUE(press(skills, "btnSkillUpdate"));
    EXPECT_TRUE(shown("updateNode"));
    EXPECT_TRUE(skills->isSlotLocked(0));
    EXPECT_TRUE(skills->isSlotLocked(2));
}

// The name becomes the ending of the test's name, where the test library accepts only letters,
// digits and underscores.
struct TipCase {
    const char* name;
    int rankMax;
    std::string upto;
};

class ClosedSlotTipTest : public MenuUpdateSkillTest,
                          public ::testing::WithParamInterface<TipCase> {};

// The card's rank 4 keeps slot 4, which needs 5, closed in both cases. Only the highest rank the
// card can reach differs: with 4 the slot stays out of reach and the tip is T347, with 6 it can
// still open and the tip is T348.
TEST_P(ClosedSlotTipTest, SaysWhetherTheSlotCanEverOpen) {
    ks::Player card = baseCard();
    card.__set_Rank(4);
    card.__set_RankMax(static_cast<int16_t>(GetParam().rankMax));
    putCard(card);
    open();
    ASSERT_TRUE(press(skills, "skill4"));
    auto* desc = skills->getControlByName<QuorvelLib::Actor>("actDesc");
    ASSERT_NE(desc, nullptr);
    EXPECT_TRUE(desc->isVisible());
    // The pop-up has one timeline for closed slots and another for open ones, so the name of the
    // running timeline tells which layout is on show.
    EXPECT_EQ(timelineOf(desc), "rank");
    EXPECT_EQ(labelOf(desc, "upto"), GetParam().upto);

    ASSERT_TRUE(press(desc, "btnHide"));
    EXPECT_FALSE(desc->isVisible());
    // Hiding also moves the pop-up far to the left of the screen, besides clearing its visible
    // flag.
    EXPECT_EQ(desc->getPosition().x, -20480.f);
}

INSTANTIATE_TEST_SUITE_P(RankMax, ClosedSlotTipTest,
                         ::testing::Values(TipCase{"BelowTheSlotsRank", 4, "T347"},
                                           TipCase{"ReachingTheSlotsRank", 6, "T348"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuUpdateSkillTest, AnOpenSlotsTipShowsItsEffect) {
    open();
    ASSERT_TRUE(press(skills, "skill0"));
    auto* desc = skills->getControlByName<QuorvelLib::Actor>("actDesc");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(timelineOf(desc), "Default Timeline");
    // The catalogue's text is "attack $a%|control $c|speed $d" with a:10, c:2 and d:1. Each $
    // letter takes its number and each bar becomes a line break.
    EXPECT_EQ(labelOf(desc, "string"), "attack 10%\ncontrol 2\nspeed 1");
}

// One row holds the lockers owned, the order of the taps on the locks, the three texts expected
// from them and the slot list the request must carry.
struct CostCase {
    const char* name;
    int owned;
    std::vector<int> lockOrder;
    std::string cost;
    std::string lockers;
    std::string message;
    std::vector<int> sent;
};

class ResetCostTest : public MenuUpdateSkillTest, public ::testing::WithParamInterface<CostCase> {};

// The price is 10 doubled once for each lock the lockers do not cover. With 3 lockers and locks on
// 2, 0 and 1, the first lock takes 2 lockers, the remaining 1 covers neither of the others, and 10
// becomes 20 and then 40.
TEST_P(ResetCostTest, LockersPayFirstAndEachSlotBeyondThemDoublesThePrice) {
    const CostCase& c = GetParam();
    user().__set_SkillLocker(c.owned);
    open();
    toReset();
    for (int slot : c.lockOrder) lock(slot);
    EXPECT_EQ(label("resetCost"), c.cost);
    // Reads as lockers to be used over lockers owned. The spare one is not used up in part, so
    // three locks still show "2/3".
    EXPECT_EQ(label("lockerCount"), c.lockers);

    ASSERT_TRUE(press(skills, "btnConfirmRefresh"));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(labelOf(dialog(), "title"), "T490");
    // Text 488 names the price and the lockers; text 489 names the price alone. The choice follows
    // the lockers used and not the locks: one lock with no lockers owned gives "T489 20".
    EXPECT_EQ(labelOf(dialog(), "msg"), c.message);
    EXPECT_EQ(dialog()->getButtonCodes(), (std::vector<int>{0, 10}));
    // Code 10 is the button that goes ahead with the reset. The request leaves some time after the
    // tap, hence the wait that follows.
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(12002).size() == 1; }));
    const auto requests = world.requests<tr::skillReset::Request>(12002);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].TargetPlayerId, kCardId);
    // The locked slots go out in ascending order, whatever order they were locked in.
    EXPECT_EQ(lockedInRequests(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, ResetCostTest,
    ::testing::Values(CostCase{"NothingLocked", 3, {}, "10", "0/3", "T489 10", {}},
                      CostCase{"OneSlotWithinTheLockers", 3, {0}, "10", "2/3", "T488 10 2", {0}},
                      CostCase{"TwoSlotsOneBeyond", 3, {1, 0}, "20", "2/3", "T488 20 2", {0, 1}},
                      CostCase{
                          "ThreeSlotsTwoBeyond", 3, {2, 0, 1}, "40", "2/3", "T488 40 2", {0, 1, 2}},
                      CostCase{"NoLockersOwned", 0, {0}, "20", "0/0", "T489 20", {0}}),
    [](const auto& row) { return std::string(row.param.name); });

// With no base, rate or locker cost to be found, a locked slot needs 0 lockers and the reset costs
// 0 diamonds.
TEST_F(MenuUpdateSkillTest, MissingLockDefinitionsCountAsZero) {
    globals().__set_SkillLockDef({});
    open();
    toReset();
    lock(0);
    EXPECT_EQ(label("resetCost"), "0");
    EXPECT_EQ(label("lockerCount"), "0/3");
    // Only read: the reads add no entries.
    EXPECT_TRUE(globals().SkillLockDef.empty());
    // The five unlock ranks come from the base fixture; a lookup that inserts missing keys would
    // make this map or the lock map grow.
    EXPECT_EQ(globals().SkillRankDic.size(), 5u);
}

// A missing rank must not be read as 0, since a card of rank 5 would then pass the check and open
// the slot. Slot 4 stays open because each slot is judged by its own entry.
TEST_F(MenuUpdateSkillTest, ASlotWithoutAnUnlockRankIsClosed) {
    globals().SkillRankDic.erase(3);
    open();
    EXPECT_EQ(label("skillName3"), "T487");
    EXPECT_FALSE(shown("btnUpdate3"));
    EXPECT_FALSE(skills->isSlotOpen(3));
    EXPECT_TRUE(skills->isSlotOpen(4));
}

TEST_F(MenuUpdateSkillTest, ShortOfDiamondsSendsNoReset) {
    // One diamond below the price of 10 for a reset without locks.
    user().__set_HardMoney(9);
    open();
    toReset();
    ASSERT_TRUE(press(skills, "btnConfirmRefresh"));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(labelOf(dialog(), "msg"), "T163");
    ASSERT_TRUE(tapDialogButton(0));
    // Lets work still under way finish first; without it a request that went out late would escape
    // the check below.
    drain();
    EXPECT_TRUE(world.callsTo(12002).empty());
}

// Follows one reset from the tap to the new price: touch goes off while the reply is awaited, then
// the balances, both copies of the card, the effects and the names change.
TEST_F(MenuUpdateSkillTest, ResetReplyRedrawsTheUnlockedSlotsAndPays) {
    // The server's answer, held back a little so the wait can be seen.
    ks::Player redrawn = baseCard();
    // The skill is replaced in both lists, as baseCard() keeps them equal. All other slots come
    // back unchanged, which leaves slot 0 as the one to watch.
    for (std::vector<ks::Skill>* list : {&redrawn.PassiveSkills, &redrawn.MaxPassiveSkills})
        (*list)[0] = squadtest::skill(squadtest::kRedrawn, 0);
    tr::skillReset::Response reply;
    reply.__set_PlayerWithNewSkills(redrawn);
    reply.__set_PlayersState({{kCardId, 1}});
    // A scripted reply takes the place of the skill service's own answer, so the card that comes
    // back is exactly the one built above.
    world.script(12002, testserver::Reply::record(reply).delayed(400));
    open();
    toReset();
    lock(1);
    ASSERT_TRUE(press(skills, "btnConfirmRefresh"));
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(12002).size() == 1; }));
    // Back on top, the screen keeps touch off until the reply.
    frames.step(3);
    ASSERT_EQ(top(), skills);
    EXPECT_EQ(skills->getWebLockCount(), 1);
    EXPECT_FALSE(touchEnabled());
    ASSERT_TRUE(pumpUntil([&] { return skills->getWebLockCount() == 0; }));
    EXPECT_TRUE(touchEnabled());

    // The lock on slot 1 used 2 of the 3 lockers. It was covered in full, so the diamonds drop
    // only by the base price, from 100 to 90.
    EXPECT_EQ(user().SkillLocker, 1);
    EXPECT_EQ(user().HardMoney, 90);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getPlayerStates().at(kCardId), 1);
    EXPECT_EQ(current().MaxPassiveSkills[0].Id, squadtest::kRedrawn);
    // The current player and the card in the squad are separate copies, and the reply has to reach
    // both.
    EXPECT_EQ(teamCard().MaxPassiveSkills[0].Id, squadtest::kRedrawn);
    // Effects on the redrawn slots; the names follow half a second later.
    EXPECT_TRUE(shown("parEffect0"));
    EXPECT_FALSE(shown("parEffect1"));
    // The old name is still expected right after the reply, which shows that the label waits for
    // the effect although the data has already changed.
    EXPECT_EQ(label("skillName0"), "Power Lv.1");
    frames.advanceTime(0.6);
    EXPECT_EQ(label("skillName0"), "Fresh Lv.1");
    EXPECT_EQ(label("skillName1"), "Strike Lv.3");
    // The locks stay, and the price is worked out again from what is left.
    EXPECT_TRUE(skills->isSlotLocked(1));
    // The 1 locker left cannot pay the 2 for the lock that is still set, so no lockers are used
    // and the next reset doubles from 10 to 20.
    EXPECT_EQ(label("lockerCount"), "0/1");
    EXPECT_EQ(label("resetCost"), "20");
}

// Here the test server's skill service works out the answer itself. Slot 0 is the passive skill, 1
// and 2 are the two active ones, 3 is the lead and 4 the legend, so locks on 0 and 3 must spare
// the passive and the lead skill.
TEST_F(MenuUpdateSkillTest, TheWorldRedrawsEveryUnlockedSlot) {
    open();
    toReset();
    lock(0);
    lock(3);
    ASSERT_TRUE(press(skills, "btnConfirmRefresh"));
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return current().MaxActiveSkills[0].Id == squadtest::kRedrawn; }));
    EXPECT_EQ(current().MaxPassiveSkills[0].Id, squadtest::kPassive);
    EXPECT_EQ(current().MaxActiveSkills[1].Id, squadtest::kRedrawn);
    EXPECT_EQ(current().MaxLeadSkills[0].Id, squadtest::kLead);
    EXPECT_EQ(current().MaxLegendSkills[0].Id, squadtest::kRedrawn);
}

// The parameter is the result code the server gives in its reply, one positive and one negative.
class RefusedResetTest : public MenuUpdateSkillTest, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedResetTest, ChangesNothing) {
    world.scriptResult(12002, static_cast<int8_t>(GetParam()), "no");
    open();
    toReset();
    ASSERT_TRUE(press(skills, "btnConfirmRefresh"));
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(12002).size() == 1; }));
    // A refusal has to end the wait as well, or the screen would stay without touch.
    ASSERT_TRUE(pumpUntil([&] { return skills->getWebLockCount() == 0; }));
    // Runs past the half second after which a successful reset renames its slots, so a late rename
    // would be noticed.
    frames.advanceTime(0.6);
    EXPECT_EQ(user().HardMoney, 100);
    EXPECT_EQ(user().SkillLocker, 3);
    EXPECT_EQ(current().MaxPassiveSkills[0].Id, squadtest::kPassive);
    EXPECT_EQ(teamCard().MaxPassiveSkills[0].Id, squadtest::kPassive);
    EXPECT_EQ(label("skillName0"), "Power Lv.1");
    EXPECT_FALSE(shown("parEffect0"));
}

INSTANTIATE_TEST_SUITE_P(Results, RefusedResetTest, ::testing::Values(3, -5));

// The confirmation receives the stored level 2, not the 3 shown on the label, and the bare name
// without "Lv.3". It reports back to this same screen, compared here as its SkillUpdateDelegate
// base.
TEST_F(MenuUpdateSkillTest, LevelUpOpensTheConfirmationForTheSlot) {
    open();
    ASSERT_TRUE(press(skills, "btnUpdate1"));
    auto* confirm = dynamic_cast<ferv::MenuUpdateSkillConfirm*>(top());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getSkillType(), 1);
    EXPECT_EQ(confirm->getSkillId(), squadtest::kActiveA);
    EXPECT_EQ(confirm->getSkillLevel(), 2);
    EXPECT_EQ(confirm->getSkillName(), "Strike");
    EXPECT_EQ(confirm->getDelegate(), static_cast<ferv::SkillUpdateDelegate*>(skills));
}

TEST_F(MenuUpdateSkillTest, ASlotWithoutASkillOpensNoConfirmation) {
    ks::Player card = baseCard();
    // Only the Max list is emptied. The rank still opens slot 3, so its level-up button can be
    // tapped with no skill behind it.
    card.MaxLeadSkills.clear();
    putCard(card);
    open();
    // Capturing starts after the screen has opened, so the single line expected below comes from
    // the tap.
    testsupport::LogCapture log;
    ASSERT_TRUE(press(skills, "btnUpdate3"));
    EXPECT_EQ(top(), skills);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(MenuUpdateSkillTest, BackCarriesTheCurrentCardIntoTheSquadWithAFlip) {
    open();
    // Changes the current player alone; the squad's copy stays at level 2 until the way back
    // carries the card over.
    current().MaxActiveSkills[0].__set_Level(3);
    ASSERT_TRUE(press(skills, "btnBack"));
    EXPECT_EQ(teamCard().MaxActiveSkills[0].Level, 3);
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
    // During the flip the running scene is the transition itself; the squad screen takes its place
    // once the half second below has passed.
    EXPECT_NE(dynamic_cast<engine::TransitionZoomFlipX*>(
                  engine::Director::getInstance()->getRunningScene()),
              nullptr);
    frames.advanceTime(0.5);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), screen);
}

TEST_F(MenuUpdateSkillTest, BackAddsNoCardTheSquadLacks) {
    open();
    // The squad is emptied while the screen is open, so the current card has no entry to go back
    // to. Writing it with the map's [] would quietly create one.
    ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.clear();
    ASSERT_TRUE(press(skills, "btnBack"));
    EXPECT_TRUE(ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.empty());
}

}  // namespace
