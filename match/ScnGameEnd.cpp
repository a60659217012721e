/*
 * Runs the end screen of a match and decides where the player goes next. onInit() loads the layout
 * before the header and goal list are set up on it, while the timeline and music wait for the
 * enter transition to finish. Both decisions read the result and game mode from GlobalData but
 * weigh different scores: resultTimeline() adds penalties, settlementFollows() leaves them out.
 * onNext() acts on the latter, and the detail and analysis screens are pushed on top, so they come
 * back here.
 */
#include "match/ScnGameEnd.h"

#include <algorithm>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "match/BattleNodeHelpers.h"
#include "match/GoalList.h"
#include "match/MenuLoadingMainMenu.h"
#include "match/MenuMatchAnalysis.h"
#include "match/ScnAccount.h"
#include "match/ScnGameResultDetail.h"
#include "match/ScriptContext.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace ks = kickvale::structs;

ScnGameEnd::~ScnGameEnd() { clearCurrentResultAnimation(this); }

bool ScnGameEnd::settlementFollows() {
    GlobalData* data = GlobalData::sharedGlobalData();
    if (MenuLoadingMainMenu::isTutorialMatch()) return false;
    const ks::GameResult& result = data->getGameResult();
    switch (data->getCurGameMode()) {
        case ks::MatchMode::MODE_REPUTATION:
        case ks::MatchMode::MODE_CAMP:
            return true;
        // A loss settles as well as a win here; only a level score such as 1:1 skips the
        // settlement.
        case ks::MatchMode::MODE_PVP:
        case ks::MatchMode::MODE_PVP_REVENGE:
            return result.Score0 != result.Score1;
        // Only a win in the regular score settles: 2:1 does, while 1:1 won on penalties goes to
        // the loading screen although the win timeline played.
        case ks::MatchMode::MODE_NORMAL:
        case ks::MatchMode::MODE_HARD:
        case ks::MatchMode::MODE_EVENT:
            return result.Score0 > result.Score1;
        default:
            return false;
    }
}

// A level total counts as a loss. With 1:1 and penalties 4:3 the totals are 5 and 4, so a win
// timeline is chosen.
std::string ScnGameEnd::resultTimeline() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::GameResult& result = data->getGameResult();
    const int left = result.Score0 + result.PenaltyScore0;
    const int right = result.Score1 + result.PenaltyScore1;
    if (left <= right) return "actionLose";
    if (data->getCurGameMode() == ks::MatchMode::MODE_EVENT) return "actionWinNoStar";
    // The clamp keeps the name within actionWinStar1 to actionWinStar3; a stored count of 0 still
    // plays the one-star win.
    return QuorvelLib::string_format("actionWinStar%d", std::clamp(data->getCurStageStars(), 1, 3));
}

bool ScnGameEnd::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    goallist::initHeader(this);
    GlobalData::sharedGlobalData()->setReplayGuild(false);
    if (NotificationScene* overlay = NotificationScene::current()) {
        overlay->checkAchievement();
        overlay->hideSkipHint();
    }
    goallist::initDetailList(this);
    return true;
}

void ScnGameEnd::onEnterTransitionDidFinish() {
    MenuCommon::onEnterTransitionDidFinish();
    // Coming back from the detail or analysis screen replays nothing.
    if (entered_) return;
    entered_ = true;
    battlenodes::showNode(getControlByName("btnAnalysis"), false);
    const std::string timeline = resultTimeline();
    playActionWithTimes(timeline, 1);
    QuorvelLib::SoundUtils::switchMusic(timeline == "actionLose" ? kLoseMusic : kWinMusic, 1);
    // Relies on the enum order: every mode numbered up to MODE_EVENT counts, so a new mode placed
    // before it gets the button too.
    const bool campaign =
        GlobalData::sharedGlobalData()->getCurGameMode() <= ks::MatchMode::MODE_EVENT;
    battlenodes::showNode(getControlByName("btnAnalysis"),
                          campaign && !QuorvelLib::TutorialRegistry::s_enableTutorial);
}

void ScnGameEnd::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerCallFuncHandle("onShowDetail", &ScnGameEnd::onShowDetail);
    registerMenuEventHandle("onNext", &ScnGameEnd::onNext);
    registerMenuEventHandle("onDetail", &ScnGameEnd::onDetail);
    registerMenuEventHandle("onAnalysis", &ScnGameEnd::onAnalysis);
}

void ScnGameEnd::onShowDetail(engine::Node*) {}

void ScnGameEnd::onNext(engine::Ref*) {
    if (NotificationScene* overlay = NotificationScene::current()) overlay->hideIngameInfo();
    ui::setTouch(false);
    if (!settlementFollows()) {
        MenuLoadingMainMenu::returnLoading();
        return;
    }
    // Replacing rather than pushing drops this screen from the stack, so the settlement screen
    // cannot pop back to it.
    if (ScnAccount* settlement = ScnAccount::create())
        QuorvelLib::Director::replaceScene(settlement);
}

void ScnGameEnd::onDetail(engine::Ref*) {
    ui::setTouch(false);
    if (ScnGameResultDetail* detail = ScnGameResultDetail::create())
        QuorvelLib::Director::pushScene(detail);
}

void ScnGameEnd::onAnalysis(engine::Ref*) {
    ui::setTouch(false);
    if (MenuMatchAnalysis* analysis = MenuMatchAnalysis::create())
        QuorvelLib::Director::pushScene(analysis);
}

}  // namespace ferv
