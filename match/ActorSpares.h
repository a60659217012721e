// Actors a battle would otherwise build from their layouts again at each
// round (the head cards of the duel panel, the effects that play once): each
// is kept after its use and handed out again put back as it was when built,
// so a replay's event frames reuse what earlier rounds made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Types.h"

namespace engine {
class LabelTTF;
class Sprite;
class Texture2D;
class TimelineManager;
class TimelineManagerDelegate;
}  // namespace engine

namespace QuorvelLib {
class Actor;
class AnimationPlayer;
class ZelkWebImage;
}  // namespace QuorvelLib

namespace ferv {

// What a node tree showed when it was built, and the way back to it: the
// nodes and their order, each node's place, look and text or picture, and
// which timelines ran. Holds a reference to every node it records, so a
// node taken out of the tree can be put back.
class NodeSnapshot {
public:
    NodeSnapshot() = default;
    NodeSnapshot(const NodeSnapshot&) = delete;
    NodeSnapshot& operator=(const NodeSnapshot&) = delete;
    NodeSnapshot(NodeSnapshot&& other) noexcept;
    NodeSnapshot& operator=(NodeSnapshot&& other) noexcept;
    ~NodeSnapshot();

    void record(engine::Node* root);
    // Stops whatever runs in the tree, takes out what was added, puts back
    // what was taken out and every recorded property, has a web picture
    // that was still to come looked up again, then starts again the
    // timelines a freshly built tree plays by itself.
    void restore();
    bool empty() const { return nodes_.empty(); }

private:
    struct Entry {
        engine::Node* node = nullptr;
        QuorvelLib::AnimationPlayer* player = nullptr;
        engine::TimelineManager* timelines = nullptr;
        engine::TimelineManagerDelegate* delegate = nullptr;
        int autoPlay = -1;
        // The timeline its player played when built, and how many times.
        int playing = -1;
        int times = 0;
        engine::Sprite* sprite = nullptr;
        engine::Texture2D* texture = nullptr;
        engine::Rect textureRect;
        bool rectRotated = false;
        bool flipX = false;
        bool flipY = false;
        engine::LabelTTF* label = nullptr;
        std::string text;
        // A web picture keeps its own children (the picture it shows); one
        // that shows none of its picture yet looks it up again, as a new one
        // would: a download may have ended, or was dropped when the actor
        // left its parent.
        QuorvelLib::ZelkWebImage* webImage = nullptr;
        std::size_t firstChild = 0;
        std::size_t childCount = 0;
        engine::Vec2 position;
        engine::Vec2 anchor;
        engine::Size contentSize;
        bool ignoreAnchor = false;
        float scaleX = 1.f;
        float scaleY = 1.f;
        float rotation = 0.f;
        float skewX = 0.f;
        float skewY = 0.f;
        bool visible = true;
        uint8_t opacity = 255;
        engine::Color3B color;
        bool cascadeColor = false;
        bool cascadeOpacity = false;
        int tag = 0;
        int localZ = 0;
    };
    static void countTree(engine::Node* node, std::size_t& nodes, std::size_t& children);
    void recordNode(engine::Node* node);
    bool childrenAsRecorded(const Entry& entry) const;
    void releaseAll();

    std::vector<Entry> nodes_;
    // Each entry's children, in order, at firstChild .. firstChild + childCount.
    std::vector<engine::Node*> children_;
};

// A bounded set of such actors, each under a key (its layout file and a
// number, e.g. the player a card shows). An actor is free again once it has
// no parent: a one-shot effect leaves its parent when its timeline ends, a
// head card when its panel is cleared.
class ActorSpares {
public:
    // Spares kept per key: enough for the few shown at once.
    static constexpr std::size_t kPerKey = 4;
    static constexpr std::size_t kMaxSpares = 96;

    ActorSpares();
    ActorSpares(const ActorSpares&) = delete;
    ActorSpares& operator=(const ActorSpares&) = delete;
    ~ActorSpares();

    // A free spare of the key put back as built, or null.
    QuorvelLib::Actor* take(const char* file, int number);
    // Keeps a freshly built actor for later; false (and nothing kept) when
    // the key or the whole set has no room left.
    bool keep(const char* file, int number, QuorvelLib::Actor* actor);
    std::size_t size() const { return spares_.size(); }

private:
    struct Spare {
        const char* file = nullptr;
        int number = 0;
        QuorvelLib::Actor* actor = nullptr;
        NodeSnapshot built;
    };
    static bool sameKey(const Spare& spare, const char* file, int number);

    std::vector<Spare> spares_;
};

}  // namespace ferv
