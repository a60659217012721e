// The base of the list controls' layout loaders (each beside its list). Each handles "touchPrio" (integer),
// "withClip" and "eatTouch" (checks) as its control takes them (a control
// that does not take "touchPrio" or "eatTouch" reads past it), accepts the
// colour, byte and blend-function properties without effect, and hands the
// rest to the node loader.
#pragma once

#include <string>

#include "engine/NodeLoader.h"

namespace QuorvelLib {

class ListLoaderBase : public engine::NodeLoader {
public:
    ListLoaderBase() = default;

protected:
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeColor4(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color4B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                   const std::string& name, const engine::BlendFunc& blendFunc,
                                   engine::LayoutReader* reader) override;

    // Which of the shared properties this control takes itself.
    bool takesTouchPrio = true;
    bool takesEatTouch = false;
};

}  // namespace QuorvelLib
