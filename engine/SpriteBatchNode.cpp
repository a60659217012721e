/*
 * Groups sprites of one texture under a parent and manages their pointers back to it. accepts is
 * the gate for both addChild overloads; the removal functions and the destructor clear the back
 * pointers. The batch holds a reference to its texture and takes its blend function from it.
 */
#include "engine/SpriteBatchNode.h"

#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, unsigned capacity) {
    SpriteBatchNode* b = new SpriteBatchNode();
    if (!b->initWithFile(filename, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    SpriteBatchNode* b = new SpriteBatchNode();
    if (!b->initWithTexture(texture, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

SpriteBatchNode::~SpriteBatchNode() {
    // Sprites held elsewhere can outlive the batch, so their plain pointers to it are cleared.
    for (Node* child : children_)
        if (Sprite* s = as<Sprite>(child)) s->setBatchNode(nullptr);
    releaseAndClear(texture_);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned capacity) {
    if (!texture || !Node::init()) return false;
    setTexture(texture);
    // A capacity of 0 becomes 29. The number is not a limit here, as addChild does not check it.
    capacity_ = capacity == 0 ? kDefaultCapacity : capacity;
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& filename, unsigned capacity) {
    return initWithTexture(TextureCache::getInstance()->addImage(filename), capacity);
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
    blendFunc_ = (texture_ && texture_->hasPremultipliedAlpha())
                     ? BlendFunc::ALPHA_PREMULTIPLIED
                     : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

bool SpriteBatchNode::accepts(Node* child) const {
    Sprite* sprite = as<Sprite>(child);
    // Textures are compared by pointer, so a second texture of the same picture is refused.
    return sprite && texture_ && sprite->getTexture() == texture_;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (!accepts(child) || child->getParent()) return;
    Node::addChild(child, localZOrder, tag);
    // The parent is checked again so that the pointer is set only if the base class really took
    // the child.
    if (child->getParent() == this) as<Sprite>(child)->setBatchNode(this);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!accepts(child)) return;
    Node::addChild(child, localZOrder, name);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    Sprite* sprite = as<Sprite>(child);
    bool mine = child && child->getParent() == this;
    // Cleared before the base call, since removal may release the last reference to the sprite. A
    // sprite with another parent is left untouched.
    if (mine && sprite) sprite->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (Node* child : children_)
        if (Sprite* s = as<Sprite>(child)) s->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
}

}  // namespace engine
