#include "screens/squad/MenuCollection.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuCollection::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuCollection::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuCollection::onBack);
}

void MenuCollection::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
