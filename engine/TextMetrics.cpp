#include "engine/TextMetrics.h"

namespace engine {

std::vector<uint32_t> TextMetrics::decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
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
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string TextMetrics::encodeUtf8(uint32_t cp) {
    std::string out;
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
    return out;
}

std::string TextMetrics::truncateUtf8(const std::string& text, std::size_t maxCodePoints) {
    std::vector<uint32_t> cps = decodeUtf8(text);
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
    return layout(
        text, [fontSize](uint32_t cp) { return advance(cp, fontSize); }, lineHeight(fontSize),
        wrapWidth);
}

namespace {

struct Builder {
    const std::function<float(uint32_t)>& advanceOf;
    float wrapWidth;
    TextLayout out;
    std::vector<uint32_t> line;
    float lineWidth = 0.f;

    void finishLine() {
        TextLine tl;
        for (uint32_t cp : line) tl.text += TextMetrics::encodeUtf8(cp);
        tl.width = lineWidth;
        if (tl.width > out.width) out.width = tl.width;
        out.lines.push_back(tl);
        line.clear();
        lineWidth = 0.f;
    }

    float widthOf(const std::vector<uint32_t>& cps) const {
        float w = 0.f;
        for (uint32_t cp : cps) w += advanceOf(cp);
        return w;
    }

    // Places one unbreakable piece (a word, or one wide code point),
    // preceded by `spaces` spaces when it stays on the current line.
    void place(const std::vector<uint32_t>& piece, const std::vector<uint32_t>& spaces) {
        float pieceWidth = widthOf(piece);
        float spaceWidth = widthOf(spaces);
        if (wrapWidth <= 0.f || lineWidth + spaceWidth + pieceWidth <= wrapWidth) {
            line.insert(line.end(), spaces.begin(), spaces.end());
            lineWidth += spaceWidth;
            line.insert(line.end(), piece.begin(), piece.end());
            lineWidth += pieceWidth;
            return;
        }
        if (!line.empty()) finishLine();
        if (pieceWidth <= wrapWidth) {
            line = piece;
            lineWidth = pieceWidth;
            return;
        }
        // Wider than a whole line: break between code points.
        for (uint32_t cp : piece) {
            float a = advanceOf(cp);
            if (!line.empty() && lineWidth + a > wrapWidth) finishLine();
            line.push_back(cp);
            lineWidth += a;
        }
    }
};

}  // namespace

TextLayout TextMetrics::layout(const std::string& text,
                               const std::function<float(uint32_t)>& advanceOf,
                               float lineHeightValue, float wrapWidth) {
    Builder b{advanceOf, wrapWidth, {}, {}, 0.f};
    b.out.lineHeight = lineHeightValue;
    if (text.empty()) return b.out;
    std::vector<uint32_t> word;
    std::vector<uint32_t> spaces;
    auto flushWord = [&] {
        if (!word.empty()) {
            b.place(word, spaces);
            word.clear();
            spaces.clear();
        }
    };
    for (uint32_t cp : decodeUtf8(text)) {
        if (cp == '\n') {
            flushWord();
            // Spaces at the end of a line are kept when there was no wrap.
            if (!spaces.empty() && wrapWidth <= 0.f) b.place({}, spaces);
            spaces.clear();
            b.finishLine();
        } else if (cp == ' ') {
            if (!word.empty()) flushWord();
            spaces.push_back(cp);
        } else if (cp >= 0x80) {
            flushWord();
            b.place({cp}, spaces);
            spaces.clear();
        } else {
            word.push_back(cp);
        }
    }
    flushWord();
    if (!spaces.empty() && wrapWidth <= 0.f) b.place({}, spaces);
    b.finishLine();
    return b.out;
}

}  // namespace engine
