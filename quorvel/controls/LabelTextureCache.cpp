/*
 * Lets labels find an already rendered texture by key and counts how many show it. A label looks
 * the key up, caches a new texture if there is none, then claims it, and gives the claim back when
 * done.
 */
#include "quorvel/controls/LabelTextureCache.h"

#include <utility>

namespace QuorvelLib {

LabelTextureCache* LabelTextureCache::sharedLabelTextureCache() {
    static LabelTextureCache* cache = new LabelTextureCache();
    return cache;
}

engine::Texture2D* LabelTextureCache::getLableTexture(const std::string& key) const {
    auto it = textures.find(key);
    return it == textures.end() ? nullptr : it->second.texture;
}

void LabelTextureCache::cacheLableTexture(const std::string& key, engine::Texture2D* texture) {
    if (texture == nullptr) return;
    // emplace leaves an existing entry untouched. A new one starts with no claims, so the caller
    // has to claim it separately.
    textures.emplace(key, Entry{texture, 0});
}

void LabelTextureCache::claimLabelTexture(const std::string& key) {
    auto it = textures.find(key);
    if (it != textures.end()) ++it->second.claims;
}

void LabelTextureCache::tryUnCacheLabelTexture(const std::string& key) {
    auto it = textures.find(key);
    if (it == textures.end()) return;
    // With two claims the first call leaves 1 and the entry stays; the second reaches 0 and erases
    // it. Erasing does not release the texture.
    if (--it->second.claims <= 0) textures.erase(it);
}

bool LabelTextureCache::rekeyLabelTexture(const std::string& from, const std::string& key) {
    // Handled first, because the next check would report the key as taken by the entry itself.
    if (from == key) return textures.count(key) != 0;
    if (textures.count(key) != 0) return false;
    auto node = textures.extract(from);
    if (node.empty()) return false;
    node.key() = key;
    textures.insert(std::move(node));
    return true;
}

int LabelTextureCache::claims(const std::string& key) const {
    auto it = textures.find(key);
    return it == textures.end() ? 0 : it->second.claims;
}

}  // namespace QuorvelLib
