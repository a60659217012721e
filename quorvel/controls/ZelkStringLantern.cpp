/*
 * Scrolls a list of texts through a strip, one visible label at a time, driven by a step that is
 * scheduled in onEnter and removed in onExit. setStrings only stores the list and marks the labels
 * stale; the next updateLantern lays them out, then either moves the shown label or starts the
 * next text. labelFor maps a text index to a label, making labels on demand and reusing them for
 * later lists. crtItemIndex, scrolling and lanternString carry the state from one frame to the
 * next. The loader at the end turns layout properties into setter calls and passes unknown names
 * to the base loader.
 */
#include "quorvel/controls/ZelkStringLantern.h"

#include <algorithm>

#include "quorvel/base/Create.h"
#include "quorvel/controls/SpriteLook.h"
#include "quorvel/controls/ZelkLabel.h"

namespace QuorvelLib {

namespace {
// onEnter schedules under this key and onExit unschedules by it, so both must use the same one.
const char* const kStepKey = "ZelkStringLantern.step";
// Units the text moves per frame, whatever the frame time.
constexpr float kStepPerFrame = 2.f;
// A server's list may be long; past this many texts they share one label
// and are laid out again whenever one of them comes round.
constexpr std::size_t kKeptLabels = 16;
}  // namespace

ZelkStringLantern* ZelkStringLantern::create() {
    auto* m = new ZelkStringLantern();
    return finishCreate(m, m->init());
}

// Gives back the reference labelFor took on each label.
ZelkStringLantern::~ZelkStringLantern() {
    for (ZelkLabel* label : labels) label->release();
}

// Does no layout itself, so several calls within one frame cost one layout at the next step. The
// comparison lets a caller pass the same list repeatedly without restarting the scroll.
void ZelkStringLantern::setStrings(const std::vector<std::string>& texts) {
    if (texts == strings) return;
    strings = texts;
    crtItemIndex = 0;
    scrolling = false;
    labelsStale = true;
}

// Index 3 uses slot 3, while indexes 15, 16 and 20 all use slot 15, whose text is replaced on each
// call. The index must be below strings.size(), as it is not checked here. Returns null if a label
// cannot be made; those already made stay, and the next call carries on from there.
ZelkLabel* ZelkStringLantern::labelFor(std::size_t index) {
    const std::size_t slot = std::min(index, kKeptLabels - 1);
    // Fills the gaps up to the slot, so that position i in labels is the label of slot i.
    while (labels.size() <= slot) {
        ZelkLabel* label = ZelkLabel::create();
        if (label == nullptr) return nullptr;
        // Font name and size are read only while a label is being made, so set them before the
        // first texts are laid out.
        label->setFontName(fontName);
        label->setFontSize(fontSize);
        label->setColor(SpriteProtocol::getColor());
        label->setOpacity(SpriteProtocol::getOpacity());
        label->setBlendFunc(SpriteProtocol::getBlendFunc());
        // With the anchor on the left edge, the label's x is where its text begins; the test for
        // the end of the scroll relies on this.
        label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        label->setVisible(false);
        // Pairs with the release in the destructor and keeps the raw pointer in labels valid even
        // if the child is taken off this node.
        label->retain();
        labels.push_back(label);
        addChild(label);
    }
    ZelkLabel* label = labels[slot];
    // Unchanged text keeps its layout.
    label->setString(strings[index]);
    return label;
}

// Prepares the labels ahead of their turn: 3 texts fill slots 0 to 2, and 20 texts fill slots 0 to
// 15, with the last four waiting until updateLantern asks for them.
void ZelkStringLantern::layOutTexts() {
    // Cleared before the work, so a label that cannot be made does not bring the whole layout back
    // every frame; updateLantern asks labelFor again for the text it is about to show.
    labelsStale = false;
    const std::size_t kept = std::min(strings.size(), kKeptLabels);
    for (std::size_t i = 0; i < kept; ++i)
        if (labelFor(i) == nullptr) return;
    // Labels left from a longer earlier list are hidden but kept for reuse.
    for (std::size_t i = kept; i < labels.size(); ++i) labels[i]->setVisible(false);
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

// Each call either moves the current text and returns, or starts the next one. A new list has
// scrolling false and index 0, so its first text starts in the same call that lays it out.
void ZelkStringLantern::updateLantern() {
    if (strings.empty()) return;
    if (labelsStale) layOutTexts();
    // Drops the current scroll and falls through, so the text at crtItemIndex starts in this very
    // call. The request is used up once.
    if (forceUpdate) {
        scrolling = false;
        forceUpdate = false;
    }
    if (scrolling && lanternString != nullptr) {
        lanternString->setPositionX(lanternString->getPositionX() - kStepPerFrame);
        // The text has left when its right edge reaches 0. In a strip 300 wide, a text 100 wide
        // starts at x 300 and ends at -100, which takes 200 moves; the next text starts on the
        // call after that.
        if (lanternString->getPositionX() <= -lanternString->getContentSize().width)
            scrolling = false;
        return;
    }
    const int count = static_cast<int>(strings.size());
    // Despite its name, this flag keeps the list order and wraps: with 3 texts, index 3 becomes 0
    // again. A negative index keeps its sign under %, so it is set to 0 separately.
    if (random) {
        crtItemIndex = crtItemIndex % count;
        if (crtItemIndex < 0) crtItemIndex = 0;
    } else if (crtItemIndex >= count || crtItemIndex < 0) {
        return;
    }
    ZelkLabel* next = labelFor(static_cast<std::size_t>(crtItemIndex));
    if (next == nullptr) return;
    // Texts that share the last slot follow each other in one label, so there may be no other
    // label to hide.
    if (lanternString != nullptr && lanternString != next) lanternString->setVisible(false);
    lanternString = next;
    lanternString->setVisible(true);
    // Moved on as the text starts, so during the scroll the index already names the text that
    // follows.
    ++crtItemIndex;
    const engine::Size strip = getContentSize();
    // Starts just outside the right edge, centred vertically by the label's 0.5 anchor. The strip
    // size is read at each start, so a resize counts from the next text on.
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
    // The cast relies on createNode having made the node. A handled name returns here and does not
    // reach the base loader.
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
    // The size may come as a plain or a scaled float; both handlers store the value as it arrives.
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
    // The readLook helpers return true when they have taken the property; otherwise it goes on to
    // the base loader, here and in the two handlers below.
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
