#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

// Deterministic text measurement, standing in for a font renderer.
//
// TrueType-style labels: every code point advances fontSize * 0.5 when it is
// ASCII and fontSize * 1.0 otherwise; a line is fontSize * 1.2 high.
// Bitmap-font labels use the advances and line height of their font file.
//
// Layout: "\n" ends a line. With a wrap width above 0, lines break at the
// last space that keeps them within the width (the space is dropped); a
// word wider than the width breaks between code points; every non-ASCII
// code point may start a new line by itself (scripts without spaces).
struct TextLine {
    std::string text;
    float width = 0.f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0.f;  // widest line
    float lineHeight = 0.f;
    float height() const { return lineHeight * static_cast<float>(lines.size()); }
};

class TextMetrics {
public:
    static constexpr float kAsciiAdvance = 0.5f;
    static constexpr float kWideAdvance = 1.0f;
    static constexpr float kLineHeight = 1.2f;

    // Code points of UTF-8 text; a malformed byte counts as one U+FFFD.
    static std::vector<uint32_t> decodeUtf8(const std::string& text);
    // The same into out, whose room is reused.
    static void decodeUtf8(const std::string& text, std::vector<uint32_t>& out);
    static std::string encodeUtf8(uint32_t codePoint);
    static void appendUtf8(uint32_t codePoint, std::string& out);
    static std::size_t codePointCount(const std::string& text) { return decodeUtf8(text).size(); }
    // The first maxCodePoints code points of text.
    static std::string truncateUtf8(const std::string& text, std::size_t maxCodePoints);

    static float advance(uint32_t codePoint, float fontSize);
    static float lineHeight(float fontSize) { return fontSize * kLineHeight; }
    // Width of one line without wrapping.
    static float measureLine(const std::string& text, float fontSize);

    static TextLayout layout(const std::string& text, float fontSize, float wrapWidth);
    // The same into out, reusing its lines' room: a label that lays out a
    // new text of about the same size each second does not allocate.
    static void layout(const std::string& text, float fontSize, float wrapWidth, TextLayout& out);
    // The same with advances given by the caller (bitmap fonts).
    static TextLayout layout(const std::string& text,
                             const std::function<float(uint32_t)>& advanceOf, float lineHeight,
                             float wrapWidth);
    static void layout(const std::string& text, const std::function<float(uint32_t)>& advanceOf,
                       float lineHeight, float wrapWidth, TextLayout& out);
};

}  // namespace engine
