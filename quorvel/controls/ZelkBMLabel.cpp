#include "quorvel/controls/ZelkBMLabel.h"

#include "quorvel/base/Create.h"

namespace QuorvelLib {

ZelkBMLabel* ZelkBMLabel::create() {
    auto* l = new ZelkBMLabel();
    return finishCreate(l, l->init());
}

ZelkBMLabel* ZelkBMLabel::create(const std::string& text, const std::string& fntFile) {
    auto* l = new ZelkBMLabel();
    if (l->initWithString(text, fntFile, 0.f, engine::TextHAlignment::LEFT)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

void ZelkBMLabel::updateLabel() {
    LabelBMFont::updateLabel();
    if (limitScaleWidth < 1) return;
    // A text that fits again shows unsqueezed.
    const float width = getContentSize().width;
    setScaleX(width > static_cast<float>(limitScaleWidth)
                  ? static_cast<float>(limitScaleWidth) / width
                  : 1.0f);
}

}  // namespace QuorvelLib
