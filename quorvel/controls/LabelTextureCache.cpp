#include "quorvel/controls/LabelTextureCache.h"

#include "engine/Texture2D.h"

namespace QuorvelLib {

LabelTextureCache* LabelTextureCache::sharedLabelTextureCache() {
  static LabelTextureCache* cache = new LabelTextureCache();
  return cache;
}

engine::Texture2D* LabelTextureCache::getLableTexture(const std::string& key) const {
  auto it = textures.find(key);
  return it == textures.end() ? nullptr : it->second;
}

void LabelTextureCache::cacheLableTexture(const std::string& key, engine::Texture2D* texture) {
  if (texture == nullptr) return;
  textures.emplace(key, texture);
}

void LabelTextureCache::tryUnCacheLabelTexture(const std::string& key) {
  auto it = textures.find(key);
  if (it == textures.end()) return;
  if (it->second == nullptr || it->second->getReferenceCount() <= 1) textures.erase(it);
}

}  // namespace QuorvelLib
