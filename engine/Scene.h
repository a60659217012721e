// The root of what is on screen. Scenes fill the window; the Director runs
// one at a time from its scene stack.
#pragma once

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // Called by the Director on the running scene before each frame is drawn.
    virtual void prepareVisit() {}
    // Marks a scene that shows the scenes below it as its backdrop. The
    // Director only stores the flag; whoever draws the backdrop reads it.
    void setShouldRenderParent(bool on) { shouldRenderParent_ = on; }
    bool getShouldRenderParent() const { return shouldRenderParent_; }

    virtual bool isTransitionScene() const { return false; }

    // Called by a scene stack kept above the Director when this scene becomes
    // or stops being its top; they do nothing here.
    virtual void logicActive() {}
    virtual void logicInactive() {}

protected:
    Scene() = default;

private:
    bool shouldRenderParent_ = false;
};

}  // namespace engine
