// The scene-graph node: a transform, ordered children, lifecycle hooks,
// colour and opacity, timers and actions. Everything on screen is a Node.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class ActionManager;
class GLProgram;
class Recorder;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- Children ------------------------------------------------------
    // Children are kept sorted by local z-order; equal z keeps insertion order.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    // Room for count children, for a holder its owner fills later, so that
    // filling it does not grow the list then.
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    Node* getParent() const { return parent_; }

    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves the child to its new z; it goes after the children already there.
    virtual void reorderChild(Node* child, int localZOrder);

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setZOrder(int z) { setLocalZOrder(z); }
    int getZOrder() const { return localZOrder_; }
    unsigned long getOrderOfArrival() const { return orderOfArrival_; }

    virtual void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    virtual void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // The layout callback a button was wired to, so tools that drive the
    // client can press a button by what it does.
    void setWiredCallback(const std::string& name) { wiredCallback_ = name; }
    const std::string& getWiredCallback() const { return wiredCallback_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Held with one reference.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // ---- Geometry ------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Normalised: (0,0) is the bottom-left corner, (1,1) the top right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    // When set, the position places the bottom-left corner; the anchor stays
    // the centre of rotation and scale. Scenes and layers set it.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The common scale; meaningful when both scales are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Degrees.
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    // Degrees of a turn about the node's vertical axis through its anchor,
    // as a level camera in front sees it: the width shrinks by the cosine,
    // and a negative cosine shows the node mirrored (its back). 0 faces front.
    virtual void setOrbitAngle(float degrees);
    float getOrbitAngle() const { return orbitAngle_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // The content rectangle in the parent's space (axis-aligned box).
    Rect getBoundingBox() const;

    // ---- Coordinate conversions ----------------------------------------
    // World space is drawing space (y up, origin bottom left of the window).
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // View space has y down with the origin at the top left of the window.
    Vec2 convertViewToNodeSpace(const Vec2& viewPoint) const;
    Vec2 convertNodeToViewSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // ---- Lifecycle -----------------------------------------------------
    // onEnter runs when the node joins a running scene (then its timers and
    // actions run); onExit when it leaves. Scene transitions add the two
    // transition hooks: onEnterTransitionDidFinish after onEnter once the
    // incoming scene is fully shown, onExitTransitionDidStart before onExit.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and timer of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- Drawing -------------------------------------------------------
    // Draws children with z < 0, then this node, then the other children.
    virtual void visit(Recorder& recorder, const AffineTransform& parentToWorld);
    // Draws this node alone; the default draws nothing.
    virtual void draw(Recorder& recorder, const AffineTransform& nodeToWorld);
    // Draws this node and its children into the director's recorder, placed
    // by the transforms of its parents.
    void renderTree();

    // ---- Colour and opacity --------------------------------------------
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // The colour and opacity as drawn: when the parent cascades, its
    // displayed values multiply into this node's.
    Color3B getDisplayedColor() const;
    uint8_t getDisplayedOpacity() const;
    virtual void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // Whether opacity is to be premultiplied into the colour when drawn; kept
    // for the node's callers, since the recorder takes colour and opacity apart.
    virtual void setOpacityModifyRGB(bool on) { opacityModifyRGB_ = on; }
    virtual bool isOpacityModifyRGB() const { return opacityModifyRGB_; }
    // Every node stores colour and opacity, but only nodes that draw with
    // them (colour layers, sprites, labels) answer true; tree walks that fade
    // or tint pass the others by.
    virtual bool isColorOpacityNode() const { return false; }

    // ---- Shader program ------------------------------------------------
    // Not owned: programs live in the shader cache for the whole process.
    virtual void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const { return shaderProgram_; }

    // ---- Timers --------------------------------------------------------
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    // Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // A keyed timer: first call after `delay` (or after `interval` when the
    // delay is 0), then every `interval`, `repeat` more times (forever by
    // default). Scheduling a key again replaces the timer.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    bool isScheduled(const std::string& key) const;

    // Pauses or resumes this node's timers and actions (not its children's).
    virtual void pauseSchedulerAndActions();
    virtual void resumeSchedulerAndActions();
    void pause() { pauseSchedulerAndActions(); }
    void resume() { resumeSchedulerAndActions(); }

    // ---- Actions -------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

protected:
    Node();
    // Called with the child already detached from the children list.
    void detachChild(Node* child, bool cleanup);
    void insertChild(Node* child, int localZOrder);
    void updateAnchorInPoints();

    std::vector<Node*> children_;
    Node* parent_ = nullptr;

private:
    int localZOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    std::string wiredCallback_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    Vec2 position_;
    Vec2 anchorPoint_;
    Vec2 anchorPointInPoints_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    float skewX_ = 0.f;
    float skewY_ = 0.f;
    float orbitAngle_ = 0.f;
    bool visible_ = true;

    bool running_ = false;
    bool transitionFinished_ = false;

    Color3B color_;
    uint8_t opacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;
    bool opacityModifyRGB_ = false;

    GLProgram* shaderProgram_ = nullptr;
};

}  // namespace engine
