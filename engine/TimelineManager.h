// The timelines of one layout file: named sequences that move the file's
// nodes through keyframes and fire callback, sound and script-call keyframes
// at their times. Every layout file read gets its own manager.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/LayoutInterfaces.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class Node;
class SpriteFrame;

// How a keyframe moves on to the next one.
enum class KeyframeEasing {
    Instant,
    Linear,
    EaseIn,
    EaseOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BounceIn,
    BounceOut
};

// One keyframe of one animated property. Which fields count depends on the
// property: position and scale use vec, rotation uses number, opacity uses
// byte, color uses color, visible uses check, displayFrame uses frame.
struct Keyframe {
    float time = 0.f;
    KeyframeEasing easing = KeyframeEasing::Linear;
    float easingRate = 2.f;  // EaseIn, EaseOut
    Vec2 vec;
    float number = 0.f;
    uint8_t byte = 0;
    Color3B color;
    bool check = false;
    SpriteFrame* frame = nullptr;  // held by the manager
};

struct TimelineCallback {
    float time = 0.f;
    std::string selector;
    bool targetIsRoot = false;  // otherwise the owner
};

struct TimelineSound {
    float time = 0.f;
    std::string file;
    float pitch = 1.f;
    float pan = 0.f;
    float gain = 1.f;
};

struct TimelineScriptCall {
    float time = 0.f;
    std::string script;
};

struct TimelineSequence {
    int id = 0;
    std::string name;
    float duration = 0.f;
    std::vector<TimelineCallback> callbacks;
    std::vector<TimelineSound> sounds;
    std::vector<TimelineScriptCall> scripts;
};

class TimelineManagerDelegate {
public:
    virtual ~TimelineManagerDelegate() = default;
    // Called at the end of every pass of a sequence, after the manager has
    // marked that nothing runs, so the delegate may start a sequence at once.
    virtual void sequenceCompleted(const std::string& sequenceName) = 0;
};

class TimelineManager : public Ref {
public:
    // The tag of every action a timeline runs on a node.
    static constexpr int kTimelineActionTag = 0x7131;

    static TimelineManager* create();
    ~TimelineManager() override;

    // ---- Filled by the layout reader ------------------------------------
    void addSequence(const TimelineSequence& sequence);
    // The node is held with one reference while the manager lives, so a
    // timeline never touches a node that went away.
    void addKeyframes(Node* node, int sequenceId, const std::string& property,
                      const std::vector<Keyframe>& keyframes);
    // Held with one reference.
    void setRootNode(Node* root);
    Node* getRootNode() const { return root_; }
    // Not held: the owner outlives the layout it reads.
    void setOwner(Ref* owner) { owner_ = owner; }
    Ref* getOwner() const { return owner_; }
    void setAutoPlaySequenceId(int id) { autoPlaySequenceId_ = id; }
    int getAutoPlaySequenceId() const { return autoPlaySequenceId_; }
    // Forgets every sequence, keyframe and node (a read that failed).
    void clear();

    // ---- Playback -------------------------------------------------------
    void setDelegate(TimelineManagerDelegate* delegate) { delegate_ = delegate; }
    TimelineManagerDelegate* getDelegate() const { return delegate_; }
    // Resolves the names of callback keyframes when a sequence starts; when
    // none is set (or it answers none), the keyframe's target is asked when
    // it is a resolver itself.
    void setSelectorResolver(LayoutSelectorResolver* resolver) { resolver_ = resolver; }
    LayoutSelectorResolver* getSelectorResolver() const { return resolver_; }

    int getSequenceId(const std::string& name) const;  // -1 when unknown
    std::string getSequenceName(int id) const;         // "" when unknown
    const TimelineSequence* getSequence(int id) const;
    const std::vector<TimelineSequence>& getSequences() const { return sequences_; }
    float getSequenceDuration(const std::string& name) const;

    // Starts a sequence: what runs is stopped, every animated property goes
    // to its first keyframe (over tweenDuration seconds when above 0, the
    // rest of the sequence waiting that long). False, with nothing changed,
    // for an unknown sequence or when the manager has no root node.
    bool runSequence(int id, float tweenDuration = 0.f);
    bool runSequence(const std::string& name, float tweenDuration = 0.f);
    int getRunningSequenceId() const { return runningId_; }
    std::string getRunningSequenceName() const { return getSequenceName(runningId_); }
    // Stops every timeline action of the file's nodes; nothing runs after.
    void stopAll();

    // The keyframes of one property of one node in one sequence; null when
    // there are none.
    const std::vector<Keyframe>* getKeyframes(Node* node, int sequenceId,
                                              const std::string& property) const;
    // The nodes that have keyframes, in the order they got their first.
    const std::vector<Node*>& getAnimatedNodes() const { return nodes_; }

    // The one executor that script-call keyframes are handed to; not owned.
    static void setScriptCallExecutor(ScriptCallExecutor* executor);
    static ScriptCallExecutor* getScriptCallExecutor();

    // The property names that timelines can animate.
    static bool isAnimatableProperty(const std::string& property);

private:
    // The actions one start of a sequence runs, each on its node. A sequence
    // started again without a tween, as a looping one is at every pass,
    // runs the same actions again instead of building new ones; they are
    // kept while the resolver and the owner they were resolved with stay.
    struct BuiltRun {
        int id = -1;
        LayoutSelectorResolver* resolver = nullptr;
        Ref* owner = nullptr;
        std::vector<std::pair<Node*, Action*>> actions;  // the actions held
    };

    TimelineManager() = default;
    void sequenceEnded(int id);
    void fireCallback(const TimelineCallback& callback);
    void buildRun(const TimelineSequence& sequence, float tween,
                  std::vector<std::pair<Node*, Action*>>& out);
    void applyFirstKeyframes(int id);
    void dropBuiltRuns();

    std::vector<TimelineSequence> sequences_;
    // node -> sequence id -> property -> keyframes
    std::map<Node*, std::map<int, std::map<std::string, std::vector<Keyframe>>>> keyframes_;
    std::vector<Node*> nodes_;
    std::vector<SpriteFrame*> frames_;
    Node* root_ = nullptr;
    Ref* owner_ = nullptr;
    TimelineManagerDelegate* delegate_ = nullptr;
    LayoutSelectorResolver* resolver_ = nullptr;
    int runningId_ = -1;
    int autoPlaySequenceId_ = -1;
    std::vector<BuiltRun> builtRuns_;
};

}  // namespace engine
