// Spare battle actors and the record that puts them back as built.
#include "match/ActorSpares.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TimelineManager.h"
#include "quorvel/base/AnimationPlayer.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkWebImage.h"

namespace ferv {

namespace {

// A web picture with a source that shows nothing of it yet (nothing, or its
// default frame): a new one would look for it again.
bool pictureToCome(QuorvelLib::ZelkWebImage* image) {
    // Without a URL or either file path there is no source to load from, so an empty image counts
    // as finished.
    if (image->getUrl().empty() && image->getLocalFilePath().empty() &&
        image->getBoundleFilePath().empty())
        return false;
    // The shown node is judged by its texture: sharing the default frame's texture means the real
    // picture has not arrived. A node that is not a Sprite, or an image without a default frame,
    // counts as arrived.
    engine::Node* shown = image->getCurrentImage();
    if (shown == nullptr) return true;
    engine::SpriteFrame* fallback = image->getDefaultSpriteFrame();
    auto* sprite = dynamic_cast<engine::Sprite*>(shown);
    return fallback != nullptr && sprite != nullptr &&
           sprite->getTexture() == fallback->getTexture();
}

}  // namespace

// ---- NodeSnapshot ----------------------------------------------------------------------------

NodeSnapshot::NodeSnapshot(NodeSnapshot&& other) noexcept
    : nodes_(std::move(other.nodes_)), children_(std::move(other.children_)) {
    // The references move over with the entries. The source must end up empty, because its
    // destructor releases whatever its list still holds.
    other.nodes_.clear();
    other.children_.clear();
}

NodeSnapshot& NodeSnapshot::operator=(NodeSnapshot&& other) noexcept {
    // On self-assignment, releaseAll() would drop the very entries about to be moved.
    if (this != &other) {
        releaseAll();
        nodes_ = std::move(other.nodes_);
        children_ = std::move(other.children_);
        other.nodes_.clear();
        other.children_.clear();
    }
    return *this;
}

NodeSnapshot::~NodeSnapshot() { releaseAll(); }

// Gives back each reference recordNode() took. children_ holds plain pointers and needs no
// release: every node in it has an entry of its own, which also keeps it alive when its parent is
// released first.
void NodeSnapshot::releaseAll() {
    for (Entry& entry : nodes_) {
        if (entry.timelines != nullptr) entry.timelines->release();
        if (entry.texture != nullptr) entry.texture->release();
        entry.node->release();
    }
    nodes_.clear();
    children_.clear();
}

void NodeSnapshot::record(engine::Node* root) {
    // Recording again replaces the old snapshot, and a null root just empties it, which
    // ~ActorSpares() uses.
    releaseAll();
    if (root == nullptr) return;
    // Sized once for the whole tree rather than grown node by node.
    std::size_t nodes = 0;
    std::size_t children = 0;
    countTree(root, nodes, children);
    nodes_.reserve(nodes);
    children_.reserve(children);
    recordNode(root);
}

void NodeSnapshot::countTree(engine::Node* node, std::size_t& nodes, std::size_t& children) {
    ++nodes;
    // A web picture's own children are not recorded.
    if (dynamic_cast<QuorvelLib::ZelkWebImage*>(node) != nullptr) return;
    children += node->getChildrenCount();
    for (engine::Node* child : node->getChildren()) countTree(child, nodes, children);
}

// Works parent first: a node's entry precedes those of its whole subtree, an order restore()
// relies on when it puts children back before setting their own properties.
void NodeSnapshot::recordNode(engine::Node* node) {
    Entry entry;
    node->retain();
    entry.node = node;
    entry.player = dynamic_cast<QuorvelLib::AnimationPlayer*>(node);
    if (entry.player != nullptr) {
        entry.playing = entry.player->getCurrentActionId();
        entry.times = entry.player->getLoop();
        entry.timelines = entry.player->getAnimationManager();
        if (entry.timelines != nullptr) {
            // Retained on its own, so restore() can still stop and restart this manager whatever
            // the player holds by then.
            entry.timelines->retain();
            entry.delegate = entry.timelines->getDelegate();
            entry.autoPlay = entry.timelines->getRunningSequenceId();
        }
    }
    entry.webImage = dynamic_cast<QuorvelLib::ZelkWebImage*>(node);
    entry.label = dynamic_cast<engine::LabelTTF*>(node);
    // The label test comes first, so a node that is both label and sprite is recorded by its text
    // alone, without texture or flips.
    if (entry.label != nullptr) {
        entry.text = entry.label->getString();
    } else if ((entry.sprite = dynamic_cast<engine::Sprite*>(node)) != nullptr) {
        entry.texture = entry.sprite->getTexture();
        // Keeps the built texture alive while a use shows another one on this sprite.
        if (entry.texture != nullptr) entry.texture->retain();
        entry.textureRect = entry.sprite->getTextureRect();
        entry.rectRotated = entry.sprite->isTextureRectRotated();
        entry.flipX = entry.sprite->isFlipX();
        entry.flipY = entry.sprite->isFlipY();
    }
    entry.position = node->getPosition();
    entry.anchor = node->getAnchorPoint();
    entry.contentSize = node->getContentSize();
    entry.ignoreAnchor = node->isIgnoreAnchorPointForPosition();
    entry.scaleX = node->getScaleX();
    entry.scaleY = node->getScaleY();
    entry.rotation = node->getRotation();
    entry.skewX = node->getSkewX();
    entry.skewY = node->getSkewY();
    entry.visible = node->isVisible();
    entry.opacity = node->getOpacity();
    entry.color = node->getColor();
    entry.cascadeColor = node->isCascadeColorEnabled();
    entry.cascadeOpacity = node->isCascadeOpacityEnabled();
    entry.tag = node->getTag();
    entry.localZ = node->getLocalZOrder();
    // Children lie in one shared list, each entry owning the run from firstChild on. For a root
    // with children A and B, where A has a child C, the list is A, B, C: the root has start 0 and
    // count 2, A has start 2 and count 1, C and B start at 3 with count 0.
    entry.firstChild = children_.size();
    if (entry.webImage != nullptr) {
        nodes_.push_back(std::move(entry));
        return;
    }
    entry.childCount = node->getChildrenCount();
    // The whole run goes in before any recursion, otherwise grandchildren would land between
    // siblings and break it up.
    children_.insert(children_.end(), node->getChildren().begin(), node->getChildren().end());
    nodes_.push_back(std::move(entry));
    for (engine::Node* child : node->getChildren()) recordNode(child);
}

// Order counts too: the same children in another sequence give false.
bool NodeSnapshot::childrenAsRecorded(const Entry& entry) const {
    const std::vector<engine::Node*>& now = entry.node->getChildren();
    if (now.size() != entry.childCount) return false;
    for (std::size_t i = 0; i < entry.childCount; ++i)
        if (now[i] != children_[entry.firstChild + i]) return false;
    return true;
}

void NodeSnapshot::restore() {
    // Everything stops first, so that no action or timeline moves a node
    // after its properties are back.
    for (Entry& entry : nodes_) {
        if (entry.player != nullptr) entry.player->stopAnimation();
        if (entry.timelines != nullptr) entry.timelines->stopAll();
        entry.node->stopAllActions();
    }
    for (Entry& entry : nodes_) {
        engine::Node* node = entry.node;
        if (entry.webImage == nullptr && !childrenAsRecorded(entry)) {
            // What a use added goes (with its own actions and timelines);
            // what it took away comes back, in the built order.
            for (std::size_t i = node->getChildrenCount(); i-- > 0;) {
                // Walks from the back, since removing a child shifts those behind it. Only
                // children outside the recorded run go.
                engine::Node* child = node->getChildren()[i];
                const auto first =
                    children_.begin() + static_cast<std::ptrdiff_t>(entry.firstChild);
                if (std::find(first, first + static_cast<std::ptrdiff_t>(entry.childCount),
                              child) == first + static_cast<std::ptrdiff_t>(entry.childCount))
                    node->removeChild(child, true);
            }
            // If the use only added nodes, the list matches again here and nothing is detached: A,
            // X, B becomes A, B. If it is now B alone, all are detached and A and B are added back
            // in order.
            if (!childrenAsRecorded(entry)) {
                // No cleanup, because these nodes stay in use; the references held by their
                // entries keep them alive while detached.
                node->removeAllChildrenWithCleanup(false);
                for (std::size_t i = 0; i < entry.childCount; ++i) {
                    engine::Node* child = children_[entry.firstChild + i];
                    // A recorded child may have been moved under another parent, and must leave it
                    // before it can be added here.
                    child->removeFromParentAndCleanup(false);
                    // Uses the child's present z-order; the recorded one follows when the loop
                    // reaches the child's own entry, which comes later.
                    node->addChild(child, child->getLocalZOrder());
                }
            }
        }
        if (entry.label != nullptr) {
            if (entry.label->getString() != entry.text) entry.label->setString(entry.text);
        } else if (entry.sprite != nullptr) {
            if (entry.sprite->getTexture() != entry.texture)
                entry.sprite->setTexture(entry.texture);
            entry.sprite->setTextureRect(entry.textureRect, entry.rectRotated,
                                         entry.textureRect.size);
            entry.sprite->setFlipX(entry.flipX);
            entry.sprite->setFlipY(entry.flipY);
        }
        // Comes after the text and texture calls, so the recorded size has the last word over any
        // size they set.
        node->setContentSize(entry.contentSize);
        node->setAnchorPoint(entry.anchor);
        node->ignoreAnchorPointForPosition(entry.ignoreAnchor);
        node->setPosition(entry.position);
        node->setScale(entry.scaleX, entry.scaleY);
        node->setRotation(entry.rotation);
        node->setSkewX(entry.skewX);
        node->setSkewY(entry.skewY);
        node->setVisible(entry.visible);
        node->setOpacity(entry.opacity);
        node->setColor(entry.color);
        node->setCascadeColorEnabled(entry.cascadeColor);
        node->setCascadeOpacityEnabled(entry.cascadeOpacity);
        node->setTag(entry.tag);
        // With a parent the change goes through reorderChild(), so the parent learns of it; a
        // detached root takes the value directly.
        if (node->getLocalZOrder() != entry.localZ) {
            if (engine::Node* parent = node->getParent())
                parent->reorderChild(node, entry.localZ);
            else
                node->setLocalZOrder(entry.localZ);
        }
    }
    for (Entry& entry : nodes_)
        if (entry.webImage != nullptr && pictureToCome(entry.webImage))
            entry.webImage->updateContent();
    // The timelines a built tree plays by itself, from their start.
    for (Entry& entry : nodes_) {
        if (entry.timelines == nullptr) continue;
        // The delegate is back before a sequence starts. A player's recorded action takes
        // precedence over the sequence that was running, and a negative id means there is nothing
        // to start.
        entry.timelines->setDelegate(entry.delegate);
        if (entry.player != nullptr && entry.playing >= 0)
            entry.player->playActionWithTimes(entry.playing, entry.times);
        else if (entry.autoPlay >= 0)
            entry.timelines->runSequence(entry.autoPlay, 0.f);
    }
}

// ---- ActorSpares -----------------------------------------------------------------------------

ActorSpares::ActorSpares() { spares_.reserve(kMaxSpares); }

ActorSpares::~ActorSpares() {
    for (Spare& spare : spares_) {
        // Drops the snapshot's references to the tree first, then the one keep() took on the
        // actor.
        spare.built.record(nullptr);
        spare.actor->release();
    }
}

bool ActorSpares::sameKey(const Spare& spare, const char* file, int number) {
    // Equal pointers settle it without comparing text; otherwise the names are compared by
    // content.
    return spare.number == number && (spare.file == file || std::strcmp(spare.file, file) == 0);
}

// A spare is free while it has no parent. It stays in the list when handed out, so the caller must
// attach it before asking for the same key again, or gets the same actor twice. The pool keeps its
// reference.
QuorvelLib::Actor* ActorSpares::take(const char* file, int number) {
    for (Spare& spare : spares_) {
        if (!sameKey(spare, file, number) || spare.actor->getParent() != nullptr) continue;
        // Restoring happens here rather than when a use ends, so a detached actor may sit in its
        // used state until it is next taken.
        spare.built.restore();
        return spare.actor;
    }
    return nullptr;
}

// Call it with the actor freshly built: its state at this moment is what every later take()
// returns to. On false no reference is taken and the actor remains the caller's concern.
bool ActorSpares::keep(const char* file, int number, QuorvelLib::Actor* actor) {
    if (actor == nullptr || spares_.size() >= kMaxSpares) return false;
    std::size_t same = 0;
    // Spares in use count as well as free ones, so the limit per key covers both.
    for (const Spare& spare : spares_) same += sameKey(spare, file, number) ? 1 : 0;
    if (same >= kPerKey) return false;
    Spare spare;
    // The pointer is kept, not the text, so the name must outlive the pool.
    spare.file = file;
    spare.number = number;
    actor->retain();
    spare.actor = actor;
    spare.built.record(actor);
    // Moved, so the snapshot's references pass to the stored spare and the local one releases
    // nothing.
    spares_.push_back(std::move(spare));
    return true;
}

}  // namespace ferv
