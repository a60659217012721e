// A layout node that stretches a named control of its screen (or list cell)
// to what the node covers of the device's screen, once.
#pragma once

#include <string>

#include "engine/LayoutInterfaces.h"
#include "engine/Node.h"
#include "engine/NodeLoader.h"

namespace QuorvelLib {

class ZelkAutoSizer : public engine::Node, public engine::LayoutNodeLoadedListener {
public:
    ZelkAutoSizer() = default;
    virtual const std::string& getTarget() const { return target; }
    virtual void setTarget(const std::string& value) { target = value; }
    void onNodeLoaded(engine::Node*, engine::NodeLoader*) override {}
    void onEnter() override;

    // Sizes the target; only the first call does anything.
    void sizer();
    bool isDone() const { return done; }
    // sizer() on node when it is a sizer, then on every descendant, depth first.
    static void dosizer(engine::Node* node);

private:
    std::string target;
    bool done = false;
};

// "AutoSizer": "target" (text).
class ZelkAutoSizerLoader : public engine::NodeLoader {
public:
    static ZelkAutoSizerLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& name,
                              const std::string& value, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
