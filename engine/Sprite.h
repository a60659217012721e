#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
struct RecordEntry;

// A node showing a rectangle of a texture. The rectangle may come from a
// packed sheet (rotated, trimmed); the content size is then the untrimmed
// size and the drawn quad sits at the trim offset. Sprites start with the
// standard textured program and the blend function their texture calls for.
class Sprite : public Node {
public:
    // Draws with its colour and opacity, so fades and tints reach it.
    bool isColorOpacityNode() const override { return true; }
    static Sprite* create();
    // Null when the file is missing or does not decode.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Looked up in the sprite-frame cache; null when the name is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture);
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;

    // Held with one reference. Switches the blend function to the texture's.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }

    // Also makes the rectangle's size the content size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Where the drawn rectangle starts inside the content (trimmed frames).
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new, autoreleased frame of what is shown now.
    SpriteFrame* getSpriteFrame() const;

    virtual void setFlipX(bool flip);
    virtual void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    // Set by the batch node the sprite is drawn through.
    void setBatchNode(SpriteBatchNode* batchNode) { batchNode_ = batchNode; }
    SpriteBatchNode* getBatchNode() const { return batchNode_; }

    void draw(Recorder& recorder, const AffineTransform& nodeToWorld) override;

protected:
    // The type label of the recorder entry.
    virtual const char* recordType() const { return "Sprite"; }
    // Lets subclasses add to the entry (labels put their text in).
    virtual void completeRecord(RecordEntry&) const {}
    void updateBlendFunc();

private:
    void updateOffsetPosition();

    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;  // trim offset from the frame
    Vec2 offsetPosition_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    SpriteBatchNode* batchNode_ = nullptr;
};

}  // namespace engine
