/*
 * Drives the audio engine and compares two views of it: the state it reports, and the log of
 * requests it was given. Music is a single current track and is controlled without an id, while
 * each effect is addressed by the id its play returned. Requests are logged in call order and can
 * be read whole or filtered by kind, which the index checks rely on.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/AudioEngine.h"

using engine::AudioEngine;
using Op = engine::AudioEngine::Op;
using State = engine::AudioEngine::EffectState;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = AudioEngine::getInstance();
        // The engine is one instance shared by the whole process. Without a fresh start, requests
        // left by earlier code would upset the exact log sizes and positions checked below.
        audio->reset();
    }
    void TearDown() override { audio->reset(); }
    AudioEngine* audio = nullptr;
};

TEST_F(AudioEngineTest, MusicPlayPauseResumeStop) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->preloadBackgroundMusic("res/sounds/mainmenu.mp3");
    EXPECT_TRUE(audio->isPreloaded("res/sounds/mainmenu.mp3"));
    audio->playBackgroundMusic("res/sounds/mainmenu.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isBackgroundMusicLooping());
    EXPECT_EQ(audio->getCurrentMusic(), "res/sounds/mainmenu.mp3");
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Stopping keeps the data loaded unless asked otherwise.
    EXPECT_TRUE(audio->isPreloaded("res/sounds/mainmenu.mp3"));

    std::vector<Op> ops;
    // The queries made in between leave no entry, so the five commands give exactly five ops in
    // the order they were called.
    for (const auto& r : audio->getRequests()) ops.push_back(r.op);
    EXPECT_EQ(ops, (std::vector<Op>{Op::PreloadMusic, Op::PlayMusic, Op::PauseMusic,
                                    Op::ResumeMusic, Op::StopMusic}));
    EXPECT_TRUE(audio->getRequests(Op::PlayMusic).at(0).loop);
    EXPECT_EQ(audio->getRequests(Op::PlayMusic).at(0).path, "res/sounds/mainmenu.mp3");
}

TEST_F(AudioEngineTest, ResumeWithoutTrackDoesNotStartMusic) {
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("a.mp3");
    audio->stopBackgroundMusic();
    // Pausing after a stop must not turn the stopped track into a paused one, or the resume that
    // follows would start it again.
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClampedAndRecorded) {
    struct Case {
        float asked;
        float kept;
    } cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        audio->setBackgroundMusicVolume(c.asked);
        audio->setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.kept) << c.asked;
        // The effects volume was set last, so the newest entry is its request. It holds the
        // clamped value: asking for 1.5 logs 1.0, and -0.2 logs 0.0.
        EXPECT_FLOAT_EQ(audio->getRequests().back().volume, c.kept);
    }
    // One entry per case, even where the volume does not change: -0.2 and then 0.0 both keep 0.0,
    // yet each is logged.
    EXPECT_EQ(audio->getRequests(Op::SetMusicVolume).size(), 5u);
}

TEST_F(AudioEngineTest, EffectsByIdAndAll) {
    unsigned a = audio->playEffect("res/sounds/op.mp3");
    unsigned b = audio->playEffect("res/sounds/exit.mp3", true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio->getEffectState(a), State::Playing);

    audio->pauseEffect(a);
    EXPECT_EQ(audio->getEffectState(a), State::Paused);
    EXPECT_EQ(audio->getEffectState(b), State::Playing);
    audio->resumeEffect(a);
    EXPECT_EQ(audio->getEffectState(a), State::Playing);
    audio->pauseAllEffects();
    EXPECT_EQ(audio->getEffectState(a), State::Paused);
    EXPECT_EQ(audio->getEffectState(b), State::Paused);
    audio->resumeAllEffects();
    EXPECT_EQ(audio->getEffectState(b), State::Playing);
    // The single stop comes while both effects are playing, so b shows that only the named id
    // ends. From then on a reports None, the same state stop-all gives b.
    audio->stopEffect(a);
    EXPECT_EQ(audio->getEffectState(a), State::None);
    EXPECT_EQ(audio->getEffectState(b), State::Playing);
    audio->stopAllEffects();
    EXPECT_EQ(audio->getEffectState(b), State::None);

    // The filter keeps the order of the plays, so index 0 is a, the one-shot, and index 1 is b,
    // the loop.
    auto plays = audio->getRequests(Op::PlayEffect);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].id, a);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[1].path, "res/sounds/exit.mp3");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_EQ(audio->getRequests(Op::StopEffect).at(0).id, a);
    // Stopping everything is logged as one request of its own kind.
    EXPECT_EQ(audio->getRequests(Op::StopAllEffects).size(), 1u);
}

// Effects of two sounds, some stopped between plays: each id keeps its own
// sound and state, and unloading one sound ends only its effects.
TEST_F(AudioEngineTest, EachEffectKeepsItsSoundAndStateAmongMany) {
    const std::string kick = "res/sounds/a-kick-with-a-rather-long-name.mp3";
    std::vector<unsigned> ids;
    for (int i = 0; i < 12; ++i) {
        ids.push_back(audio->playEffect(i % 2 ? kick : "res/sounds/b.mp3", false));
        // Ends 0, 3, 6 and 9 right after their play, so later plays come while some earlier
        // effects are gone and others live.
        if (i % 3 == 0) audio->stopEffect(ids.back());
    }
    audio->pauseEffect(ids[5]);
    audio->stopEffect(ids[7]);
    // The pause was given only an id, so the path in its entry comes from the effect itself. Index
    // 5 is odd and therefore plays the kick.
    EXPECT_EQ(audio->getRequests(Op::PauseEffect).at(0).path, kick);
    EXPECT_EQ(audio->getRequests(Op::StopEffect).back().path, kick);
    audio->unloadEffect("res/sounds/b.mp3");
    EXPECT_TRUE(audio->isPreloaded(kick));
    for (int i = 0; i < 12; ++i) {
        // Even indexes ended with the unloaded sound, multiples of three were stopped in the loop,
        // and 7 was stopped by hand. That leaves 1 and 11 playing and 5 still paused, so the
        // unload did not touch the other sound.
        const bool ended = i % 2 == 0 || i % 3 == 0 || i == 7;
        EXPECT_EQ(audio->getEffectState(ids[i]), ended    ? State::None
                                                 : i == 5 ? State::Paused
                                                          : State::Playing)
            << i;
    }
}

// No sound plays to end a one-shot effect, so once a few hundred are live
// the oldest one-shot ends at each new play; a looping one plays on.
TEST_F(AudioEngineTest, OneShotEffectsNobodyStopsEndOldestFirstAndALoopPlaysOn) {
    // Played first, so it is older than every one-shot and would be the first to end if age alone
    // decided.
    const unsigned loop = audio->playEffect("res/sounds/crowd.mp3", true);
    std::vector<unsigned> ids;
    // With the loop this makes 301 plays. 256 effects stay live, the loop and 255 one-shots, so
    // the first 300 - 255 = 45 one-shots have ended, indexes 0 to 44.
    for (int i = 0; i < 300; ++i) ids.push_back(audio->playEffect("res/sounds/kick.mp3"));
    EXPECT_EQ(audio->getEffectState(loop), State::Playing);
    // The loop and the newest 255 one-shots are live.
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(audio->getEffectState(ids[static_cast<size_t>(i)]),
                  i < 45 ? State::None : State::Playing)
            << i;
    // Frees one place, so the next play fits without ending anything. Index 45, now the oldest
    // one-shot, would be the one to go if stopped effects still counted.
    audio->stopEffect(ids.back());
    audio->playEffect("res/sounds/kick.mp3");
    EXPECT_EQ(audio->getEffectState(ids[45]), State::Playing);
}

// With the log off, requests still take effect and are counted but not
// kept; a reset turns the log on again.
TEST_F(AudioEngineTest, WithTheLogOffRequestsAreCountedNotKept) {
    audio->playEffect("res/sounds/click.mp3");
    audio->setRecording(false);
    const unsigned id = audio->playEffect("res/sounds/exit.mp3", true);
    audio->pauseEffect(id);
    EXPECT_EQ(audio->getEffectState(id), State::Paused);
    EXPECT_TRUE(audio->isPreloaded("res/sounds/exit.mp3"));
    // Only the click, played before the log went off, is kept. The count of 3 adds the second play
    // and the pause; switching the log is not itself a request.
    EXPECT_EQ(audio->getRequests().size(), 1u);
    EXPECT_EQ(audio->getRequestCount(), 3u);
    audio->reset();
    EXPECT_TRUE(audio->isRecording());
    EXPECT_EQ(audio->getRequestCount(), 0u);
    // No effect is live after the reset, but the request is logged all the same, which shows that
    // recording is really on again.
    audio->stopAllEffects();
    EXPECT_EQ(audio->getRequests().size(), 1u);
}

TEST_F(AudioEngineTest, RequestsForUnknownIdsAreRecordedAndHarmless) {
    // No effect has been played since the reset, so 42 belongs to none. The calls change no effect
    // but still enter the log with the id they were given.
    audio->pauseEffect(42);
    audio->resumeEffect(42);
    audio->stopEffect(42);
    EXPECT_EQ(audio->getRequests().size(), 3u);
    EXPECT_EQ(audio->getRequests()[2].id, 42u);
}

TEST_F(AudioEngineTest, PreloadAndUnloadEffects) {
    audio->preloadEffect("res/sounds/click.mp3");
    EXPECT_TRUE(audio->isPreloaded("res/sounds/click.mp3"));
    // A loop does not make way for newer plays, so it is the unload that ends it here.
    unsigned id = audio->playEffect("res/sounds/click.mp3", true);
    audio->unloadEffect("res/sounds/click.mp3");
    EXPECT_FALSE(audio->isPreloaded("res/sounds/click.mp3"));
    EXPECT_EQ(audio->getEffectState(id), State::None);
    // The play above is in the log by now, so the empty list comes from the clearing.
    audio->clearRequests();
    EXPECT_TRUE(audio->getRequests().empty());
}

}  // namespace
