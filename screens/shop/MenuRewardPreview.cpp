#include "screens/shop/MenuRewardPreview.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

void MenuRewardPreview::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuRewardPreview::onBack);
}

void MenuRewardPreview::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
