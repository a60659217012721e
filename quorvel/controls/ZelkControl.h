// The base of the library's container-like controls (cells, panels, lists,
// the check box, the marquee, ...): a touch layer with a name, its own
// registry of named children and of events and handlers, so that a control
// that loads a layout of its own answers that layout's names, and optional
// clipping to its own rectangle.
#pragma once

#include <string>

#include "engine/LayoutInterfaces.h"
#include "quorvel/base/ControlHeader.h"
#include "quorvel/base/EventCollection.h"
#include "quorvel/base/Layer.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/controls/Clipper.h"
#include "quorvel/controls/SpriteProtocol.h"

namespace QuorvelLib {

class ZelkControl : public Layer,
                    public ControlHeader,
                    public NodeContainer,
                    public EventCollection,
                    public Clipper,
                    public engine::LayoutNodeLoadedListener,
                    public engine::LayoutMemberAssigner,
                    public SpriteProtocol,
                    public engine::LayoutSelectorResolver {
public:
    static ZelkControl* create();
    bool init() override;
    ~ZelkControl() override;

    virtual bool getIsLocked() const { return locked; }
    virtual void setIsLocked(bool value) { locked = value; }
    virtual bool getWithClip() const { return withClip; }
    virtual void setWithClip(bool value) { withClip = value; }

    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    // Registers node under its member name in this control's own registry.
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    bool onAssignCustomProperty(engine::Ref* target, const std::string& name,
                                const engine::LayoutValue& value) override;
    engine::MenuHandler onResolveMenuSelector(engine::Ref* target,
                                              const std::string& name) override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target,
                                                    const std::string& name) override;
    engine::CallFuncHandler onResolveCallFuncSelector(engine::Ref* target,
                                                      const std::string& name) override;

    virtual float getFullHeight() const;
    using Clipper::initClipper;
    bool initClipper() override;
    // The row binder calls it after applying values to the control.
    virtual void updateContent() {}

    // Null past the last child.
    engine::Node* getChildByIndex(std::size_t i) const;
    // Overlap tests count touching edges as overlapping.
    bool isInScreen() const;
    bool isInUIRect(float left, float top, float right, float bottom) const;
    bool isInClipper(const engine::Node* node) const;
    // False as soon as the control or one of its ancestors is hidden.
    bool isRootHide() const;

    // Every size change rebuilds the clip stencil.
    void setContentSize(const engine::Size& size) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit(engine::Recorder& recorder, const engine::AffineTransform& parentToWorld) override;

    // The name is the node's and the header's.
    void setName(const std::string& value) override;
    const std::string& getName() const override { return ControlHeader::getName(); }
    // Stored in the sprite-protocol part; the node's own values follow so the
    // control draws as set.
    uint8_t getOpacity() const override { return SpriteProtocol::getOpacity(); }
    void setOpacity(uint8_t value) override;
    const engine::Color3B& getColor() const override { return SpriteProtocol::getColor(); }
    void setColor(const engine::Color3B& value) override;

    // Set at start-up to 20 / screen inches: a press is cancelled once the
    // finger has moved in total more than 20 x this, in view units.
    static float s_buttonCancelDeltaScale;
    // Empty until the application sets them; no click sound plays while the
    // first is empty.
    static std::string s_buttonClickSfx;
    static std::string s_backButtonClickSfx;

protected:
    ZelkControl() = default;
    // Draws this node and its children with the transform already made.
    void visitPlain(engine::Recorder& recorder, const engine::AffineTransform& nodeToWorld);
    // The rectangle from the world position of (0, 0) to that of (width, height).
    engine::Rect worldRect() const;

    bool locked = false;
    bool withClip = false;
};

}  // namespace QuorvelLib
