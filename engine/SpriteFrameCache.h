#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;

// Sprite frames by name. Sheets are UTF-8 JSON files of this engine:
//
//   { "texture": "ui/buttons.png",
//     "frames": {
//       "ok.png": { "x": 0, "y": 0, "w": 64, "h": 32,
//                   "rotated": false, "offsetX": 0, "offsetY": 0,
//                   "sourceW": 64, "sourceH": 32 } } }
//
// "texture" is resolved like any resource name; when it is missing, the
// sheet's own path with its extension replaced by ".png" is used. Rectangles
// are in texture pixels, top-left origin; "rotated", the offsets and the
// source size are optional (no rotation, no offset, source = w x h).
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds every frame of the sheet; frames already present keep their
    // place. False (and nothing added) when the sheet or its texture cannot
    // be read or the sheet is malformed.
    bool addSpriteFramesWithFile(const std::string& sheetPath);
    // Holds a reference; a frame of the same name is replaced.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames a sheet added.
    void removeSpriteFramesFromFile(const std::string& sheetPath);
    void removeSpriteFrames();
    // Drops the frames only the cache still holds.
    void removeUnusedSpriteFrames();
    std::size_t size() const { return frames_.size(); }
    bool isSheetLoaded(const std::string& sheetPath) const;

private:
    SpriteFrameCache();
    ~SpriteFrameCache();

    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;  // sheet path -> frame names
};

}  // namespace engine
