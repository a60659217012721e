// A layout node that spins for ever (loading indicators): one turn every
// |seconds per rotation| seconds, clockwise for positive values.
#pragma once

#include "engine/LayoutInterfaces.h"
#include "engine/Node.h"
#include "engine/NodeLoader.h"

namespace QuorvelLib {

class RotateNode : public engine::Node, public engine::LayoutNodeLoadedListener {
public:
    // The tag of the endless rotation.
    static constexpr int kRotationTag = 1024;

    RotateNode() = default;
    virtual float getSecRotation() const { return secRotation; }
    virtual void setSecRotation(float seconds);
    void onNodeLoaded(engine::Node*, engine::NodeLoader*) override {}
    // Replaces any running rotation by a fresh one from angle 0.
    void doRotation();

private:
    float secRotation = 0.f;
};

// "RotatingNode": "secondsPerRotation" (float).
class RotateNodeLoader : public engine::NodeLoader {
public:
    static RotateNodeLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& name,
                               float value, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
