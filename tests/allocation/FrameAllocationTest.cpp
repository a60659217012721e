// Frames that must not touch the heap once they run steadily: the home
// screen with its broadcast marquee changing texts, and a match replay over
// the shipped layouts after its first frame (the introduction, both elevens
// fading in, and a whole six-round match). Only the main thread's allocations between
// the two points count; the loopback server's threads are not measured.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/NotificationScene.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Recorder.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/LabelTextureCache.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "quorvel/util/TimeUtils.h"
#include "support/AllocationCounter.h"
#include "tests/core/MenuMainFixture.h"
#include "tests/match/BattleFixture.h"

namespace {

namespace ks = kickvale::structs;
using B = ferv::ScnAmazingBattle;
using testsupport::AllocationCounter;

constexpr int kCountedFrames = 100;

// The headless draw recorder keeps what each frame draws; a device draws
// instead, so the frames are counted with it off.
class RecorderOff {
public:
    RecorderOff() { engine::Director::getInstance()->getRecorder()->setEnabled(false); }
    ~RecorderOff() { engine::Director::getInstance()->getRecorder()->setEnabled(true); }
};

// Nor does a device keep a log of what its mixer was asked; the requests are
// still counted.
class AudioLogOff {
public:
    AudioLogOff() { engine::AudioEngine::getInstance()->setRecording(false); }
    ~AudioLogOff() { engine::AudioEngine::getInstance()->setRecording(true); }
};

TEST(AllocationCounterTest, CountsTheCallingThreadsAllocationsBetweenItsPoints) {
    ASSERT_TRUE(AllocationCounter::installed());
    AllocationCounter::start();
    auto* one = new int(1);
    std::string text(200, 'x');
    delete one;
    EXPECT_EQ(AllocationCounter::stop(), 2u);
    AllocationCounter::start();
    EXPECT_EQ(AllocationCounter::stop(), 0u);
}

// ---- The home screen ---------------------------------------------------------------------------

class HomeFrameAllocationTest : public homescreen::MenuMainFixture {};

TEST_F(HomeFrameAllocationTest, TheHomeScreenWithItsMarqueeChangingTextsAllocatesNothing) {
    std::vector<ks::ABroadcasting> broadcasts(3);
    for (size_t i = 0; i < broadcasts.size(); ++i)
        broadcasts[i].__set_content("A broadcast text of the server, number " + std::to_string(i) +
                                    " \xE2\x98\x85");
    data()->setBroadcastings(broadcasts);
    // The energy countdown changes its label every second while the frames
    // are counted; the next point is far enough off not to land meanwhile.
    ks::Userbase base = user();
    ASSERT_LT(base.Energy, base.EnergyMax);
    base.__set_EnergyUpdateTime(200);
    storeUser(base);
    open();
    ASSERT_NE(home, nullptr);
    home->state().shownFriendsCount = 3;
    // The helper bubble counts down too, its text formatted anew each second
    // (an hour, minutes and two-digit seconds: longer than a string holds
    // in place).
    home->state().helpRemainTime = 4000.f;
    overlay->setLanternStrings(broadcasts, true);
    auto* marquee = home->getControlByName<QuorvelLib::ZelkStringLantern>("broadcast");
    ASSERT_NE(marquee, nullptr);
    settle();
    // Once round the texts, so that each has been shown.
    for (size_t i = 0; i <= broadcasts.size(); ++i) {
        marquee->setForceUpdate(true);
        frames.step(2);
    }
    ASSERT_TRUE(marquee->isScrolling());

    auto* energy = home->getControlByName<QuorvelLib::ZelkLabel>("energy");
    ASSERT_NE(energy, nullptr);
    auto* help = home->getControlByName<engine::LabelTTF>("lblHelpTime");
    ASSERT_NE(help, nullptr);

    const RecorderOff recorderOff;
    // Twenty frames a second: the counted frames span five of the countdown.
    frames.setDt(1.f / 20.f);
    unsigned long allocations = 0;
    std::vector<std::string> shown;
    std::vector<std::string> countdown{energy->getString()};
    std::vector<std::string> helpShown{help->getString()};
    for (int frame = 0; frame < kCountedFrames; ++frame) {
        // A text change every 20 frames: each is a frame that must not lay
        // out its text again.
        if (frame % 20 == 0) marquee->setForceUpdate(true);
        AllocationCounter::start();
        frames.step();
        allocations += AllocationCounter::stop();
        if (frame % 20 == 0) shown.push_back(marquee->getLanternString()->getString());
        if (energy->getString() != countdown.back()) countdown.push_back(energy->getString());
        if (help->getString() != helpShown.back()) helpShown.push_back(help->getString());
    }
    EXPECT_EQ(allocations, 0u);
    // The countdown moved on each second, the label showing each new text.
    EXPECT_GE(countdown.size(), 5u) << countdown.front();
    // So did the bubble's, each second's text a whole new layout.
    ASSERT_GE(helpShown.size(), 5u) << helpShown.front();
    int first = 4000;
    while (first > 3900 && QuorvelLib::timeSnap2String(first) != helpShown[0]) --first;
    for (size_t i = 0; i < helpShown.size(); ++i)
        EXPECT_EQ(helpShown[i], QuorvelLib::timeSnap2String(first - static_cast<int>(i)));
    EXPECT_EQ(help->getLines().size(), 1u);
    EXPECT_EQ(help->getLines()[0].text, helpShown.back());
    EXPECT_EQ(energy->getTextureKey(), energy->buildTextureKey());
    EXPECT_EQ(
        QuorvelLib::LabelTextureCache::sharedLabelTextureCache()->claims(energy->getTextureKey()),
        1);
    // The marquee went on cycling through its texts meanwhile.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_EQ(shown[0], shown[3]);
}

// ---- A match replay ----------------------------------------------------------------------------

class ReplayFrameAllocationTest : public matchtest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        useShippedLayouts();
        state()->setShouldShowAnim(true);
        frames.setDt(1.f / 60.f);
        useLines({{"T1",
                   {"regPoint('A0P', 110) regPoint('D0P', -40) regPoint('shot', 1000) "
                    "catchBall('A0')",
                    "movePlayer('A0', 'D0P', 0.5) moveHead(0) stepNext(0.75)",
                    "doAnim('A0') doResultAnim(0) stepNext(1.5)", "moveHead(2) stepNext(0.5)",
                    "if goal(2) then shoot('shot', 0, 0.5) else kill('A0') end "
                    "doResultAnim(2) stepNext(2)",
                    "if goal(2) then goalBall() showGoalEffect() else attackEnd() end"}}});
        club0 = std::make_shared<ferv::AClub>(eleven("Harbour Town", 100));
        club1 = std::make_shared<ferv::AClub>(eleven("Mill Rovers", 200));
    }

    static ks::Userteam eleven(const std::string& name, int32_t first) {
        return matchtest::cardsAt(name, first, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110});
    }
    // Six rounds, each side attacking in turn, every third one won.
    static std::vector<ks::RoundRecord> sixRounds() {
        std::vector<ks::RoundRecord> rounds;
        for (int i = 0; i < 6; ++i)
            rounds.push_back(matchtest::roundOf("T1", i % 2, {100 + i % 3 * 4, 101, 102},
                                                {200 + i % 3 * 4, 201, 202}, i % 3 == 0));
        return rounds;
    }
};

TEST_F(ReplayFrameAllocationTest, AReplayAfterItsFirstFrameAllocatesNothing) {
    B* battle = start(match(sixRounds()));
    ASSERT_NE(battle, nullptr);
    const RecorderOff recorderOff;
    frames.step();  // the first frame builds what the replay shows

    // The left eleven drops in card after card while the frames are counted.
    auto cardsShown = [&] {
        int shown = 0;
        for (QuorvelLib::Actor* item : battle->getPitchItems())
            if (engine::Node* drop = item->getControlByName("rootAnim"))
                shown += drop->isVisible() ? 1 : 0;
        return shown;
    };
    const int shownBefore = cardsShown();
    unsigned long allocations = 0;
    for (int frame = 0; frame < kCountedFrames; ++frame) {
        AllocationCounter::start();
        frames.step();
        allocations += AllocationCounter::stop();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_LT(shownBefore, 11);
    EXPECT_EQ(cardsShown(), 11);
}

// Every frame of a whole match after the first: the quiet ones, and the
// frames that start an event (a new state, round or command line, a sound or
// a score), which start actions and timelines, look pictures up and show new
// texts in what the battle made and stocked at set-up. They are counted apart
// so that a failure says which kind allocated.
TEST_F(ReplayFrameAllocationTest, AWholeReplayAfterItsFirstFrameAllocatesNothing) {
    const std::vector<ks::RoundRecord> rounds = sixRounds();
    B* battle = start(match(rounds));
    ASSERT_NE(battle, nullptr);
    const RecorderOff recorderOff;
    frames.step();
    auto ended = [&] {
        const int now = battle->getState();
        return now == B::GAME_MATCH_END || now == B::GAME_MATCH_END_WAITING ||
               now == B::GAME_HANDED_ON || now == B::GAME_SKIP;
    };
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const AudioLogOff audioLogOff;
    unsigned long quietAllocations = 0;
    unsigned long eventAllocations = 0;
    unsigned long roundStartAllocations = 0;
    int roundStarts = 0;
    int quietFrames = 0;
    int frame = 0;
    for (; frame < 60 * 60 * 5 && !ended(); ++frame) {
        const int state = battle->getState();
        const int round = battle->getRoundIndex();
        const int line = battle->getNextLineIndex();
        const std::size_t sounds = audio->getRequestCount();
        const std::string score = overlayScore("0Score") + overlayScore("1Score");
        AllocationCounter::start();
        frames.step();
        const unsigned long made = AllocationCounter::stop();
        const bool quiet = state == battle->getState() && round == battle->getRoundIndex() &&
                           line == battle->getNextLineIndex() &&
                           sounds == audio->getRequestCount() &&
                           score == overlayScore("0Score") + overlayScore("1Score");
        (quiet ? quietAllocations : eventAllocations) += made;
        quietFrames += quiet ? 1 : 0;
        const int next = battle->getRoundIndex();
        if (round != next && next >= 0 && static_cast<std::size_t>(next) < rounds.size()) {
            ++roundStarts;
            roundStartAllocations += made;
        }
    }
    ASSERT_TRUE(ended()) << battle->getState();
    EXPECT_EQ(quietAllocations, 0u) << quietFrames << " of " << frame;
    // The events are a few frames of each round, not most of the match.
    EXPECT_GT(quietFrames, frame * 9 / 10);
    RecordProperty("event_frames", frame - quietFrames);
    RecordProperty("event_allocations", std::to_string(eventAllocations));
    RecordProperty("round_start_allocations", std::to_string(roundStartAllocations));
    EXPECT_EQ(roundStarts, static_cast<int>(rounds.size()));
    EXPECT_EQ(eventAllocations, 0u) << "in " << frame - quietFrames << " event frames, "
                                    << roundStartAllocations << " of them at round starts";
}

}  // namespace
