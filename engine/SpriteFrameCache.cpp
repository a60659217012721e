/*
 * Loads JSON sheets into a process-wide map from name to retained sprite frame. A sheet is read in
 * two passes: its entries are parsed and checked into a local list first, and frames are created
 * only once the whole sheet has passed. sheets_ remembers the names a sheet added, so that removal
 * by sheet goes through the same per-name removal as single frames. Each pointer in frames_ owns
 * one reference, which must be released when the entry is replaced or erased.
 */
#include "engine/SpriteFrameCache.h"

#include <rapidjson/document.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// A missing member gives the fallback and leaves *ok alone; only a member of the wrong type clears
// it. Callers can therefore read several numbers and test ok once.
float number(const rapidjson::Value& obj, const char* name, float fallback, bool* ok) {
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd()) return fallback;
    if (!it->value.IsNumber()) {
        *ok = false;
        return fallback;
    }
    return static_cast<float>(it->value.GetDouble());
}

std::string defaultTextureFor(const std::string& sheetPath) {
    std::size_t dot = sheetPath.find_last_of('.');
    std::size_t slash = sheetPath.find_last_of('/');
    // A dot counts as an extension only after the last slash: "ui/buttons.json" gives
    // "ui/buttons.png", while "ui/v1.2/buttons" gives "ui/v1.2/buttons.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return sheetPath + ".png";
    return sheetPath.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // The initialiser runs once, so the hook is registered once. A reset empties the cache but
    // keeps the object, so pointers to it stay valid.
    static SpriteFrameCache* instance = [] {
        SpriteFrameCache* cache = new SpriteFrameCache();
        Director::getInstance()->addResetHook([cache] { cache->removeSpriteFrames(); });
        return cache;
    }();
    return instance;
}

SpriteFrameCache::SpriteFrameCache() = default;

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetPath) {
    std::string text = FileUtils::getInstance()->getStringFromFile(sheetPath);
    if (text.empty()) return false;
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    auto framesIt = doc.FindMember("frames");
    if (framesIt == doc.MemberEnd() || !framesIt->value.IsObject()) return false;

    std::string texturePath = defaultTextureFor(sheetPath);
    auto texIt = doc.FindMember("texture");
    if (texIt != doc.MemberEnd()) {
        if (!texIt->value.IsString()) return false;
        texturePath = texIt->value.GetString();
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) return false;
    const float scale = texture->getContentScale();

    struct Parsed {
        std::string name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size source;
    };
    std::vector<Parsed> parsed;
    for (auto& m : framesIt->value.GetObject()) {
        if (!m.value.IsObject()) return false;
        bool ok = true;
        Parsed p;
        p.name = m.name.GetString();
        float x = number(m.value, "x", 0, &ok);
        float y = number(m.value, "y", 0, &ok);
        // The fallback of -1 makes a missing width or height fail the test below, whereas x and y
        // default to 0.
        float w = number(m.value, "w", -1, &ok);
        float h = number(m.value, "h", -1, &ok);
        if (!ok || w < 0 || h < 0 || x < 0 || y < 0) return false;
        // A rotated frame occupies h x w pixels of the texture.
        p.rotated = false;
        auto rot = m.value.FindMember("rotated");
        if (rot != m.value.MemberEnd()) {
            if (!rot->value.IsBool()) return false;
            p.rotated = rot->value.GetBool();
        }
        // With w = 64, h = 32 and rotation, a frame at x = 100 covers columns 100 to 131. The
        // check compares pixels, so it comes before the division by scale.
        float usedW = p.rotated ? h : w;
        float usedH = p.rotated ? w : h;
        if (x + usedW > texture->getPixelsWide() || y + usedH > texture->getPixelsHigh())
            return false;
        p.offset = Vec2(number(m.value, "offsetX", 0, &ok), number(m.value, "offsetY", 0, &ok));
        p.source = Size(number(m.value, "sourceW", w, &ok), number(m.value, "sourceH", h, &ok));
        if (!ok) return false;
        p.rect = Rect(x / scale, y / scale, w / scale, h / scale);
        p.offset = p.offset / scale;
        p.source = p.source / scale;
        parsed.push_back(p);
    }

    std::vector<std::string>& names = sheets_[sheetPath];
    for (const Parsed& p : parsed) {
        // A name that another sheet already supplied keeps its frame and is not listed under this
        // one, so removing this sheet leaves it alone.
        if (frames_.count(p.name)) continue;
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, p.rect, p.rotated, p.offset, p.source);
        addSpriteFrame(frame, p.name);
        names.push_back(p.name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old one is released, so that putting the same frame in again cannot
    // destroy it.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
    } else {
        frames_[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    it->second->release();
    frames_.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheetPath) {
    auto it = sheets_.find(sheetPath);
    if (it == sheets_.end()) return;
    for (const std::string& name : it->second) removeSpriteFrameByName(name);
    sheets_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both maps are emptied before the first release, so code run by a frame's destruction finds
    // no entry for a released frame.
    std::map<std::string, SpriteFrame*> old;
    old.swap(frames_);
    sheets_.clear();
    for (auto& kv : old) kv.second->release();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the frame.
        if (it->second->getReferenceCount() <= 1) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SpriteFrameCache::isSheetLoaded(const std::string& sheetPath) const {
    return sheets_.count(sheetPath) > 0;
}

}  // namespace engine
