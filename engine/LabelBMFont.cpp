/*
 * Turns a text font description and a string into placed glyph rectangles, and records them as one
 * draw entry. setFntFile() parses the description into a shared configuration and loads its page
 * texture; updateLabel() then lays the text out and rebuilds glyphs_, lineCount_ and the content
 * size. Each setter that changes text, width, alignment or font must end in updateLabel(), because
 * draw() only reads the stored results. Font metrics are in texture pixels and are divided by the
 * texture's content scale to get node units, while texture rectangles stay in pixels.
 */
#include "engine/LabelBMFont.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/GLProgram.h"
#include "engine/Recorder.h"
#include "engine/ShaderCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> attributes(const std::string& line, std::string& tag) {
    // The first word becomes the tag and the rest become pairs: "char id=65 x=2" gives tag "char",
    // id "65" and x "2". A word without "=" is kept with an empty value, and a repeated key keeps
    // its last value.
    std::map<std::string, std::string> out;
    std::size_t i = 0;
    const std::size_t n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    std::size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    tag = line.substr(start, i - start);
    while (i < n) {
        skipSpace();
        start = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(start, i - start);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                std::size_t close = line.find('"', i + 1);
                // An unclosed quote takes the rest of the line as its value, and i stops at n so
                // the loop ends.
                if (close == std::string::npos) close = n;
                value = line.substr(i + 1, close - i - 1);
                i = close < n ? close + 1 : n;
            } else {
                start = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(start, i - start);
            }
        }
        if (!key.empty()) out[key] = value;
    }
    return out;
}

// Leaves out untouched on failure, so callers can preset a default.
bool toNumber(const std::map<std::string, std::string>& attrs, const char* key, long& out) {
    auto it = attrs.find(key);
    if (it == attrs.end() || it->second.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so an old error would otherwise
    // reject a good number.
    errno = 0;
    long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole value must be a number: "12px" stops at "p" and is refused. The range limit also
    // keeps the values exactly representable as float.
    if (errno != 0 || *end != '\0' || v < -1000000 || v > 1000000) return false;
    out = v;
    return true;
}

// The slash is kept so a file name can be appended directly: "fonts/a.fnt" gives "fonts/", and a
// bare name gives an empty string.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                                std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return std::shared_ptr<BMFontConfiguration>();
    };
    auto config = std::make_shared<BMFontConfiguration>();
    std::istringstream in(text);
    std::string line;
    bool haveCommon = false;
    while (std::getline(in, line)) {
        std::string tag;
        auto attrs = attributes(line, tag);
        if (tag == "common") {
            long lh = 0;
            if (!toNumber(attrs, "lineHeight", lh) || lh <= 0) return fail("bad common line");
            config->lineHeight_ = static_cast<float>(lh);
            haveCommon = true;
        } else if (tag == "page") {
            long id = 0;
            auto file = attrs.find("file");
            if (file == attrs.end() || file->second.empty()) return fail("page without file");
            // Only one page is used: the first whose id is 0 or is missing or unreadable. A file
            // whose pages all have other ids ends in "no page file" below.
            if (config->pageFile_.empty() && (!toNumber(attrs, "id", id) || id == 0))
                config->pageFile_ = file->second;
        } else if (tag == "char") {
            long id, x, y, w, h, xo, yo, xa;
            // Offsets and advance may be negative, since glyphs can overlap their neighbours; the
            // id and the texture rectangle may not.
            if (!toNumber(attrs, "id", id) || !toNumber(attrs, "x", x) ||
                !toNumber(attrs, "y", y) || !toNumber(attrs, "width", w) ||
                !toNumber(attrs, "height", h) || !toNumber(attrs, "xoffset", xo) ||
                !toNumber(attrs, "yoffset", yo) || !toNumber(attrs, "xadvance", xa) || id < 0 ||
                x < 0 || y < 0 || w < 0 || h < 0)
                return fail("bad char line: " + line);
            Glyph g;
            g.rect = Rect(float(x), float(y), float(w), float(h));
            g.xOffset = float(xo);
            g.yOffset = float(yo);
            g.xAdvance = float(xa);
            // A later line with the same id replaces the earlier glyph.
            config->glyphs_[static_cast<uint32_t>(id)] = g;
        }
    }
    if (!haveCommon) return fail("no common line");
    if (config->pageFile_.empty()) return fail("no page file");
    return config;
}

const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

LabelBMFont* LabelBMFont::create() {
    LabelBMFont* l = new LabelBMFont();
    if (!l->init()) {
        // Plain delete is right here because the label has not yet been given to the autorelease
        // pool.
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    LabelBMFont* l = new LabelBMFont();
    if (!l->initWithString(text, fntFile, width, alignment)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LabelBMFont::~LabelBMFont() { releaseAndClear(texture_); }

// With no font name nothing is loaded, so the label is valid but has no glyphs and zero size until
// setFntFile() is called.
bool LabelBMFont::init() { return initWithString("", "", 0.f, TextHAlignment::LEFT); }

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setShaderProgram(ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColor));
    if (!fntFile.empty() && !setFntFile(fntFile)) return false;
    // Fields are set directly, not through the setters, so the final text, width and alignment
    // share one layout pass. The pass inside setFntFile() ran before they were set.
    text_ = text;
    width_ = width;
    alignment_ = alignment;
    updateLabel();
    return true;
}

bool LabelBMFont::setFntFile(const std::string& fntFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(fntFile);
    if (full.empty()) return false;
    auto config = BMFontConfiguration::parse(fu->getStringFromFile(full));
    if (!config) return false;
    const std::string& page = config->getPageFile();
    // A relative page name is taken from the font file's own folder: "fonts/a.fnt" naming "a.png"
    // loads "fonts/a.png".
    std::string pagePath = fu->isAbsolutePath(page) ? page : folderOf(full) + page;
    Texture2D* texture = TextureCache::getInstance()->addImage(pagePath);
    if (!texture) return false;
    // Members change only once the description and the texture have both loaded, so a failed call
    // leaves the previous font in use.
    fntFile_ = fntFile;
    config_ = config;
    assignRetained(texture_, texture);
    blendFunc_ = texture_->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                   : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    updateLabel();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateLabel();
}

void LabelBMFont::setWidth(float width) {
    if (width == width_) return;
    width_ = width;
    updateLabel();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    updateLabel();
}

float LabelBMFont::getLineHeight() const {
    // Must use the same scale as updateLabel(), or the reported height would differ from the line
    // spacing.
    float scale = texture_ ? texture_->getContentScale() : 1.f;
    return config_ ? config_->getLineHeight() / scale : 0.f;
}

void LabelBMFont::updateLabel() {
    glyphs_.clear();
    lineCount_ = 0;
    if (!config_) {
        setContentSize(Size());
        return;
    }
    const float scale = texture_ ? texture_->getContentScale() : 1.f;
    const BMFontConfiguration& cfg = *config_;
    // A character the font lacks measures zero, matching the placement loop below, which skips it
    // without moving x. The two must agree or alignment would drift from the measured line widths.
    auto advanceOf = [&cfg, scale](uint32_t cp) {
        const BMFontConfiguration::Glyph* g = cfg.glyph(cp);
        return g ? g->xAdvance / scale : 0.f;
    };
    TextLayout layout = TextMetrics::layout(text_, advanceOf, cfg.getLineHeight() / scale, width_);
    lineCount_ = layout.lines.size();
    // A positive width_ fixes the box the lines are aligned in; otherwise the widest extent
    // reported by the layout is used. In a box of 200, a line of 120 starts at 40 when centred and
    // at 80 when right-aligned.
    float contentWidth = width_ > 0.f ? width_ : layout.width;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        float x = 0.f;
        if (alignment_ == TextHAlignment::CENTER)
            x = (contentWidth - line.width) / 2.f;
        else if (alignment_ == TextHAlignment::RIGHT)
            x = contentWidth - line.width;
        float top = layout.lineHeight * static_cast<float>(i);
        for (uint32_t cp : TextMetrics::decodeUtf8(line.text)) {
            const BMFontConfiguration::Glyph* g = cfg.glyph(cp);
            if (!g) continue;
            // Glyphs without an area, such as a typical space, get no rectangle but still advance
            // x.
            if (g->rect.size.width > 0 && g->rect.size.height > 0) {
                PlacedGlyph pg;
                pg.codePoint = cp;
                pg.textureRect = g->rect;
                // At scale 2, a glyph 20 pixels wide with xOffset 4 is placed 2 units right of x
                // and is 10 units wide. The y values grow downwards from the top of the first
                // line.
                pg.rect = Rect(x + g->xOffset / scale, top + g->yOffset / scale,
                               g->rect.size.width / scale, g->rect.size.height / scale);
                glyphs_.push_back(pg);
            }
            x += g->xAdvance / scale;
        }
    }
    setContentSize(Size(contentWidth, layout.height()));
}

void LabelBMFont::draw(Recorder& recorder, const AffineTransform& nodeToWorld) {
    const Size& s = getContentSize();
    if (glyphs_.empty() || s.width <= 0.f || s.height <= 0.f) return;
    // The entry is filled in through the returned reference, so these fields must be set before
    // anything else is recorded.
    RecordEntry& e =
        recorder.recordDraw(*this, nodeToWorld, "LabelBMFont", Rect(0, 0, s.width, s.height));
    if (texture_) e.texture = texture_->getKey();
    e.text = text_;
    e.blendFunc = blendFunc_;
    GLProgram* program = getShaderProgram();
    e.program = program;
    // The shader name is written only when it differs from the label's default, so ordinary labels
    // leave that field alone.
    if (program && program->getName() != ShaderCache::kPositionTextureColor)
        e.shader = program->getName();
}

}  // namespace engine
