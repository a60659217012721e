// The library's text label: a TrueType label with a stroke or shadow effect,
// a maximum width that squeezes long texts, a texture shared with every
// label of the same text and style, and a cheap off-screen cull.
#pragma once

#include <string>

#include "engine/LabelTTF.h"
#include "engine/LayoutInterfaces.h"
#include "engine/NodeLoaders.h"
#include "quorvel/base/ControlHeader.h"

namespace QuorvelLib {

enum TextBgEffectType : int32_t {
    kTextBgEffectNone = 0,
    kTextBgEffectStroke = 1,
    kTextBgEffectShadow = 2
};

class ZelkLabel : public engine::LabelTTF,
                  public engine::LayoutNodeLoadedListener,
                  public engine::LayoutMemberAssigner,
                  public ControlHeader {
public:
    static ZelkLabel* create();
    ~ZelkLabel() override;

    virtual int32_t getEffectType() const { return effectType; }
    // A change applies the effect at once.
    virtual void setEffectType(int32_t type);
    virtual const engine::Color3B& getEffectColor() const { return effectColor; }
    virtual void setEffectColor(const engine::Color3B& colour);
    virtual float getEffectOpacity() const { return effectOpacity; }
    virtual void setEffectOpacity(float value) { effectOpacity = value; }
    virtual int32_t getLimitScaleWidth() const { return limitScaleWidth; }
    virtual void setLimitScaleWidth(int32_t value) { limitScaleWidth = value; }
    virtual bool getInCCBLoading() const { return inCCBLoading; }
    // While set, texture updates are skipped (a layout is setting properties).
    virtual void setInCCBLoading(bool value) { inCCBLoading = value; }

    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    bool onAssignCustomProperty(engine::Ref* target, const std::string& name,
                                const engine::LayoutValue& value) override;

    // Shows the cached texture of the current key, or renders and caches it.
    bool updateTexture() override;
    void setTexture(engine::Texture2D* texture) override;
    void visit(engine::Recorder& recorder, const engine::AffineTransform& parentToWorld) override;

    // The name is the node's and the header's.
    void setName(const std::string& value) override;
    const std::string& getName() const override { return ControlHeader::getName(); }

    const std::string& getTextureKey() const { return textureKey; }
    // The cache key of the label as it stands: every input of the rendering,
    // the texts length-prefixed so that no text can mimic another key.
    std::string buildTextureKey() const;
    // The same key written into key, whose buffer is reused.
    void writeTextureKey(std::string& key) const;

protected:
    // Its textures go to the shared label cache.
    ZelkLabel() {
        reusesOwnTexture_ = false;
        keepsDroppedTextures_ = false;
    }
    void applyEffect();
    // Lets go of the cache entry this label claims.
    void releaseClaim();

    int32_t effectType = kTextBgEffectNone;
    engine::Color3B effectColor{0, 0, 0};
    float effectOpacity = 200.0f;
    int32_t limitScaleWidth = 0;
    bool inCCBLoading = false;
    std::string textureKey;
    // The cache entry this label claims: the key of the texture it shows.
    std::string claimedKey;
    // Where the next key is written, so that a text change builds it without
    // touching the heap.
    std::string nextKey;
};

// The label is made with its rendering held back until the layout is read.
// "effectType", "stringID" (integerLabeled), "effectColor", "color" (color3:
// the fill colour, drawn into the texture), "effectOpacity" (byte),
// "limitScaleWidth" (integer).
class ZelkLabelLoader : public engine::LabelTTFLoader {
public:
    static ZelkLabelLoader* loader();
    ZelkLabelLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
