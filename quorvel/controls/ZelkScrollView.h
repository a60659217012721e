// A clipping view over one content node larger than itself (a map, a
// tactics board) that the screen moves by its own code; checkBound(), called
// by the screen once a frame, pulls the content back so that it covers the
// whole view. The view claims no touches, so they reach the nodes below.
#pragma once

#include "engine/NodeLoader.h"
#include "quorvel/controls/ZelkControl.h"

namespace QuorvelLib {

class ZelkScrollView : public ZelkControl {
public:
    static constexpr int kTouchPriority = 2048;

    static ZelkScrollView* create();

    // Empty; scheduled every frame while the view runs.
    virtual void onUpdate(float dt);

    // With the first child as content: when the view reaches past an edge of
    // the content, the content moves by the gap. When the content is narrower
    // (lower) than the view, it ends on the view's right (top) edge.
    void checkBound();

    // None of the control's after-loading steps run.
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    ZelkScrollView() = default;
};

// "ZelkScrollView": "withClip" (check); "color", "opacity" and "blendFunc"
// are accepted and ignored.
class ZelkScrollViewLoader : public engine::NodeLoader {
public:
    static ZelkScrollViewLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                   const std::string& name, const engine::BlendFunc& blendFunc,
                                   engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
