// Textures of rendered label text, shared by key between labels with the same
// text and style. The map holds no references: each label holds the texture
// it shows and claims its entry while it does; the entry goes with the last
// claim. (A texture's reference count cannot tell, as references pending in
// the autorelease pool count too.)
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace QuorvelLib {

class LabelTextureCache {
public:
    static LabelTextureCache* sharedLabelTextureCache();

    // Null when the key is not cached.
    engine::Texture2D* getLableTexture(const std::string& key) const;
    // The first texture cached under a key stays.
    void cacheLableTexture(const std::string& key, engine::Texture2D* texture);
    // A label shows the texture of key.
    void claimLabelTexture(const std::string& key);
    // A label no longer shows the texture of key: the entry goes when no
    // other label does. True when it went.
    bool tryUnCacheLabelTexture(const std::string& key);
    // The entry of from, with its texture and claims, now answers to key;
    // false (and nothing changes) when from is missing or key is taken. The
    // map's own node and key buffer are reused.
    bool rekeyLabelTexture(const std::string& from, const std::string& key);
    // Makes spare entries, with room for a key, until count are kept (at
    // most kSpareEntries): a screen asks for them once it is set up.
    void stockSpareEntries(std::size_t count);
    std::size_t size() const { return textures.size(); }
    // The labels showing the texture of key.
    int claims(const std::string& key) const;

private:
    LabelTextureCache();
    struct Entry {
        engine::Texture2D* texture = nullptr;
        int claims = 0;
    };
    using Map = std::map<std::string, Entry>;
    Map textures;
    // The map's nodes of entries that went, with their keys' room: a text
    // shown once (a player's name in a round) takes one of them.
    static constexpr std::size_t kSpareEntries = 32;
    // The room an entry's key is made with.
    static constexpr std::size_t kKeyRoom = 128;
    std::vector<Map::node_type> spares;
};

}  // namespace QuorvelLib
