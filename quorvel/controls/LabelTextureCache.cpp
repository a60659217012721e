/*
 * Maps text keys to textures and counts claims on each, recycling map nodes so that changing texts
 * need few allocations. A new entry has no claims: a label caches the texture, then claims it, and
 * later gives the claim back. The node then moves to the spares, where the next new key picks it
 * up.
 */
#include "quorvel/controls/LabelTextureCache.h"

#include <algorithm>
#include <utility>

namespace QuorvelLib {

LabelTextureCache* LabelTextureCache::sharedLabelTextureCache() {
    static LabelTextureCache* cache = new LabelTextureCache();
    return cache;
}

// Room for the full limit up front, so adding a spare never reallocates the list.
LabelTextureCache::LabelTextureCache() { spares.reserve(kSpareEntries); }

engine::Texture2D* LabelTextureCache::getLableTexture(const std::string& key) const {
    auto it = textures.find(key);
    return it == textures.end() ? nullptr : it->second.texture;
}

void LabelTextureCache::cacheLableTexture(const std::string& key, engine::Texture2D* texture) {
    if (texture == nullptr || textures.count(key) != 0) return;
    if (spares.empty()) {
        // With some room more, so that the entry can take a longer key once
        // it is a spare.
        std::string room;
        // A key of 50 characters gets room for 128, one of 100 gets 132.
        room.reserve(std::max<std::size_t>(key.size() + 32, kKeyRoom));
        room.assign(key);
        textures.emplace(std::move(room), Entry{texture, 0});
        return;
    }
    // The spare whose key has the room, else the last one.
    auto pick = spares.end() - 1;
    for (auto it = spares.begin(); it != spares.end(); ++it)
        if (it->key().capacity() >= key.size()) {
            pick = it;
            break;
        }
    // Moved out before the erase, which destroys or overwrites that slot.
    Map::node_type node = std::move(*pick);
    spares.erase(pick);
    // A key can be changed only while its node is outside the map; the insert then sorts it in
    // again.
    node.key().assign(key);
    node.mapped() = Entry{texture, 0};
    textures.insert(std::move(node));
}

void LabelTextureCache::stockSpareEntries(std::size_t count) {
    // Each is made in a map of its own and taken out of it with its node.
    while (spares.size() < count && spares.size() < kSpareEntries) {
        std::string room;
        room.reserve(kKeyRoom);
        Map made;
        made.emplace(std::move(room), Entry{});
        spares.push_back(made.extract(made.begin()));
    }
}

void LabelTextureCache::claimLabelTexture(const std::string& key) {
    auto it = textures.find(key);
    if (it != textures.end()) ++it->second.claims;
}

bool LabelTextureCache::tryUnCacheLabelTexture(const std::string& key) {
    auto it = textures.find(key);
    if (it == textures.end()) return false;
    // With two claims the first call leaves 1 and keeps the entry; the second reaches 0 and
    // removes it. An entry never claimed drops to -1 and goes too.
    if (--it->second.claims > 0) return false;
    Map::node_type node = textures.extract(it);
    // Drops the texture pointer but leaves the old key, whose buffer is what the spare is kept
    // for.
    node.mapped() = Entry{};
    if (spares.size() < kSpareEntries) spares.push_back(std::move(node));
    return true;
}

bool LabelTextureCache::rekeyLabelTexture(const std::string& from, const std::string& key) {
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
