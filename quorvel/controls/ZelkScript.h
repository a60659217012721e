#pragma once
// A layout node that runs its Lua script when a timeline turns its rotation
// to a keyframe value of 1 or more; the script reads which keyframe fired
// through the script key. Tutorial pointers also read such nodes for text.
#include <string>

#include "engine/LayoutInterfaces.h"
#include "engine/Node.h"
#include "engine/NodeLoader.h"

namespace QuorvelLib {

class ZelkScript : public engine::Node, public engine::LayoutNodeLoadedListener {
public:
    ZelkScript() = default;

    virtual const std::string& getScript() const { return script; }
    virtual void setScript(const std::string& value) { script = value; }
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // All three rotations are one stored value.
    void setRotation(float degrees) override;
    virtual void setRotationX(float degrees);
    virtual void setRotationY(float degrees);
    float getRotationX() const { return getRotation(); }
    float getRotationY() const { return getRotation(); }

private:
    std::string script;
};

// "ZelkScript": "script" (text).
class ZelkScriptLoader : public engine::NodeLoader {
public:
    ZelkScriptLoader() = default;
    static ZelkScriptLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& name,
                              const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& name,
                                const std::string& value, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
