/*
 * Checks how the set of unfinished tutorial steps is written to a byte string and read back. The
 * static map s_tutorialIds holds the pending steps; its value is the id of the first step of the
 * pair, or -1 for a first step. Counting bits from the lowest of the first byte, bit n stands for
 * the id (n + 1) * 10000, and a set bit means pending. As the registry's state is static, the
 * fixture seeds it anew around each test.
 */
#include <string>

#include <gtest/gtest.h>

#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkTutorialDelegate.h"

using QuorvelLib::TutorialRegistry;

namespace {

// Only the calls of onFinish() matter here; the other methods are stubs the interface asks for.
class CountingDelegate : public QuorvelLib::ZelkTutorialDelegate {
public:
    void onSwitchStep(int, int) override {}
    std::string onFormatString(const std::string& text) override { return text; }
    void onInitCCB(QuorvelLib::Actor*) override {}
    void onFinish() override { ++finished; }
    int finished = 0;
};

// Builds the string byte by byte, because a plain string literal would end at its first zero byte.
std::string bytes(std::initializer_list<unsigned char> values) {
    std::string s;
    for (unsigned char v : values) s.push_back(static_cast<char>(v));
    return s;
}

class TutorialFlagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptied before seeding, so no id added by another test can stay behind.
        TutorialRegistry::s_tutorialIds.clear();
        TutorialRegistry::seedTutorialIds();
        TutorialRegistry::s_tutorialDelegate = &delegate;
    }
    void TearDown() override {
        // The delegate is a member of the fixture and dies with it, so the static pointer must not
        // outlive the test.
        TutorialRegistry::s_tutorialDelegate = nullptr;
        TutorialRegistry::s_tutorialIds.clear();
        TutorialRegistry::seedTutorialIds();
        TutorialRegistry::enableTutorial(false);
    }
    // Uses count(), since operator[] would insert the id that is being asked for.
    bool pending(int id) const { return TutorialRegistry::s_tutorialIds.count(id) == 1; }

    CountingDelegate delegate;
};

TEST_F(TutorialFlagsTest, SeededSetHoldsTwentySixStepsInPairs) {
    EXPECT_EQ(26u, TutorialRegistry::s_tutorialIds.size());
    // 20000 opens a pair and has no partner before it, while 30000 names 20000 as its first step.
    EXPECT_EQ(-1, TutorialRegistry::s_tutorialIds[20000]);
    EXPECT_EQ(20000, TutorialRegistry::s_tutorialIds[30000]);
    EXPECT_EQ(260000, TutorialRegistry::s_tutorialIds[270000]);
    EXPECT_FALSE(pending(10000));
    EXPECT_FALSE(pending(280000));
}

TEST_F(TutorialFlagsTest, FlagsOfTheFullAndTheEmptySet) {
    // Bit 0 would be 10000, which isn't in the set, so the first byte is 0xFE. Bits 1 to 26 are
    // the 26 seeded steps from 20000 to 270000.
    EXPECT_EQ(bytes({0xFE, 0xFF, 0xFF, 0xFF}), TutorialRegistry::getTutorialFlags());
    TutorialRegistry::s_tutorialIds.clear();
    // The top five bits, 27 to 31, belong to no seeded step and are written as set, which leaves
    // 0xF8 in the last byte even when nothing is pending.
    EXPECT_EQ(bytes({0x00, 0x00, 0x00, 0xF8}), TutorialRegistry::getTutorialFlags());
}

TEST_F(TutorialFlagsTest, IdsWithoutABitAreLeftOut) {
    TutorialRegistry::s_tutorialIds.clear();
    TutorialRegistry::s_tutorialIds[5000] = -1;    // below the first bit
    TutorialRegistry::s_tutorialIds[400000] = -1;  // past the four bytes
    TutorialRegistry::s_tutorialIds[50000] = -1;   // bit 4
    // 50000 / 10000 - 1 = 4, so only 0x10 is set in the first byte. The id 400000 would be bit 39,
    // in a fifth byte that isn't written.
    EXPECT_EQ(bytes({0x10, 0x00, 0x00, 0xF8}), TutorialRegistry::getTutorialFlags());
}

TEST_F(TutorialFlagsTest, SettingFlagsFinishesStepsWithZeroBits) {
    struct Case {
        std::string flags;
        std::vector<int> removed;
    } cases[] = {
        {bytes({0xFE, 0xFF, 0xFF, 0xFF}), {}},
        // Bit 2 is 30000, which also finishes its pair 20000.
        {bytes({0xFA, 0xFF, 0xFF, 0xFF}), {20000, 30000}},
        // Bit 1 is 20000 alone.
        {bytes({0xFC, 0xFF, 0xFF, 0xFF}), {20000}},
        // Byte 3 bits 0 to 2: 250000, 260000, 270000 (270000 pairs with 260000).
        {bytes({0xFF, 0xFF, 0xFF, 0xFB}), {260000, 270000}},
        // A short string touches only the steps of its bytes.
        {bytes({0x00}), {20000, 30000, 40000, 50000, 60000, 70000, 80000}},
        {std::string(), {}},
    };
    for (const auto& c : cases) {
        // The set is empty here, yet 26 less the removed steps are expected. setTutorialFlags()
        // thus starts from the full seeded set, whatever was pending before.
        TutorialRegistry::s_tutorialIds.clear();
        TutorialRegistry::setTutorialFlags(c.flags);
        EXPECT_EQ(26u - c.removed.size(), TutorialRegistry::s_tutorialIds.size());
        for (int id : c.removed) EXPECT_FALSE(pending(id)) << id;
    }
    // Reading flags restores a state and isn't the player finishing a step, so the delegate hears
    // nothing.
    EXPECT_EQ(0, delegate.finished);
}

TEST_F(TutorialFlagsTest, FlagsRoundTrip) {
    TutorialRegistry::tutorialfinished(50000, false);
    TutorialRegistry::tutorialfinished(130000, false);
    std::string flags = TutorialRegistry::getTutorialFlags();
    auto before = TutorialRegistry::s_tutorialIds;
    TutorialRegistry::setTutorialFlags(flags);
    EXPECT_EQ(before, TutorialRegistry::s_tutorialIds);
}

TEST_F(TutorialFlagsTest, VeryLongFlagsStopAtTheLastRepresentableStep) {
    // 100000 bytes are 800000 bits, and the id of the last one would be 8000000000, more than a
    // 32-bit int can hold. Reading has to stop before that, with each seeded step finished.
    TutorialRegistry::setTutorialFlags(std::string(100000, '\0'));
    EXPECT_TRUE(TutorialRegistry::s_tutorialIds.empty());
}

TEST_F(TutorialFlagsTest, FinishingNotifiesOnceAndOnlyForPendingSteps) {
    TutorialRegistry::tutorialfinished(30000, true);
    EXPECT_EQ(1, delegate.finished);
    EXPECT_FALSE(pending(30000));
    EXPECT_FALSE(pending(20000));
    // 30000 is already gone and 10000 was never pending, so neither call may reach the delegate.
    TutorialRegistry::tutorialfinished(30000, true);
    TutorialRegistry::tutorialfinished(10000, true);
    EXPECT_EQ(1, delegate.finished);
    // A first step leaves its second step pending.
    TutorialRegistry::tutorialfinished(40000, false);
    EXPECT_TRUE(pending(50000));
    EXPECT_EQ(1, delegate.finished);
}

TEST_F(TutorialFlagsTest, SwitchSetsTheMainStep) {
    TutorialRegistry::enableTutorial(true);
    EXPECT_TRUE(TutorialRegistry::s_enableTutorial);
    EXPECT_EQ(10000, TutorialRegistry::s_crtTutorialStep);
    // Switching off also takes back the current step, with -1 for none.
    TutorialRegistry::enableTutorial(false);
    EXPECT_EQ(-1, TutorialRegistry::s_crtTutorialStep);
}

}  // namespace
