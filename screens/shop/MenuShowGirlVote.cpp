/*
 * Shows one page and, on the press, puts a new girl list in its place, so leaving the list does
 * not lead back here.
 */
#include "screens/shop/MenuShowGirlVote.h"

#include "core/base/ScreenHelpers.h"
#include "engine/Director.h"
#include "quorvel/scene/Director.h"
#include "screens/shop/MenuShowGirlList.h"

namespace ferv {

bool MenuShowGirlVote::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    return true;
}

void MenuShowGirlVote::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    // The layout's event is called onEnter; the method behind it is onVote.
    registerMenuEventHandle("onEnter", &MenuShowGirlVote::onVote);
}

void MenuShowGirlVote::onVote(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::replaceScene(MenuShowGirlList::create());
}

}  // namespace ferv
