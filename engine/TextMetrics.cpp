/*
 * Decodes and encodes UTF-8 and breaks text into measured lines. The layout calls end in the one
 * that takes an advance function and a result to fill: it decodes the text, gathers ASCII
 * characters into words, and hands words, wide code points and the spaces before them to Builder,
 * which fits them on the current line or starts a new one. Lines overwrite those already in the
 * result, and what is left over is cut off at the end. Working buffers are kept per thread and per
 * nesting depth.
 */
#include "engine/TextMetrics.h"

#include <memory>

namespace engine {

std::vector<uint32_t> TextMetrics::decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    decodeUtf8(text, out);
    return out;
}

// The first byte gives the number of continuation bytes and the top bits, and each continuation
// byte adds 6 bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
void TextMetrics::decodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // The range check comes first, so a sequence cut off by the end of the text is not
            // read past it.
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte only, so the bytes after a broken start are decoded on their own: C3
            // 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

std::string TextMetrics::encodeUtf8(uint32_t cp) {
    std::string out;
    appendUtf8(cp, out);
    return out;
}

void TextMetrics::appendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string TextMetrics::truncateUtf8(const std::string& text, std::size_t maxCodePoints) {
    std::vector<uint32_t> cps = decodeUtf8(text);
    // Text within the limit comes back byte for byte; a cut one is encoded anew, so malformed
    // bytes in it turn into U+FFFD.
    if (cps.size() <= maxCodePoints) return text;
    std::string out;
    for (std::size_t i = 0; i < maxCodePoints; ++i) out += encodeUtf8(cps[i]);
    return out;
}

float TextMetrics::advance(uint32_t codePoint, float fontSize) {
    return fontSize * (codePoint < 0x80 ? kAsciiAdvance : kWideAdvance);
}

float TextMetrics::measureLine(const std::string& text, float fontSize) {
    float w = 0.f;
    for (uint32_t cp : decodeUtf8(text)) w += advance(cp, fontSize);
    return w;
}

TextLayout TextMetrics::layout(const std::string& text, float fontSize, float wrapWidth) {
    TextLayout out;
    layout(text, fontSize, wrapWidth, out);
    return out;
}

void TextMetrics::layout(const std::string& text, float fontSize, float wrapWidth,
                         TextLayout& out) {
    layout(
        text, [fontSize](uint32_t cp) { return advance(cp, fontSize); }, lineHeight(fontSize),
        wrapWidth, out);
}

namespace {

// The code points a layout works through, kept per thread so that a layout
// reuses their room.
struct Scratch {
    std::vector<uint32_t> text;
    std::vector<uint32_t> line;
    std::vector<uint32_t> word;
    std::vector<uint32_t> spaces;
};

struct Builder {
    const std::function<float(uint32_t)>& advanceOf;
    float wrapWidth;
    TextLayout& out;
    std::vector<uint32_t>& line;
    std::size_t used = 0;
    float lineWidth = 0.f;

    void finishLine() {
        // Takes over a line left by an earlier layout, with its string's room, before adding one.
        if (used == out.lines.size()) out.lines.emplace_back();
        TextLine& tl = out.lines[used++];
        tl.text.clear();
        for (uint32_t cp : line) TextMetrics::appendUtf8(cp, tl.text);
        tl.width = lineWidth;
        if (tl.width > out.width) out.width = tl.width;
        line.clear();
        lineWidth = 0.f;
    }

    float widthOf(const uint32_t* cps, std::size_t n) const {
        float w = 0.f;
        for (std::size_t i = 0; i < n; ++i) w += advanceOf(cps[i]);
        return w;
    }

    // Places one unbreakable piece (a word, or one wide code point),
    // preceded by `spaces` spaces when it stays on the current line.
    void place(const uint32_t* piece, std::size_t pieceCount, const std::vector<uint32_t>& spaces) {
        float pieceWidth = widthOf(piece, pieceCount);
        float spaceWidth = widthOf(spaces.data(), spaces.size());
        // At font size 20 an ASCII character is 10 wide. With a wrap width of 60, "abc", a space
        // and "de" make exactly 60 and stay on one line; "def" would make 70 and moves to the
        // next.
        if (wrapWidth <= 0.f || lineWidth + spaceWidth + pieceWidth <= wrapWidth) {
            line.insert(line.end(), spaces.begin(), spaces.end());
            lineWidth += spaceWidth;
            line.insert(line.end(), piece, piece + pieceCount);
            lineWidth += pieceWidth;
            return;
        }
        // The spaces before the piece are dropped with the break, from the text and from the
        // width.
        if (!line.empty()) finishLine();
        if (pieceWidth <= wrapWidth) {
            line.assign(piece, piece + pieceCount);
            lineWidth = pieceWidth;
            return;
        }
        // Wider than a whole line: break between code points.
        for (std::size_t i = 0; i < pieceCount; ++i) {
            float a = advanceOf(piece[i]);
            // An empty line takes a code point even when it is wider than the wrap width, so no
            // empty lines arise. The last part stays open for what follows.
            if (!line.empty() && lineWidth + a > wrapWidth) finishLine();
            line.push_back(piece[i]);
            lineWidth += a;
        }
    }
};

}  // namespace

TextLayout TextMetrics::layout(const std::string& text,
                               const std::function<float(uint32_t)>& advanceOf,
                               float lineHeightValue, float wrapWidth) {
    TextLayout out;
    layout(text, advanceOf, lineHeightValue, wrapWidth, out);
    return out;
}

void TextMetrics::layout(const std::string& text, const std::function<float(uint32_t)>& advanceOf,
                         float lineHeightValue, float wrapWidth, TextLayout& out) {
    // A label laying out its text can run a callback that lays out another
    // one; each depth has its own scratch.
    thread_local std::vector<std::unique_ptr<Scratch>> scratches;
    thread_local std::size_t depth = 0;
    // Growing the vector moves the pointers, not the Scratch objects, so references held by outer
    // layouts stay valid.
    if (depth == scratches.size()) scratches.push_back(std::make_unique<Scratch>());
    Scratch& scratch = *scratches[depth];
    ++depth;
    // Lowers the depth on every way out, the early return and an exception from advanceOf
    // included.
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{depth};

    out.width = 0.f;
    out.lineHeight = lineHeightValue;
    scratch.line.clear();
    scratch.word.clear();
    scratch.spaces.clear();
    Builder b{advanceOf, wrapWidth, out, scratch.line};
    // Empty text has no lines and height 0, while a single newline gives two empty lines.
    if (text.empty()) {
        out.lines.clear();
        return;
    }
    std::vector<uint32_t>& word = scratch.word;
    std::vector<uint32_t>& spaces = scratch.spaces;
    // Spaces are cleared only along with a placed word, so those at the end of a line are still
    // there for the check at the newline.
    auto flushWord = [&] {
        if (!word.empty()) {
            b.place(word.data(), word.size(), spaces);
            word.clear();
            spaces.clear();
        }
    };
    decodeUtf8(text, scratch.text);
    for (uint32_t cp : scratch.text) {
        if (cp == '\n') {
            flushWord();
            // Spaces at the end of a line are kept when there was no wrap.
            if (!spaces.empty() && wrapWidth <= 0.f) b.place(nullptr, 0, spaces);
            spaces.clear();
            b.finishLine();
        } else if (cp == ' ') {
            if (!word.empty()) flushWord();
            spaces.push_back(cp);
        } else if (cp >= 0x80) {
            // Ends the ASCII word before it, so a break can fall on either side of a wide code
            // point.
            flushWord();
            b.place(&cp, 1, spaces);
            spaces.clear();
        } else {
            word.push_back(cp);
        }
    }
    flushWord();
    if (!spaces.empty() && wrapWidth <= 0.f) b.place(nullptr, 0, spaces);
    b.finishLine();
    out.lines.resize(b.used);
}

}  // namespace engine
