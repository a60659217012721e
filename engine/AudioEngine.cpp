/*
 * Keeps the state of one music track and a list of live effects, and plays nothing. Requests
 * change that state and pass through record(), which counts them and, while recording is on,
 * appends them to a log in call order. Effects sit in one vector sorted by id, so lookups by id
 * are binary searches through firstFrom(). Their paths are pointers into a set of kept names,
 * which the preloaded-effect list shares, so those two lists and the set have to be emptied
 * together, as reset() does.
 */
#include "engine/AudioEngine.h"

#include <algorithm>

namespace engine {

namespace {

// For example, -0.5 and NaN give 0, 0.3 stays 0.3, and 1.7 gives 1.
float clampVolume(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // also catches NaN
    return v > 1.0f ? 1.0f : v;
}

void addOnce(std::vector<std::string>& list, const std::string& path) {
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

// Kept names are one copy per text, so the copy stands for the text.
void addOnce(std::vector<const std::string*>& list, const std::string* name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// A named string lets both arms of the ?: in the effect requests be lvalues of the same type, so
// choosing a path for the log makes no temporary copy.
const std::string kNoPath;

// The first live effect whose id is not below id.
template <class Effects>
auto firstFrom(Effects& effects, unsigned id) {
    // Needs the list sorted by id. With live ids 3, 5 and 9, asking for 5 finds 5 but asking for 6
    // finds 9, so callers compare the id before using the result.
    return std::lower_bound(effects.begin(), effects.end(), id,
                            [](const auto& live, unsigned want) { return live.id < want; });
}

}  // namespace

// Room for the effects a scene plays before the lists grow; reset() keeps it.
constexpr std::size_t kEffectRoom = 256;
// On a device a one-shot effect ends once its sound has played. No sound
// plays here, so when this many are live the oldest one-shot ends instead.
constexpr std::size_t kLiveEffects = kEffectRoom;

AudioEngine::AudioEngine() {
    effects_.reserve(kEffectRoom);
    preloadedEffects_.reserve(kEffectRoom);
}

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

void AudioEngine::reset() {
    musicPath_.clear();
    musicLoop_ = musicPlaying_ = musicPaused_ = false;
    musicVolume_ = effectsVolume_ = 1.0f;
    // Numbering starts over, so an id kept from before a reset can come to name a different
    // effect.
    nextEffectId_ = 1;
    effects_.clear();
    preloadedMusic_.clear();
    preloadedEffects_.clear();
    names_.clear();
    recording_ = true;
    requestCount_ = 0;
    requests_.clear();
}

void AudioEngine::record(Op op, const std::string& path, unsigned id, bool loop, float volume) {
    // Counted before the recording check, so the total also covers requests the log leaves out.
    ++requestCount_;
    if (!recording_) return;
    // Made in place: the path is copied once, into the log.
    Request& r = requests_.emplace_back();
    r.op = op;
    r.path = path;
    r.id = id;
    r.loop = loop;
    r.volume = volume;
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
    addOnce(preloadedMusic_, path);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    // The log entry's loop field carries releaseData for this request.
    record(Op::StopMusic, musicPath_, 0, releaseData);
    if (releaseData) {
        preloadedMusic_.erase(
            std::remove(preloadedMusic_.begin(), preloadedMusic_.end(), musicPath_),
            preloadedMusic_.end());
    }
    // The path stays set after a stop, so getCurrentMusic() still names the track and a later stop
    // with releaseData can still unload it.
    musicPlaying_ = false;
    musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    record(Op::PauseMusic, musicPath_);
    // Pausing without a playing track is logged but leaves no paused flag behind.
    if (musicPlaying_) musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record(Op::ResumeMusic, musicPath_);
    // Clears only the pause; a stopped track stays stopped, because musicPlaying_ is not touched.
    musicPaused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    // Logs the clamped value: a request for 1.5 is recorded as 1.
    record(Op::SetMusicVolume, "", 0, false, musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    unsigned id = nextEffectId_++;
    // Unsigned overflow wraps to 0, which is never handed out, so the id after the largest one is
    // 1.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    record(Op::PlayEffect, path, id, loop);
    Effect e;
    e.id = id;
    e.path = nameOf(path);
    e.loop = loop;
    // Ids only grow until they wrap; a wrapped id takes the place of the
    // effect that had it.
    if (effects_.size() >= kLiveEffects) {
        auto oneShot = std::find_if(effects_.begin(), effects_.end(),
                                    [](const Effect& live) { return !live.loop; });
        // The lowest-id one-shot goes, paused or not, and no StopEffect is logged for it. If every
        // live effect loops, nothing is removed and the list grows past the limit.
        if (oneShot != effects_.end()) effects_.erase(oneShot);
    }
    // Looked up after the erase, which invalidates iterators. A new id normally lands at the end;
    // after a wrap, id 1 goes in front of the large ids still live, which keeps the order.
    auto at = firstFrom(effects_, id);
    if (at != effects_.end() && at->id == id)
        *at = e;
    else
        effects_.insert(at, e);
    addOnce(preloadedEffects_, e.path);
    return id;
}

// Names stay in the set even after unloadEffect(), so preloading or playing the same path again
// yields the same pointer, as addOnce() relies on.
const std::string* AudioEngine::nameOf(const std::string& path) {
    auto kept = names_.find(path);
    return kept != names_.end() ? &*kept : &*names_.insert(path).first;
}

std::vector<AudioEngine::Effect>::iterator AudioEngine::findEffect(unsigned id) {
    auto at = firstFrom(effects_, id);
    return at != effects_.end() && at->id == id ? at : effects_.end();
}

std::vector<AudioEngine::Effect>::const_iterator AudioEngine::findEffect(unsigned id) const {
    auto at = firstFrom(effects_, id);
    return at != effects_.end() && at->id == id ? at : effects_.end();
}

void AudioEngine::pauseEffect(unsigned id) {
    auto it = findEffect(id);
    // An id that is not live is still logged, with kNoPath, and changes nothing else.
    record(Op::PauseEffect, it == effects_.end() ? kNoPath : *it->path, id);
    if (it != effects_.end()) it->state = EffectState::Paused;
}

void AudioEngine::resumeEffect(unsigned id) {
    auto it = findEffect(id);
    record(Op::ResumeEffect, it == effects_.end() ? kNoPath : *it->path, id);
    if (it != effects_.end()) it->state = EffectState::Playing;
}

void AudioEngine::stopEffect(unsigned id) {
    auto it = findEffect(id);
    // Logged before the erase, since the iterator supplies the path.
    record(Op::StopEffect, it == effects_.end() ? kNoPath : *it->path, id);
    if (it != effects_.end()) effects_.erase(it);
}

void AudioEngine::pauseAllEffects() {
    record(Op::PauseAllEffects);
    for (Effect& e : effects_) e.state = EffectState::Paused;
}

void AudioEngine::resumeAllEffects() {
    record(Op::ResumeAllEffects);
    // This also resumes effects that were paused one by one through pauseEffect().
    for (Effect& e : effects_) e.state = EffectState::Playing;
}

void AudioEngine::stopAllEffects() {
    record(Op::StopAllEffects);
    // Preloaded names and the id counter are kept, so later effects still get fresh ids.
    effects_.clear();
}

void AudioEngine::preloadEffect(const std::string& path) {
    record(Op::PreloadEffect, path);
    addOnce(preloadedEffects_, nameOf(path));
}

void AudioEngine::unloadEffect(const std::string& path) {
    record(Op::UnloadEffect, path);
    // Compares text rather than pointers, because the caller's string is not the kept copy; this
    // way an unknown path is not added to the names.
    preloadedEffects_.erase(std::remove_if(preloadedEffects_.begin(), preloadedEffects_.end(),
                                           [&](const std::string* name) { return *name == path; }),
                            preloadedEffects_.end());
    // Effects of an unloaded sound cannot go on playing.
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [&](const Effect& e) { return *e.path == path; }),
                   effects_.end());
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record(Op::SetEffectsVolume, "", 0, false, effectsVolume_);
}

AudioEngine::EffectState AudioEngine::getEffectState(unsigned id) const {
    auto it = findEffect(id);
    // None covers ids never played as well as effects stopped, unloaded or dropped to make room.
    return it == effects_.end() ? EffectState::None : it->state;
}

bool AudioEngine::isPreloaded(const std::string& path) const {
    // Music and effects are searched alike, so the answer does not tell which of the two the path
    // was loaded as.
    return std::find(preloadedMusic_.begin(), preloadedMusic_.end(), path) !=
               preloadedMusic_.end() ||
           std::any_of(preloadedEffects_.begin(), preloadedEffects_.end(),
                       [&](const std::string* name) { return *name == path; });
}

std::vector<AudioEngine::Request> AudioEngine::getRequests(Op op) const {
    // The result holds copies, so it stays valid when the log grows or is cleared.
    std::vector<Request> out;
    for (const Request& r : requests_)
        if (r.op == op) out.push_back(r);
    return out;
}

}  // namespace engine
