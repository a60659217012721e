#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// Headless audio: no sound comes out, but the engine keeps the state a real
// mixer would (current track, paused or playing, volumes, live effects) and
// records every request in order so tests can read what it was asked.
class AudioEngine {
public:
    enum class Op {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        PauseEffect,
        ResumeEffect,
        StopEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects,
        SetEffectsVolume,
    };

    struct Request {
        Op op;
        std::string path;  // empty where the request names no file
        unsigned id = 0;   // effect id where the request names one
        bool loop = false;
        float volume = 0;  // for the two volume requests
    };

    enum class EffectState { None, Playing, Paused };

    static AudioEngine* getInstance();
    // Forgets all state and every recorded request.
    void reset();

    // Music: one track at a time.
    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // The track's data stays loaded unless releaseData is set.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // Clamped to [0, 1].
    void setBackgroundMusicVolume(float volume);
    const std::string& getCurrentMusic() const { return musicPath_; }
    bool isBackgroundMusicLooping() const { return musicLoop_; }

    // Effects: every play gets a new id, never 0. A one-shot effect stays
    // live until it is stopped or, when a few hundred are live, until it is
    // the oldest one-shot: no sound plays to tell when it would have ended.
    unsigned playEffect(const std::string& path, bool loop = false);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // Observation.
    EffectState getEffectState(unsigned id) const;
    bool isPreloaded(const std::string& path) const;
    const std::vector<Request>& getRequests() const { return requests_; }
    // The log is on at start and after reset(). A device plays instead of
    // keeping what it was asked, so a measurement may switch the log off;
    // requests are counted either way.
    void setRecording(bool on) { recording_ = on; }
    bool isRecording() const { return recording_; }
    // Every request since reset(), logged or not.
    std::size_t getRequestCount() const { return requestCount_; }
    // Recorded requests of one kind, in order.
    std::vector<Request> getRequests(Op op) const;
    void clearRequests() { requests_.clear(); }

private:
    AudioEngine();
    void record(Op op, const std::string& path = "", unsigned id = 0, bool loop = false,
                float volume = 0);

    struct Effect {
        unsigned id = 0;
        const std::string* path = nullptr;  // into names_
        bool loop = false;
        EffectState state = EffectState::Playing;
    };
    // The kept copy of a name effects are played from or preloaded.
    const std::string* nameOf(const std::string& path);
    std::vector<Effect>::iterator findEffect(unsigned id);
    std::vector<Effect>::const_iterator findEffect(unsigned id) const;

    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
    // A name is copied once, not at each play; the set's elements stay where
    // they are until reset().
    std::unordered_set<std::string> names_;
    std::vector<Effect> effects_;  // the live ones, by id
    std::vector<std::string> preloadedMusic_;
    std::vector<const std::string*> preloadedEffects_;  // into names_
    std::vector<Request> requests_;
    bool recording_ = true;
    std::size_t requestCount_ = 0;
};

}  // namespace engine
