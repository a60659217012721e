/*
 * Changes scene nodes in place: their order, parent, picture, filtering, motion and shader
 * program. The filtering and shader calls go through walk, which visits a node and its whole
 * subtree, while the motions build an action and hand it to runForever. Floating has one action
 * tag, and spinning and heartbeat share another, so starting a motion first stops the one running
 * under its tag. Apart from the counter for generated texture names, state lives in the nodes,
 * textures and engine caches.
 */
#include "quorvel/util/NodeEffects.h"

#include <cmath>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/GLProgram.h"
#include "engine/LabelBMFont.h"
#include "engine/Node.h"
#include "engine/ShaderCache.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "quorvel/util/FileManager.h"

namespace QuorvelLib {

namespace {

// Returns a copy of the child list, so the loops over it do not depend on the parent's own list
// while they change orders. The node must have a parent; both callers check that first.
std::vector<engine::Node*> siblingsOf(engine::Node* node) {
    return node->getParent()->getChildren();
}

// Gives null for a node that is neither a sprite nor a bitmap font label, and the filtering walks
// then pass over it but still visit its children.
engine::Texture2D* textureOf(engine::Node* node) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) return sprite->getTexture();
    if (auto* label = dynamic_cast<engine::LabelBMFont*>(node)) return label->getTexture();
    return nullptr;
}

template <class F>
void walk(engine::Node* node, F&& f) {
    if (!node) return;
    f(node);
    // The list is copied after f has run on the parent, so the loop goes on over a fixed set of
    // children.
    std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) walk(child, f);
}

engine::GLProgram* standardProgram() {
    return engine::ShaderCache::getInstance()->programForKey(
        engine::ShaderCache::kPositionTextureColor);
}

void applySpecial(engine::Node* node, const char* name) {
    engine::GLProgram* special = engine::ShaderCache::getInstance()->programForKey(name);
    engine::GLProgram* standard = standardProgram();
    // Without the program there is nothing to switch to; the tree stays as it is.
    if (!special || !standard) return;
    walk(node, [&](engine::Node* n) {
        // Only the standard program is replaced, so special programs do not stack: a grey node
        // ignores shaderBorder until resetShaderGray has given it the standard program back.
        if (n->getShaderProgram() == standard) {
            n->setShaderProgram(special);
            special->use();
        }
    });
}

void resetSpecial(engine::Node* node, const char* name) {
    engine::GLProgram* special = engine::ShaderCache::getInstance()->programForKey(name);
    engine::GLProgram* standard = standardProgram();
    if (!special || !standard) return;
    walk(node, [&](engine::Node* n) {
        if (n->getShaderProgram() == special) n->setShaderProgram(standard);
    });
}

void runForever(engine::Node* node, engine::ActionInterval* action, int tag) {
    engine::Action* forever = engine::RepeatForever::create(action);
    // With kInvalidTag the action keeps its default tag, and the tags of this module cannot stop
    // it.
    if (tag != engine::Action::kInvalidTag) forever->setTag(tag);
    node->runAction(forever);
}

}  // namespace

void bringToFront(engine::Node* node) {
    if (!node || !node->getParent()) return;
    // All siblings fall to 0, so any finer order set among them before is lost. Orders 5, 3 and 0
    // with the last node brought forward become 0, 0 and 1.
    for (engine::Node* other : siblingsOf(node))
        if (other != node) other->setLocalZOrder(0);
    node->setLocalZOrder(1);
}

void sendToBack(engine::Node* node) {
    if (!node || !node->getParent()) return;
    // The mirror of bringToFront: the siblings are levelled at 1 so that 0 lies below each of
    // them.
    for (engine::Node* other : siblingsOf(node))
        if (other != node) other->setLocalZOrder(1);
    node->setLocalZOrder(0);
}

void changeParentNode(engine::Node* node, engine::Node* newParent) {
    if (!node || !newParent || node->getParent() == newParent) return;
    // Removal may drop the last reference to the node, so this one keeps it alive until the new
    // parent has taken it.
    node->retain();
    if (node->getParent()) node->removeFromParentAndCleanup(true);
    newParent->addChild(node);
    node->release();
}

void changeSpriteFile(engine::Sprite* sprite, const std::string& file) {
    if (!sprite) return;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!texture) return;
    sprite->setTexture(texture);
    const engine::Size size = texture->getContentSize();
    // The rectangle follows the new picture's size; otherwise a picture of another size would be
    // shown through the old one's rectangle.
    sprite->setTextureRect(engine::Rect(0.f, 0.f, size.width, size.height));
}

// The filter belongs to the texture and not to the node, so other nodes that draw the same texture
// change as well.
void setAntiAlias(engine::Node* node) {
    walk(node, [](engine::Node* n) {
        if (engine::Texture2D* t = textureOf(n)) t->setAntiAliasTexParameters();
    });
}

void setAlias(engine::Node* node) {
    walk(node, [](engine::Node* n) {
        if (engine::Texture2D* t = textureOf(n)) t->setAliasTexParameters();
    });
}

engine::Texture2D* createRandomTexture(const engine::Image& image) {
    static unsigned counter = 0;
    // Raising the counter before use makes the first key end in 1 and gives each call a new key,
    // so an earlier generated texture is not returned for a different image.
    ++counter;
    return engine::TextureCache::getInstance()->addUIImage(
        image, "generated_txt_guid_" + std::to_string(counter));
}

std::string getFullPath(const std::string& name) { return FileManager::getFullPath(name); }

void flowNode(engine::Node* node, float distance, float speed) {
    if (!node) return;
    node->stopActionByTag(kFlowActionTag);
    // One cycle is four moves of t seconds. With speed 2, t is 0.25 and the cycle takes 1 second;
    // with distance 10 the offsets run 10, 0, -10, 0, so the node does not drift. Speed is a
    // divisor and must be above 0.
    const float t = 0.5f / speed;
    auto* cycle = engine::Sequence::create({
        engine::EaseSineOut::create(engine::MoveBy::create(t, engine::Vec2(0.f, distance))),
        engine::EaseSineIn::create(engine::MoveBy::create(t, engine::Vec2(0.f, -distance))),
        engine::EaseSineOut::create(engine::MoveBy::create(t, engine::Vec2(0.f, -distance))),
        engine::EaseSineIn::create(engine::MoveBy::create(t, engine::Vec2(0.f, distance))),
    });
    runForever(node, cycle, kFlowActionTag);
    node->setVisible(true);
}

// The size of secondsPerTurn is the time and its sign the direction: -2 gives a turn of -360
// degrees in 2 seconds. The tag is shared with heartBeat, so either motion replaces the other.
void rotateNode(engine::Node* node, float secondsPerTurn) {
    if (!node) return;
    node->stopActionByTag(kSpinActionTag);
    runForever(
        node,
        engine::RotateBy::create(std::fabs(secondsPerTurn), secondsPerTurn > 0.f ? 360.f : -360.f),
        kSpinActionTag);
}

void heartBeat(engine::Node* node) {
    if (!node) return;
    node->stopActionByTag(kSpinActionTag);
    // The scales are absolute, so a node with a scale of its own ends each beat at 1. A beat lasts
    // 1.3 seconds: three steps of 0.1 and a pause of 1.
    auto* beat = engine::Sequence::create({
        engine::EaseSineOut::create(engine::ScaleTo::create(0.1f, 1.05f, 0.95f)),
        engine::EaseSineOut::create(engine::ScaleTo::create(0.1f, 0.95f, 1.05f)),
        engine::EaseSineOut::create(engine::ScaleTo::create(0.1f, 1.f, 1.f)),
        engine::DelayTime::create(1.f),
    });
    runForever(node, beat, kSpinActionTag);
}

void scaleBounceNode(engine::Node* node, float scaleA, float scaleB, float duration) {
    if (!node) return;
    auto* bounce = engine::Sequence::create({
        engine::EaseSineOut::create(engine::ScaleTo::create(duration, scaleA)),
        engine::EaseSineIn::create(engine::ScaleTo::create(duration, scaleB)),
    });
    // No tag is set and nothing is stopped first, so a second call adds another loop beside the
    // running one. A cycle takes twice the duration.
    runForever(node, bounce, engine::Action::kInvalidTag);
    node->setVisible(true);
}

void shaderGray(engine::Node* node) { applySpecial(node, kShaderGray); }
void resetShaderGray(engine::Node* node) { resetSpecial(node, kShaderGray); }
void shaderFSB(engine::Node* node) { applySpecial(node, kShaderFSB); }
void resetShaderFSB(engine::Node* node) { resetSpecial(node, kShaderFSB); }

void shaderBorder(engine::Node* node) {
    engine::GLProgram* border = engine::ShaderCache::getInstance()->programForKey(kShaderBorder);
    engine::GLProgram* standard = standardProgram();
    if (!node || !standard) return;
    if (!border) return;  // the first standard node stops the walk at once
    applySpecial(node, kShaderBorder);
}

void resetShaderBorder(engine::Node* node) { resetSpecial(node, kShaderBorder); }

}  // namespace QuorvelLib
