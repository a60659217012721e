/*
 * Turns picture files into textures and keeps them in textures_, which owns one reference to each.
 * A name is resolved to a full path, that key is looked up, and on a miss loadImage decodes the
 * file and insert stores the texture. An asynchronous load queues a Job; one loader thread decodes
 * it, and a function queued for the main thread makes the texture and runs the callback. The maps
 * have no lock and belong to the main thread, while the job queue and its counters in Shared are
 * guarded by its mutex.
 */
#include "engine/TextureCache.h"

#include <atomic>
#include <cstdint>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"

namespace engine {

// State the loader thread and the queued main-thread completions share with
// the cache; it outlives the cache when completions are still queued.
struct TextureCache::Shared {
    std::mutex mutex;
    mutable std::condition_variable changed;
    std::deque<Job> jobs;
    std::size_t inFlight = 0;  // queued or being decoded, not yet handed over
    bool stop = false;
    unsigned generation = 0;
    // Main thread only: null once the cache is gone.
    TextureCache* cache = nullptr;
};

namespace {

// Built byte by byte, so the host's byte order does not matter: 2C 01 00 00 gives 0x2C + 0x100 =
// 300.
uint32_t readLittleEndian32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool setError(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The picture-with-mask container: mask length, colour length (both 32-bit
// little-endian), the PNG mask (absent when its length is 0), the JPEG colour.
bool loadMaskedPicture(const std::vector<unsigned char>& bytes, Image& image, std::string* error,
                       int maxSide) {
    if (bytes.size() < 8) return setError(error, "mask container too short");
    // Held in 64 bits so that 8 plus two 32-bit lengths cannot wrap in the check below. Lengths of
    // 100 and 200 need 308 bytes; bytes beyond that are ignored.
    uint64_t maskLength = readLittleEndian32(bytes.data());
    uint64_t colourLength = readLittleEndian32(bytes.data() + 4);
    if (8 + maskLength + colourLength > bytes.size())
        return setError(error, "mask container truncated");
    const unsigned char* maskData = bytes.data() + 8;
    const unsigned char* colourData = maskData + maskLength;
    if (!image.initWithImageData(colourData, static_cast<std::size_t>(colourLength), maxSide))
        return setError(error, "colour picture: " + image.getLastError());
    if (maskLength > 0) {
        Image mask;
        if (!mask.initWithImageData(maskData, static_cast<std::size_t>(maskLength), maxSide)) {
            // Emptied, so that a failure does not leave the colour without its mask.
            image = Image();
            return setError(error, "mask picture: " + mask.getLastError());
        }
        if (!image.bindMaskAlpha(mask)) {
            image = Image();
            return setError(error, "mask does not match the colour picture");
        }
    }
    // Set without a mask too; the texture takes the flag over and with it the premultiplied blend
    // function.
    image.setPremultipliedAlpha(true);
    return true;
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = [] {
        TextureCache* cache = new TextureCache();
        Director* director = Director::getInstance();
        director->setTextureCache(cache);
        director->addResetHook([cache] {
            // Loads are cancelled first, so that none of them puts a texture back after the
            // removal.
            cache->cancelAsyncLoads();
            cache->removeAllTextures();
        });
        return cache;
    }();
    return instance;
}

namespace {
// Every program that uses the cache finds it in the Director from the start,
// also when it only goes through Director::getTextureCache().
[[maybe_unused]] const bool g_installedInDirector = (TextureCache::getInstance(), true);
}  // namespace

TextureCache::TextureCache() : shared_(std::make_shared<Shared>()) { shared_->cache = this; }

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // Set under the mutex, so the loader cannot miss it between testing its condition and
        // going to sleep.
        shared_->stop = true;
        shared_->cache = nullptr;
        shared_->jobs.clear();
    }
    shared_->changed.notify_all();
    if (loader_.joinable()) loader_.join();
    removeAllTextures();
}

namespace {
// Limit for binOnly_ and for loadedByName_. A full map is emptied and fills again with use.
constexpr std::size_t kBinOnlyEntries = 4096;
}  // namespace

static_assert(TextureCache::kMaxPictureSide == Image::kMaxSide, "one cap for pictures");

bool TextureCache::loadImage(const std::string& path, Image& image, std::string* error,
                             int maxSide) {
    FileUtils* fu = FileUtils::getInstance();
    if (path.empty()) return setError(error, "empty path");
    // The masked form wins over the plain file: for "a.png", "a.pngbin" is tried first, and when
    // it exists but fails to load there is no fallback.
    std::string binPath = fu->fullPathForFilename(path + "bin");
    if (!binPath.empty() && fu->isFileExist(binPath)) {
        std::vector<unsigned char> bytes;
        if (!fu->getFileData(binPath, bytes)) return setError(error, "cannot read " + binPath);
        return loadMaskedPicture(bytes, image, error, maxSide);
    }
    if (!image.initWithImageFile(path, maxSide)) return setError(error, image.getLastError());
    return true;
}

std::string TextureCache::keyForPath(const std::string& path) const {
    if (path.empty() || FileUtils::getInstance()->isAbsolutePath(path)) return path;
    std::string key;
    return findKey(path, key) ? key : path;
}

// Gives the full path without the "bin" ending, so both forms of a picture share one key:
// "/res/a.pngbin" becomes "/res/a.png". key means something only when true is returned.
bool TextureCache::findKey(const std::string& path, std::string& key) const {
    FileUtils* fu = FileUtils::getInstance();
    const std::uint64_t generation = fu->filesGeneration();
    if (generation != binOnlyGeneration_) {
        binOnly_.clear();
        binOnlyGeneration_ = generation;
    }
    auto kept = binOnly_.find(path);
    if (kept != binOnly_.end()) {
        if (fu->isFileExist(kept->second)) {
            key.assign(kept->second, 0, kept->second.size() - 3);
            return true;
        }
        binOnly_.erase(kept);
    }
    if (fu->fullPathInto(path, key)) return true;
    // Kept room: a missing picture is looked for at each use.
    binName_.assign(path).append("bin");
    if (!fu->fullPathInto(binName_, key)) return false;
    if (binOnly_.size() >= kBinOnlyEntries) binOnly_.clear();
    // Kept with its ending, so that the file itself can be tested next time; the caller's key
    // loses it afterwards.
    binOnly_.emplace(path, key);
    key.resize(key.size() - 3);
    return true;
}

// Callers look the key up first, since replacing an entry would lose the reference to the old
// texture. Without a key the texture is autoreleased, and whoever wants it must retain it.
Texture2D* TextureCache::insert(const std::string& key, const Image& image) {
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->setContentScale(Director::getInstance()->getContentScaleFactor());
    if (!key.empty()) {
        texture->setKey(key);
        textures_[key] = texture;  // the cache keeps the creation reference
    } else {
        texture->autorelease();
    }
    return texture;
}

// Maps a name as the caller wrote it straight to its texture, without a path search. These
// pointers are not retained, so the map is cleared whenever a texture leaves textures_. A new file
// generation empties it too, as names may then resolve differently.
Texture2D* TextureCache::loadedForName(const std::string& name) {
    const std::uint64_t generation = FileUtils::getInstance()->filesGeneration();
    if (generation != loadedGeneration_) {
        loadedByName_.clear();
        loadedGeneration_ = generation;
        return nullptr;
    }
    auto it = loadedByName_.find(name);
    return it == loadedByName_.end() ? nullptr : it->second;
}

void TextureCache::rememberName(const std::string& name, Texture2D* texture) {
    // A texture without a key is not held by the cache, so its pointer must not be remembered.
    if (!texture || texture->getKey().empty()) return;
    if (loadedByName_.size() >= kBinOnlyEntries) loadedByName_.clear();
    loadedByName_.emplace(name, texture);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    if (Texture2D* loaded = loadedForName(path)) return loaded;
    const bool relative = !FileUtils::getInstance()->isAbsolutePath(path);
    const bool found = relative && findKey(path, nameKey_);
    // Refers to the shared nameKey_, so findKey must not run on it again before insert has copied
    // the key.
    const std::string& key = found ? nameKey_ : path;
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        if (found) rememberName(path, it->second);
        return it->second;
    }
    // Neither the picture nor its bin form is there: nothing to read.
    if (relative && !found) return nullptr;
    Image image;
    if (!loadImage(path, image)) return nullptr;
    Texture2D* texture = insert(key, image);
    if (found) rememberName(path, texture);
    return texture;
}

Texture2D* TextureCache::addUIImage(const Image& image, const std::string& key) {
    if (!key.empty()) {
        auto it = textures_.find(key);
        if (it != textures_.end()) return it->second;
    }
    return insert(key, image);
}

// Loads nothing: tries the key as given, then the names that loaded a texture, then the resolved
// path.
Texture2D* TextureCache::textureForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    if (FileUtils::getInstance()->filesGeneration() == loadedGeneration_) {
        auto loaded = loadedByName_.find(key);
        if (loaded != loadedByName_.end()) return loaded->second;
    }
    it = textures_.find(keyForPath(key));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    loadedByName_.clear();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            it->second->setKey("");
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        // A name answers the texture it loaded, also when its file went since.
        Texture2D* loaded = textureForKey(key);
        if (loaded != nullptr) it = textures_.find(loaded->getKey());
    }
    if (it == textures_.end()) return;
    loadedByName_.clear();
    // key is not read from here on, so it may be the texture's own getKey().
    Texture2D* texture = it->second;
    textures_.erase(it);
    texture->setKey("");
    texture->release();
}

void TextureCache::removeAllTextures() {
    loadedByName_.clear();
    std::map<std::string, Texture2D*> old;
    // The map is already empty while the releases run.
    old.swap(textures_);
    for (auto& kv : old) {
        kv.second->setKey("");
        kv.second->release();
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the texture.
        if (it->second->getReferenceCount() <= 1) {
            loadedByName_.clear();
            it->second->setKey("");
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<std::string> TextureCache::getKeys() const {
    std::vector<std::string> out;
    for (const auto& kv : textures_) out.push_back(kv.first);
    return out;
}

void TextureCache::addImageAsync(const std::string& path, Callback callback, Ref* target,
                                 int maxSide) {
    if (target) target->retain();
    Job job;
    job.maxSide = maxSide;
    job.path = path;
    // Resolved here because findKey uses the cache's unlocked maps, which the loader thread must
    // not touch.
    job.key = keyForPath(path);
    job.scheduler = Director::getInstance()->getScheduler();
    job.callback = std::move(callback);
    job.target = target;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        job.generation = shared_->generation;
        shared_->jobs.push_back(std::move(job));
        ++shared_->inFlight;
        startLoaderLocked();
    }
    shared_->changed.notify_all();
}

// The caller holds the mutex. The thread starts with the first job and is given only Shared, not
// the cache.
void TextureCache::startLoaderLocked() {
    if (!loader_.joinable()) loader_ = std::thread(&TextureCache::loaderMain, shared_);
}

void TextureCache::loaderMain(std::shared_ptr<Shared> shared) {
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->stop || !shared->jobs.empty(); });
        if (shared->stop) return;
        Job job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        // Unlocked while decoding, so that the main thread can queue or cancel meanwhile.
        lock.unlock();

        auto image = std::make_shared<Image>();
        if (!loadImage(job.path, *image, nullptr, job.maxSide)) image.reset();

        // Everything that touches engine objects, the target's release
        // included, happens on the main thread.
        job.scheduler->performFunctionInMainThread(
            [shared, image, key = job.key, generation = job.generation,
             callback = std::move(job.callback), target = job.target]() {
                TextureCache* cache = shared->cache;
                bool current;
                {
                    // Locked for the comparison only: the callback may call addImageAsync, which
                    // takes the same non-recursive mutex.
                    std::lock_guard<std::mutex> guard(shared->mutex);
                    current = generation == shared->generation;
                }
                if (cache && current) cache->completeAsync(key, image, callback);
                if (target) target->release();
            });

        lock.lock();
        // Counted down after the hand-over, so waitForAsyncIdle can report idle while callbacks
        // are still queued in the scheduler.
        --shared->inFlight;
        shared->changed.notify_all();
    }
}

// A texture cached since the request wins over the decoded image, so two loads of one path share
// one texture. The callback runs on failure too, with null.
void TextureCache::completeAsync(const std::string& key, const std::shared_ptr<Image>& image,
                                 const Callback& callback) {
    Texture2D* texture = nullptr;
    auto it = textures_.find(key);
    if (it != textures_.end())
        texture = it->second;
    else if (image)
        texture = insert(key, *image);
    if (callback) callback(texture);
}

void TextureCache::cancelAsyncLoads() {
    std::vector<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // Also covers the job being decoded and completions already queued, which can no longer be
        // taken out; they still release their targets.
        ++shared_->generation;
        for (Job& job : shared_->jobs) dropped.push_back(std::move(job));
        // Leaves the job being decoded for the loader to count down: with 3 in flight and 2
        // queued, 1 remains.
        shared_->inFlight -= shared_->jobs.size();
        shared_->jobs.clear();
    }
    shared_->changed.notify_all();
    // Outside the lock, since a release can destroy the target, whose destructor may call the
    // cache.
    for (Job& job : dropped)
        if (job.target) job.target->release();
}

bool TextureCache::waitForAsyncIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    return shared_->changed.wait_for(lock, timeout, [&] { return shared_->inFlight == 0; });
}

}  // namespace engine
