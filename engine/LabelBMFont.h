#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/TextMetrics.h"

namespace engine {

class Texture2D;

// The glyph table of a bitmap font, read from an AngelCode-style text
// ".fnt" file: the "common" line's lineHeight, the first "page" file and
// every "char" line (id, x, y, width, height, xoffset, yoffset, xadvance).
// Other lines are ignored; kerning pairs are not applied.
class BMFontConfiguration {
public:
    struct Glyph {
        Rect rect;  // in the page texture, pixels, top-left origin
        float xOffset = 0;
        float yOffset = 0;
        float xAdvance = 0;
    };

    // Null with a reason when the text is not a usable font description
    // (no lineHeight, no page file, or a malformed char line).
    static std::shared_ptr<BMFontConfiguration> parse(const std::string& text,
                                                      std::string* error = nullptr);

    float getLineHeight() const { return lineHeight_; }
    const std::string& getPageFile() const { return pageFile_; }
    const Glyph* glyph(uint32_t codePoint) const;
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    float lineHeight_ = 0;
    std::string pageFile_;
    std::map<uint32_t, Glyph> glyphs_;
};

// A label drawn with a bitmap font. Advances and line height come from the
// font file (code points the font lacks take no room and draw nothing); the
// text wraps within the width set with setWidth, like TextMetrics::layout.
// The content size is the widest line (or the width when set) by the lines'
// height, in points (font pixels divided by the page texture's content scale).
class LabelBMFont : public Node {
public:
    // Draws with its colour and opacity, so fades and tints reach it.
    bool isColorOpacityNode() const override { return true; }
    struct PlacedGlyph {
        uint32_t codePoint;
        Rect textureRect;  // pixels in the page texture
        Rect rect;         // inside the content, points, y down from the top
    };

    static LabelBMFont* create();
    // Null when the font file or its page picture cannot be read.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               float width = 0.f, TextHAlignment alignment = TextHAlignment::LEFT);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fntFile, float width,
                        TextHAlignment alignment);
    ~LabelBMFont() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // False (and the label unchanged) when the font cannot be read.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    virtual void setWidth(float width);
    float getWidth() const { return width_; }
    virtual void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }

    // Lays the glyphs out again and sets the content size.
    virtual void updateLabel();

    const std::vector<PlacedGlyph>& getGlyphs() const { return glyphs_; }
    std::size_t getLineCount() const { return lineCount_; }
    float getLineHeight() const;
    Texture2D* getTexture() const { return texture_; }
    const std::shared_ptr<BMFontConfiguration>& getConfiguration() const { return config_; }

    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    void draw(Recorder& recorder, const AffineTransform& nodeToWorld) override;

private:
    std::string text_;
    std::string fntFile_;
    float width_ = 0.f;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    std::shared_ptr<BMFontConfiguration> config_;
    Texture2D* texture_ = nullptr;
    std::vector<PlacedGlyph> glyphs_;
    std::size_t lineCount_ = 0;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
