// Layout loaders of the two labels ("ZelkLabel", "ZelkBMLabel").
#pragma once

#include "engine/NodeLoaders.h"

namespace QuorvelLib {

// The label is made with its rendering held back until the layout is read.
// "effectType", "stringID" (integerLabeled), "effectColor", "color" (color3:
// the fill colour, drawn into the texture), "effectOpacity" (byte),
// "limitScaleWidth" (integer).
class ZelkLabelLoader : public engine::LabelTTFLoader {
public:
    static ZelkLabelLoader* loader();
    ZelkLabelLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
};

// "stringID", "alignment" (integerLabeled; the alignment is ignored),
// "limitScaleWidth" (integer).
class ZelkBMLabelLoader : public engine::LabelBMFontLoader {
public:
    static ZelkBMLabelLoader* loader();
    ZelkBMLabelLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
