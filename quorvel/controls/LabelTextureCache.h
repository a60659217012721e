// Textures of rendered label text, shared by key between labels with the same
// text and style. The map holds no references: each label holds the texture
// it shows, and a label drops the entry of a texture nobody else shows.
#ifndef KV_QUORVEL_CONTROLS_LABELTEXTURECACHE_H
#define KV_QUORVEL_CONTROLS_LABELTEXTURECACHE_H

#include <map>
#include <string>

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
  // Erases the entry when its texture is held by one label or none.
  void tryUnCacheLabelTexture(const std::string& key);
  std::size_t size() const { return textures.size(); }
  // Forgets every entry (tests; textures are not touched).
  void clear() { textures.clear(); }

 private:
  LabelTextureCache() = default;
  std::map<std::string, engine::Texture2D*> textures;
};

}  // namespace QuorvelLib

#endif
