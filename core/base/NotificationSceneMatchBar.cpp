// The overlay's in-match bar: club names, score, the match clock, the skip
// rule and the match speed steps.
#include <algorithm>
#include <cstdio>

#include "core/base/NotificationScene.h"
#include "core/base/OverlayMatch.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

// No slash at the end: speedButtonPicture puts one between the folder and the file name.
constexpr const char* kSpeedPictureFolder = "res/images/buttons";
// Ease-out rate of moveToTime: the indicator starts fast and slows down as it nears its target.
constexpr float kTimeMoveRate = 2.f;

// Engine time scale and animation switch of each speed step. The last step
// runs fast with the animations skipped, so it needs less speed than the one
// before.
struct SpeedStep {
    int timeScale;
    bool animations;
};
// Indexed by the value of getAnimSpeed. Row 0 is normal speed with animations, and
// setAnimationSpeed also falls back to it for a step outside the table.
constexpr SpeedStep kSpeedTable[NotificationScene::kSpeedSteps] = {
    {1, true},
    {2, true},
    {3, true},
    {2, false},
};

// Side 0 or 1, the same numbering as the labels 0Name and 1Name. Without an installed match the
// name is empty.
std::string clubName(int side) {
    OverlayMatch* match = OverlayMatch::installed();
    return match != nullptr ? match->clubName(side) : std::string();
}

// Accepts null, so callers can pass the result of getControlByName directly even when the layout
// lacks the control.
void showNode(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

// Match time to bar length; 0 when either has none.
float timeToX(int t, float width, int fullTime) {
    if (fullTime <= 0 || width <= 0.f) return 0.f;
    return static_cast<float>(t) * width / static_cast<float>(fullTime);
}

}  // namespace

// Returns a pointer into the global VIP table, not a copy, so use it at once and don't keep it.
// Null means the user's level has no row, which callers must check.
const ks::structVipItem* NotificationScene::vipRow() const {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int vip = data->getUserbase().VIP;
    const std::vector<ks::structVipItem>& table = data->getGlobalVals().VIPDef;
    // The negative test has to come before the cast, which would turn -1 into a huge index.
    if (vip < 0 || static_cast<size_t>(vip) >= table.size()) return nullptr;
    return &table[static_cast<size_t>(vip)];
}

// ---- Showing and hiding ----------------------------------------------------------------

void NotificationScene::initIngameInfo() {
    setLabel("0Name", clubName(0));
    setLabel("1Name", clubName(1));
    setLabel("0Score", "0");
    setLabel("1Score", "0");
    showNode(getControlByName("btnSkip"), isSkipEnabled());
    showNode(getControlByName("btnSpeed"), true);
    if (QuorvelLib::ZelkTutorial::s_enableTutorial) showNode(getControlByName("btnSkip"), false);
    // The indicator moves first because updateTimeLabel reads the time back from its position;
    // swapped, the label would show the previous match's time.
    setTime(0);
    updateTimeLabel();
    resetAnimSpeed();
    changeSpeedButtonTexture(getAnimSpeed());
}

void NotificationScene::showIngameInfo() {
    engine::Node* bar = getControlByName("ingameInfo");
    if (bar == nullptr) return;
    // hideIngameBar slides the bar away from this position and leaves it there, so it is put back
    // before it is shown.
    bar->setPositionY(0.f);
    bar->setVisible(true);
}

void NotificationScene::hideIngameInfo() { showNode(getControlByName("ingameInfo"), false); }

void NotificationScene::showTimeBar() { playActionWithTimes("ingameInfoFadeIn2", 1); }

void NotificationScene::showSkip() {
    showNode(getControlByName("btnSkip"), isSkipEnabled());
    playActionWithTimes("ingameInfoFadeIn1", 1);
}

// Slides the bar up by the height of the "height" node; without that node the distance is 0 and
// the bar stays put. The visible flag is left on, so onUpdate goes on refreshing the bar.
void NotificationScene::hideIngameBar() {
    engine::Node* bar = getControlByName("ingameInfo");
    if (bar == nullptr) return;
    engine::Node* height = getControlByName("height");
    const float h = height != nullptr ? height->getContentSize().height : 0.f;
    bar->runAction(engine::EaseBackIn::create(
        engine::MoveBy::create(kIngameBarSlideSeconds, engine::Vec2(0.f, h))));
}

void NotificationScene::hideSpeedButton() { showNode(getControlByName("btnSpeed"), false); }

void NotificationScene::setScore0(int score) { setLabel("0Score", std::to_string(score)); }

void NotificationScene::setScore1(int score) { setLabel("1Score", std::to_string(score)); }

// Shows the skip button without asking isSkipEnabled, because the tutorial needs it whatever the
// round or VIP level.
void NotificationScene::showSkipTutorial() {
    showNode(getControlByName("btnSkip"), true);
    engine::Node* skipHelp = getControlByName("skipHelp");
    if (skipHelp == nullptr) return;
    // hideSkipHint pauses this timeline, so it must be resumed or the hint would appear frozen.
    QuorvelLib::AnimationPlayer::resumeAnimation(skipHelp);
    skipHelp->setVisible(true);
}

// Outside a tutorial onUpdate calls this every frame, so it has to be harmless when the hint is
// already hidden and paused.
void NotificationScene::hideSkipHint() {
    engine::Node* skipHelp = getControlByName("skipHelp");
    if (skipHelp == nullptr) return;
    skipHelp->setVisible(false);
    // The hint's endless timeline waits while nobody can see it.
    if (!skipHelp->getActionManager()->isTargetPaused(skipHelp))
        QuorvelLib::AnimationPlayer::pauseAnimation(skipHelp);
}

// Runs from onUpdate in each frame while the bar is visible. This is how the clock text follows an
// indicator that moveToTime is still moving, and how the skip button appears once enough rounds
// have passed.
void NotificationScene::refreshIngameInfo() {
    if (auto* skip = getControlByName<QuorvelLib::ZelkSimpleButton>("btnSkip"))
        skip->registerWithTouchDispatcher();
    if (auto* speed = getControlByName<QuorvelLib::ZelkSimpleButton>("btnSpeed"))
        speed->registerWithTouchDispatcher();
    updateTimeLabel();
    showNode(getControlByName("btnSkip"), isSkipEnabled());
}

// ---- Match clock ------------------------------------------------------------------------------

void NotificationScene::setTime(int t) {
    engine::Node* indicator = getControlByName("timeIndicator");
    engine::Node* bar = getControlByName("timeBar");
    if (indicator == nullptr || bar == nullptr) return;
    const int fullTime = GlobalData::sharedGlobalData()->getGameResult().GameFullTime;
    indicator->setPositionX(timeToX(t, bar->getContentSize().width, fullTime));
}

void NotificationScene::moveToTime(int t, float duration) {
    engine::Node* indicator = getControlByName("timeIndicator");
    engine::Node* bar = getControlByName("timeBar");
    if (indicator == nullptr || bar == nullptr) return;
    const int fullTime = GlobalData::sharedGlobalData()->getGameResult().GameFullTime;
    const engine::Vec2 target(timeToX(t, bar->getContentSize().width, fullTime),
                              indicator->getPositionY());
    indicator->runAction(
        engine::EaseOut::create(engine::MoveTo::create(duration, target), kTimeMoveRate));
}

// When no match is installed or it has no round time to give, the clock keeps its last value
// instead of falling back to 0.
void NotificationScene::updateTimeProgressBar() {
    OverlayMatch* match = OverlayMatch::installed();
    int time = 0;
    if (match == nullptr || !match->roundTime(&time)) return;
    setTime(time);
    updateTimeLabel();
}

// The indicator's position is the only source of the shown time. At x = 200 on a bar 400 wide with
// a full time of 5400, v is 2700 and the text reads 45' 00".
void NotificationScene::updateTimeLabel() {
    engine::Node* indicator = getControlByName("timeIndicator");
    engine::Node* bar = getControlByName("timeBar");
    if (indicator == nullptr || bar == nullptr) return;
    const int fullTime = GlobalData::sharedGlobalData()->getGameResult().GameFullTime;
    const float width = bar->getContentSize().width;
    int v = 0;
    // Guards the division: with no full time or no width, the label shows 00' 00".
    if (fullTime > 0 && width > 0.f)
        v = static_cast<int>(indicator->getPositionX() * static_cast<float>(fullTime) / width);
    std::snprintf(timeText_, sizeof timeText_, "%02d' %02d\"", v / 60, v % 60);
    auto* label = getControlByName<engine::LabelTTF>("time");
    // The clock is written every frame; an unchanged text costs nothing.
    if (label != nullptr && label->getString() != timeText_) label->setString(timeText_);
}

// ---- Skipping ------------------------------------------------------------------------------------

bool NotificationScene::isSkipEnabled() {
    GlobalData* data = GlobalData::sharedGlobalData();
    if (data->getReplayMode()) return true;
    if (data->getUserbase().VIP > 0) {
        // A level past the table offers no skip.
        const ks::structVipItem* row = vipRow();
        return row != nullptr && getEnableSkip() && row->Speed > kSkipSpeedThreshold;
    }
    OverlayMatch* match = OverlayMatch::installed();
    int round = 0;
    if (match == nullptr || !match->battleRound(&round)) return false;
    const ks::MatchMode::type mode = data->getCurGameMode();
    // These two modes allow the skip from round 2, a stage already passed from round 1, and the
    // rest from round 3.
    if (mode == ks::MatchMode::MODE_PVP || mode == ks::MatchMode::MODE_REPUTATION) return round > 1;
    const bool stage = mode == ks::MatchMode::MODE_NORMAL || mode == ks::MatchMode::MODE_HARD;
    // A stage cleared before may be skipped sooner than a first attempt.
    if (stage && data->getCurrentStageId() < data->getOldNextStageId()) return round > 0;
    return round > 2;
}

// Stopping the timelines and sliding the bar out happen even when no match is installed.
void NotificationScene::skipGame() {
    if (OverlayMatch* match = OverlayMatch::installed()) match->skipBattle(kSkipFlipSeconds);
    // Only the overlay's timelines stop: the toast on screen and the loading
    // spinner run on, and the next match plays its timelines again.
    if (engine::TimelineManager* timelines = getAnimationManager()) timelines->stopAll();
    currentActionId = -1;
    hideIngameBar();
}

void NotificationScene::onSkip(engine::Ref*) {
    skipGame();
    showNode(getControlByName("btnSkip"), false);
    hideSkipHint();
}

// ---- Speed steps -------------------------------------------------------------------------------------

void NotificationScene::setAnimationSpeed() {
    const int step = getAnimSpeed();
    const SpeedStep& row = step >= 0 && step < kSpeedSteps ? kSpeedTable[step] : kSpeedTable[0];
    GlobalData* data = GlobalData::sharedGlobalData();
    data->setTimeScale(row.timeScale);
    data->setShouldShowAnim(row.animations);
    engine::Director::getInstance()->getScheduler()->setTimeScale(
        static_cast<float>(data->getTimeScale()));
}

// Goes back to step 0 for the running game only; the speed saved in the config is not touched.
void NotificationScene::resetAnimSpeed() {
    setAnimSpeed(0);
    setAnimationSpeed();
    changeSpeedButtonTexture(0);
}

void NotificationScene::onSpeed(engine::Ref*) {
    const ks::structVipItem* row = vipRow();
    // No row or no step: nothing to cycle through.
    if (row == nullptr || row->Speed < 1) return;
    const int steps = std::min<int>(row->Speed, kSpeedSteps);
    // The row's Speed is the number of steps on offer: with 3 the button goes 0, 1, 2 and back to
    // 0, and with 1 it stays at 0.
    setAnimSpeed((getAnimSpeed() + 1) % steps);
    GlobalData* data = GlobalData::sharedGlobalData();
    // Stored under the user's id, so accounts sharing a device keep separate speeds.
    data->getConfig().GameSpeed[data->getUserbase().Id] = getAnimSpeed();
    // The map is filled directly, so its flag is raised by hand; Thrift does not write an optional
    // field whose flag is down.
    data->getConfig().__isset.GameSpeed = true;
    data->saveConfig();
    setAnimationSpeed();
    changeSpeedButtonTexture(getAnimSpeed());
}

std::string NotificationScene::speedButtonPicture(int step) {
    // Steps count from 0 but pictures from 1: step 2 gives effect_3.png. Clamping keeps a step out
    // of range on an existing number.
    const int picture = std::clamp(step, 0, kSpeedSteps - 1) + 1;
    return QuorvelLib::string_format("%s/effect_%d.png", kSpeedPictureFolder, picture);
}

void NotificationScene::changeSpeedButtonTexture(int step) {
    const std::string picture = speedButtonPicture(step);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture);
    // On failure the buttons keep their old picture, while the speed itself has already changed.
    if (texture == nullptr) {
        engine::log("overlay: the speed picture %s cannot be read", picture.c_str());
        return;
    }
    // The rect covers the whole new texture; otherwise a sprite could go on showing the area cut
    // for its old picture.
    const engine::Rect rect(engine::Vec2(0.f, 0.f), texture->getContentSize());
    for (const char* name : {"btnSpeed", "btnSpeed2"}) {
        auto* button = getControlByName<QuorvelLib::ZelkSimpleButton>(name);
        if (button == nullptr) continue;
        for (engine::Node* image :
             {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()}) {
            // The cast gives null for a missing state image or one that is no sprite, and both are
            // skipped.
            if (auto* sprite = dynamic_cast<engine::Sprite*>(image)) {
                sprite->setTexture(texture);
                sprite->setTextureRect(rect);
            }
        }
    }
}

}  // namespace ferv
