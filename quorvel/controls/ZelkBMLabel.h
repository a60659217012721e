// The bitmap-font label with the same maximum width as the text label.
#pragma once

#include "engine/LabelBMFont.h"
#include "engine/NodeLoaders.h"

namespace QuorvelLib {

class ZelkBMLabel : public engine::LabelBMFont {
public:
    static ZelkBMLabel* create();
    // Null when the font cannot be read.
    static ZelkBMLabel* create(const std::string& text, const std::string& fntFile);
    ~ZelkBMLabel() override = default;

    virtual int32_t getLimitScaleWidth() const { return limitScaleWidth; }
    virtual void setLimitScaleWidth(int32_t value) { limitScaleWidth = value; }

    // Lays the glyphs out, then squeezes a text wider than the limit.
    void updateLabel() override;

protected:
    ZelkBMLabel() = default;

private:
    int32_t limitScaleWidth = 0;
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
