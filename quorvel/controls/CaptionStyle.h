// The caption look the check box and the image button share: its font,
// colours and stroke, its text or text id, and where it sits on the control.
// The accessors are those the game's screens and the loaders call.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Types.h"

namespace QuorvelLib {

class CaptionStyle {
public:
    virtual ~CaptionStyle() = default;

    virtual const std::string& getFontName() const { return fontName; }
    virtual void setFontName(const std::string& value) { fontName = value; }
    virtual float getFontSize() const { return fontSize; }
    virtual void setFontSize(float value) { fontSize = value; }
    virtual const engine::Color3B& getLabelColor() const { return labelColor; }
    virtual void setLabelColor(const engine::Color3B& value) { labelColor = value; }
    virtual const engine::Color3B& getSelectColor() const { return selectColor; }
    virtual void setSelectColor(const engine::Color3B& value) { selectColor = value; }
    virtual const engine::Color3B& getStrokeColor() const { return strokeColor; }
    virtual void setStrokeColor(const engine::Color3B& value) { strokeColor = value; }
    virtual int32_t getStrokeOpacity() const { return strokeOpacity; }
    virtual void setStrokeOpacity(int32_t value) { strokeOpacity = value; }
    virtual float getStrokeSize() const { return strokeSize; }
    virtual void setStrokeSize(float value) { strokeSize = value; }
    virtual int32_t getStringID() const { return stringID; }
    virtual void setStringID(int32_t value) { stringID = value; }
    virtual const std::string& getString() const { return string; }
    virtual void setString(const std::string& value) { string = value; }
    virtual const engine::Vec2& getLabelAnchorPoint() const { return labelAnchorPoint; }
    virtual void setLabelAnchorPoint(const engine::Vec2& value) { labelAnchorPoint = value; }
    virtual const engine::Vec2& getLabelOffsetPoint() const { return labelOffsetPoint; }
    virtual void setLabelOffsetPoint(const engine::Vec2& value) { labelOffsetPoint = value; }

    // The caption's layout properties, read the same way by the loaders of
    // both controls: each sets its property and answers true when the name
    // is one of the caption's. A text id of -1 leaves the text as it is.
    bool readCaptionPoint(const std::string& name, const engine::Vec2& point);
    bool readCaptionText(const std::string& name, const std::string& value);
    bool readCaptionFont(const std::string& name, const std::string& value);
    bool readCaptionColor(const std::string& name, const engine::Color3B& color);
    bool readCaptionScaledFloat(const std::string& name, float value);
    bool readCaptionTextId(const std::string& name, int value);

protected:
    std::string fontName;
    float fontSize = 32.0f;
    engine::Color3B labelColor{255, 255, 255};
    engine::Color3B selectColor{255, 255, 255};
    engine::Color3B strokeColor{0, 0, 0};
    int32_t strokeOpacity = 255;
    float strokeSize = 4.0f;
    int32_t stringID = -1;
    std::string string;
    engine::Vec2 labelAnchorPoint{0.5f, 0.5f};
    engine::Vec2 labelOffsetPoint{0.5f, 0.5f};
};

}  // namespace QuorvelLib
