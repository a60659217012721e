/*
 * Plays background music and effects through the audio engine, subject to one on/off switch for
 * each, and fades both volumes. The switches, the current music name and the fades are static
 * state shared by the whole class. A fade call only records a target and a step; the volume moves
 * when updateVolume is called regularly with the elapsed seconds.
 */
#include "quorvel/util/SoundUtils.h"

#include <cmath>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/TimelineSoundSwitch.h"

namespace QuorvelLib {

bool SoundUtils::s_musicOn = true;
bool SoundUtils::s_sfxOn = true;
// The name as the caller gave it, not the resolved path, because later requests are compared with
// it. Empty after a stop.
std::string SoundUtils::s_crtBgMusic;
float SoundUtils::s_bgTargetVolume = 1.0f;
// Signed volume change per sixtieth of a second. At 0, updateVolume leaves the volume alone.
float SoundUtils::s_bgTargetVolumeStep = 0.0f;
float SoundUtils::s_sfxTargetVolume = 1.0f;
float SoundUtils::s_sfxTargetVolumeStep = 0.0f;
std::shared_ptr<SoundUtils> SoundUtils::s_sharedSoundUtilsInstance;

namespace {

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

// A name the search paths cannot resolve is passed on as it is: whether it
// plays is the audio engine's concern. The engine keeps where each name was
// found until the files change; the answer goes into kept room, valid until
// the next call.
const std::string& resolve(const std::string& path) {
    thread_local std::string full;
    if (!engine::FileUtils::getInstance()->fullPathInto(path, full)) full.assign(path);
    return full;
}

// Moves value towards target by |amount| without passing it. A remainder
// within float rounding of one step counts as reached, so a fade of n steps
// ends after n steps and not one later.
float approach(float value, float amount, float target) {
    if (value == target) return value;
    // The sign of amount is ignored and the direction comes from target, so the value still heads
    // the right way if something else changed the volume during the fade.
    float step = std::fabs(amount);
    if (std::fabs(target - value) <= step + 1e-6f) return target;
    return value < target ? value + step : value - step;
}

// A fade of no length reaches its target in one step instead of dividing by 0.
float fadeStep(float target, float current, float seconds) {
    // The negated test also catches a NaN. For a normal fade from 0 to 1 in 2 seconds the step is
    // 1 / 120, applied once per sixtieth of a second.
    if (!(seconds > 0.0f)) return target - current;
    return (target - current) / (seconds * 60.0f);
}

}  // namespace

std::shared_ptr<SoundUtils> SoundUtils::sharedInstance() {
    if (!s_sharedSoundUtilsInstance) {
        auto* instance = new SoundUtils();
        instance->init();
        // The deleter calls release() instead of delete, so the object's end is left to its own
        // release.
        s_sharedSoundUtilsInstance =
            std::shared_ptr<SoundUtils>(instance, [](SoundUtils* s) { s->release(); });
    }
    return s_sharedSoundUtilsInstance;
}

void SoundUtils::bgMusicOn() { s_musicOn = true; }

// The flag alone would only block later plays, so the running track is stopped too. Turning music
// on again does not restart it.
void SoundUtils::bgMusicOff() {
    s_musicOn = false;
    stopBgMusic();
}

void SoundUtils::sfxOn() {
    s_sfxOn = true;
    engine::TimelineSoundSwitch::setEnabled(true);
}

void SoundUtils::sfxOff() {
    s_sfxOn = false;
    engine::TimelineSoundSwitch::setEnabled(false);
    stopAllSfx();
}

void SoundUtils::soundOn() {
    bgMusicOn();
    sfxOn();
}

void SoundUtils::soundOff() {
    bgMusicOff();
    sfxOff();
}

void SoundUtils::preloadBgMusic(const std::string& path) {
    audio()->preloadBackgroundMusic(resolve(path));
}

void SoundUtils::playBgMusic(const std::string& path, bool loop) {
    if (!s_musicOn) return;
    // The same track is left running without a restart, but one that has ended is started again
    // even though its name is still remembered.
    if (audio()->isBackgroundMusicPlaying()) {
        if (s_crtBgMusic == path) return;
        stopBgMusic();
    }
    audio()->playBackgroundMusic(resolve(path), loop);
    // Set after the stop above, which clears the name.
    s_crtBgMusic = path;
}

void SoundUtils::switchMusic(const std::string& path, int loopValue) {
    // Compares names only: the remembered track is not restarted here, even when it has ended. Of
    // the loop values, only -1 repeats the track.
    if (s_crtBgMusic == path) return;
    playBgMusic(path, loopValue == -1);
}

void SoundUtils::stopBgMusic() {
    s_crtBgMusic.clear();
    audio()->stopBackgroundMusic(false);
}

void SoundUtils::pauseBgMusic() { audio()->pauseBackgroundMusic(); }

void SoundUtils::resumeBgMusic() {
    if (s_musicOn) audio()->resumeBackgroundMusic();
}

bool SoundUtils::isBgMusicPlaying() { return audio()->isBackgroundMusicPlaying(); }

void SoundUtils::setBgVolume(float volume) {
    if (!s_musicOn) return;
    audio()->setBackgroundMusicVolume(volume);
    s_bgTargetVolume = volume;
    // Ends a running fade, which would otherwise pull the volume away from the value just set.
    s_bgTargetVolumeStep = 0.0f;
}

float SoundUtils::fadeBgVolumeTo(float target, float seconds) {
    s_bgTargetVolume = target;
    s_bgTargetVolumeStep = fadeStep(target, audio()->getBackgroundMusicVolume(), seconds);
    return s_bgTargetVolumeStep;
}

void SoundUtils::preloadSfxSound(const std::string& path) { audio()->preloadEffect(resolve(path)); }

int SoundUtils::playSfx(const std::string& path) { return playSfx(path, 0); }

int SoundUtils::playSfx(const std::string& path, int loop) {
    // With effects off nothing is played, and -1 stands in place of an effect id.
    if (!s_sfxOn) return -1;
    return static_cast<int>(audio()->playEffect(resolve(path), loop != 0));
}

void SoundUtils::pauseSfx(int id) {
    if (s_sfxOn) audio()->pauseEffect(static_cast<unsigned>(id));
}
void SoundUtils::resumeSfx(int id) {
    if (s_sfxOn) audio()->resumeEffect(static_cast<unsigned>(id));
}
void SoundUtils::stopSfx(int id) {
    if (s_sfxOn) audio()->stopEffect(static_cast<unsigned>(id));
}
void SoundUtils::pauseAllSfx() {
    if (s_sfxOn) audio()->pauseAllEffects();
}
void SoundUtils::resumeAllSfx() {
    if (s_sfxOn) audio()->resumeAllEffects();
}
// Does not test the switch, unlike the calls above, because sfxOff clears the flag before it calls
// this.
void SoundUtils::stopAllSfx() { audio()->stopAllEffects(); }

void SoundUtils::setSfxVolume(float volume) {
    if (!s_sfxOn) return;
    audio()->setEffectsVolume(volume);
    s_sfxTargetVolume = volume;
    s_sfxTargetVolumeStep = 0.0f;
}

void SoundUtils::fadeSfxVolumeTo(float target, float seconds) {
    s_sfxTargetVolume = target;
    s_sfxTargetVolumeStep = fadeStep(target, audio()->getEffectsVolume(), seconds);
}

void SoundUtils::updateVolume(float dt) {
    constexpr float kFrame = 1.0f / 60.0f;
    if (s_bgTargetVolumeStep != 0.0f) {
        // Without a current track the volume is put to 0 before each step, so a fade-in does not
        // run ahead before the music starts.
        if (s_crtBgMusic.empty()) audio()->setBackgroundMusicVolume(0.0f);
        // Scales the step by the elapsed time: a dt of 1/30 second moves the volume by two steps.
        // The step is kept after the target is reached, and approach then returns the value
        // unchanged.
        float v = approach(audio()->getBackgroundMusicVolume(), dt * s_bgTargetVolumeStep / kFrame,
                           s_bgTargetVolume);
        audio()->setBackgroundMusicVolume(v);
    }
    if (s_sfxTargetVolumeStep != 0.0f) {
        float v = approach(audio()->getEffectsVolume(), dt * s_sfxTargetVolumeStep / kFrame,
                           s_sfxTargetVolume);
        audio()->setEffectsVolume(v);
    }
}

}  // namespace QuorvelLib
