// Layout loader of the text input box ("ZelkTextEditBox"); the button look
// (backgrounds, preferred size, title font) goes to the control-button loader.
#pragma once

#include "engine/ControlLoaders.h"

namespace QuorvelLib {

// "maxLength" (integer), "titleColor|1" (color3: the font colour;
// "titleColor|2" and "titleColor|3" are ignored), "title|1" (text or string:
// the placeholder), "placeHolderStringID", "initStringID", "inputFlag",
// "inputMode", "returnType" (integerLabeled).
class ZelkTextEditBoxLoader : public engine::ControlButtonLoader {
public:
    static ZelkTextEditBoxLoader* loader();
    ZelkTextEditBoxLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& name,
                              const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& name,
                                const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
