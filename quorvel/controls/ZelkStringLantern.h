#pragma once
// A marquee: a list of texts scrolls through a strip one after the other,
// each from the strip's right edge to the left until it has left the strip.
// With random set the texts repeat without end. Each text is laid out once
// per list, into a label of its own, so the frames that change texts lay
// nothing out.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/NodeLoader.h"
#include "quorvel/lists/ZelkPanel.h"

namespace QuorvelLib {

class ZelkLabel;

class ZelkStringLantern : public ZelkPanel {
public:
    static ZelkStringLantern* create();
    ~ZelkStringLantern() override;

    virtual const std::string& getFontName() const { return fontName; }
    virtual void setFontName(const std::string& v) { fontName = v; }
    virtual float getFontSize() const { return fontSize; }
    virtual void setFontSize(float v) { fontSize = v; }
    virtual bool getRandom() const { return random; }
    virtual void setRandom(bool v) { random = v; }
    virtual int getCrtItemIndex() const { return crtItemIndex; }
    virtual void setCrtItemIndex(int v) { crtItemIndex = v; }
    virtual ZelkLabel* getLanternString() const { return lanternString; }
    virtual void setLanternString(ZelkLabel* v) { lanternString = v; }
    virtual bool getForceUpdate() const { return forceUpdate; }
    virtual void setForceUpdate(bool v) { forceUpdate = v; }

    // The same list again changes nothing; a new one starts over with its
    // first text at the next frame.
    void setStrings(const std::vector<std::string>& texts);
    const std::vector<std::string>& getStrings() const { return strings; }
    // True once the last text has left the strip; never with random set.
    bool isFinished() const;
    bool isScrolling() const { return scrolling; }

    void onEnter() override;
    void onExit() override;
    using ZelkPanel::scheduleUpdate;
    // The per-frame step.
    void scheduleUpdate(float dt);
    void updateLantern();

protected:
    ZelkStringLantern() = default;
    // The label of that text; the texts past the kept labels share the last.
    ZelkLabel* labelFor(std::size_t index);
    void layOutTexts();

    std::string fontName;
    float fontSize = 24.f;
    bool random = false;
    int crtItemIndex = -1;
    ZelkLabel* lanternString = nullptr;
    bool forceUpdate = false;
    std::vector<std::string> strings;
    bool scrolling = false;
    // One label per text, held; lanternString is the one shown.
    std::vector<ZelkLabel*> labels;
    bool labelsStale = false;
};

// "ZelkStringLantern": "fontName" (font), "fontSize" (scaled float),
// "withClip" (check), "blendFunc", "color" and "opacity" into the
// control's sprite-protocol part; the rest goes to the node loader.
class ZelkStringLanternLoader : public engine::NodeLoader {
public:
    static ZelkStringLanternLoader* loader();
    ZelkStringLanternLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent, const std::string& name,
                                 const std::string& fontName,
                                 engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& name,
                               float value, engine::LayoutReader* reader) override;
    void onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                     const std::string& name, float value,
                                     engine::LayoutReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                   const std::string& name, const engine::BlendFunc& blendFunc,
                                   engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
