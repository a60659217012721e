/*
 * Performs changes that need no time, each in the update that ActionInstant::step calls once with
 * 1. The factories return autoreleased actions, so whoever keeps one must retain it. Apart from
 * CallFunc, each update does nothing without a target.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

namespace {
template <class T>
T* finish(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

CallFunc* CallFunc::create(std::function<void()> fn) {
    CallFunc* a = new CallFunc();
    a->fn_ = std::move(fn);
    return finish(a);
}

CallFunc* CallFunc::create(std::function<void(Node*)> fn) {
    CallFunc* a = new CallFunc();
    a->nodeFn_ = std::move(fn);
    return finish(a);
}

// An empty function is skipped, so a CallFunc made from one does nothing.
void CallFunc::update(float) {
    // The call may stop this action or release its target; keep both alive.
    Node* target = target_;
    if (target) target->retain();
    retain();
    if (fn_)
        fn_();
    else if (nodeFn_)
        nodeFn_(target);
    // This may be the last reference to the action, so from here on only the local target is used,
    // not a member.
    release();
    if (target) target->release();
}

CallFunc* CallFunc::clone() const {
    CallFunc* a = new CallFunc();
    // Copying the function also copies what it has captured by value.
    a->fn_ = fn_;
    a->nodeFn_ = nodeFn_;
    return finish(a);
}

Show* Show::create() { return finish(new Show()); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return finish(new Hide()); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
ActionInstant* Hide::reverse() const { return Show::create(); }

RemoveSelf* RemoveSelf::create() { return finish(new RemoveSelf()); }
void RemoveSelf::update(float) {
    // Comes last because the removal may drop references to the node.
    if (target_) target_->removeFromParentAndCleanup(true);
}

Place* Place::create(const Vec2& position) {
    Place* a = new Place();
    a->position_ = position;
    return finish(a);
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
