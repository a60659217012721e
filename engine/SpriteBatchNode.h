#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class Sprite;
class Texture2D;

// A parent for sprites that all show one texture, so they can be drawn
// together. Only sprites of the batch's texture are taken as children;
// others are refused (left out, with addChild answering nothing). The batch
// itself draws nothing; its sprites draw in child order.
class SpriteBatchNode : public Node {
public:
    // Draws with its colour and opacity, so fades and tints reach it.
    bool isColorOpacityNode() const override { return true; }
    static constexpr unsigned kDefaultCapacity = 29;

    static SpriteBatchNode* create(const std::string& filename,
                                   unsigned capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture,
                                              unsigned capacity = kDefaultCapacity);

    bool initWithTexture(Texture2D* texture, unsigned capacity);
    bool initWithFile(const std::string& filename, unsigned capacity);
    ~SpriteBatchNode() override;

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    unsigned getCapacity() const { return capacity_; }

    // True when child is a sprite of this batch's texture.
    bool accepts(Node* child) const;
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

private:
    Texture2D* texture_ = nullptr;
    unsigned capacity_ = kDefaultCapacity;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
