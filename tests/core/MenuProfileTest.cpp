// The profile card against the game world: the binding nodes, the numbers
// and bars it shows (a value above its maximum, a level the experience
// table lacks), the name kept from the layout when the user has none, the
// strength of the current formation, the avatar's sources and where its
// buttons lead.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ScreenBaseFixture.h"
#include "core/home/MenuChangeNickName.h"
#include "core/home/MenuChooseAvatar.h"
#include "core/home/MenuConfig.h"
#include "core/home/MenuProfile.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "tools/testserver/ProfileServices.h"

namespace {

namespace ks = kickvale::structs;

// Opens the profile card on a game world whose user and global values SetUp has filled with known
// numbers, so a test can compare labels, bar lengths and the screen on top with worked-out
// results. What the card should show is set before open(); what a button reads when pressed is set
// after it. The helpers read the card that open() last stored in profile, so they need open()
// first.
class MenuProfileTest : public screenbase::ScreenBaseFixture {
protected:
    void SetUp() override {
        ScreenBaseFixture::SetUp();
        ks::structGlobalVals& globals = data()->getGlobalVals();
        globals.__set_ChangeNameCostHardMoney(40);
        globals.__set_HardMoneyGotByBind(30);
        // The table is indexed by level from 0, so level 3 needs 40 experience and levels outside
        // 0 to 3 have no entry.
        globals.__set_UserLevelExp({0, 10, 20, 40});
        user().__set_Level(3);
        user().__set_Exp(10);
        user().__set_Energy(50);
        user().__set_EnergyMax(100);
        user().__set_InviteCode("INV-7");
        user().__set_Fans(1234);
        user().__set_HardMoney(100);
    }
    // The global data is a shared instance that outlives the test, so its values are put back to
    // defaults here; otherwise the costs and the level table would carry over into later tests.
    void TearDown() override {
        profile = nullptr;
        data()->setGlobalVals(ks::structGlobalVals());
        ScreenBaseFixture::TearDown();
    }
    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }

    void open() {
        profile = push(ferv::MenuProfile::create());
        ASSERT_NE(profile, nullptr);
        frames.step();
        // The overlay's entry calls are answered from the world's user: let
        // them land before a test sets what its press reads.
        drain();
    }
    // A control that is missing counts as hidden, so only a true result proves that the layout has
    // it.
    bool visible(const char* control) const {
        engine::Node* node = profile->getControlByName(control);
        return node != nullptr && node->isVisible();
    }
    // Returns -1 for a missing control or one that is not a progress bar, which no expected length
    // can equal, since an empty bar is 0.
    float bar(const char* control) const {
        auto* node = profile->getControlByName<QuorvelLib::ZelkProgressBar>(control);
        return node != nullptr ? node->getLength() : -1.f;
    }
    // Taps through the touch helper rather than calling the handler, then runs six frames so that
    // the screen or dialog it opens is in place when the caller looks.
    void press(const char* control) {
        engine::Node* node = profile->getControlByName(control);
        ASSERT_NE(node, nullptr) << control;
        taps.tapNode(node);
        frames.step(6);
    }

    // Borrowed, not retained: it names the latest card and is stale once that card has been
    // closed, until the next open().
    ferv::MenuProfile* profile = nullptr;
};

TEST_F(MenuProfileTest, BindingNodesFollowTheAccountId) {
    // Each state needs a card of its own, so the first is closed and given two frames to go before
    // the account id changes and the next one opens.
    for (bool bound : {true, false}) {
        data()->getAccountSystem().ActiveLoginInfo.__set_AccountId(bound ? kAccountId : "");
        open();
        EXPECT_EQ(visible("hasBind"), bound);
        EXPECT_EQ(visible("btnGotoConfig"), bound);
        EXPECT_EQ(visible("nodeBind"), !bound);
        EXPECT_EQ(visible("btnBind"), !bound);
        profile->onBack(nullptr);
        frames.step(2);
    }
}

TEST_F(MenuProfileTest, ShowsTheUsersNumbers) {
    open();
    EXPECT_EQ(labelOf(profile, "cost"), "40");
    EXPECT_EQ(labelOf(profile, "bonus"), "30");
    EXPECT_EQ(labelOf(profile, "inviteCode"), "INV-7");
    EXPECT_EQ(labelOf(profile, "level"), "3");
    // The experience needed is the table's entry at the level itself.
    EXPECT_EQ(labelOf(profile, "exp"), "10 / 40");
    // The full bar is 120 long, so 10 of 40 gives 30.
    EXPECT_FLOAT_EQ(bar("expBar"), 120.f * 10.f / 40.f);
    EXPECT_EQ(labelOf(profile, "energy"), "50 / 100");
    // The full bar is 150 long, so 50 of 100 gives 75.
    EXPECT_FLOAT_EQ(bar("energyBar"), 75.f);
    EXPECT_EQ(labelOf(profile, "fans"), "1234");
    EXPECT_NE(profile->getSoftMoneyWidget(), nullptr);
    EXPECT_NE(profile->getHardMoneyWidget(), nullptr);
}

// One row of user values with the texts and bar lengths they must give. The texts show the raw
// numbers, while the lengths stop at 120 for experience and 150 for energy.
struct BarCase {
    const char* name;
    int16_t level;
    int32_t exp;
    int32_t energy;
    int16_t energyMax;
    std::string expText;
    float expBar;
    std::string energyText;
    float energyBar;
};

// GoogleTest finds this by argument lookup and prints the row's name in failures instead of its
// bytes.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class ProfileBarTest : public MenuProfileTest, public ::testing::WithParamInterface<BarCase> {};

// The row overwrites the four values from SetUp before the card opens; the level table from SetUp
// stays in force.
TEST_P(ProfileBarTest, BarsAreCappedAndNeverDivideByZero) {
    const BarCase& c = GetParam();
    user().__set_Level(c.level);
    user().__set_Exp(c.exp);
    user().__set_Energy(c.energy);
    user().__set_EnergyMax(c.energyMax);
    open();
    EXPECT_EQ(labelOf(profile, "exp"), c.expText);
    EXPECT_FLOAT_EQ(bar("expBar"), c.expBar);
    EXPECT_EQ(labelOf(profile, "energy"), c.energyText);
    EXPECT_FLOAT_EQ(bar("energyBar"), c.energyBar);
}

// Energy 120 of 100 would be 180 long and is held at 150. Levels 9 and -1 fall outside the table,
// so the experience needed is 0: with 5 experience the bar is full, with 0 it is empty. A zero
// energy maximum follows the same rule, 10 giving 150 and 0 giving 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileBarTest,
    ::testing::Values(BarCase{"EnergyAboveItsMaximum", 3, 10, 120, 100, "10 / 40", 30.f,
                              "120 / 100", 150.f},
                      BarCase{"LevelBeyondTheTable", 9, 5, 0, 100, "5 / 0", 120.f, "0 / 100", 0.f},
                      BarCase{"NoExperienceNoMaximum", 9, 0, 0, 0, "0 / 0", 0.f, "0 / 0", 0.f},
                      BarCase{"NegativeLevel", -1, 5, 10, 0, "5 / 0", 120.f, "10 / 0", 150.f}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuProfileTest, AnEmptyNameKeepsTheLayoutsText) {
    user().__set_Name("");
    open();
    EXPECT_EQ(labelOf(profile, "name"), "Coach");
    profile->onBack(nullptr);
    frames.step(2);
    // The second half shows that a real name does replace the layout's text.
    user().__set_Name("Night Owl");
    open();
    EXPECT_EQ(labelOf(profile, "name"), "Night Owl");
}

TEST_F(MenuProfileTest, StrengthIsTheCurrentFormationsOrZeroWithoutIt) {
    ks::Userteam& team = data()->getUserTeam();
    ks::Player forward;
    forward.__set_PlayerId(5);
    forward.__set_Level(0);
    forward.__set_UpRate(100);
    forward.__set_LFR(1);
    team.Players[5] = forward;
    ks::TeamFormation formation;
    // The formation's own id differs from its key 7 in the map on purpose of the lookup: the
    // current formation id is matched with the key, not with this 2.
    formation.__set_FormationId(2);
    formation.TeamPositions.position2players = {{140, 5}};
    team.Formations[7] = formation;
    // Taken from the game's own calculation, so the test checks which formation is chosen and not
    // the formula. It must be above zero, or the result could not be told from the missing
    // formation's 0.
    const int expected = data()->getTeamStrength(team, formation);
    ASSERT_GT(expected, 0);

    team.__set_CurrentFormationId(7);
    open();
    EXPECT_EQ(labelOf(profile, "strength"), std::to_string(expected));
    profile->onBack(nullptr);
    frames.step(2);

    // Nothing was stored under 8, so the card has no formation to measure.
    team.__set_CurrentFormationId(8);
    open();
    EXPECT_EQ(labelOf(profile, "strength"), "0");
}

TEST_F(MenuProfileTest, TheAvatarComesFromThreeSourcesUnderItsOwnName) {
    user().__set_Profile("face_7");
    open();
    auto* image = profile->getControlByName<QuorvelLib::ZelkWebImage>("avatar:avatar");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getBoundleFilePath(), "res/images/profiles/face_7");
    EXPECT_EQ(image->getUrl(), world.baseUrl() + "/ferv/playerProfile/face_7");
    // Only part of the local path is compared, because what stands before it is not fixed by the
    // test.
    EXPECT_NE(image->getLocalFilePath().find("datas/res/images/profiles/face_7"),
              std::string::npos);
}

TEST_F(MenuProfileTest, TheNicknameIsOfferedOnlyToThoseWhoCanPay) {
    open();
    // One below the cost of 40, and set after open() so that the answers to the entry calls cannot
    // overwrite it. The refusal must leave the card on top once its dialog is closed.
    user().__set_HardMoney(39);
    press("btnChangeName");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(labelOf(dialog(), "msg"), "T163");
    ASSERT_TRUE(tapDialogButton(0));
    EXPECT_EQ(top(), profile);

    // Exactly the cost is enough: the limit is inclusive.
    user().__set_HardMoney(40);
    press("btnChangeName");
    EXPECT_TRUE(topIs<ferv::MenuChangeNickName>());
}

TEST_F(MenuProfileTest, BindingLeadsToTheSettings) {
    // Without an account id the bind button is visible and can be tapped.
    data()->getAccountSystem().ActiveLoginInfo.__set_AccountId("");
    open();
    press("btnBind");
    EXPECT_TRUE(topIs<ferv::MenuConfig>());
}

TEST_F(MenuProfileTest, TheAvatarOpensTheChooserAboveTheCard) {
    testserver::ProfileServices profiles(world);
    open();
    const size_t depth = QuorvelLib::Director::getSceneStack().size();
    press("btnAvatar");
    EXPECT_TRUE(topIs<ferv::MenuChooseAvatar>());
    // One more scene than before means that the chooser was pushed over the card and did not
    // replace it.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), depth + 1);
    // Lets the chooser's pending calls finish while the profile services, a local of this test,
    // still exist.
    drain();
}

}  // namespace
