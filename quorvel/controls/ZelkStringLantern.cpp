#include "quorvel/controls/ZelkStringLantern.h"

#include "quorvel/base/Create.h"
#include "quorvel/controls/SpriteLook.h"
#include "quorvel/controls/ZelkLabel.h"

namespace QuorvelLib {

namespace {
const char* const kStepKey = "ZelkStringLantern.step";
// Units the text moves per frame, whatever the frame time.
constexpr float kStepPerFrame = 2.f;
}  // namespace

ZelkStringLantern* ZelkStringLantern::create() {
    auto* m = new ZelkStringLantern();
    return finishCreate(m, m->init());
}

ZelkStringLantern::~ZelkStringLantern() = default;

void ZelkStringLantern::setStrings(const std::vector<std::string>& texts) {
    if (texts == strings) return;
    strings = texts;
    crtItemIndex = 0;
    scrolling = false;
}

bool ZelkStringLantern::isFinished() const {
    if (random) return false;
    return crtItemIndex >= static_cast<int>(strings.size());
}

void ZelkStringLantern::onEnter() {
    ZelkPanel::onEnter();
    schedule([this](float dt) { scheduleUpdate(dt); }, kStepKey);
}

void ZelkStringLantern::onExit() {
    unschedule(kStepKey);
    ZelkPanel::onExit();
}

void ZelkStringLantern::scheduleUpdate(float) { updateLantern(); }

void ZelkStringLantern::updateLantern() {
    if (strings.empty()) return;
    if (lanternString == nullptr) {
        lanternString = ZelkLabel::create();
        if (lanternString == nullptr) return;
        lanternString->setFontName(fontName);
        lanternString->setFontSize(fontSize);
        lanternString->setColor(SpriteProtocol::getColor());
        lanternString->setOpacity(SpriteProtocol::getOpacity());
        lanternString->setBlendFunc(SpriteProtocol::getBlendFunc());
        addChild(lanternString);
    }
    if (forceUpdate) {
        scrolling = false;
        forceUpdate = false;
    }
    if (scrolling) {
        lanternString->setPositionX(lanternString->getPositionX() - kStepPerFrame);
        if (lanternString->getPositionX() <= -lanternString->getContentSize().width)
            scrolling = false;
        return;
    }
    const int count = static_cast<int>(strings.size());
    if (random) {
        crtItemIndex = crtItemIndex % count;
        if (crtItemIndex < 0) crtItemIndex = 0;
    } else if (crtItemIndex >= count || crtItemIndex < 0) {
        return;
    }
    lanternString->setString(strings[static_cast<std::size_t>(crtItemIndex)]);
    ++crtItemIndex;
    const engine::Size strip = getContentSize();
    lanternString->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    lanternString->setPosition(engine::Vec2(strip.width, strip.height * 0.5f));
    scrolling = true;
}

// ---- Loader -----------------------------------------------------------------

ZelkStringLanternLoader* ZelkStringLanternLoader::loader() {
    return makeLoader<ZelkStringLanternLoader>();
}

engine::Node* ZelkStringLanternLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkStringLantern::create();
}

void ZelkStringLanternLoader::onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent,
                                                      const std::string& name,
                                                      const std::string& fontName,
                                                      engine::LayoutReader* reader) {
    if (name == "fontName") return static_cast<ZelkStringLantern*>(node)->setFontName(fontName);
    engine::NodeLoader::onHandlePropTypeFontTTF(node, parent, name, fontName, reader);
}

void ZelkStringLanternLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                                    const std::string& name, float value,
                                                    engine::LayoutReader* reader) {
    if (name == "fontSize") return static_cast<ZelkStringLantern*>(node)->setFontSize(value);
    engine::NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void ZelkStringLanternLoader::onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                                          const std::string& name, float value,
                                                          engine::LayoutReader* reader) {
    if (name == "fontSize") return static_cast<ZelkStringLantern*>(node)->setFontSize(value);
    engine::NodeLoader::onHandlePropTypeScaledFloat(node, parent, name, value, reader);
}

void ZelkStringLanternLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                                    const std::string& name, bool value,
                                                    engine::LayoutReader* reader) {
    if (name == "withClip") return static_cast<ZelkStringLantern*>(node)->setWithClip(value);
    engine::NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

void ZelkStringLanternLoader::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                                        const std::string& name,
                                                        const engine::BlendFunc& blendFunc,
                                                        engine::LayoutReader* reader) {
    if (readLookBlendFunc(static_cast<ZelkStringLantern*>(node), name, blendFunc)) return;
    engine::NodeLoader::onHandlePropTypeBlendFunc(node, parent, name, blendFunc, reader);
}

void ZelkStringLanternLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                     const std::string& name,
                                                     const engine::Color3B& color,
                                                     engine::LayoutReader* reader) {
    if (readLookColor(static_cast<ZelkStringLantern*>(node), name, color)) return;
    engine::NodeLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ZelkStringLanternLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                                   const std::string& name, uint8_t value,
                                                   engine::LayoutReader* reader) {
    if (readLookOpacity(static_cast<ZelkStringLantern*>(node), name, value)) return;
    engine::NodeLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

}  // namespace QuorvelLib
