#pragma once

#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/TextMetrics.h"

namespace engine {

// A TrueType-style label: the text is "rendered" into a texture of its
// measured size (see TextMetrics for the metric), which the label shows as
// a sprite. Every change of text, font, size, dimensions, alignment, fill
// colour, stroke or shadow renders again through the virtual updateTexture,
// so a subclass can replace how the text becomes a texture.
//
// Size: with dimensions (width, height) both above 0 the content size is
// the dimensions; with only a width, that width and the wrapped lines'
// height; otherwise the widest line and the lines' height. Stroke and shadow
// do not change the size.
class LabelTTF : public Sprite {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::TOP);

    ~LabelTTF() override;
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(),
                        TextHAlignment hAlignment = TextHAlignment::LEFT,
                        TextVAlignment vAlignment = TextVAlignment::TOP);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    virtual void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    virtual void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    virtual void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    virtual void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    virtual void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The colour drawn into the texture (not a node tint).
    virtual void setFontFillColor(const Color3B& color, bool mustUpdateTexture = true);
    const Color3B& getFontFillColor() const { return fillColor_; }

    virtual void enableStroke(const Color3B& color, float size, bool mustUpdateTexture = true);
    virtual void disableStroke(bool mustUpdateTexture = true);
    bool isStrokeEnabled() const { return strokeEnabled_; }
    const Color3B& getStrokeColor() const { return strokeColor_; }
    float getStrokeSize() const { return strokeSize_; }

    // Opacity 0..1 as the renderer takes it; blur in points.
    virtual void enableShadow(const Vec2& offset, float opacity, float blur,
                              bool mustUpdateTexture = true);
    virtual void disableShadow(bool mustUpdateTexture = true);
    bool isShadowEnabled() const { return shadowEnabled_; }
    const Vec2& getShadowOffset() const { return shadowOffset_; }
    float getShadowOpacity() const { return shadowOpacity_; }
    float getShadowBlur() const { return shadowBlur_; }

    // Renders the text into a new texture and shows it. False when nothing
    // could be rendered (font size 0 or less).
    virtual bool updateTexture();

    // While held, text and style changes are kept and rendered once, at
    // release (a layout sets a label's text, font and size one by one).
    void holdTextureUpdates() { holdUpdates_ = true; }
    void releaseTextureUpdates();

    // The lines as laid out by the last render, with the x of each line's
    // start inside the content (alignment) and the y of its top.
    struct PlacedLine {
        std::string text;
        float width;
        float x;
        float top;
    };
    const std::vector<PlacedLine>& getLines() const { return lines_; }
    // How often updateTexture rendered (tests of texture sharing).
    unsigned getRenderCount() const { return renderCount_; }

    void setTexture(Texture2D* texture) override;

    // Textures that labels rendered and no longer show, kept for the next
    // new texts: a render that needs a texture of its own sizes a kept one
    // again. Only a kept texture nothing else holds is handed out.
    static constexpr std::size_t kSpareTextures = 16;
    // Keeps a texture no label shows any more; ignored when full or kept.
    static void keepSpareTexture(Texture2D* texture);
    // Makes new spares until count are kept (at most kSpareTextures): a
    // screen asks for them once it is set up, before its first texts show.
    static void stockSpareTextures(std::size_t count);

protected:
    const char* recordType() const override { return "LabelTTF"; }
    // Whether the next render may size the texture this label made again
    // (when nothing else holds it). A subclass that shares its textures
    // through a cache turns it on only while the texture is its alone.
    bool reusesOwnTexture_ = true;
    // Whether a texture this label made goes to the spares when the label
    // stops showing it. A subclass that shares its textures keeps them
    // itself, when the last label showing one lets it go.
    bool keepsDroppedTextures_ = true;
    void completeRecord(RecordEntry& entry) const override;

private:
    std::string text_;
    std::string fontName_ = "Arial";
    float fontSize_ = 12.f;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color3B fillColor_ = Color3B::WHITE;
    bool strokeEnabled_ = false;
    Color3B strokeColor_ = Color3B::BLACK;
    float strokeSize_ = 0.f;
    bool shadowEnabled_ = false;
    Vec2 shadowOffset_;
    float shadowOpacity_ = 0.f;
    float shadowBlur_ = 0.f;
    std::vector<PlacedLine> lines_;
    // The last layout's lines, whose room the next layout reuses.
    TextLayout layout_;
    unsigned renderCount_ = 0;
    bool holdUpdates_ = false;
    bool heldChange_ = false;
    void textureChanged();
    // The texture the last render made (not held: the sprite holds it), so
    // that a later render may size it again instead of making another.
    Texture2D* madeTexture_ = nullptr;
};

}  // namespace engine
