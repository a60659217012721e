/*
 * Frees unused images, preloads those of the main menus and then unwinds the scene stack to the
 * screen that fits the finished match. onUpdate() drives it: once loading is done it calls
 * return2MenuFromIngame() each frame until a route has been taken, which routed_ records. The
 * route depends on state left in GlobalData and on s_replayMode. If the wanted screen is not on
 * the stack, goHome() is the fallback.
 */
#include "match/MenuLoadingMainMenu.h"

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/home/MenuMain.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkPreloadImage.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/Director.h"
#include "screens/modes/MenuCampMatch.h"
#include "screens/modes/MenuChapter.h"
#include "screens/modes/MenuLadder.h"
#include "screens/modes/MenuPvPSearch.h"
#include "screens/modes/MenuStage.h"
#include "screens/social/MenuNoticeCenter.h"

namespace ferv {

namespace ks = kickvale::structs;
using QuorvelLib::ZelkPreloadImage;

bool MenuLoadingMainMenu::s_replayMode = false;

void MenuLoadingMainMenu::returnLoading() {
    // Cleared on each return, so a flag left from an earlier replay cannot misroute this one. A
    // caller that wants the replay route has to set it after this call; it is read only once
    // loading has finished.
    s_replayMode = false;
    ui::setTouch(false);
    if (MenuLoadingMainMenu* loading = MenuLoadingMainMenu::create())
        QuorvelLib::Director::replaceScene(loading);
}

// Goes by the number of recorded rounds: 9 or fewer pass, 10 do not, and an empty record passes as
// well.
bool MenuLoadingMainMenu::isTutorialMatch() {
    return QuorvelLib::TutorialRegistry::s_enableTutorial &&
           GlobalData::sharedGlobalData()->getGameResult().RoundRecords.size() <=
               static_cast<size_t>(kTutorialRounds);
}

bool MenuLoadingMainMenu::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    // Sprite frames hold on to their textures, so the frames go first; in the other order their
    // textures would still count as used.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    // Has to come before the preload layout is loaded, since that queues the images the progress
    // is measured against.
    ZelkPreloadImage::resetPreloadcount();
    // Loading the layout queues the main menus' images; the cell is never shown.
    if (QuorvelLib::ZelkItem* cell = QuorvelLib::ZelkItem::create())
        cell->loadCCB(kPreloadFile, this);
    if (engine::Node* filled = getControlByName("progressSize"))
        filled->setContentSize(engine::Size(0.f, kBarHeight));
    return true;
}

// With 10 images queued, 4 still waiting and a bar 500 wide, the filled part is (10 - 4) * 500 /
// 10 = 300. An empty queue shows a full bar and avoids the division by zero.
void MenuLoadingMainMenu::showProgress() {
    engine::Node* bar = getControlByName("progressBar");
    engine::Node* filled = getControlByName("progressSize");
    if (bar == nullptr || filled == nullptr) return;
    const int queued = ZelkPreloadImage::getPreloadImageCount();
    const int waiting = ZelkPreloadImage::getCurrentLoadingIndex();
    const float width = queued > 0 ? static_cast<float>(queued - waiting) *
                                         bar->getContentSize().width / static_cast<float>(queued)
                                   : bar->getContentSize().width;
    filled->setContentSize(engine::Size(width, kBarHeight));
    if (engine::Node* ball = getControlByName("ball"))
        ball->setPositionX(filled->getPositionX() + width);
}

void MenuLoadingMainMenu::onUpdate(float) {
    // Asked every frame: the question also loads the next image.
    const bool loaded = ZelkPreloadImage::isPreloadingFinished();
    showProgress();
    // routed_ stays false while a scene change blocks the route, so this call repeats on the next
    // frame.
    if (loaded && !routed_) return2MenuFromIngame();
}

void MenuLoadingMainMenu::goHome(const char* why) {
    engine::log("return loading: %s; back to the home screen", why);
    // Tells return2MenuFromIngame(), which may have come here through routeCampaign(), that the
    // way back is settled and needs no second fallback.
    routed_ = true;
    ui::setTouch(false);
    QuorvelLib::Director::popSceneToFirst<MenuMain>();
    const auto& stack = QuorvelLib::Director::getSceneStack();
    // Still being on top after the pop means that it found no MenuMain.
    if (!stack.empty() && stack.back() == this) {
        // No home screen below: it starts alone.
        if (MenuMain* home = MenuMain::create()) QuorvelLib::Director::popAllAndRunWithScene(home);
    }
}

void MenuLoadingMainMenu::return2MenuFromIngame() {
    // A scene change still under way refuses every pop; the route is tried
    // again on the next frame.
    if (QuorvelLib::Director::isInTransition() ||
        QuorvelLib::Director::getCurrentScene() !=
            engine::Director::getInstance()->getRunningScene())
        return;
    GlobalData* data = GlobalData::sharedGlobalData();
    ui::setTouch(false);
    // The pops free the screens below at once, while this screen is still
    // drawn in this frame: it must not reach them through its parent link.
    setParentScene(nullptr);
    // The tutorial match is tested first and so wins over both the replay flag and the match mode.
    if (isTutorialMatch()) {
        QuorvelLib::ZelkTutorial::setTutorialParam("1stHasPlayed", 1);
        if (NotificationScene* overlay = NotificationScene::current()) overlay->hideIngameInfo();
        QuorvelLib::Director::popSceneToFirstWithDuration<engine::TransitionFlipX, MenuMain>(
            kHomeFlipSeconds);
    } else if (s_replayMode) {
        QuorvelLib::Director::popSceneWithCount(2);
    } else {
        switch (data->getCurGameMode()) {
            case ks::MatchMode::MODE_CAMP:
                QuorvelLib::Director::popSceneToFirst<MenuCampMatch>();
                break;
            case ks::MatchMode::MODE_EVENT:
                QuorvelLib::Director::popSceneToFirst<MenuStage>();
                break;
            case ks::MatchMode::MODE_PVP_REVENGE:
                QuorvelLib::Director::popSceneToFirst<MenuNoticeCenter>();
                break;
            case ks::MatchMode::MODE_REPUTATION:
                QuorvelLib::Director::popSceneToFirst<MenuLadder>();
                break;
            case ks::MatchMode::MODE_PVP:
                QuorvelLib::Director::popSceneToFirst<MenuPvPSearch>();
                break;
            // Modes without a case of their own take the campaign's way back.
            default:
                routeCampaign();
                break;
        }
    }
    // Already true here only if routeCampaign() gave up and called goHome().
    if (routed_) return;
    routed_ = true;
    const auto& stack = QuorvelLib::Director::getSceneStack();
    // A route whose screen is not on the stack changes nothing; trying it
    // again every frame would leave the user on this screen for good.
    if (!stack.empty() && stack.back() == this) goHome("the screen of the match mode is not open");
}

// Picks the screen by the stage's place in its chapter. A replayed old stage returns to MenuStage;
// a stage before the last opens a new MenuStage above MenuChapter; the last one returns to
// MenuStage while ChapterReward is below 2, and otherwise opens MenuChapter above MenuMain.
void MenuLoadingMainMenu::routeCampaign() {
    GlobalData* data = GlobalData::sharedGlobalData();
    QuorvelLib::ZelkTutorial::setTutorialParam("HasMatchEnd", 1);
    std::vector<ks::ChapterInfo>& chapters = data->getChapterList();
    const int chapterIndex = data->getCurChapter();
    const int stageIndex = data->getCurStage();
    // The signs are tested before the casts, as a negative index would turn into a huge unsigned
    // one. Passing this also proves ClubList is not empty, so the size minus 1 below cannot wrap
    // around.
    if (chapterIndex < 0 || static_cast<size_t>(chapterIndex) >= chapters.size() ||
        stageIndex < 0 ||
        static_cast<size_t>(stageIndex) >= chapters[chapterIndex].ClubList.size()) {
        goHome("the match's chapter or stage is not in the chapter list");
        return;
    }
    const ks::ChapterInfo& chapter = chapters[chapterIndex];
    const int stageId = chapter.ClubList[stageIndex].Id;
    if (data->getReplayOldStage()) {
        QuorvelLib::Director::popSceneToFirst<MenuStage>();
    } else if (static_cast<unsigned>(stageIndex) <
               static_cast<unsigned>(chapter.ClubList.size()) - 1u) {
        QuorvelLib::Director::popSceneToFirstAndPush<MenuChapter>(MenuStage::create());
    } else if (data->getUserbase().ChapterReward < 2) {
        QuorvelLib::Director::popSceneToFirst<MenuStage>();
    } else {
        // Ids are compared here, not list positions: with stageId 120, a last stage of 120 and a
        // next one of 121 the flag is set; with a last stage of 125 it is cleared. It is stored
        // before MenuChapter is created.
        data->setNewChapterUnlocked(data->getNextStageId() > stageId &&
                                    data->getLastStageId() == stageId);
        QuorvelLib::Director::popSceneToFirstAndPush<MenuMain>(MenuChapter::create());
    }
}

}  // namespace ferv
