#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Image;
class Scheduler;
class Texture2D;

// Textures by key. The key of a file is its resolved full path (an absolute
// path as given). A picture may also be stored as a mask plus a colour image
// in a file named after the picture path followed by "bin"; such a picture
// is read from that container and cached under the plain picture's key.
//
// Asynchronous loads decode on one loader thread; the texture is made, cached
// and handed to the callback on the main thread, through the scheduler, at
// the start of a later frame, never inside the call that asked for it.
class TextureCache : public Ref {
public:
    using Callback = std::function<void(Texture2D*)>;
    // Image::kMaxSide, which this header does not include.
    static constexpr int kMaxPictureSide = 4096;

    // The engine's cache; made on first use and installed in the Director.
    static TextureCache* getInstance();

    TextureCache();
    ~TextureCache() override;

    // Loads and caches the file, or answers the cached texture; null when the
    // file is missing or does not decode.
    Texture2D* addImage(const std::string& path);
    // The callback runs on the main thread with the texture, or with null
    // when loading failed. `target`, when given, is retained until then.
    // maxSide caps the picture's width and height (downloaded pictures pass
    // Image::getDownloadedMaxSide()).
    void addImageAsync(const std::string& path, Callback callback, Ref* target = nullptr,
                       int maxSide = kMaxPictureSide);
    // Makes a texture of an image already decoded; cached under key unless
    // key is empty. An existing texture under key is answered as it is.
    Texture2D* addUIImage(const Image& image, const std::string& key);

    // Looks the key up as given, then as a file path resolved like addImage.
    Texture2D* textureForKey(const std::string& key) const;
    // The key addImage would use for path.
    std::string keyForPath(const std::string& path) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops the textures only the cache still holds.
    void removeUnusedTextures();
    std::size_t getTextureCount() const { return textures_.size(); }
    std::vector<std::string> getKeys() const;

    // Forgets queued loads; completions already handed over are dropped.
    void cancelAsyncLoads();
    // Waits until every queued load has been decoded and handed to the main
    // thread (tests). False on timeout.
    bool waitForAsyncIdle(std::chrono::milliseconds timeout) const;

    // Reads a file, or its "bin" container, into image. No caching.
    static bool loadImage(const std::string& path, Image& image, std::string* error = nullptr,
                          int maxSide = kMaxPictureSide);

private:
    struct Job {
        std::string path;
        std::string key;
        unsigned generation;
        Scheduler* scheduler;
        Callback callback;
        Ref* target;
        int maxSide;
    };
    struct Shared;

    void startLoaderLocked();
    static void loaderMain(std::shared_ptr<Shared> shared);
    Texture2D* insert(const std::string& key, const Image& image);
    // The key of a relative name into key; false when neither the picture
    // nor its bin form is found.
    bool findKey(const std::string& path, std::string& key) const;
    Texture2D* loadedForName(const std::string& name);
    void rememberName(const std::string& name, Texture2D* texture);
    void completeAsync(const std::string& key, const std::shared_ptr<Image>& image,
                       const Callback& callback);

    std::map<std::string, Texture2D*> textures_;
    // A picture found only in its "bin" form: the name -> that file, kept
    // while the files generation stands and the file is there, so the plain
    // name is not looked for along every search path at each use.
    mutable std::unordered_map<std::string, std::string> binOnly_;
    mutable std::uint64_t binOnlyGeneration_ = 0;
    // A name as asked -> the texture loaded for it, while the files
    // generation stands and the texture stays cached: a loaded picture needs
    // no file, so its name is neither resolved nor looked at again.
    std::unordered_map<std::string, Texture2D*> loadedByName_;
    std::uint64_t loadedGeneration_ = 0;
    // Room kept for the lookups of addImage, which runs on the main thread.
    mutable std::string binName_;
    std::string nameKey_;
    std::shared_ptr<Shared> shared_;
    std::thread loader_;
};

}  // namespace engine
