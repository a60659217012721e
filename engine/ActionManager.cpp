#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionMemory.h"
#include "engine/Node.h"

namespace engine {

namespace {
// Spare elements kept at most; past it they are freed.
constexpr std::size_t kSpareElements = 64;
// Made at the start, so that the first scenes' actions find their elements.
constexpr std::size_t kFirstSpareElements = 32;
// Room for a timeline started again from its own end: its old actions
// stay in their slots until the step has ended.
constexpr std::size_t kActionsPerElement = 8;

// Blocks and lists made at the start for the kinds of action that scenes
// make at every event, as many as a replay's busiest round keeps at once.
void reserveActionMemory() {
    using actionmemory::reserve;
    reserve(sizeof(Sequence), 448);
    reserve(sizeof(CallFunc), 448);
    reserve(sizeof(Spawn), 64);
    reserve(sizeof(DelayTime), 448);
    reserve(sizeof(Show), 448);
    reserve(sizeof(MoveTo), 64);
    reserve(sizeof(MoveBy), 64);
    reserve(sizeof(JumpBy), 32);
    reserve(sizeof(ScaleTo), 64);
    reserve(sizeof(FadeTo), 64);
    reserve(sizeof(EaseBackOut), 64);
    actionmemory::SpareLists<std::vector<FiniteTimeAction*>>::reserve(384, 8);
    actionmemory::SpareLists<std::vector<float>>::reserve(384, 8);
    actionmemory::SpareLists<std::vector<bool>>::reserve(32, 8);
}
}  // namespace

ActionManager::ActionManager() {
    reserveActionMemory();
    elements_.reserve(kSpareElements);
    spare_.reserve(kSpareElements);
    releasing_.reserve(kSpareElements);
    for (std::size_t i = 0; i < kFirstSpareElements; ++i) {
        auto* e = new Element;
        e->actions.reserve(kActionsPerElement);
        spare_.push_back(e);
    }
}

ActionManager::~ActionManager() {
    removeAllActions();
    for (Element* e : spare_) delete e;
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    for (Element* e : elements_)
        if (e->target == target) return e;
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // One action object runs on one node once; a second run would step it
    // twice per frame from two places. Callers clone it instead.
    for (const Element* e : elements_)
        if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) return;
    Element* element = find(target);
    if (!element) {
        if (!spare_.empty()) {
            element = spare_.back();
            spare_.pop_back();
        } else {
            element = new Element;
            element->actions.reserve(kActionsPerElement);
        }
        element->target = target;
        target->retain();
        elements_.push_back(element);
    }
    if (paused) paused_.insert(target);
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, std::size_t index, bool stop) {
    Action* action = element.actions[index];
    if (!action) return;
    element.actions[index] = nullptr;
    if (stop) action->stop();
    action->release();
}

void ActionManager::compact() {
    if (updating_) return;
    // A target's destructor may come back here, so this walk takes the
    // buffer and gives it back when done.
    std::vector<Node*> released;
    released.swap(releasing_);
    for (auto it = elements_.begin(); it != elements_.end();) {
        Element* e = *it;
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr),
                         e->actions.end());
        if (e->actions.empty()) {
            it = elements_.erase(it);
            released.push_back(e->target);
            e->target = nullptr;
            if (spare_.size() < kSpareElements)
                spare_.push_back(e);
            else
                delete e;
        } else {
            ++it;
        }
    }
    // Released after the walk: a target's destructor may come back here.
    for (Node* target : released) target->release();
    released.clear();
    if (releasing_.capacity() < released.capacity()) releasing_.swap(released);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (Element* e : elements_) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) removeAt(*e, i, true);
    compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Element* e : elements_)
        for (std::size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i] == action) {
                removeAt(*e, i, true);
                compact();
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            removeAt(*e, i, true);
            break;
        }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(std::count_if(e->actions.begin(), e->actions.end(),
                                                  [](Action* a) { return a != nullptr; }));
}

std::size_t ActionManager::getNumberOfTargets() const { return elements_.size(); }

void ActionManager::pauseTarget(Node* target) { paused_.insert(target); }
void ActionManager::resumeTarget(Node* target) { paused_.erase(target); }
bool ActionManager::isTargetPaused(const Node* target) const { return paused_.count(target) != 0; }

void ActionManager::purgeTarget(Node* target) {
    paused_.erase(target);
    removeAllActionsFromTarget(target);
}

void ActionManager::update(float dt) {
    if (updating_) return;
    updating_ = true;
    // Elements added during the loop are appended and wait for the next step,
    // as do actions appended to an element during the loop.
    const std::size_t elementCount = elements_.size();
    for (std::size_t ei = 0; ei < elementCount; ++ei) {
        Element* e = elements_[ei];
        if (paused_.count(e->target)) continue;
        const std::size_t actionCount = e->actions.size();
        for (std::size_t ai = 0; ai < actionCount; ++ai) {
            Action* action = e->actions[ai];
            if (!action) continue;
            // The step may run user code that removes this action; keep it
            // alive until it has returned.
            action->retain();
            action->step(dt);
            if (e->actions[ai] == action && action->isDone()) {
                action->stop();
                removeAt(*e, ai, false);
            }
            action->release();
            if (paused_.count(e->target)) break;
        }
    }
    updating_ = false;
    compact();
}

}  // namespace engine
