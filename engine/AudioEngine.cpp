/*
 * Models a mixer in plain fields and logs what it was asked to do. Calls that play, pause, stop,
 * load or set a volume append to requests_ through record() and update the music flags, the
 * effects_ map or the preload lists. A logged request does not prove a change: pausing an unknown
 * effect is logged as well. Nothing here notices that a sound has ended, so even an effect that
 * does not loop stays in effects_ until it is stopped, unloaded or reset.
 */
#include "engine/AudioEngine.h"

#include <algorithm>

namespace engine {

namespace {

float clampVolume(float v) {
    // Comparisons with NaN are false, so the negated form sends it to 0 where a plain v < 0 would
    // let it through.
    if (!(v >= 0.0f)) return 0.0f;  // also catches NaN
    return v > 1.0f ? 1.0f : v;
}

// Keeps the list free of duplicates and in order of first use; the search is linear.
void addOnce(std::vector<std::string>& list, const std::string& path) {
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

void AudioEngine::reset() {
    musicPath_.clear();
    musicLoop_ = musicPlaying_ = musicPaused_ = false;
    musicVolume_ = effectsVolume_ = 1.0f;
    // Ids start over, so one kept from before the reset can name a different effect afterwards.
    nextEffectId_ = 1;
    effects_.clear();
    preloadedMusic_.clear();
    preloadedEffects_.clear();
    requests_.clear();
}

void AudioEngine::record(Op op, const std::string& path, unsigned id, bool loop, float volume) {
    Request r;
    r.op = op;
    r.path = path;
    r.id = id;
    r.loop = loop;
    r.volume = volume;
    requests_.push_back(r);
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    record(Op::PreloadMusic, path);
    addOnce(preloadedMusic_, path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record(Op::PlayMusic, path, 0, loop);
    musicPath_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    // Playing counts as loading: isPreloaded() is true for the track from here on, until a stop
    // with releaseData.
    addOnce(preloadedMusic_, path);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    // The request's loop field carries releaseData here, not whether the track looped.
    record(Op::StopMusic, musicPath_, 0, releaseData);
    if (releaseData) {
        preloadedMusic_.erase(
            std::remove(preloadedMusic_.begin(), preloadedMusic_.end(), musicPath_),
            preloadedMusic_.end());
    }
    // musicPath_ is left as it was, so getCurrentMusic() still names the stopped track.
    musicPlaying_ = false;
    musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    record(Op::PauseMusic, musicPath_);
    // Paused is set only while a track plays, so musicPaused_ implies musicPlaying_.
    if (musicPlaying_) musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record(Op::ResumeMusic, musicPath_);
    // Lifts the pause only; after a stop, musicPlaying_ is false and a resume starts nothing.
    musicPaused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before it is logged, so the request shows the volume in force: asking for 1.5
    // records 1.
    musicVolume_ = clampVolume(volume);
    record(Op::SetMusicVolume, "", 0, false, musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    unsigned id = nextEffectId_++;
    // After the largest unsigned value the counter wraps to 0, which is skipped because 0 stands
    // for "no effect" in a request.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    record(Op::PlayEffect, path, id, loop);
    Effect e;
    e.path = path;
    e.loop = loop;
    effects_[id] = e;
    addOnce(preloadedEffects_, path);
    return id;
}

void AudioEngine::pauseEffect(unsigned id) {
    auto it = effects_.find(id);
    // An unknown id is logged with an empty path and changes nothing.
    record(Op::PauseEffect, it == effects_.end() ? "" : it->second.path, id);
    if (it != effects_.end()) it->second.state = EffectState::Paused;
}

void AudioEngine::resumeEffect(unsigned id) {
    auto it = effects_.find(id);
    record(Op::ResumeEffect, it == effects_.end() ? "" : it->second.path, id);
    if (it != effects_.end()) it->second.state = EffectState::Playing;
}

void AudioEngine::stopEffect(unsigned id) {
    auto it = effects_.find(id);
    // Logged before the erase, because the path is read from the entry about to go.
    record(Op::StopEffect, it == effects_.end() ? "" : it->second.path, id);
    if (it != effects_.end()) effects_.erase(it);
}

void AudioEngine::pauseAllEffects() {
    record(Op::PauseAllEffects);
    for (auto& kv : effects_) kv.second.state = EffectState::Paused;
}

void AudioEngine::resumeAllEffects() {
    record(Op::ResumeAllEffects);
    for (auto& kv : effects_) kv.second.state = EffectState::Playing;
}

void AudioEngine::stopAllEffects() {
    record(Op::StopAllEffects);
    effects_.clear();
}

void AudioEngine::preloadEffect(const std::string& path) {
    record(Op::PreloadEffect, path);
    addOnce(preloadedEffects_, path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    record(Op::UnloadEffect, path);
    preloadedEffects_.erase(std::remove(preloadedEffects_.begin(), preloadedEffects_.end(), path),
                            preloadedEffects_.end());
    // Effects of an unloaded sound cannot go on playing.
    for (auto it = effects_.begin(); it != effects_.end();) {
        // erase() returns the entry after the removed one; advancing the erased iterator would be
        // undefined.
        if (it->second.path == path)
            it = effects_.erase(it);
        else
            ++it;
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record(Op::SetEffectsVolume, "", 0, false, effectsVolume_);
}

AudioEngine::EffectState AudioEngine::getEffectState(unsigned id) const {
    auto it = effects_.find(id);
    // None covers ids never given out as well as effects already stopped or unloaded.
    return it == effects_.end() ? EffectState::None : it->second.state;
}

bool AudioEngine::isPreloaded(const std::string& path) const {
    return std::find(preloadedMusic_.begin(), preloadedMusic_.end(), path) !=
               preloadedMusic_.end() ||
           std::find(preloadedEffects_.begin(), preloadedEffects_.end(), path) !=
               preloadedEffects_.end();
}

std::vector<AudioEngine::Request> AudioEngine::getRequests(Op op) const {
    // Copies, so the result stays valid when the log grows or is cleared, unlike the reference
    // from the other overload.
    std::vector<Request> out;
    for (const Request& r : requests_)
        if (r.op == op) out.push_back(r);
    return out;
}

}  // namespace engine
