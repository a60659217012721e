/*
 * Turns layout properties into calls on the two text labels. A loader's createNode makes the
 * label, and its handlers then pick out the property names they know and leave other names to the
 * engine loader they derive from. Text numbers go through textOf, which asks the shared
 * TextManager. The handlers cast the node without checking it, so each loader must be given only
 * nodes of its own label type.
 */
#include "quorvel/controls/ZelkLabelLoaders.h"

#include "quorvel/base/Create.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

namespace {
std::string textOf(int id) { return TextManager::sharedTextManager()->getText(id); }
}  // namespace

ZelkLabelLoader* ZelkLabelLoader::loader() { return makeLoader<ZelkLabelLoader>(); }

engine::Node* ZelkLabelLoader::createNode(engine::Node*, engine::LayoutReader*) {
    ZelkLabel* label = ZelkLabel::create();
    // The layout's setters would each render; the label renders once when read.
    if (label) label->setInCCBLoading(true);
    // May be null: the check above guards only the setter call, and the caller receives whatever
    // create returned.
    return label;
}

void ZelkLabelLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                     const std::string& name, int value,
                                                     engine::LayoutReader* reader) {
    auto* label = static_cast<ZelkLabel*>(node);
    if (name == "effectType")
        label->setEffectType(value);
    else if (name == "stringID") {
        // The value -1 stands for no text number, so the label keeps the string it already has.
        if (value != -1) label->setString(textOf(value));
    } else
        LabelTTFLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
}

// Both names are caught before the base loader sees them, so "color" goes to the font fill and not
// to the base loader's own handling of that name.
void ZelkLabelLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                             const std::string& name, const engine::Color3B& color,
                                             engine::LayoutReader* reader) {
    auto* label = static_cast<ZelkLabel*>(node);
    if (name == "effectColor")
        label->setEffectColor(color);
    else if (name == "color")
        label->setFontFillColor(color, false);
    else
        LabelTTFLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

// The byte is widened to a float without being scaled to 0..1: 200 arrives as 200.0, which is also
// the label's default.
void ZelkLabelLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                           const std::string& name, uint8_t value,
                                           engine::LayoutReader* reader) {
    if (name == "effectOpacity")
        static_cast<ZelkLabel*>(node)->setEffectOpacity(static_cast<float>(value));
    else
        LabelTTFLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

// The setter only stores the width and renders nothing by itself.
void ZelkLabelLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                              const std::string& name, int value,
                                              engine::LayoutReader* reader) {
    if (name == "limitScaleWidth")
        static_cast<ZelkLabel*>(node)->setLimitScaleWidth(value);
    else
        LabelTTFLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

ZelkBMLabelLoader* ZelkBMLabelLoader::loader() { return makeLoader<ZelkBMLabelLoader>(); }

engine::Node* ZelkBMLabelLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkBMLabel::create();
}

void ZelkBMLabelLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                       const std::string& name, int value,
                                                       engine::LayoutReader* reader) {
    if (name == "stringID") {
        // No loading hold is set on this label, so the string is applied as soon as the property
        // is read.
        if (value != -1) static_cast<ZelkBMLabel*>(node)->setString(textOf(value));
    } else if (name != "alignment") {
        // "alignment" matches neither branch and ends here; every other unknown name goes to the
        // base loader.
        LabelBMFontLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
    }
}

void ZelkBMLabelLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                const std::string& name, int value,
                                                engine::LayoutReader* reader) {
    if (name == "limitScaleWidth")
        static_cast<ZelkBMLabel*>(node)->setLimitScaleWidth(value);
    else
        LabelBMFontLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

}  // namespace QuorvelLib
