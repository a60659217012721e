// The overlay's achievement check against the game world over loopback
// HTTP: the counters call, the condition scripts (real Lua in the sandboxed
// engine), the verification of the levels reached, the toasts, and what
// bounds the checks: merged requests, the achievement bit of the check's own
// replies, failing scripts, replies about ids never sent and a tree rebuilt
// while a reply is on its way.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OverlayFixture.h"
#include "core/base/ConfirmDialog.h"
#include "core/state/AchievementCheck.h"
#include "getAchievementParams_types.h"
#include "screens/shop/MenuVIP.h"
#include "support/LogCapture.h"
#include "tools/testserver/AchievementServices.h"
#include "verifyAchievements_types.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using testserver::Reply;

// Drives a check from both ends: a test installs a tree, scripts what the game world answers,
// calls checkAchievement and pumps frames. The counters reply fills the values that the scripts
// read through ASP, the ids whose scripts give true go out in the verify call, and its verdicts
// unlock levels and queue toasts. Results are then read from the requests the world received, from
// the overlay and from the shared tree. Since that tree belongs to a process-wide manager, each
// test installs its own before checking.
constexpr int kParams = ferv::NotificationScene::kAchievementParamsService;
constexpr int kVerify = ferv::NotificationScene::kVerifyAchievementsService;

// One level of the tree as a flat row. The id alone names the level in calls and verdicts; group
// and achievement only say where it hangs.
struct Star {
    int16_t group;
    int16_t achievement;
    int16_t id;
    std::string script;
    std::string description;
    bool unlocked = false;
};

// Indexing creates a group or achievement at its first mention, so rows with the same keys share
// it: {1, 1, 7} and {1, 1, 8} give one achievement with two levels. Each map key is also written
// into the record's own ID.
ks::AchievementSystem treeOf(const std::vector<Star>& stars) {
    ks::AchievementSystem tree;
    for (const Star& s : stars) {
        ks::AchievementGroup& group = tree.AchievementGroups[s.group];
        group.__set_ID(s.group);
        ks::Achievement& achievement = group.Achievements[s.achievement];
        achievement.__set_ID(s.achievement);
        ks::StarAchievement& star = achievement.StarAchievements[s.id];
        star.__set_ID(s.id);
        star.__set_ContitionScript(s.script);
        star.__set_Description(s.description);
        star.__set_IsUnlocked(s.unlocked);
    }
    return tree;
}

// The level of that id, or null.
const ks::StarAchievement* findStar(int16_t id) {
    // Searches the tree installed at the moment of the call. Look a level up again after useTree
    // instead of holding on to the pointer, because the old tree is replaced.
    const ks::AchievementSystem& tree =
        ferv::AchievementManager::sharedAchievementManager()->getAchievementSystem();
    for (const auto& group : tree.AchievementGroups)
        for (const auto& achievement : group.second.Achievements) {
            auto it = achievement.second.StarAchievements.find(id);
            if (it != achievement.second.StarAchievements.end()) return &it->second;
        }
    return nullptr;
}

class AchievementCheckTest : public coretest::OverlayFixture {
protected:
    AchievementCheckTest() : achievements(world) {}

    static void useTree(const std::vector<Star>& stars) {
        ferv::AchievementManager::sharedAchievementManager()->setAchievementSystem(treeOf(stars));
    }
    // Returns once the requests have reached the world, which says nothing about their replies.
    // Follow it with settle before looking at effects.
    bool waitCalls(int service, size_t count) {
        return pumpUntil([&] { return world.callsTo(service).size() >= count; });
    }
    // Until every reply sent so far has been handled.
    void settle() {
        // One round is not enough, because handling a counters reply can send a verify call whose
        // own reply then needs another drain and more frames.
        for (int i = 0; i < 3; ++i) {
            drain();
            frames.step(2);
        }
    }
    std::vector<std::vector<int16_t>> verifyLists() const {
        std::vector<std::vector<int16_t>> lists;
        for (const auto& request : world.requests<tr::verifyAchievements::Request>(kVerify))
            lists.push_back(request.AchievementIDList);
        return lists;
    }
    // The toasts in order: the one on screen, then the queue.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        // A toast on screen has already left the queue, so both places are needed for the full
        // order.
        if (live->isShowingInfo()) out.push_back(labelText("lblInfo"));
        for (const ferv::NotificationInfo& info : live->getInfoQueue()) out.push_back(info.text);
        return out;
    }
    // Also false for an id that is not in the tree; use findStar where a missing level must be
    // told from a locked one.
    static bool unlocked(int16_t id) {
        const ks::StarAchievement* star = findStar(id);
        return star != nullptr && star->IsUnlocked;
    }

    testserver::AchievementServices achievements;
};

// Both scripts would give true, so the missing verify call shows that unlocked levels are passed
// over. The counters are still fetched and stored.
TEST_F(AchievementCheckTest, ATreeWithEveryLevelUnlockedSendsNoVerification) {
    useTree({{1, 1, 10, "result = true", "a", true}, {1, 2, 11, "result = true", "b", true}});
    achievements.setParams({{"wins", 3}});
    live->checkAchievement();
    // The check runs in the background: no lock, no loading indicator.
    EXPECT_TRUE(live->getLockedRequests().empty());
    EXPECT_FALSE(live->isWebLoadingShown());
    EXPECT_TRUE(touchEnabled());
    ASSERT_TRUE(waitCalls(kParams, 1));
    settle();

    auto asked = world.requests<tr::getAchievementParams::Request>(kParams);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].UserId, testserver::GameWorld::kUserId);
    EXPECT_EQ(asked[0].ClientInfo.Token, kToken);
    EXPECT_EQ(ferv::AchievementManager::sharedAchievementManager()->getAchievementParam("wins"),
              3.0);
    EXPECT_TRUE(world.callsTo(kVerify).empty());
    EXPECT_TRUE(live->getAchievementCandidates().empty());
    EXPECT_TRUE(toasts().empty());
}

// With 12 wins and 25 goals, level 7 is reached (12 >= 10), and so is level 3 (25 > 20, and a
// counter the server never sent reads as 0). Level 5 is not (12 < 100), and level 8 is unlocked
// already. Ids go out in ascending order, so 3 comes before 7 although its group comes later.
TEST_F(AchievementCheckTest, TwoConfirmedLevelsGiveTwoToastsLowerIdFirst) {
    useTree({
        {1, 1, 7, "result = ASP('wins') >= 10", "Ten wins"},
        {1, 1, 8, "result = true", "Already had", true},
        {2, 4, 3, "result = ASP('goals') > 20 and ASP('nothing') == 0", "Twenty goals"},
        {2, 4, 5, "result = ASP('wins') >= 100", "A hundred wins"},
    });
    achievements.setParams({{"wins", 12}, {"goals", 25}});
    achievements.setReached({3, 7});
    live->checkAchievement();
    ASSERT_TRUE(waitCalls(kVerify, 1));
    settle();

    EXPECT_EQ(verifyLists(), (std::vector<std::vector<int16_t>>{{3, 7}}));
    EXPECT_EQ(live->getAchievementCandidates(), (std::vector<int16_t>{3, 7}));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Unlocked Twenty goals!", "Unlocked Ten wins!"}));
    EXPECT_TRUE(unlocked(3));
    EXPECT_TRUE(unlocked(7));
    EXPECT_FALSE(unlocked(5));
    EXPECT_TRUE(live->getAchievementModified());
    // Levels 3 and 7 from this check plus level 8, which was unlocked from the start.
    EXPECT_EQ(ferv::AchievementManager::sharedAchievementManager()->getUnlockedAchievementCount(),
              3);

    // The next check does not run the unlocked levels again.
    live->checkAchievement();
    ASSERT_TRUE(waitCalls(kParams, 2));
    settle();
    // Only level 5 is still locked and 12 wins do not reach it, so the second check has nothing to
    // verify and the count stays at one.
    EXPECT_EQ(world.callsTo(kVerify).size(), 1u);
}

TEST_F(AchievementCheckTest, VerdictsOnIdsNotSentOrRefusedUnlockNothing) {
    useTree({
        {1, 1, 3, "result = true", "Sent and confirmed"},
        {1, 1, 4, "result = true", "Sent and refused"},
        {1, 2, 9, "result = false", "Never sent"},
    });
    // The server confirms 3 and refuses 4. The extra verdicts claim 9, which is in the tree but
    // was not sent, and 42, which is not in the tree at all. A verdict counts only for an id that
    // this check sent.
    achievements.setReached({3});
    achievements.setExtraVerdicts({{9, true}, {42, true}});
    live->checkAchievement();
    ASSERT_TRUE(waitCalls(kVerify, 1));
    settle();

    EXPECT_EQ(verifyLists(), (std::vector<std::vector<int16_t>>{{3, 4}}));
    EXPECT_TRUE(unlocked(3));
    EXPECT_FALSE(unlocked(4));
    EXPECT_FALSE(unlocked(9));
    EXPECT_EQ(toasts(), std::vector<std::string>{"Unlocked Sent and confirmed!"});
    // The candidates remain the ids that were sent, whatever the verdicts said.
    EXPECT_EQ(live->getAchievementCandidates(), (std::vector<int16_t>{3, 4}));
}

// The bit in the first reply starts a second check. The reply to that one carries the bit as well
// but must not start a third, or the overlay would ask without end.
TEST_F(AchievementCheckTest, ACountersReplyWithTheAchievementBitStartsExactlyOneMoreCheck) {
    useTree({{1, 1, 3, "result = ASP('wins') > 0", "One win"}});
    achievements.setParams({{"wins", 1}});
    // Every counters reply carries the bit.
    achievements.setParamsResult(64);
    live->checkAchievement();
    ASSERT_TRUE(waitCalls(kParams, 2));
    settle();
    // Moves the clock on so that a check put off until later would also show up in the count.
    frames.advanceTime(1.0);
    settle();
    EXPECT_EQ(world.callsTo(kParams).size(), 2u);
    // Handled as success, each reply was evaluated.
    EXPECT_EQ(ferv::AchievementManager::sharedAchievementManager()->getAchievementParam("wins"),
              1.0);
    // Level 3 is reached both times but not confirmed, so it stays locked and each of the two
    // checks sends it again.
    EXPECT_EQ(world.callsTo(kVerify).size(), 2u);
}

// Here both kinds of reply carry the bit, so either could keep the chain going. The test allows up
// to three checks and then requires that the number stands still.
TEST_F(AchievementCheckTest, AServerThatAlwaysSetsTheBitCannotChainChecksForEver) {
    // A level the server never confirms is sent at every check.
    useTree({{1, 1, 3, "result = true", "Never confirmed"}});
    achievements.setParamsResult(64);
    achievements.setVerifyResult(64);
    live->checkAchievement();
    ASSERT_TRUE(waitCalls(kVerify, 1));
    settle();
    frames.advanceTime(1.0);
    settle();
    const size_t asked = world.callsTo(kParams).size();
    EXPECT_LE(asked, 3u);
    // With more time passed and no further request from a test, the count taken above must not
    // grow. The verify calls match it because each check sends the one unconfirmed level.
    frames.advanceTime(2.0);
    settle();
    EXPECT_EQ(world.callsTo(kParams).size(), asked);
    EXPECT_EQ(world.callsTo(kVerify).size(), asked);
}

// The first request goes out at once and the four that follow collapse into one waiting check,
// giving two counters calls instead of five.
TEST_F(AchievementCheckTest, ChecksAskedForWhileOneIsOnItsWayMergeIntoOne) {
    useTree({{1, 1, 3, "result = false", "Not yet"}});
    for (int i = 0; i < 5; ++i) live->checkAchievement();
    // A single response is outstanding right after the five requests, so the waiting check has not
    // been sent yet.
    EXPECT_EQ(live->getHttpResponceIds().size(), 1u);
    ASSERT_TRUE(waitCalls(kParams, 2));
    settle();
    EXPECT_EQ(world.callsTo(kParams).size(), 2u);
}

// Covers an endless loop, calls outside the sandbox, runaway memory and a syntax error, each next
// to scripts that work. One bad script must cost only its own level: 2 and 7 (12 == 12) are still
// evaluated and sent.
TEST_F(AchievementCheckTest, ScriptsThatFailLoopOrReachOutsideCountAsNotReached) {
    testsupport::LogCapture log;
    useTree({
        {1, 1, 1, "while true do end result = true", "loops"},
        {1, 1, 2, "result = true", "plain"},
        {1, 1, 3, "local f = io.open('/etc/passwd') result = true", "io"},
        {1, 1, 4, "os.execute('true') result = true", "os"},
        {1, 1, 5,
         "local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 4096) .. i end result = true",
         "memory"},
        {1, 1, 6, "result = (", "syntax"},
        {1, 1, 7, "result = ASP('wins') == 12", "counters"},
        {1, 1, 8, "local x = 1", "never sets the result"},
    });
    achievements.setParams({{"wins", 12}});
    achievements.setReached({2, 7});
    live->checkAchievement();
    ASSERT_TRUE(waitCalls(kVerify, 1));
    settle();

    EXPECT_EQ(verifyLists(), (std::vector<std::vector<int16_t>>{{2, 7}}));
    // Scripts that fail with an error leave one log line each. Level 8 runs to its end without
    // setting result, which is simply not reached and is not logged.
    for (int id : {1, 3, 4, 5, 6})
        EXPECT_EQ(log.count("achievement " + std::to_string(id) + ":"), 1u) << id;
    EXPECT_EQ(log.count("achievement 8:"), 0u);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Unlocked plain!", "Unlocked counters!"}));
}

// The ids sent belong to the first tree, while the verdicts must be applied to whichever tree is
// installed when the reply arrives.
TEST_F(AchievementCheckTest, AVerifyReplyAfterTheTreeWasRebuiltUnlocksTheNewEntries) {
    useTree({{1, 1, 2, "result = true", "old two"}, {1, 1, 3, "result = true", "old three"}});
    tr::verifyAchievements::Response verdicts;
    verdicts.__set_AchievementVerifyResult({{2, true}, {3, true}});
    // The delay leaves room to swap the tree between the arrival of the request and its reply.
    world.script(kVerify, Reply::record(verdicts).delayed(600));
    live->checkAchievement();
    ASSERT_TRUE(waitCalls(kVerify, 1));
    // The login flow builds a new tree while the reply is on its way; the old
    // levels are gone from memory.
    useTree({{5, 9, 2, "result = false", "new two"}, {5, 9, 4, "result = false", "new four"}});
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    settle();

    // The new script for level 2 gives false, so only the verdict can have unlocked it. Level 3 no
    // longer exists and its verdict is dropped, and the toast takes its text from the new tree.
    EXPECT_TRUE(unlocked(2));
    EXPECT_FALSE(unlocked(4));
    EXPECT_EQ(findStar(3), nullptr);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Unlocked new two!"});
}

TEST_F(AchievementCheckTest, NegativeResultsGoToTheFailureDialog) {
    start(ferv::MenuVIP::create());
    useTree({{1, 1, 3, "result = true", "Reached"}});
    world.scriptResult(kParams, -5, "the counters are resting");
    live->checkAchievement();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::ConfirmDialog>(); }));
    EXPECT_EQ(top()->getControlByName<engine::LabelTTF>("msg")->getString(),
              "the counters are resting");
    settle();
    // A failed counters call ends the check there: no script result is sent on, even though level
    // 3 would be reached.
    EXPECT_TRUE(world.callsTo(kVerify).empty());
    // The first dialog has to be closed, otherwise the later wait for a dialog would be met by the
    // old one.
    ASSERT_TRUE(tapDialogButton(ferv::ConfirmDialog::kClose));

    // The failed check does not hold the next one back.
    world.scriptResult(kVerify, -7, "verification refused");
    live->checkAchievement();
    ASSERT_TRUE(waitCalls(kVerify, 1));
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::ConfirmDialog>(); }));
    EXPECT_EQ(top()->getControlByName<engine::LabelTTF>("msg")->getString(),
              "verification refused");
    EXPECT_FALSE(unlocked(3));
    EXPECT_TRUE(toasts().empty());
}

// A status of 500 brings no decodable reply, so the waiting check must be released on the failure
// path as well. The third check then shows that nothing is left marked as on its way.
TEST_F(AchievementCheckTest, ATransferFailureLetsTheWaitingCheckGo) {
    useTree({{1, 1, 3, "result = false", "Not yet"}});
    world.script(kParams, Reply::withStatus(500));
    live->checkAchievement();
    live->checkAchievement();
    ASSERT_TRUE(waitCalls(kParams, 2));
    settle();
    EXPECT_EQ(world.callsTo(kParams).size(), 2u);

    live->checkAchievement();
    ASSERT_TRUE(waitCalls(kParams, 3));
}

// Without the overlay: the evaluation and the unlocking over a tree.
TEST(AchievementCheckTreeTest, ReachedIdsAreAscendingWithoutRepeatsAndUnlockingSkipsUnlockedOnes) {
    // Level 4 occurs under two achievements but is reported once, and level 6 is left out because
    // it is already unlocked. The scripts use no counters, so no world is needed.
    ks::AchievementSystem tree = treeOf({
        {2, 1, 9, "result = true", "nine"},
        {1, 1, 4, "result = true", "four"},
        {1, 2, 4, "result = true", "four again"},
        {1, 2, 6, "result = true", "six", true},
    });
    EXPECT_EQ(ferv::AchievementCheck::findReached(tree), (std::vector<int16_t>{4, 9}));
    // Of the three ids sent, 4 is refused and 6 was unlocked before, which leaves the text of
    // level 9 as the only new one.
    EXPECT_EQ(ferv::AchievementCheck::unlockConfirmed(tree, {4, 9, 6},
                                                      {{9, true}, {6, true}, {4, false}}),
              std::vector<std::string>{"nine"});
    // Runs on the same tree, where level 9 is unlocked by now. Repeating its verdict therefore
    // yields no text, and so no second toast.
    EXPECT_EQ(ferv::AchievementCheck::unlockConfirmed(tree, {4, 9}, {{9, true}}),
              std::vector<std::string>{});
}

}  // namespace
