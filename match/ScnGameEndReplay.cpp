/*
 * Ends a replayed match with one fixed timeline, whoever won, and leaves the music alone. The
 * header and goal list are set up in onInit() once the layout is loaded. On leaving, onNext()
 * searches the scene stack to tell how the replay was started, and either pops back or takes the
 * loading screen.
 */
#include "match/ScnGameEndReplay.h"

#include "core/base/ScreenHelpers.h"
#include "engine/Director.h"
#include "match/BattleNodeHelpers.h"
#include "match/GoalList.h"
#include "match/MenuLoadingMainMenu.h"
#include "match/MenuMatchAnalysis.h"
#include "match/ScnAccount.h"
#include "match/ScriptContext.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/scene/Director.h"

namespace ferv {

ScnGameEndReplay::~ScnGameEndReplay() { clearCurrentResultAnimation(this); }

bool ScnGameEndReplay::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    goallist::initHeader(this);
    if (QuorvelLib::TutorialRegistry::s_enableTutorial)
        battlenodes::showNode(getControlByName("btnAnalysis"), false);
    goallist::initDetailList(this);
    return true;
}

void ScnGameEndReplay::onEnterTransitionDidFinish() {
    MenuCommon::onEnterTransitionDidFinish();
    // The transition callback comes again when the analysis screen is popped; the guard keeps the
    // timeline from playing a second time.
    if (entered_) return;
    entered_ = true;
    playActionWithTimes("actionend", 1);
}

void ScnGameEndReplay::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerCallFuncHandle("onShowDetail", &ScnGameEndReplay::onShowDetail);
    registerMenuEventHandle("onNext", &ScnGameEndReplay::onNext);
    registerMenuEventHandle("onAnalysis", &ScnGameEndReplay::onAnalysis);
}

void ScnGameEndReplay::onShowDetail(engine::Node*) {}

void ScnGameEndReplay::onNext(engine::Ref*) {
    ui::setTouch(false);
    // A replay watched from the settlement screen goes back to it: this
    // screen and the replay.
    if (engine::Director::getInstance()->isSceneTypeOnStack<ScnAccount>()) {
        QuorvelLib::Director::popSceneWithCount(2);
        return;
    }
    MenuLoadingMainMenu::returnLoading();
    // Set after returnLoading(), so that call itself still runs with the old value.
    MenuLoadingMainMenu::s_replayMode = true;
}

void ScnGameEndReplay::onAnalysis(engine::Ref*) {
    ui::setTouch(false);
    if (MenuMatchAnalysis* analysis = MenuMatchAnalysis::create())
        QuorvelLib::Director::pushScene(analysis);
}

}  // namespace ferv
