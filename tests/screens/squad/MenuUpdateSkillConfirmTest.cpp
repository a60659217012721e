// The skill level-up confirmation against the game world, opened from the
// skills screen as the user opens it: names at both levels, the effect lines
// with their values now and after, the price of the slot's kind, the checks
// before the call, the call itself and what its replies change.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/MenuUpdateSkillConfirm.h"
#include "skillUp_types.h"
#include "support/LogCapture.h"
#include "tests/screens/squad/SkillScreensFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuUpdateSkill;
using ferv::MenuUpdateSkillConfirm;
using squadtest::price;

// The confirmation is opened by pressing a button of the skills screen, so that screen lies below
// it and can be checked once the confirmation closes.
class MenuUpdateSkillConfirmTest : public squadtest::SkillScreensFixture {
protected:
    void SetUp() override {
        SkillScreensFixture::SetUp();
        ks::skillLevelCost costs;
        // Each list is indexed by the skill's level index, starting at 0. The kinds have different
        // prices, so a price taken from the wrong list shows up at once.
        costs.__set_PassiveSkill({price(100, 1), price(200, 2), price(300, 3)});
        costs.__set_ActiveSkill({price(10, 1), price(20, 2), price(30, 3)});
        costs.__set_LeadSkill({price(50, 5)});
        costs.__set_LegendSkill({price(70, 7)});
        globals().__set_SkillLevelCostDef(costs);
        // 1000 coins and 10 drugs cover the dearest cases, 100 coins and 7 drugs, so only the
        // tests that lower them run short.
        user().__set_SoftMoney(1000);
        user().__set_SkillDrug(10);
        skills = MenuUpdateSkill::create();
        ASSERT_NE(skills, nullptr);
        push(skills);
        // The pushed screen needs frames to enter before its buttons are pressed.
        frames.step(2);
    }
    void TearDown() override {
        // The pointer is cleared before the base tears down, so it does not outlive the screen.
        skills = nullptr;
        SkillScreensFixture::TearDown();
    }

    // Null comes back both when the button cannot be pressed and when something other than the
    // confirmation ends up on top.
    MenuUpdateSkillConfirm* openConfirm(int slot) {
        if (!press(skills, "btnUpdate" + std::to_string(slot))) return nullptr;
        frames.step(2);
        return dynamic_cast<MenuUpdateSkillConfirm*>(top());
    }
    // One effect line is joined as name, value now and value after, as in "power |6|8". The space
    // before the first bar belongs to the label's own text.
    static std::string line(MenuUpdateSkillConfirm* confirm, int i) {
        const std::string n = std::to_string(i);
        return labelOf(confirm, ("effect" + n).c_str()) + "|" +
               labelOf(confirm, ("crtVal" + n).c_str()) + "|" +
               labelOf(confirm, ("nextVal" + n).c_str());
    }
    // The level indexes of the slot's entries in both lists.
    static std::vector<int> levels(const ks::Player& card, int slot) {
        // A missing entry counts as -1, which differs from level index 0.
        auto of = [](const std::vector<ks::Skill>& list, size_t i) {
            return i < list.size() ? static_cast<int>(list[i].Level) : -1;
        };
        // Slots 1 and 2 share the active lists, at entries 0 and 1. The other slots each use the
        // first entry of their own lists.
        switch (slot) {
            case 0:
                return {of(card.PassiveSkills, 0), of(card.MaxPassiveSkills, 0)};
            case 1:
                return {of(card.ActiveSkills, 0), of(card.MaxActiveSkills, 0)};
            case 2:
                return {of(card.ActiveSkills, 1), of(card.MaxActiveSkills, 1)};
            case 3:
                return {of(card.LeadSkills, 0), of(card.MaxLeadSkills, 0)};
            default:
                return {of(card.LegendSkills, 0), of(card.MaxLegendSkills, 0)};
        }
    }

    MenuUpdateSkill* skills = nullptr;
};

// Names count levels from 1 while levelAfter is an index from 0: "Strike Lv.3" is index 2, and
// after the raise both the name's 4 and the index 3 mean the same level.
struct LevelUpCase {
    const char* name;
    int slot;
    std::string crtName, nextName;
    std::string coins, drugs;
    std::string timeline;
    std::vector<std::string> lines;
    int levelAfter;
};

class LevelUpTest : public MenuUpdateSkillConfirmTest,
                    public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(LevelUpTest, ShowsBothLevelsAndRaisesTheSlotInTheCurrentCard) {
    const LevelUpCase& c = GetParam();
    services->setPlayerStates({{squadtest::kCardId, 2}});
    // This is a copy, so it keeps the old levels for comparison after the current card changes.
    const ks::Player before = current();
    MenuUpdateSkillConfirm* confirm = openConfirm(c.slot);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(labelOf(confirm, "crtName"), c.crtName);
    EXPECT_EQ(labelOf(confirm, "nextName"), c.nextName);
    EXPECT_EQ(labelOf(confirm, "costCoin"), c.coins);
    EXPECT_EQ(labelOf(confirm, "costDrug"), c.drugs);
    EXPECT_EQ(timelineOf(confirm), c.timeline);
    for (size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(line(confirm, static_cast<int>(i)), c.lines[i]) << i;
    // The prices are read before the button is pressed, because the confirmation closes on success
    // and its pointer must not be used after that.
    const int coins = confirm->getCoin();
    const int drugs = confirm->getDrug();

    ASSERT_TRUE(press(confirm, "btnOk"));
    ASSERT_TRUE(pumpUntil([&] { return topIs<MenuUpdateSkill>(); }));
    const auto requests = world.requests<tr::skillUp::Request>(12001);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].TargetPlayerId, squadtest::kCardId);
    // The slot number, not the skill id.
    EXPECT_EQ(requests[0].SkillId, c.slot);
    // Both lists have to rise together; raising only one of them would leave the card's two levels
    // apart.
    EXPECT_EQ(levels(current(), c.slot), (std::vector<int>{c.levelAfter, c.levelAfter}));
    // This matters most for slots 1 and 2: raising one entry of the shared active lists must not
    // touch the other.
    for (int other = 0; other < 5; ++other) {
        if (other != c.slot) {
            EXPECT_EQ(levels(current(), other), levels(before, other)) << other;
        }
    }
    // For Strike this is 1000 - 30 = 970 coins, and below it 10 - 3 = 7 drugs.
    EXPECT_EQ(user().SoftMoney, 1000 - coins);
    EXPECT_EQ(user().SkillDrug, 10 - drugs);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getPlayerStates().at(squadtest::kCardId), 2);
    // The squad's copy waits for the skills screen to close.
    EXPECT_EQ(levels(teamCard(), c.slot), levels(before, c.slot));
    // Time is moved on first, so the slot is checked at its resting size.
    frames.advanceTime(0.6);
    EXPECT_EQ(skills->getControlByName("skill" + std::to_string(c.slot))->getScale(), 1.f);
    ASSERT_TRUE(press(skills, "btnBack"));
    EXPECT_EQ(levels(teamCard(), c.slot), (std::vector<int>{c.levelAfter, c.levelAfter}));
}

// Strike is at index 2, so it pays the third active price, 30 and 3. Dash is at index 0 of the
// same kind and pays 10 and 1. The number in the timeline's name equals the number of effect
// lines: three for Power, two for Strike and Dash, one for the others.
INSTANTIATE_TEST_SUITE_P(
    Slots, LevelUpTest,
    ::testing::Values(
        LevelUpCase{"PassiveAtIndex0",
                    0,
                    "Power Lv.1",
                    "Power Lv.2",
                    "100",
                    "1",
                    "effect3",
                    {"attack |10%|20%", "control |2|4", "speed |1|2"},
                    1},
        LevelUpCase{"FirstActiveAtIndex2",
                    1,
                    "Strike Lv.3",
                    "Strike Lv.4",
                    "30",
                    "3",
                    "effect2",
                    {"power |6|8", "chance |1|1"},
                    3},
        LevelUpCase{"SecondActiveRaisesTheSecondEntries",
                    2,
                    "Dash Lv.1",
                    "Dash Lv.2",
                    "10",
                    "1",
                    "effect2",
                    {"power |2|4", "chance |0|1"},
                    1},
        LevelUpCase{
            "Lead", 3, "Captain Lv.1", "Captain Lv.2", "50", "5", "effect1", {"lead |1|2"}, 1},
        LevelUpCase{
            "Legend", 4, "Legend Lv.1", "Legend Lv.2", "70", "7", "effect1", {"legend |1|2"}, 1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuUpdateSkillConfirmTest, AnActiveConfirmationLeavesThePassivePricesAlone) {
    // The whole price table is copied before any confirmation opens, so the last check catches a
    // change to any kind, not just to the two opened here.
    const ks::skillLevelCost costs = globals().SkillLevelCostDef;
    MenuUpdateSkillConfirm* active = openConfirm(1);
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(press(active, "btnBack"));
    frames.step(2);
    ASSERT_EQ(top(), skills);
    MenuUpdateSkillConfirm* passive = openConfirm(0);
    ASSERT_NE(passive, nullptr);
    // Both kinds have a first entry, but an active price in its place would read 10 instead of
    // 100.
    EXPECT_EQ(labelOf(passive, "costCoin"), "100");
    EXPECT_EQ(labelOf(passive, "costDrug"), "1");
    EXPECT_EQ(globals().SkillLevelCostDef, costs);
}

// A positive result is a refusal with a text from the server. The price must not be taken, and the
// card has to stay equal as a whole.
TEST_F(MenuUpdateSkillConfirmTest, APositiveResultIsShownAndChangesNothing) {
    world.scriptResult(12001, 4, "Not now");
    const ks::Player before = current();
    MenuUpdateSkillConfirm* confirm = openConfirm(1);
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(press(confirm, "btnOk"));
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    // Let the dialog enter.
    frames.step(2);
    EXPECT_EQ(labelOf(dialog(), "title"), "T110");
    EXPECT_EQ(labelOf(dialog(), "msg"), "Not now");
    EXPECT_EQ(dialog()->getButtonCodes(), std::vector<int>{40});
    EXPECT_EQ(current(), before);
    EXPECT_EQ(user().SoftMoney, 1000);
    EXPECT_EQ(user().SkillDrug, 10);
    ASSERT_TRUE(tapDialogButton(40));
    // Closing the dialog leads back to the open confirmation, so the user can try again, while the
    // skills screen below still shows the old level.
    EXPECT_EQ(top(), confirm);
    EXPECT_EQ(labelOf(skills, "skillName1"), "Strike Lv.3");
}

// Slot 1 costs 30 coins and 3 drugs. With 29 and 0 both are short, and the coin dialog wins. With
// 30 and 2 the coins are exactly enough, so only the drugs stop the call.
TEST_F(MenuUpdateSkillConfirmTest, ShortOfCoinsOrDrugsSendsNothing) {
    struct Case {
        const char* name;
        int coins, drugs;
        bool coinDialog;
        std::string riseUp;
    } cases[] = {
        {"coins short: the coin dialog comes first", 29, 0, true, ""},
        {"drugs short", 30, 2, false, "T162"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user().__set_SoftMoney(c.coins);
        user().__set_SkillDrug(c.drugs);
        MenuUpdateSkillConfirm* confirm = openConfirm(1);
        ASSERT_NE(confirm, nullptr);
        ASSERT_TRUE(press(confirm, "btnOk"));
        // The two shortages appear in different places: coins open a dialog above the
        // confirmation, drugs a message box that belongs to the confirmation itself.
        if (c.coinDialog) {
            ASSERT_NE(dialog(), nullptr);
            EXPECT_EQ(labelOf(dialog(), "msg"), "T161");
            EXPECT_EQ(dialog()->getButtonCodes(), (std::vector<int>{0, 120}));
            ASSERT_TRUE(tapDialogButton(0));
        } else {
            ASSERT_NE(confirm->getMessageBox(), nullptr);
            EXPECT_EQ(labelOf(confirm->getMessageBox(), "langMsg"), c.riseUp);
        }
        ASSERT_EQ(top(), confirm);
        // Each round closes its confirmation, so the next one opens with the new balance.
        ASSERT_TRUE(press(confirm, "btnBack"));
        frames.step(2);
    }
    drain();
    EXPECT_TRUE(world.callsTo(12001).empty());
}

TEST_F(MenuUpdateSkillConfirmTest, ALevelThePriceListLacksShowsNoPriceAndSendsNothing) {
    ks::Player card = baseCard();
    // The active list has three prices, for indexes 0 to 2, so index 3 has none. Only the entry in
    // the Max list is changed, which shows that the price is looked up by that level.
    card.MaxActiveSkills[0].__set_Level(3);
    putCard(card);
    MenuUpdateSkillConfirm* confirm = openConfirm(1);
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->hasPrice());
    EXPECT_EQ(labelOf(confirm, "costCoin"), "-");
    EXPECT_EQ(labelOf(confirm, "costDrug"), "-");
    // Capturing starts after the screen is open, so the single line counted comes from pressing
    // the button without a price.
    testsupport::LogCapture log;
    ASSERT_TRUE(press(confirm, "btnOk"));
    EXPECT_EQ(log.lines().size(), 1u);
    drain();
    EXPECT_TRUE(world.callsTo(12001).empty());
    EXPECT_EQ(top(), confirm);
}

}  // namespace
