// Music and effects over the headless audio engine: switches, the music
// switch that does not restart a track, and fades.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/AudioEngine.h"
#include "engine/TimelineManager.h"
#include "engine/TimelineSoundSwitch.h"
#include "quorvel/util/SoundUtils.h"

using engine::AudioEngine;
using QuorvelLib::SoundUtils;

namespace {

// Judges the sound functions by what reaches the headless audio engine: the requests it logged,
// its volumes and the state of each effect. SoundUtils is used through static functions and keeps
// its state class-wide, so each test starts from the values the scene fixture restores. A play,
// pause or stop acts at once if its switch lets it through. A fade only stores a step, and the
// volume moves when updateVolume is called, here by hand in steps of a sixtieth of a second.
class SoundUtilsTest : public scenetest::SceneFixture {
protected:
    AudioEngine* audio() { return AudioEngine::getInstance(); }
    size_t count(AudioEngine::Op op) { return audio()->getRequests(op).size(); }
};

TEST_F(SoundUtilsTest, SwitchingToTheSameTrackDoesNotRestartIt) {
    // A count of -1 loops the track, while the 0 used for the next track below plays it without
    // looping.
    SoundUtils::switchMusic("res/sounds/mainmenu.mp3", -1);
    SoundUtils::switchMusic("res/sounds/mainmenu.mp3", -1);
    EXPECT_EQ(count(AudioEngine::Op::PlayMusic), 1u);
    EXPECT_TRUE(audio()->isBackgroundMusicLooping());
    // Playing the current track again by the other function sends no second request either.
    SoundUtils::playBgMusic("res/sounds/mainmenu.mp3", true);
    EXPECT_EQ(count(AudioEngine::Op::PlayMusic), 1u);

    SoundUtils::switchMusic("res/sounds/battle.mp3", 0);
    EXPECT_EQ(count(AudioEngine::Op::PlayMusic), 2u);
    // The one stop belongs to the change of track; the first switch had nothing to stop.
    EXPECT_EQ(count(AudioEngine::Op::StopMusic), 1u);
    EXPECT_EQ(SoundUtils::s_crtBgMusic, "res/sounds/battle.mp3");
    EXPECT_FALSE(audio()->isBackgroundMusicLooping());
}

// An effect plays from where the search paths find it; a name they cannot
// find is passed on as it is, and looked for again, so a sound stored later
// plays from its file.
TEST_F(SoundUtilsTest, AnEffectPlaysFromWhereTheSearchPathsFindIt) {
    // The write returns the path where the file was stored, which is the path the engine should be
    // asked to play.
    const std::string kick = resources.write("res/sounds/a-kick-with-a-rather-long-name.mp3", "x");
    SoundUtils::playSfx("res/sounds/a-kick-with-a-rather-long-name.mp3");
    SoundUtils::playSfx("res/sounds/later.mp3");
    SoundUtils::playSfx("res/sounds/a-kick-with-a-rather-long-name.mp3");
    // The file appears only after its name was looked up in vain, so a remembered miss would make
    // the last play fail to use it.
    const std::string later = resources.write("res/sounds/later.mp3", "x");
    SoundUtils::playSfx("res/sounds/later.mp3");
    std::vector<std::string> played;
    for (const AudioEngine::Request& r : audio()->getRequests(AudioEngine::Op::PlayEffect))
        played.push_back(r.path);
    EXPECT_EQ(played, (std::vector<std::string>{kick, "res/sounds/later.mp3", kick, later}));
}

TEST_F(SoundUtilsTest, MusicOffPlaysNothing) {
    SoundUtils::bgMusicOff();
    SoundUtils::playBgMusic("res/sounds/op.mp3", true);
    EXPECT_EQ(count(AudioEngine::Op::PlayMusic), 0u);
    EXPECT_EQ(SoundUtils::s_crtBgMusic, "");
    // With music off the new volume does not reach the engine, which stays at 1.
    SoundUtils::setBgVolume(0.3f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.f);
    // Turning music on again does not start it by itself.
    SoundUtils::bgMusicOn();
    EXPECT_FALSE(SoundUtils::isBgMusicPlaying());
}

TEST_F(SoundUtilsTest, EffectsOffSilencesPlaysAndTimelineSounds) {
    int id = SoundUtils::playSfx("res/sounds/click.mp3");
    // Started effects have ids above 0, which keeps them apart from the -1 of a refused play.
    EXPECT_GT(id, 0);
    SoundUtils::sfxOff();
    EXPECT_FALSE(engine::TimelineSoundSwitch::isEnabled());
    // Switching effects off also ends the one already playing, besides refusing new ones.
    EXPECT_EQ(audio()->getEffectState(static_cast<unsigned>(id)), AudioEngine::EffectState::None);
    EXPECT_EQ(SoundUtils::playSfx("res/sounds/click.mp3"), -1);
    EXPECT_EQ(SoundUtils::playSfx("res/sounds/click.mp3", 1), -1);
    SoundUtils::soundOn();
    EXPECT_TRUE(engine::TimelineSoundSwitch::isEnabled());
    EXPECT_GT(SoundUtils::playSfx("res/sounds/click.mp3", 1), 0);
}

TEST_F(SoundUtilsTest, EffectsOffSilencesTheSoundKeyframesOfARunningTimeline) {
    scenetest::ProbeScene* screen = start("S");
    engine::TimelineManager* manager = engine::TimelineManager::create();
    // The test needs its own reference, since the frames run below can clear the autorelease pool;
    // the release at the end gives it back.
    manager->retain();
    manager->setRootNode(screen);
    engine::TimelineSequence sequence;
    sequence.id = 0;
    sequence.name = "intro";
    sequence.duration = 0.2f;
    sequence.sounds.push_back(engine::TimelineSound{0.1f, "res/sounds/whoosh.mp3"});
    manager->addSequence(sequence);

    manager->runSequence(0);
    // The sound lies at 0.1 s of a 0.2 s sequence, so 0.3 s carries the timeline past both the
    // sound and its end.
    frames.advanceTime(0.3);
    EXPECT_EQ(count(AudioEngine::Op::PlayEffect), 1u);
    SoundUtils::sfxOff();
    manager->runSequence(0);
    frames.advanceTime(0.3);
    // The count adds up over the whole test, so an unchanged 1 means that the second run was
    // silent.
    EXPECT_EQ(count(AudioEngine::Op::PlayEffect), 1u);
    SoundUtils::sfxOn();
    manager->runSequence(0);
    frames.advanceTime(0.3);
    EXPECT_EQ(count(AudioEngine::Op::PlayEffect), 2u);
    manager->release();
}

TEST_F(SoundUtilsTest, PauseAndResumeFollowTheSwitches) {
    SoundUtils::playBgMusic("res/sounds/mainmenu.mp3", true);
    SoundUtils::pauseBgMusic();
    EXPECT_FALSE(SoundUtils::isBgMusicPlaying());
    SoundUtils::resumeBgMusic();
    EXPECT_TRUE(SoundUtils::isBgMusicPlaying());

    int id = SoundUtils::playSfx("res/sounds/click.mp3", 1);
    // The library hands out signed ids to have room for -1, whereas the engine's state query takes
    // an unsigned one.
    const unsigned effect = static_cast<unsigned>(id);
    SoundUtils::pauseSfx(id);
    EXPECT_EQ(audio()->getEffectState(effect), AudioEngine::EffectState::Paused);
    SoundUtils::resumeSfx(id);
    EXPECT_EQ(audio()->getEffectState(effect), AudioEngine::EffectState::Playing);
    SoundUtils::pauseAllSfx();
    EXPECT_EQ(audio()->getEffectState(effect), AudioEngine::EffectState::Paused);
    SoundUtils::resumeAllSfx();
    EXPECT_EQ(audio()->getEffectState(effect), AudioEngine::EffectState::Playing);
    SoundUtils::stopSfx(id);
    EXPECT_EQ(audio()->getEffectState(effect), AudioEngine::EffectState::None);

    // With both switches off, a pause of the music still goes through (going
    // to the background), a resume does not; of the effect requests only the
    // stop of all of them does.
    SoundUtils::soundOff();
    // Clears what the calls so far have logged, so that the list below holds only the requests
    // made with the switches off.
    audio()->clearRequests();
    SoundUtils::pauseBgMusic();
    SoundUtils::resumeBgMusic();
    SoundUtils::pauseSfx(id);
    SoundUtils::resumeSfx(id);
    SoundUtils::stopSfx(id);
    SoundUtils::pauseAllSfx();
    SoundUtils::resumeAllSfx();
    SoundUtils::stopAllSfx();
    std::vector<AudioEngine::Op> ops;
    for (const AudioEngine::Request& request : audio()->getRequests()) ops.push_back(request.op);
    EXPECT_EQ(ops, (std::vector<AudioEngine::Op>{AudioEngine::Op::PauseMusic,
                                                 AudioEngine::Op::StopAllEffects}));
}

TEST_F(SoundUtilsTest, AFadeOfOneSecondEndsAfterSixtyStepsAndHolds) {
    SoundUtils::playBgMusic("res/sounds/mainmenu.mp3", true);
    SoundUtils::setBgVolume(1.f);
    // The step is the distance divided by the number of sixtieths: (0 - 1) / (1 * 60) = -1/60.
    EXPECT_FLOAT_EQ(SoundUtils::fadeBgVolumeTo(0.f, 1.f), -1.f / 60.f);
    for (int i = 0; i < 59; ++i) SoundUtils::updateVolume(1.f / 60.f);
    // After 59 steps about 1/60 of the volume is left, and the sixtieth step takes it to 0.
    EXPECT_GT(audio()->getBackgroundMusicVolume(), 0.f);
    SoundUtils::updateVolume(1.f / 60.f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.f);
    for (int i = 0; i < 10; ++i) SoundUtils::updateVolume(1.f / 60.f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.f);
    // Reaching the target does not clear the step; the volume is held there by the target. Setting
    // a volume directly is what ends the fade.
    EXPECT_NE(SoundUtils::s_bgTargetVolumeStep, 0.f);
    SoundUtils::setBgVolume(0.7f);
    EXPECT_EQ(SoundUtils::s_bgTargetVolumeStep, 0.f);
}

TEST_F(SoundUtilsTest, AFadeInWithoutATrackStartsFromZero) {
    SoundUtils::setBgVolume(1.f);
    SoundUtils::fadeBgVolumeTo(1.f, 0.5f);  // no change asked: the step is 0
    EXPECT_EQ(SoundUtils::s_bgTargetVolumeStep, 0.f);
    SoundUtils::setBgVolume(0.f);
    SoundUtils::fadeBgVolumeTo(1.f, 1.f);
    // Two updates would give 2/60 if they added up; since each starts again from 0, the result
    // stays at 1/60.
    SoundUtils::updateVolume(1.f / 60.f);
    SoundUtils::updateVolume(1.f / 60.f);
    // No track started: every update first drops the volume to 0.
    EXPECT_NEAR(audio()->getBackgroundMusicVolume(), 1.f / 60.f, 1e-6);
}

TEST_F(SoundUtilsTest, AFadeOfNoLengthReachesItsTargetInOneStep) {
    SoundUtils::playBgMusic("res/sounds/mainmenu.mp3", true);
    SoundUtils::setBgVolume(1.f);
    // A length of 0 leaves no steps to divide the distance by, yet the volume must land on 0.25
    // and not run past it.
    SoundUtils::fadeBgVolumeTo(0.25f, 0.f);
    SoundUtils::setSfxVolume(1.f);
    SoundUtils::fadeSfxVolumeTo(0.f, 0.f);
    // One update moves both the music and the effects fade.
    SoundUtils::updateVolume(1.f / 60.f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.f);
    // Dividing by a length of 0 could leave a value that is not a number, which would spoil each
    // later volume sum.
    EXPECT_FALSE(std::isnan(SoundUtils::s_bgTargetVolumeStep));
}

}  // namespace
