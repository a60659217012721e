/*
 * Turns stored keyframes and timed callbacks, sounds and scripts into actions, and plays one
 * sequence of them at a time on a node tree. Sequences, keyframes and the root node are supplied
 * first; runSequence then stops what is playing, has buildRun turn each property of each node into
 * one chain of steps, and starts the chains side by side. The actions carry a common tag, which is
 * how stopAll finds them again. Runs without a lead-in tween are kept in builtRuns_ and started
 * again later, so changes to sequences, keyframes or the root must drop them. A last action on the
 * root reports the end through sequenceEnded to the delegate.
 */
#include "engine/TimelineManager.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionMemory.h"
#include "engine/AudioEngine.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TimelineSoundSwitch.h"

namespace engine {

namespace {

// One executor shared by all managers and held as a bare pointer, so whoever sets it must keep it
// alive or set null before it goes. Script steps do nothing while it is null.
ScriptCallExecutor* g_scriptExecutor = nullptr;

enum class Prop { Position, Scale, Rotation, Opacity, Color, Visible, DisplayFrame, Unknown };

// The match is exact and case-sensitive. Any other name gives Unknown, which addKeyframes still
// stores but playback skips.
Prop propOf(const std::string& name) {
    if (name == "position") return Prop::Position;
    if (name == "scale") return Prop::Scale;
    if (name == "rotation") return Prop::Rotation;
    if (name == "opacity") return Prop::Opacity;
    if (name == "color") return Prop::Color;
    if (name == "visible") return Prop::Visible;
    if (name == "displayFrame") return Prop::DisplayFrame;
    return Prop::Unknown;
}

// Visibility and sprite frames have no values in between, so buildRun holds the old value and
// switches at the keyframe's time instead of blending.
bool isInstantProp(Prop p) { return p == Prop::Visible || p == Prop::DisplayFrame; }

// Works in float so that b may be below a, and rounds to nearest: 0 to 255 at t = 0.5 gives 127.5,
// stored as 128. The clamp matters because a back easing can push t outside 0 to 1: 10 to 110 at t
// = -0.2 gives -10, which becomes 0 rather than an out-of-range conversion.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    v = std::fmin(255.f, std::fmax(0.f, std::round(v)));
    return static_cast<uint8_t>(v);
}

// Reads just the keyframe field that belongs to the property; position and scale share vec.
// Tweens, instant sets and the first keyframes of a run all write to the node through here.
void applyValue(Node* node, Prop prop, const Keyframe& k) {
    switch (prop) {
        case Prop::Position:
            node->setPosition(k.vec);
            break;
        case Prop::Scale:
            node->setScale(k.vec.x, k.vec.y);
            break;
        case Prop::Rotation:
            node->setRotation(k.number);
            break;
        case Prop::Opacity:
            node->setOpacity(k.byte);
            break;
        case Prop::Color:
            node->setColor(k.color);
            break;
        case Prop::Visible:
            node->setVisible(k.check);
            break;
        case Prop::DisplayFrame:
            // A node that is not a sprite, or a keyframe without a frame, leaves the display as it
            // is.
            if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                if (k.frame) sprite->setSpriteFrame(k.frame);
            }
            break;
        case Prop::Unknown:
            break;
    }
}

// The inverse of applyValue, used to start a tween from wherever the node stands. DisplayFrame and
// Unknown return a default keyframe, since they are not blended.
Keyframe currentValue(Node* node, Prop prop) {
    Keyframe k;
    switch (prop) {
        case Prop::Position:
            k.vec = node->getPosition();
            break;
        case Prop::Scale:
            k.vec = Vec2(node->getScaleX(), node->getScaleY());
            break;
        case Prop::Rotation:
            k.number = node->getRotation();
            break;
        case Prop::Opacity:
            k.byte = node->getOpacity();
            break;
        case Prop::Color:
            k.color = node->getColor();
            break;
        case Prop::Visible:
            k.check = node->isVisible();
            break;
        default:
            break;
    }
    return k;
}

// Moves one animated property from one keyframe value to the next.
class KeyframeTween : public ActionInterval {
public:
    // With fromCurrent set, the given `from` is only a placeholder and is overwritten when the
    // action starts.
    static KeyframeTween* create(float duration, Prop prop, const Keyframe& from,
                                 const Keyframe& to, bool fromCurrent) {
        auto* a = new KeyframeTween();
        a->initWithDuration(duration);
        a->prop_ = prop;
        a->from_ = from;
        a->to_ = to;
        a->fromCurrent_ = fromCurrent;
        a->autorelease();
        return a;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Read at start rather than at creation, so the tween begins at the value the node has at
        // that moment and does not jump.
        if (fromCurrent_) from_ = currentValue(target, prop_);
    }
    void update(float t) override {
        if (!target_) return;
        // Starting from a copy of the end keyframe means the fields that are not blended already
        // hold their final value.
        Keyframe k = to_;
        switch (prop_) {
            case Prop::Position:
            case Prop::Scale:
                k.vec = from_.vec + (to_.vec - from_.vec) * t;
                break;
            case Prop::Rotation:
                k.number = from_.number + (to_.number - from_.number) * t;
                break;
            case Prop::Opacity:
                k.byte = lerpByte(from_.byte, to_.byte, t);
                break;
            case Prop::Color:
                k.color = Color3B(lerpByte(from_.color.r, to_.color.r, t),
                                  lerpByte(from_.color.g, to_.color.g, t),
                                  lerpByte(from_.color.b, to_.color.b, t));
                break;
            default:
                // A property that cannot be blended keeps its old value until the tween is
                // complete, then takes the end value in one step.
                if (t < 1.f) return;
                break;
        }
        applyValue(target_, prop_, k);
    }
    KeyframeTween* clone() const override {
        return create(duration_, prop_, from_, to_, fromCurrent_);
    }
    // Swaps the ends and clears fromCurrent, because a reversed tween has to start from the known
    // end value and not from the node's state.
    KeyframeTween* reverse() const override { return create(duration_, prop_, to_, from_, false); }

private:
    KeyframeTween() = default;
    Prop prop_ = Prop::Unknown;
    Keyframe from_;
    Keyframe to_;
    bool fromCurrent_ = false;
};

// Wraps the tween in the easing named by the keyframe it leaves from. Only EaseIn and EaseOut use
// easingRate; a kind without a case here returns the action unwrapped, which plays it linearly.
ActionInterval* eased(ActionInterval* action, const Keyframe& k) {
    switch (k.easing) {
        case KeyframeEasing::EaseIn:
            return EaseIn::create(action, k.easingRate);
        case KeyframeEasing::EaseOut:
            return EaseOut::create(action, k.easingRate);
        case KeyframeEasing::SineIn:
            return EaseSineIn::create(action);
        case KeyframeEasing::SineOut:
            return EaseSineOut::create(action);
        case KeyframeEasing::SineInOut:
            return EaseSineInOut::create(action);
        case KeyframeEasing::BackIn:
            return EaseBackIn::create(action);
        case KeyframeEasing::BackOut:
            return EaseBackOut::create(action);
        case KeyframeEasing::BounceIn:
            return EaseBounceIn::create(action);
        case KeyframeEasing::BounceOut:
            return EaseBounceOut::create(action);
        default:
            return action;
    }
}

// Sets one property to a keyframe's value at once. Its own action rather
// than a call: a keyframe is too big for a call's inline room.
class KeyframeSet : public ActionInstant {
public:
    static KeyframeSet* create(Prop prop, const Keyframe& k) {
        auto* a = new KeyframeSet();
        a->prop_ = prop;
        a->value_ = k;
        a->autorelease();
        return a;
    }
    void update(float) override {
        if (target_) applyValue(target_, prop_, value_);
    }
    KeyframeSet* clone() const override { return create(prop_, value_); }
    // A set does not remember the value it replaced, so its reverse is the same set again.
    KeyframeSet* reverse() const override { return clone(); }

private:
    KeyframeSet() = default;
    Prop prop_ = Prop::Unknown;
    Keyframe value_;
};

using StepList = std::vector<FiniteTimeAction*>;
using RunList = std::vector<std::pair<Node*, Action*>>;

// A list that takes a kept list's room and gives it back when done.
template <class V>
struct SpareList {
    SpareList() { actionmemory::SpareLists<V>::take(list); }
    ~SpareList() { actionmemory::SpareLists<V>::give(list); }
    // A copy would give the same room back twice, once from each destructor.
    SpareList(const SpareList&) = delete;
    SpareList& operator=(const SpareList&) = delete;
    V list;
};

void stopTimelineActions(Node* node) {
    // A node has one tagged action per animated property, and the root has several more for its
    // channels, all under the same tag. The loop therefore goes on until the lookup finds none.
    while (node->getActionByTag(TimelineManager::kTimelineActionTag)) {
        node->stopActionByTag(TimelineManager::kTimelineActionTag);
    }
}

// The steps as one tagged action for the node, added to the run; the steps
// are emptied for the next.
void addTagged(Node* node, StepList& steps, RunList& run) {
    if (steps.empty()) return;
    // A single step is used directly; a Sequence is made only when there are several to chain.
    Action* action =
        steps.size() == 1 ? static_cast<Action*>(steps.front()) : Sequence::create(steps);
    steps.clear();
    action->setTag(TimelineManager::kTimelineActionTag);
    // The run holds bare pointers to autoreleased actions, so they must be started or retained
    // before the autorelease pool drains. runSequence does one or the other straight after
    // building.
    run.emplace_back(node, action);
}

// Adds a wait so that the next step starts at `time` (seconds after start).
void waitUntil(StepList& steps, float& now, float time) {
    // A time at or before `now` adds no wait, so steps with equal times run one after another
    // without delay. With steps at 0.5, 0.5 and 0.8 the waits are 0.5, none and 0.3.
    if (time > now) {
        steps.push_back(DelayTime::create(time - now));
        now = time;
    }
}

}  // namespace

TimelineManager* TimelineManager::create() {
    // The blocks and lists of the first layouts' runs, made with the first
    // manager.
    static const bool reserved = [] {
        actionmemory::reserve(sizeof(KeyframeTween), 64);
        actionmemory::reserve(sizeof(KeyframeSet), 64);
        actionmemory::SpareLists<RunList>::reserve(256, 8);
        actionmemory::SpareLists<std::vector<BuiltRun>>::reserve(160, 8);
        return true;
    }();
    (void)reserved;
    auto* m = new TimelineManager();
    m->autorelease();
    return m;
}

TimelineManager::~TimelineManager() { clear(); }

// Gives up the retain that runSequence took on each kept action, then hands the lists' room back.
// Needed whenever the data behind a built run changes, because its actions hold copies of the
// keyframes and would replay the old values.
void TimelineManager::dropBuiltRuns() {
    for (BuiltRun& built : builtRuns_) {
        for (auto& entry : built.actions) entry.second->release();
        actionmemory::SpareLists<RunList>::give(built.actions);
    }
    actionmemory::SpareLists<std::vector<BuiltRun>>::give(builtRuns_);
}

void TimelineManager::clear() {
    // Pending timeline actions call back into this manager; none may outlive it.
    stopAll();
    dropBuiltRuns();
    // Must come after stopAll, which walks nodes_ and root_ to find the running actions.
    for (Node* n : nodes_) n->release();
    nodes_.clear();
    keyframes_.clear();
    for (SpriteFrame* f : frames_) f->release();
    frames_.clear();
    sequences_.clear();
    releaseAndClear(root_);
    runningId_ = -1;
    autoPlaySequenceId_ = -1;
}

void TimelineManager::addSequence(const TimelineSequence& sequence) {
    dropBuiltRuns();
    sequences_.push_back(sequence);
}

void TimelineManager::addKeyframes(Node* node, int sequenceId, const std::string& property,
                                   const std::vector<Keyframe>& keyframes) {
    if (!node || keyframes.empty()) return;
    dropBuiltRuns();
    // A node is retained once, with its first channel, however many properties and sequences it
    // gets. nodes_ also fixes the order in which nodes are built and applied.
    if (!keyframes_.count(node)) {
        node->retain();
        nodes_.push_back(node);
    }
    // frames_ gets one entry per retain, so clear() balances them exactly. Replacing a channel's
    // keyframes does not release the earlier frames; they stay held until clear().
    for (const Keyframe& k : keyframes) {
        if (k.frame) {
            k.frame->retain();
            frames_.push_back(k.frame);
        }
    }
    keyframes_[node][sequenceId][property] = keyframes;
}

void TimelineManager::setRootNode(Node* root) {
    // Built runs pair the channel actions with the old root, so a new root makes them useless.
    // Setting the same root again keeps them.
    if (root != root_) dropBuiltRuns();
    assignRetained(root_, root);
}

// The first match wins when names repeat. The answer for an unknown name is -1, and runSequence by
// name refuses any negative id.
int TimelineManager::getSequenceId(const std::string& name) const {
    for (const auto& s : sequences_)
        if (s.name == name) return s.id;
    return -1;
}

std::string TimelineManager::getSequenceName(int id) const {
    const TimelineSequence* s = getSequence(id);
    return s ? s->name : std::string();
}

// The pointer leads into sequences_ and is good only until that list changes, so the delayed calls
// look the sequence up again by id instead of keeping it.
const TimelineSequence* TimelineManager::getSequence(int id) const {
    for (const auto& s : sequences_)
        if (s.id == id) return &s;
    return nullptr;
}

float TimelineManager::getSequenceDuration(const std::string& name) const {
    const TimelineSequence* s = getSequence(getSequenceId(name));
    return s ? s->duration : 0.f;
}

// Uses find at each level so that asking for a missing channel adds no empty entries. The result
// points at the stored list, which a later addKeyframes for the same channel overwrites.
const std::vector<Keyframe>* TimelineManager::getKeyframes(Node* node, int sequenceId,
                                                           const std::string& property) const {
    auto n = keyframes_.find(node);
    if (n == keyframes_.end()) return nullptr;
    auto s = n->second.find(sequenceId);
    if (s == n->second.end()) return nullptr;
    auto p = s->second.find(property);
    if (p == s->second.end()) return nullptr;
    return &p->second;
}

void TimelineManager::stopAll() {
    for (Node* n : nodes_) stopTimelineActions(n);
    // The root carries the callback, sound, script and end actions even when it has no keyframes
    // and so is not in nodes_.
    if (root_) stopTimelineActions(root_);
    // Stopping also removes the pending end action, so the delegate is not told about a sequence
    // cut short.
    runningId_ = -1;
}

bool TimelineManager::runSequence(const std::string& name, float tweenDuration) {
    int id = getSequenceId(name);
    if (id < 0) return false;
    return runSequence(id, tweenDuration);
}

bool TimelineManager::runSequence(int id, float tweenDuration) {
    const TimelineSequence* sequence = getSequence(id);
    if (!sequence || !root_) return false;
    // Keep ourselves alive: a completion handler may drop the last holder.
    retain();
    // Has to happen before any keyframe is applied below, or actions left from the previous run
    // would go on writing to the same properties.
    stopAll();
    // A negative duration counts as 0, and so does NaN, because fmax returns its other argument.
    const float tween = std::fmax(0.f, tweenDuration);

    BuiltRun* built = nullptr;
    // Only runs without a lead-in are kept: the tween length is built into the waits, so a run
    // made for 0.2 seconds would not fit another length.
    if (tween <= 0.f) {
        for (BuiltRun& candidate : builtRuns_)
            if (candidate.id == id) built = &candidate;
        // The callback handlers were resolved when the run was built, through the resolver and
        // owner of that time. If either has changed, the run is released and its slot marked free
        // with id -1.
        if (built != nullptr && (built->resolver != resolver_ || built->owner != owner_)) {
            for (auto& entry : built->actions) entry.second->release();
            built->actions.clear();  // its room serves the next build
            built->id = -1;
            built = nullptr;
        }
    }
    if (built != nullptr) {
        // A build with no tween applies the first keyframes directly instead of making actions for
        // them. A reused run skips buildRun, so they must be applied here, or properties would
        // keep the values the last run ended on.
        applyFirstKeyframes(id);
    } else {
        SpareList<RunList> run;
        buildRun(*sequence, tween, run.list);
        if (tween <= 0.f) {
            // The actions are autoreleased; this retain, undone by dropBuiltRuns or when the run
            // goes stale, keeps them for the next start.
            for (auto& entry : run.list) entry.second->retain();
            BuiltRun* slot = nullptr;
            // Takes a slot freed above in preference to growing the list, so rebuilding a stale
            // run does not add another entry.
            for (BuiltRun& candidate : builtRuns_)
                if (candidate.id == -1) slot = &candidate;
            if (slot == nullptr) {
                actionmemory::SpareLists<std::vector<BuiltRun>>::take(builtRuns_);
                slot = &builtRuns_.emplace_back();
            }
            slot->id = id;
            slot->resolver = resolver_;
            slot->owner = owner_;
            // The slot's emptied list goes back with `run`.
            slot->actions.swap(run.list);
            built = slot;
        } else {
            for (auto& entry : run.list) entry.first->runAction(entry.second);
        }
    }
    if (built != nullptr) {
        // Indexed: an action's start may not run user code, but keep the
        // walk safe against the list growing all the same.
        for (std::size_t i = 0; i < built->actions.size(); ++i)
            built->actions[i].first->runAction(built->actions[i].second);
    }
    runningId_ = id;
    release();
    return true;
}

// Must match the no-tween branch of buildRun: same skipping of unknown properties and empty lists,
// same first value.
void TimelineManager::applyFirstKeyframes(int id) {
    for (Node* node : nodes_) {
        auto perNode = keyframes_.find(node);
        if (perNode == keyframes_.end()) continue;
        auto perSequence = perNode->second.find(id);
        if (perSequence == perNode->second.end()) continue;
        for (const auto& entry : perSequence->second) {
            const Prop prop = propOf(entry.first);
            if (prop == Prop::Unknown || entry.second.empty()) continue;
            applyValue(node, prop, entry.second.front());
        }
    }
}

void TimelineManager::buildRun(const TimelineSequence& sequence, float tween, RunList& run) {
    const int id = sequence.id;
    // One list for every channel's steps: each is emptied as it is added.
    SpareList<StepList> stepList;
    StepList& steps = stepList.list;
    for (Node* node : nodes_) {
        // Each node in nodes_ got its keyframes_ entry in addKeyframes, so the index does not
        // insert anything.
        auto perSequence = keyframes_[node].find(id);
        if (perSequence == keyframes_[node].end()) continue;
        for (const auto& entry : perSequence->second) {
            const Prop prop = propOf(entry.first);
            const std::vector<Keyframe>& keys = entry.second;
            if (prop == Prop::Unknown || keys.empty()) continue;
            // Three ways to reach the first keyframe: blend to it over the lead-in, wait out the
            // lead-in and then switch, or, without a lead-in, set it during the build. The last
            // leaves no action behind, which is why applyFirstKeyframes exists.
            if (tween > 0.f && !isInstantProp(prop)) {
                steps.push_back(KeyframeTween::create(tween, prop, Keyframe(), keys.front(), true));
            } else if (tween > 0.f) {
                steps.push_back(DelayTime::create(tween));
                steps.push_back(KeyframeSet::create(prop, keys.front()));
            } else {
                applyValue(node, prop, keys.front());
            }
            float now = keys.front().time;
            // The first value is held until its keyframe's own time, counted after the lead-in.
            // With tween 0.2 and keyframes at 0.5 and 1.5, the lead-in ends at 0.2, the wait at
            // 0.7 and the blend at 1.7.
            if (now > 0.f) steps.push_back(DelayTime::create(now));
            for (std::size_t i = 1; i < keys.size(); ++i) {
                const Keyframe& from = keys[i - 1];
                const Keyframe& to = keys[i];
                // Keyframes out of time order give a span of 0 instead of a negative duration.
                const float span = std::fmax(0.f, to.time - from.time);
                // Easing belongs to the keyframe being left: Instant holds `from` for the whole
                // span and then switches to `to`.
                if (isInstantProp(prop) || from.easing == KeyframeEasing::Instant) {
                    if (span > 0.f) steps.push_back(DelayTime::create(span));
                    steps.push_back(KeyframeSet::create(prop, to));
                } else {
                    steps.push_back(
                        eased(KeyframeTween::create(span, prop, from, to, false), from));
                }
                now = to.time;
            }
            // A lone keyframe without tween was applied already.
            if (steps.size() == 1 && dynamic_cast<DelayTime*>(steps.front())) steps.clear();
            addTagged(node, steps, run);
        }
    }

    // The channels run on the root node.
    {
        // Each channel counts from 0 again, because the channels are separate actions that start
        // together rather than one after another.
        float now = 0.f;
        for (const TimelineCallback& c : sequence.callbacks) {
            // The wait is added before the handler is looked up, so a callback skipped for lack of
            // a handler leaves the later ones on time.
            waitUntil(steps, now, tween + c.time);
            CallFuncHandler handler;
            Ref* target = c.targetIsRoot ? static_cast<Ref*>(root_) : owner_;
            // The manager's resolver is asked first; the target itself is tried only when that
            // gives nothing and it is a LayoutSelectorResolver. A null target simply fails the
            // cast.
            if (resolver_) handler = resolver_->onResolveCallFuncSelector(target, c.selector);
            if (!handler) {
                if (auto* r = dynamic_cast<LayoutSelectorResolver*>(target)) {
                    handler = r->onResolveCallFuncSelector(target, c.selector);
                }
            }
            if (!handler) continue;
            steps.push_back(CallFunc::create(std::move(handler)));
        }
        addTagged(root_, steps, run);
    }
    {
        float now = 0.f;
        // The calls find their keyframe by place, which keeps them within a
        // call's inline room; the sequences stay while the manager does.
        for (unsigned i = 0; i < sequence.sounds.size(); ++i) {
            waitUntil(steps, now, tween + sequence.sounds[i].time);
            // The sound switch is read when the call fires, not when the run is built, so turning
            // sound off mid-sequence silences the sounds still to come, in kept runs too.
            steps.push_back(CallFunc::create([this, id, i]() {
                const TimelineSequence* s = getSequence(id);
                if (s == nullptr || i >= s->sounds.size()) return;
                if (TimelineSoundSwitch::isEnabled())
                    AudioEngine::getInstance()->playEffect(s->sounds[i].file);
            }));
        }
        addTagged(root_, steps, run);
    }
    {
        float now = 0.f;
        for (unsigned i = 0; i < sequence.scripts.size(); ++i) {
            waitUntil(steps, now, tween + sequence.scripts[i].time);
            // The executor is likewise looked up at firing time, so a kept run uses whichever one
            // is set by then.
            steps.push_back(CallFunc::create([this, id, i]() {
                const TimelineSequence* s = getSequence(id);
                if (s == nullptr || i >= s->scripts.size()) return;
                if (g_scriptExecutor) g_scriptExecutor->Excute(s->scripts[i].script.c_str());
            }));
        }
        addTagged(root_, steps, run);
    }
    {
        // Added for every run, so a sequence without any keyframes still ends and is reported.
        // With tween 0.2 and duration 2 that happens after 2.2 seconds.
        steps.push_back(DelayTime::create(tween + sequence.duration));
        steps.push_back(CallFunc::create([this, id]() { sequenceEnded(id); }));
        addTagged(root_, steps, run);
    }
}

void TimelineManager::sequenceEnded(int id) {
    // The delegate may drop the last holder of this manager; the extra retain keeps it valid until
    // the call returns.
    retain();
    std::string name = getSequenceName(id);
    // Reset before the delegate is told, so that a sequence it starts from inside the call keeps
    // its own running id. The name was copied out beforehand, since the delegate may also clear
    // the sequences.
    runningId_ = -1;
    if (delegate_) delegate_->sequenceCompleted(name);
    release();
}

void TimelineManager::setScriptCallExecutor(ScriptCallExecutor* executor) {
    g_scriptExecutor = executor;
}
ScriptCallExecutor* TimelineManager::getScriptCallExecutor() { return g_scriptExecutor; }

bool TimelineManager::isAnimatableProperty(const std::string& property) {
    return propOf(property) != Prop::Unknown;
}

}  // namespace engine
