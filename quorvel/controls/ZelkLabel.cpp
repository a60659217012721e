#include "quorvel/controls/ZelkLabel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/Director.h"
#include "engine/ShaderCache.h"
#include "engine/Texture2D.h"
#include "quorvel/base/Create.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/LabelTextureCache.h"
#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

ZelkLabel* ZelkLabel::create() {
    auto* l = new ZelkLabel();
    return finishCreate(l, l->init());
}

ZelkLabel::~ZelkLabel() { releaseClaim(); }

void ZelkLabel::releaseClaim() {
    if (claimedKey.empty()) return;
    LabelTextureCache* cache = LabelTextureCache::sharedLabelTextureCache();
    engine::Texture2D* texture = cache->getLableTexture(claimedKey);
    // The last label showing it lets it go: the next new text may use it.
    if (cache->tryUnCacheLabelTexture(claimedKey) && texture != nullptr && texture == getTexture())
        keepSpareTexture(texture);
    claimedKey.clear();
}

void ZelkLabel::setEffectType(int32_t type) {
    if (type == effectType) return;
    effectType = type;
    applyEffect();
}

void ZelkLabel::setEffectColor(const engine::Color3B& colour) {
    if (colour == effectColor) return;
    effectColor = colour;
    applyEffect();
}

// Turns the effect settings into the engine label's own shadow or stroke, sized by the font.
// effectColor is used by the stroke alone and effectOpacity by the shadow alone.
void ZelkLabel::applyEffect() {
    const float size = getFontSize();
    switch (effectType) {
        case kTextBgEffectShadow: {
            // The drop is 5% of the font size but at least 2: size 100 gives the offset (2.5, 5),
            // size 24 gives 1.2, raised to 2, and so (1, 2).
            float a = size * 10.0f / 200.0f;
            if (a <= 2.0f) a = 2.0f;
            enableShadow(engine::Vec2(a * 0.5f, a), effectOpacity / 255.0f, 0.0f, true);
            break;
        }
        case kTextBgEffectStroke: {
            // The stroke is 2% of the font size but at least 1: size 100 gives 2, size 24 gives
            // 0.48, raised to 1.
            float width = size * 4.0f / 200.0f;
            if (width <= 1.0f) width = 1.0f;
            enableStroke(effectColor, width, true);
            break;
        }
        case kTextBgEffectNone:
            // A stroke or shadow enabled before stays on the label.
            removeAllChildren();
            break;
        default:
            break;
    }
}

void ZelkLabel::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // The flag has to fall first, since updateTexture does nothing while it is set.
    inCCBLoading = false;
    updateTexture();
}

bool ZelkLabel::onAssignMember(engine::Ref*, const std::string&, engine::Node*) { return false; }

bool ZelkLabel::onAssignCustomProperty(engine::Ref* target, const std::string& propertyName,
                                       const engine::LayoutValue&) {
    if (target != static_cast<engine::Ref*>(this)) return false;
    // These four names are reported as handled without their value being read; any other name is
    // left to the caller.
    return propertyName == "StringID" || propertyName == "EffectType" ||
           propertyName == "EffectColor" || propertyName == "EffectOpacity";
}

namespace {
// Each piece is written on the stack into a kept buffer, without printf: a
// screen's entry builds a key for every label it makes.
void appendInteger(std::string& key, long long value) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    key.append(buf, static_cast<std::size_t>(end - buf));
}
void appendInteger(std::string& key, long long value, char separator) {
    appendInteger(key, value);
    key += separator;
}
// The text printf's "%g" writes (six significant digits), so keys stay as
// distinct as they were; whole numbers below a million, the usual case, are
// written as the integers they are.
void appendNumber(std::string& key, double value) {
    if (value > -1e6 && value < 1e6 &&
        value == static_cast<double>(static_cast<long long>(value))) {
        if (value == 0.0 && std::signbit(value)) key += '-';
        appendInteger(key, static_cast<long long>(value), '|');
        return;
    }
    char buf[40];
    const auto done = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    if (done.ec == std::errc()) key.append(buf, static_cast<std::size_t>(done.ptr - buf));
    key += '|';
}
// A key buffer that must grow takes some room more, so that the next,
// longer text (another player's name) fits in it.
void makeRoom(std::string& key, std::size_t need) {
    if (key.capacity() < need) key.reserve(std::max<std::size_t>(need + 32, 128));
}
void appendText(std::string& key, const std::string& text) {
    appendInteger(key, static_cast<long long>(text.size()), ':');
    key += text;
    key += '|';
}
}  // namespace

std::string ZelkLabel::buildTextureKey() const {
    std::string key;
    writeTextureKey(key);
    return key;
}

void ZelkLabel::writeTextureKey(std::string& key) const {
    key.clear();
    // The texts and what the style's numbers usually take.
    makeRoom(key, getString().size() + getFontName().size() + 96);
    appendText(key, getString());
    appendText(key, getFontName());
    appendInteger(key, static_cast<int>(getFontSize()), '|');
    const engine::Color3B& fill = getFontFillColor();
    for (int c : {int(fill.r), int(fill.g), int(fill.b), int(effectType), int(effectColor.r),
                  int(effectColor.g), int(effectColor.b)})
        appendInteger(key, c, '|');
    appendNumber(key, getDimensions().width);
    appendNumber(key, getDimensions().height);
    appendInteger(key, static_cast<int>(getHorizontalAlignment()), '|');
    appendInteger(key, static_cast<int>(getVerticalAlignment()), '|');
    appendNumber(key, effectOpacity);
    // What the engine label draws, which an effect type of 0 does not undo.
    key += isStrokeEnabled() ? "s" : "-";
    appendNumber(key, isStrokeEnabled() ? getStrokeSize() : 0.0);
    const engine::Color3B& stroke = getStrokeColor();
    if (isStrokeEnabled()) {
        appendInteger(key, stroke.r, ',');
        appendInteger(key, stroke.g, ',');
        appendInteger(key, stroke.b);
    }
    key += isShadowEnabled() ? "|h" : "|-";
    if (isShadowEnabled()) {
        appendNumber(key, getShadowOffset().x);
        appendNumber(key, getShadowOffset().y);
        appendNumber(key, getShadowOpacity());
        appendNumber(key, getShadowBlur());
    }
    appendNumber(key, engine::Director::getInstance()->getContentScaleFactor());
}

bool ZelkLabel::updateTexture() {
    if (inCCBLoading) return true;
    if (getFontSize() <= 0.0f) return false;
    // Both buffers keep the capacity of the longest key they held, so a
    // clock's label builds and keeps its key without touching the heap.
    writeTextureKey(nextKey);
    // Room for the keys to come is made at the label's first render.
    makeRoom(textureKey, nextKey.size());
    makeRoom(claimedKey, nextKey.size());
    if (nextKey == textureKey) return false;
    // The buffers trade places; the next key is written over the old one.
    textureKey.swap(nextKey);
    const std::string& key = textureKey;
    LabelTextureCache* cache = LabelTextureCache::sharedLabelTextureCache();
    bool shown = false;
    if (engine::Texture2D* cached = cache->getLableTexture(key)) {
        setTexture(cached);
        const engine::Size s = cached->getContentSize();
        setTextureRect(engine::Rect(0, 0, s.width, s.height));
        shown = true;
    } else {
        // A texture no other label shows is rendered again in place and its
        // entry re-keyed: a countdown's label changes every second.
        engine::Texture2D* before = getTexture();
        const bool alone = before != nullptr && !claimedKey.empty() &&
                           cache->claims(claimedKey) == 1 &&
                           cache->getLableTexture(claimedKey) == before;
        reusesOwnTexture_ = alone;
        shown = LabelTTF::updateTexture();
        reusesOwnTexture_ = false;
        if (shown && alone && getTexture() == before) {
            if (cache->rekeyLabelTexture(claimedKey, key)) {
                makeRoom(claimedKey, key.size());
                claimedKey = key;
            } else {
                // The old entry no longer shows its text.
                cache->tryUnCacheLabelTexture(claimedKey);
                claimedKey.clear();
                cache->cacheLableTexture(key, getTexture());
            }
        } else if (shown) {
            cache->cacheLableTexture(key, getTexture());
        }
    }
    if (!shown) return false;
    if (claimedKey != key && getTexture() != nullptr &&
        cache->getLableTexture(key) == getTexture()) {
        cache->claimLabelTexture(key);
        makeRoom(claimedKey, key.size());
        claimedKey = key;
    }
    setScaleX(1.0f);
    const float width = getContentSize().width;
    if (limitScaleWidth > 0 && width > static_cast<float>(limitScaleWidth))
        setScaleX(static_cast<float>(limitScaleWidth) / width);
    return true;
}

void ZelkLabel::setTexture(engine::Texture2D* texture) {
    // The keys are made once: every render of a label passes here.
    static const std::string kTextured(engine::ShaderCache::kPositionTextureColor);
    static const std::string kPlain(engine::ShaderCache::kPositionColor);
    engine::ShaderCache* shaders = engine::ShaderCache::getInstance();
    setShaderProgram(shaders->programForKey(texture ? kTextured : kPlain));
    if (getBatchNode() != nullptr || texture == getTexture()) return;
    // The old texture is no longer shown here: its entry goes when no other
    // label shows it.
    releaseClaim();
    LabelTTF::setTexture(texture);
}

void ZelkLabel::visit(engine::Recorder& recorder, const engine::AffineTransform& parentToWorld) {
    // The frame at design height; before the screen setup has measured it, the
    // engine's window stands in so that labels are not all culled.
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    const float w = ScreenMetrics::s_winFrameWidth > 0 ? ScreenMetrics::s_winFrameWidth : win.width;
    const float h =
        ScreenMetrics::s_winFrameHeight > 0 ? ScreenMetrics::s_winFrameHeight : win.height;
    // Labels may stick out by a fifth of the frame before they are dropped: a frame of 960 x 640
    // gives margins of 192 and 128, so a label starting at x = 1160 is past 1152 and is skipped.
    const float mx = w / 5.0f, my = h / 5.0f;
    // Made for the test alone; the engine's visit is handed the parent's transform as it came.
    const engine::AffineTransform toWorld =
        engine::AffineTransform::concat(nodeToParentTransform(), parentToWorld);
    const engine::Size& s = getContentSize();
    const engine::Vec2 p0 = toWorld.apply(engine::Vec2(0, 0));
    const engine::Vec2 p1 = toWorld.apply(engine::Vec2(s.width, s.height));
    // Each axis against its own extent of the frame.
    if (p0.x > w + mx || p0.y > h + my || p1.x < -mx || p1.y < -my) return;
    LabelTTF::visit(recorder, parentToWorld);
}

// The name is kept in two bases, and both have to be set or lookups through them would disagree.
void ZelkLabel::setName(const std::string& value) {
    engine::Node::setName(value);
    ControlHeader::setName(value);
}

ZelkLabelLoader* ZelkLabelLoader::loader() { return makeLoader<ZelkLabelLoader>(); }

engine::Node* ZelkLabelLoader::createNode(engine::Node*, engine::LayoutReader*) {
    ZelkLabel* label = ZelkLabel::create();
    // The layout's setters would each render; the label renders once when read.
    if (label) label->setInCCBLoading(true);
    return label;
}

void ZelkLabelLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                     const std::string& name, int value,
                                                     engine::LayoutReader* reader) {
    // The cast relies on createNode, which makes nothing but a ZelkLabel.
    auto* label = static_cast<ZelkLabel*>(node);
    if (name == "effectType")
        label->setEffectType(value);
    else if (name == "stringID") {
        // An id of -1 stands for no text entry and leaves the label's string as it is.
        if (value != -1) label->setString(TextManager::sharedTextManager()->getText(value));
    } else
        LabelTTFLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
}

void ZelkLabelLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                             const std::string& name, const engine::Color3B& color,
                                             engine::LayoutReader* reader) {
    auto* label = static_cast<ZelkLabel*>(node);
    // The plain colour is sent to the font's fill, so it becomes part of the rendered texture and
    // its key.
    if (name == "effectColor")
        label->setEffectColor(color);
    else if (name == "color")
        label->setFontFillColor(color, false);
    else
        LabelTTFLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ZelkLabelLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                           const std::string& name, uint8_t value,
                                           engine::LayoutReader* reader) {
    // Passed on in the range 0 to 255, which applyEffect divides by 255 for the shadow.
    if (name == "effectOpacity")
        static_cast<ZelkLabel*>(node)->setEffectOpacity(static_cast<float>(value));
    else
        LabelTTFLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void ZelkLabelLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                              const std::string& name, int value,
                                              engine::LayoutReader* reader) {
    if (name == "limitScaleWidth")
        static_cast<ZelkLabel*>(node)->setLimitScaleWidth(value);
    else
        LabelTTFLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

}  // namespace QuorvelLib
