/*
 * Checks how flat achievement rows become a tree of groups, achievements and star levels, and how
 * lock flags are then laid over it. Most cases share one manager that lives as long as the
 * process, so the fixture empties its tree before and after each test. Rows go in first, flags
 * second, and the helpers then read the tree by group, type and id. The last part works on a
 * separate manager of a derived kind and checks that calls through the base reach it.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "achievement_types.h"
#include "core/state/AchievementManager.h"
#include "support/LogCapture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::AchievementManager;

// The id is wider than the group and type, so a test can pass one that does not fit 16 bits. Text
// and rewards are derived from the arguments and can be told apart: star 3 pays 300 soft and 3
// hard money, and id 12 reads "level 12".
ks::AchievementRow row(int32_t id, int16_t group, int16_t type, int8_t star,
                       const std::string& groupName = "g", const std::string& typeName = "t") {
    ks::AchievementRow r;
    r.__set_ID(id);
    r.__set_GroupID(group);
    r.__set_GroupName(groupName);
    r.__set_TypeID(type);
    r.__set_TypeName(typeName);
    r.__set_StarLevel(star);
    r.__set_Brief("level " + std::to_string(id));
    r.__set_FinishCondition("result = true");
    r.__set_ProgressExpression("v = 1 m = 2");
    r.__set_BonusSoftMoney(100 * star);
    r.__set_BonusHardMoney(static_cast<int16_t>(star));
    return r;
}

// Loading rows adds to what the shared manager holds, so a tree left from another test would show
// up in the ids and counts here.
class AchievementManagerTest : public ::testing::Test {
protected:
    void SetUp() override { tree().setAchievementSystem(ks::AchievementSystem()); }
    void TearDown() override { tree().setAchievementSystem(ks::AchievementSystem()); }
    static AchievementManager& tree() { return *AchievementManager::sharedAchievementManager(); }
    // Returns the keys in the order the tree keeps them, so a comparison checks order as well as
    // content. A missing group or type throws from at() and fails the test.
    static std::vector<int16_t> starIds(int16_t group, int16_t type) {
        std::vector<int16_t> ids;
        for (const auto& star : tree()
                                    .getAchievementSystem()
                                    .AchievementGroups.at(group)
                                    .Achievements.at(type)
                                    .StarAchievements)
            ids.push_back(star.first);
        return ids;
    }
    // Hands out a reference into the shared tree, so it must not be kept across a call that
    // replaces the tree.
    static const ks::StarAchievement& star(int16_t group, int16_t type, int16_t id) {
        return tree()
            .getAchievementSystem()
            .AchievementGroups.at(group)
            .Achievements.at(type)
            .StarAchievements.at(id);
    }
};

TEST_F(AchievementManagerTest, RowsLandInTheirGroupAndAchievementOrderedByIdWithTheirFieldsMapped) {
    // The ids come in as 12, 10, 11 to show that the order of the result does not depend on the
    // order of the rows.
    tree().initAchievementSystem(
        {row(12, 1, 4, 3), row(10, 1, 4, 1), row(11, 1, 4, 2), row(20, 2, 9, 1, "other", "kind")});
    EXPECT_EQ(starIds(1, 4), (std::vector<int16_t>{10, 11, 12}));
    EXPECT_EQ(starIds(2, 9), (std::vector<int16_t>{20}));
    const ks::StarAchievement& third = star(1, 4, 12);
    EXPECT_EQ(third.ID, 12);
    EXPECT_EQ(third.Star, 3);
    EXPECT_EQ(third.Description, "level 12");
    EXPECT_EQ(third.ContitionScript, "result = true");
    EXPECT_EQ(third.PercentScript, "v = 1 m = 2");
    EXPECT_EQ(third.BonusSoftMoney, 300);
    EXPECT_EQ(third.BonusHardMoney, 3);
    const auto& group = tree().getAchievementSystem().AchievementGroups.at(2);
    EXPECT_EQ(group.ID, 2);
    EXPECT_EQ(group.Name, "other");
    EXPECT_EQ(group.Achievements.at(9).ID, 9);
    EXPECT_EQ(group.Achievements.at(9).Name, "kind");
}

// Names belong to the group and achievement and stay as first given, while a star level is
// replaced as a whole. Row 10 comes back without its unlocked flag, so the flag is lost, and row
// 11, absent from the second call, remains.
TEST_F(AchievementManagerTest, ALaterCallAddsKeepsFirstNamesAndReplacesAStarLevelWhole) {
    ks::AchievementRow unlocked = row(10, 1, 4, 1, "first", "first type");
    unlocked.__set_IsUnlocked(true);
    tree().initAchievementSystem({unlocked, row(11, 1, 4, 2)});
    ks::AchievementRow again = row(10, 1, 4, 1, "renamed", "renamed type");
    again.__set_Brief("new text");
    tree().initAchievementSystem({again, row(30, 3, 1, 1)});
    const auto& groups = tree().getAchievementSystem().AchievementGroups;
    EXPECT_EQ(groups.at(1).Name, "first");
    EXPECT_EQ(groups.at(1).Achievements.at(4).Name, "first type");
    EXPECT_EQ(starIds(1, 4), (std::vector<int16_t>{10, 11})) << "rows of the first call stay";
    EXPECT_EQ(star(1, 4, 10).Description, "new text");
    EXPECT_FALSE(star(1, 4, 10).IsUnlocked) << "the flags go with the replacing row";
    EXPECT_EQ(groups.count(3), 1u);
}

TEST_F(AchievementManagerTest, AnIdBeyondSixteenBitsIsKeptUnderItsNarrowedValue) {
    tree().initAchievementSystem({row(32768 + 5, 1, 1, 1)});
    // 32773 does not fit a signed 16-bit value and wraps to 32773 - 65536 = -32763. Both the key
    // and the stored ID take that value.
    const int16_t narrowed = static_cast<int16_t>(32768 + 5);
    EXPECT_EQ(starIds(1, 1), (std::vector<int16_t>{narrowed}));
    EXPECT_EQ(star(1, 1, narrowed).ID, narrowed);
}

// 40000 narrows to 40000 - 65536 = -25536, the id already held. The two rows belong to different
// achievements, so the check must look beyond a single one. The second row is still stored, and
// the log names the id as it was before narrowing.
TEST_F(AchievementManagerTest, ANarrowedIdThatMeetsAHeldOneIsLogged) {
    testsupport::LogCapture log;
    tree().initAchievementSystem({row(-25536, 1, 1, 1), row(40000, 1, 2, 1)});
    EXPECT_EQ(starIds(1, 2), (std::vector<int16_t>{-25536}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("40000"), std::string::npos) << log.lines()[0];
    // An id that needs no narrowing is never taken for a collision.
    tree().initAchievementSystem({row(7, 1, 1, 1), row(7, 1, 1, 2)});
    EXPECT_EQ(log.lines().size(), 1u);
}

// A flag's presence unlocks the level and its value tells whether the reward was collected. Id 999
// matches no level and changes nothing.
TEST_F(AchievementManagerTest, LockFlagsUnlockListedLevelsAndOnlyUncollectedOnesCount) {
    EXPECT_EQ(tree().getUnlockedAchievementCount(), 0) << "an empty tree";
    ks::AchievementRow collected = row(13, 1, 5, 1);
    collected.__set_IsUnlocked(true);
    collected.__set_HasReceiveReward(true);
    tree().initAchievementSystem({row(10, 1, 4, 1), row(11, 1, 4, 2), row(12, 1, 4, 3), collected});
    tree().setLockFlags({{10, false}, {11, true}, {999, false}});
    EXPECT_TRUE(star(1, 4, 10).IsUnlocked);
    EXPECT_FALSE(star(1, 4, 10).HasReceiveReward);
    EXPECT_TRUE(star(1, 4, 11).IsUnlocked);
    EXPECT_TRUE(star(1, 4, 11).HasReceiveReward);
    EXPECT_FALSE(star(1, 4, 12).IsUnlocked) << "an id absent from the flags keeps its own";
    EXPECT_TRUE(star(1, 5, 13).HasReceiveReward);
    // Levels 11 and 13 are unlocked but collected, and 12 is locked, which leaves 10.
    EXPECT_EQ(tree().getUnlockedAchievementCount(), 1) << "only level 10 waits to be collected";
}

// A manager of another kind stands in through the base: its operations are
// reached through the base and it goes with its own destructor.
class RecordingManager : public AchievementManager {
public:
    // The list is borrowed and written to even by the destructor, so it must outlive the manager.
    explicit RecordingManager(std::vector<std::string>* calls) : calls_(calls) {}
    ~RecordingManager() override { calls_->push_back("destroyed"); }
    // Records the call and then passes it on, so the base still does the work and its results can
    // be checked too.
    ks::AchievementSystem& getAchievementSystem() override {
        calls_->push_back("get system");
        return AchievementManager::getAchievementSystem();
    }
    void setAchievementSystem(const ks::AchievementSystem& system) override {
        calls_->push_back("set system");
        AchievementManager::setAchievementSystem(system);
    }
    const Params& getAchievementParams() const override {
        // Allowed in a const method because the list is reached through a pointer, and the pointer
        // itself does not change.
        calls_->push_back("get params");
        return AchievementManager::getAchievementParams();
    }
    void setAchievementParams(const Params& params) override {
        calls_->push_back("set params");
        AchievementManager::setAchievementParams(params);
    }

private:
    std::vector<std::string>* calls_;
};

TEST(AchievementManagerOperationsTest, TheDeclaredOperationsAreReachedThroughTheBase) {
    // Declared before the manager, so it is destroyed after it.
    std::vector<std::string> calls;
    std::unique_ptr<AchievementManager> manager = std::make_unique<RecordingManager>(&calls);
    manager->setAchievementSystem(ks::AchievementSystem());
    manager->getAchievementSystem();
    manager->setAchievementParams({{"wins", 3.0}});
    EXPECT_EQ(manager->getAchievementParams().at("wins"), 3.0);
    // Destroyed here, before the comparison, so that the destructor's entry is already in the
    // list. It appears because the delete through the base type runs the derived destructor.
    manager.reset();
    EXPECT_EQ(calls, (std::vector<std::string>{"set system", "get system", "set params",
                                               "get params", "destroyed"}));
}

}  // namespace
