// The client's only way to play sound: one background track at a time and
// sound effects over the engine's audio engine, the music and effect switches
// from the settings, and volume fades advanced by every running screen's step.
#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace QuorvelLib {

class SoundUtils : public engine::Node {
public:
    static std::shared_ptr<SoundUtils> sharedInstance();

    static void bgMusicOn();
    static void bgMusicOff();
    static void sfxOn();
    static void sfxOff();
    static void soundOn();
    static void soundOff();

    static void preloadBgMusic(const std::string& path);
    // Does not restart the track that is playing already.
    static void playBgMusic(const std::string& path, bool loop);
    // loopValue -1 loops; nothing when path is the track last started.
    static void switchMusic(const std::string& path, int loopValue);
    static void stopBgMusic();
    static void pauseBgMusic();
    static void resumeBgMusic();
    static bool isBgMusicPlaying();
    static void setBgVolume(float volume);
    // Returns the change per 1/60 s.
    static float fadeBgVolumeTo(float target, float seconds);

    static void preloadSfxSound(const std::string& path);
    // The effect id, or -1 while effects are off.
    static int playSfx(const std::string& path);
    static int playSfx(const std::string& path, int loop);
    static void pauseSfx(int id);
    static void resumeSfx(int id);
    static void stopSfx(int id);
    static void pauseAllSfx();
    static void resumeAllSfx();
    static void stopAllSfx();
    static void setSfxVolume(float volume);
    static void fadeSfxVolumeTo(float target, float seconds);

    // One step of the fades; dt in seconds.
    static void updateVolume(float dt);

    static bool s_musicOn;
    static bool s_sfxOn;
    static std::string s_crtBgMusic;
    static float s_bgTargetVolume;
    static float s_bgTargetVolumeStep;
    static float s_sfxTargetVolume;
    static float s_sfxTargetVolumeStep;
    static std::shared_ptr<SoundUtils> s_sharedSoundUtilsInstance;

protected:
    SoundUtils() = default;
};

}  // namespace QuorvelLib
