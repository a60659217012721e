/*
 * Shows bitmap-font text and narrows it horizontally when it is wider than a set limit. The
 * squeeze is worked out again on each updateLabel, while the limit's setter only stores the
 * number, so a new limit shows at the next layout. The loader fills in the text by id and the
 * limit.
 */
#include "quorvel/controls/ZelkBMLabel.h"

#include "quorvel/base/Create.h"
#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

ZelkBMLabel* ZelkBMLabel::create() {
    auto* l = new ZelkBMLabel();
    return finishCreate(l, l->init());
}

ZelkBMLabel* ZelkBMLabel::create(const std::string& text, const std::string& fntFile) {
    auto* l = new ZelkBMLabel();
    return finishCreate(l, l->initWithString(text, fntFile, 0.f, engine::TextHAlignment::LEFT));
}

void ZelkBMLabel::updateLabel() {
    // The base class must lay out the glyphs first, as the width below is read from the result.
    LabelBMFont::updateLabel();
    // A limit below 1 means no limit and leaves the horizontal scale as it is.
    if (limitScaleWidth < 1) return;
    // A text that fits again shows unsqueezed.
    const float width = getContentSize().width;
    // With a limit of 200, a width of 300 gives a scale of about 0.67 and a width of 150 gives 1.
    setScaleX(width > static_cast<float>(limitScaleWidth)
                  ? static_cast<float>(limitScaleWidth) / width
                  : 1.0f);
}

ZelkBMLabelLoader* ZelkBMLabelLoader::loader() { return makeLoader<ZelkBMLabelLoader>(); }

engine::Node* ZelkBMLabelLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkBMLabel::create();
}

void ZelkBMLabelLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                       const std::string& name, int value,
                                                       engine::LayoutReader* reader) {
    // An id of -1 keeps the current text. That id and "alignment" both end here and are not passed
    // to the base loader.
    if (name == "stringID") {
        if (value != -1)
            static_cast<ZelkBMLabel*>(node)->setString(
                TextManager::sharedTextManager()->getText(value));
    } else if (name != "alignment") {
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
