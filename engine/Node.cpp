/*
 * Runs a tree of reference-counted nodes: a parent holds one reference to each child in a list
 * kept sorted by z, and that order also decides drawing. Adding a child to a running parent fires
 * its enter hooks at once, and removing it fires the exit hooks before the reference is dropped.
 * The hooks pass down the tree over copies of the child lists, taken from a per-thread stack of
 * reusable buffers. Transforms, displayed colour and displayed opacity are worked out on demand
 * through the parents, not cached. Timers and actions live in the director's scheduler and action
 * manager, keyed by node, and are paused while the node is not running.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Recorder.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {

namespace {
// Room for the trees the screens build.
constexpr std::size_t kWalkDepths = 64;
// Reserved room, not a limit: a longer child list makes its copy grow.
constexpr std::size_t kWalkChildren = 64;
constexpr std::size_t kFirstChildren = 4;

// The copies of child lists that walks through a tree hold, one per depth.
struct ChildWalks {
    std::deque<std::vector<Node*>> copies;
    // The number of copies in use, so copies[depth] is the next free one. Walks nest like a stack:
    // each raises depth while it runs and lowers it when done.
    std::size_t depth = 0;
    ChildWalks() : copies(kWalkDepths) {
        for (std::vector<Node*>& copy : copies) copy.reserve(kWalkChildren);
    }
};

// One set per thread, built at that thread's first call.
ChildWalks& childWalks() {
    thread_local ChildWalks walks;
    return walks;
}

// Shared by all parents and starting at 1, so an order of arrival of 0 marks a node that was not
// yet put in a list.
unsigned long g_nextOrderOfArrival = 1;
constexpr float kPi = 3.14159265358979323846f;
float toRadians(float degrees) { return degrees * kPi / 180.f; }
}  // namespace

// The first node a thread makes reserves its child walks, so that no later
// walk (a tree left between two frames' events) allocates for them.
Node::Node() { childWalks(); }

Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    // Not yet autoreleased, so a plain delete is enough and no pool is left with a pointer to it.
    delete node;
    return nullptr;
}

bool Node::init() { return true; }

// Children are let go without exit hooks or cleanup here.
Node::~Node() {
    Director* director = Director::getInstance();
    // The callback made by scheduleUpdateWithPriority captures a bare this, so actions and timers
    // must be dropped before the node's memory goes.
    director->getActionManager()->purgeTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    for (Node* child : children_) {
        // A child that someone else retains outlives this node, and must not keep a pointer to a
        // dead parent.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    releaseAndClear(userObject_);
}

// ---- Children -------------------------------------------------------------

void Node::insertChild(Node* child, int localZOrder) {
    // Only places the child: the reference and parent_ are the caller's business. That lets
    // reorderChild reuse the reference the list already had.
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_nextOrderOfArrival++;
    // A list growing for its first child takes room for a few, so that a
    // holder filled one by one does not grow at each of them.
    if (children_.size() == children_.capacity() && children_.capacity() < kFirstChildren)
        children_.reserve(kFirstChildren);
    // The newest arrival is the largest, so after every child of equal z.
    auto pos = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                                [](int z, const Node* other) { return z < other->localZOrder_; });
    // With z values -1, 0, 0, 5 in the list, a new child of z 0 goes in at index 3, just before
    // the 5.
    children_.insert(pos, child);
}

// Keeps the z and tag stored in the child. This and the other overloads end in the one taking a
// tag, which does the work.
void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this) return;
    // A node has one parent; adding it elsewhere is a programming error that
    // would leave two owners of one list entry.
    if (child->parent_) return;
    // The list's reference, given back by detachChild or by the destructor.
    child->retain();
    child->tag_ = tag;
    insertChild(child, localZOrder);
    // Set before the hooks, so that the child's onEnter can already reach its parent.
    child->parent_ = this;
    // Under a parent that is not running the child just waits: the parent's own onEnter will reach
    // it through the list.
    if (running_) {
        child->onEnter();
        // During a transition only onEnter runs now, and the second hook arrives later with the
        // parent's.
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    // Checked here as well, since the name is written first and a refused child must keep its old
    // one.
    if (!child || child->parent_ || child == this) return;
    child->name_ = name;
    addChild(child, localZOrder, child->tag_);
}

// Looks at direct children only. When several share a tag, the first in z-order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // This may drop the last reference, so a caller without its own must not touch the node
    // afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The hooks run while parent_ is still set, so they can look up the tree. If neither side is
    // running there is no enter to undo.
    if (running_ || child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the child's timers and actions stay registered, and onEnter resumes them if
    // the node is added again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Last, because it may destroy the child.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Taken out before the hooks run, so that they see a list without the child. Its reference is
    // still held until detachChild releases it.
    children_.erase(it);
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    if (children_.empty()) return;
    // The list keeps its room for the children to come (a holder emptied and
    // filled again each round); the ones going wait in a kept walk copy.
    ChildWalks& walks = childWalks();
    if (walks.depth == walks.copies.size()) walks.copies.emplace_back().reserve(kWalkChildren);
    std::vector<Node*>& old = walks.copies[walks.depth];
    old.assign(children_.begin(), children_.end());
    // Emptied before any hook runs, so a child that a hook adds here stays. The references of the
    // old children pass to detachChild.
    children_.clear();
    // Claims the copy before the hooks, whose own walks then take the next one.
    ++walks.depth;
    for (Node* child : old) detachChild(child, cleanup);
    old.clear();
    --walks.depth;
}

// The child keeps its parent and reference, and no hooks run. Even with an unchanged z it moves
// behind its equals, as it gets a new order of arrival.
void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    insertChild(child, localZOrder);
}

void Node::setLocalZOrder(int z) {
    // With a parent, the list has to be re-sorted along with the value. Without one the value is
    // only stored, and addChild(child) uses it later.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

void Node::setUserObject(Ref* object) { assignRetained(userObject_, object); }

// ---- Geometry -------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }

// Must follow any change of anchor or size. A size of 200x100 with anchor (0.5, 0.5) gives (100,
// 50).
void Node::updateAnchorInPoints() {
    anchorPointInPoints_ =
        Vec2(contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y);
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    updateAnchorInPoints();
}

void Node::ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    updateAnchorInPoints();
}

// Writes both fields directly and does not go through setScaleX or setScaleY, so overriding those
// two does not catch this call.
void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }
void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setSkewX(float degrees) { skewX_ = degrees; }
void Node::setSkewY(float degrees) { skewY_ = degrees; }
void Node::setOrbitAngle(float degrees) { orbitAngle_ = degrees; }

// Covers this node's own content size, not its children. Turned by 90 degrees, a 100x50 node gives
// a 50x100 box.
Rect Node::getBoundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

AffineTransform Node::nodeToParentTransform() const {
    // parent <- translate(position [+ anchor when ignored]) * rotate * skew *
    // scale * translate(-anchor) <- node
    const Vec2& ap = anchorPointInPoints_;
    // Each concat applies its first argument first. For size 100x50, anchor (0.5, 0.5), scale 2
    // and position (200, 100), the corner (0, 0) goes to (-50, -25), then (-100, -50), then (100,
    // 50).
    AffineTransform t = AffineTransform::translation(-ap.x, -ap.y);
    t = AffineTransform::concat(t, AffineTransform::scale(scaleX_, scaleY_));
    if (orbitAngle_ != 0.f) {
        // Seen edge-on the node has no width; the float rest of cos(90) would
        // still give it one.
        float facing = std::cos(toRadians(orbitAngle_));
        if (std::fabs(facing) < 1e-6f) facing = 0.f;
        // Applied before skew and rotation, so it narrows the node along its own x axis: 60
        // degrees halves the width, 180 mirrors it.
        t = AffineTransform::concat(t, AffineTransform::scale(facing, 1.f));
    }
    if (skewX_ != 0.f || skewY_ != 0.f) {
        AffineTransform skew = AffineTransform::make(1.f, std::tan(toRadians(skewY_)),
                                                     std::tan(toRadians(skewX_)), 1.f, 0.f, 0.f);
        t = AffineTransform::concat(t, skew);
    }
    if (rotation_ != 0.f) {
        // Clockwise on screen, with y up.
        const float r = -toRadians(rotation_);
        const float c = std::cos(r);
        const float s = std::sin(r);
        // At 90 degrees c is 0 and s is -1, so the point (10, 0) goes to (0, -10).
        t = AffineTransform::concat(t, AffineTransform::make(c, s, -s, c, 0.f, 0.f));
    }
    Vec2 origin = position_;
    // Adds back the anchor offset taken off at the start, which at scale 1 without turns puts the
    // corner exactly on position_.
    if (ignoreAnchor_) origin += ap;
    return AffineTransform::concat(t, AffineTransform::translation(origin.x, origin.y));
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().invert(); }

AffineTransform Node::nodeToWorldTransform() const {
    // Starts with this node and climbs, so each parent's transform is applied after those below
    // it.
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = AffineTransform::concat(t, p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().invert(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // With the anchor at (50, 25), the node-space point (60, 25) becomes (10, 0).
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Vec2 Node::convertViewToNodeSpace(const Vec2& viewPoint) const {
    // The director turns the point into drawing space first, as the node transforms work with y
    // up.
    return convertToNodeSpace(Director::getInstance()->convertToGL(viewPoint));
}

Vec2 Node::convertNodeToViewSpace(const Vec2& nodePoint) const {
    return Director::getInstance()->convertToUI(convertToWorldSpace(nodePoint));
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// ---- Lifecycle ------------------------------------------------------------

namespace {
// Hooks may add or remove children; walk a retained copy of the list. The
// copies are kept one per depth of the walk and reused, so entering or leaving
// a tree does not allocate. A deque keeps each copy in place while deeper
// walks add theirs.
template <class Fn>
void forEachChildSafely(const std::vector<Node*>& children, Fn fn) {
    if (children.empty()) return;
    ChildWalks& walks = childWalks();
    if (walks.depth == walks.copies.size()) walks.copies.emplace_back().reserve(kWalkChildren);
    std::vector<Node*>& copy = walks.copies[walks.depth];
    copy.assign(children.begin(), children.end());
    ++walks.depth;
    // All are retained before the first call, since a hook on one child may remove a sibling still
    // waiting in the copy. That sibling still gets its call.
    for (Node* c : copy) c->retain();
    for (Node* c : copy) fn(c);
    for (Node* c : copy) c->release();
    // Clearing keeps the capacity, which is what makes the next walk at this depth free of
    // allocation.
    copy.clear();
    --walks.depth;
}
}  // namespace

void Node::onEnter() {
    // Set before the walk: a child added by a hook is not in the copy, but addChild sees a running
    // parent and enters it, so it enters once.
    running_ = true;
    resumeSchedulerAndActions();
    forEachChildSafely(children_, [](Node* c) { c->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    forEachChildSafely(children_, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    // Only passes the hook on; the node counts as running until onExit.
    forEachChildSafely(children_, [](Node* c) { c->onExitTransitionDidStart(); });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    running_ = false;
    // Reset so that children added after the next onEnter wait for that transition to finish.
    transitionFinished_ = false;
    forEachChildSafely(children_, [](Node* c) { c->onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChildSafely(children_, [](Node* c) { c->cleanup(); });
}

// ---- Drawing --------------------------------------------------------------

void Node::visit(Recorder& recorder, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, as the children are reached only from here.
    if (!visible_) return;
    const AffineTransform toWorld = AffineTransform::concat(nodeToParentTransform(), parentToWorld);
    // Shared by both loops, which relies on the list being sorted. With z values -2, -1, 0, 3 the
    // first loop stops at index 2, the node draws, and the second goes on from there.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(recorder, toWorld);
    draw(recorder, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(recorder, toWorld);
}

void Node::draw(Recorder&, const AffineTransform&) {}

void Node::renderTree() {
    // Can start in the middle of a tree. The parents give only their placement; their visibility
    // is not looked at.
    AffineTransform parentToWorld =
        parent_ ? parent_->nodeToWorldTransform() : AffineTransform::identity();
    visit(*Director::getInstance()->getRecorder(), parentToWorld);
}

// ---- Colour and opacity ---------------------------------------------------

void Node::setColor(const Color3B& color) { color_ = color; }
void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

Color3B Node::getDisplayedColor() const {
    // The flag asked is the parent's, so the climb ends at the first parent that does not cascade.
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    // The product is an int, so it does not overflow a byte, and the division rounds down: 200
    // under 128 gives 100.
    return Color3B(static_cast<uint8_t>(color_.r * p.r / 255),
                   static_cast<uint8_t>(color_.g * p.g / 255),
                   static_cast<uint8_t>(color_.b * p.b / 255));
}

uint8_t Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    // 128 under a displayed 128 gives 64.
    return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

void Node::setShaderProgram(GLProgram* program) { shaderProgram_ = program; }

// ---- Timers ---------------------------------------------------------------

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Registered paused when the node is not running; onEnter resumes it. The lambda calls the
    // virtual update, so overrides are reached.
    getScheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    getScheduler()->schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat of 0 means no calls after the first.
    schedule(std::move(callback), key, 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

void Node::unscheduleAllSelectors() {
    Scheduler* s = getScheduler();
    // Read before the timers are dropped and put back afterwards, so a paused node stays paused
    // for timers added later.
    const bool paused = s->isTargetPaused(this);
    s->unscheduleAllForTarget(this);
    if (paused) s->pauseTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::pauseSchedulerAndActions() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    // onEnter calls this without conditions, so a pause() made before the node enters does not
    // last past it.
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

// ---- Actions --------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Added paused outside a running scene, so the action starts to advance when onEnter resumes
    // the node.
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
// Passes the action alone, without this node, unlike the calls by tag.
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

}  // namespace engine
