/*
 * Polls the image preloader each frame, draws its progress and swaps itself for the battle once it
 * is done. The clubs and the record are read only at that moment, so they must be set by then.
 */
#include "match/MenuLoadingIngame.h"

#include "core/base/ScreenHelpers.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "match/AClub.h"
#include "match/ScnAmazingBattle.h"
#include "match/ScnPreview.h"
#include "quorvel/controls/ZelkPreloadImage.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuLoadingIngame::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    ScnPreview::preloadMatchImages();
    if (engine::Node* filled = getControlByName("progressSize"))
        filled->setContentSize(engine::Size(0.f, kBarHeight));
    return true;
}

// The width is the loaded share of the bar's scaled width: with 8 images queued, 2 left and a bar
// of 400, it is (8 - 2) * 400 / 8 = 300. The ball sits at the filled part's right end.
void MenuLoadingIngame::showProgress() {
    engine::Node* bar = getControlByName("progressBar");
    engine::Node* filled = getControlByName("progressSize");
    if (bar == nullptr || filled == nullptr) return;
    const float full = bar->getContentSize().width * bar->getScaleX();
    const int count = QuorvelLib::ZelkPreloadImage::getPreloadImageCount();
    const int left = QuorvelLib::ZelkPreloadImage::getCurrentLoadingIndex();
    const float width =
        count > 0 ? static_cast<float>(count - left) * full / static_cast<float>(count) : full;
    filled->setContentSize(engine::Size(width, kBarHeight));
    if (engine::Node* ball = getControlByName("ball"))
        ball->setPositionX(filled->getPositionX() + width);
}

void MenuLoadingIngame::onUpdate(float) {
    if (!handedOver_ && QuorvelLib::ZelkPreloadImage::isPreloadingFinished()) {
        // Set before the scene change, so that later frames neither ask the preloader again nor
        // create a second battle.
        handedOver_ = true;
        ScnAmazingBattle* battle = ScnAmazingBattle::createBattle(Club_0_, Club_1_, GameResult_);
        ui::setTouch(false);
        if (battle != nullptr) {
            QuorvelLib::Director::replaceScene(battle);
        } else {
            engine::log("replay loading: the match cannot be played; back to the screen before");
            QuorvelLib::Director::popScene();
        }
    }
    showProgress();
}

}  // namespace ferv
