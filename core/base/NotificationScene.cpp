/*
 * Sets up the overlay from its layout file and then drives three displays: the loading indicator,
 * the toast queue and the texts of the broadcast marquee. Controls are looked up by name at the
 * moment of use and a missing one is skipped, while flags and queues change regardless, so the
 * state stays right even with no picture. Toasts pass from appendInfo into infos_, and showNext
 * takes one out and starts its animation. The last step of that animation closes the toast and
 * calls showNext again, so a filled queue empties itself once started. showingInfo_ ties these
 * steps together and has to be cleared before the next toast can begin.
 */
#include "core/base/NotificationScene.h"

#include "core/base/ScreenOpener.h"
#include "core/state/AchievementManager.h"
#include "core/state/GlobalData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/RotateNode.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "quorvel/controls/ZelkTranspartButton.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/Random.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

const char* const NotificationScene::kAppStoreReplacements[2][2] = {
    {"Android", "iOS"},
    {"Google Play", "App Store"},
};

// The cast gives null when the director holds no overlay, and also when the scene installed there
// is of another type.
NotificationScene* NotificationScene::current() {
    return dynamic_cast<NotificationScene*>(QuorvelLib::Director::getNotificationScene());
}

NotificationScene::~NotificationScene() = default;

// ---- Initialisation -------------------------------------------------------------

bool NotificationScene::onInit() {
    GlobalData* data = GlobalData::sharedGlobalData();
    QuorvelLib::TextManager* texts = QuorvelLib::TextManager::sharedTextManager();
    if (!texts->loadTexts(kTextFile))
        engine::log("overlay: the text table %s is missing or damaged; the texts stay as they were",
                    kTextFile);
    texts->setLanguage(data->getPackageSpecial().Language);

    // Rewrites the loaded table in place, so it has to come after loadTexts. Column 0 of a row is
    // left alone because the inner loop starts at 1. A column reading "Get it on Google Play"
    // becomes "Get it on App Store".
    if (data->getPackageSpecial().ChannelName == kAppStoreChannel) {
        for (auto& row : texts->getTexts().m_id2String) {
            std::vector<std::string>& columns = row.second.m_langString;
            for (size_t i = 1; i < columns.size(); ++i)
                for (const auto& pair : kAppStoreReplacements)
                    columns[i] = QuorvelLib::replace(columns[i], pair[0], pair[1]);
        }
    }

    loadCCB(kLayoutFile);
    // ingameInfo serves as the probe for the whole layout. Initialisation goes on without it and
    // still returns true.
    if (getControlByName("ingameInfo") == nullptr)
        engine::log("overlay: the layout %s cannot be read (%s); the overlay shows nothing",
                    kLayoutFile, QuorvelLib::LayoutLoader::getLastError().c_str());

    if (engine::Node* skipHelp = getControlByName("skipHelp")) {
        if (QuorvelLib::Actor* hint = QuorvelLib::Actor::create(kSkipTutorialFile, this)) {
            hint->playActionWithTimes("running", -1);
            skipHelp->addChild(hint);
        } else {
            engine::log("overlay: the skip hint %s cannot be read", kSkipTutorialFile);
        }
        // The hint starts hidden. This runs whether or not the actor could be created.
        hideSkipHint();
    }
    // An invisible area that grew under the finger would be pointless.
    if (auto* touchArea = getControlByName<QuorvelLib::ZelkTranspartButton>("btnTouch"))
        touchArea->setZoomOnTouchDown(false);

    // The condition scripts of the achievement checks read the counters.
    AchievementManager::registerScriptFunctions(QuorvelLib::ScriptEngine::sharedScriptEngine());
    return true;
}

// Ties the callback names to the handlers. onTouch is registered as a control event because its
// handler takes the event code as a second argument.
void NotificationScene::registerCallBackFuncs() {
    registerMenuEventHandle("onNext", &NotificationScene::onNext);
    registerMenuEventHandle("onSkip", &NotificationScene::onSkip);
    registerMenuEventHandle("onSpeed", &NotificationScene::onSpeed);
    registerControlEventHandle("onTouch", &NotificationScene::onTouch);
}

void NotificationScene::onNext(engine::Ref*) {}

// Whatever the event code, the idle count starts again at 0, which puts off the idle logout.
void NotificationScene::onTouch(engine::Ref*, unsigned) { setNoTouchTime(0.f); }

// ---- Loading indicator ----------------------------------------------------------------

void NotificationScene::showWebLoading() {
    // Set before the lookup, so isWebLoadingShown() answers true even when the layout has no
    // loading node.
    webLoadingShown_ = true;
    engine::Node* loading = getControlByName("loading");
    if (loading == nullptr) return;
    loading->stopAllActions();
    loading->setVisible(true);
    if (auto* spinner = getControlByName<QuorvelLib::RotateNode>("loadingRotationNode"))
        spinner->doRotation();
    const std::vector<std::string>& tips = GlobalData::sharedGlobalData()->getGlobalVals().TipsList;
    if (tips.empty()) return;
    // The index must lie between 0 and size - 1, so 0 to 4 for five tips. The test above keeps a
    // size of 0 from getting here.
    const int index = QuorvelLib::getRandom(static_cast<int>(tips.size()));
    setLabel("loadingHint", tips[static_cast<size_t>(index)]);
}

void NotificationScene::hideWebLoading() {
    webLoadingShown_ = false;
    if (engine::Node* loading = getControlByName("loading")) loading->setVisible(false);
    // Done even without a loading node, so the flag and the locks always end together.
    setWebLockCount(0);
}

// ---- Toasts -------------------------------------------------------------------------------

void NotificationScene::appendInfo(const NotificationInfo& info) { infos_.push_back(info); }

void NotificationScene::showNext() {
    // Makes extra calls harmless: a toast on screen is not cut short, and front() is not reached
    // on an empty queue.
    if (showingInfo_ || infos_.empty()) return;
    showingInfo_ = true;
    // The text has to be read before pop_front destroys the entry.
    setLabel("lblInfo", infos_.front().text);
    // Taken off the queue while it is on screen.
    infos_.pop_front();
    engine::Node* panel = getControlByName("info");
    if (panel == nullptr) {
        // Nothing to slide: the toast ends at once and the next one follows
        // on the next frame.
        showingInfo_ = false;
        return;
    }
    panel->stopAllActions();
    panel->setVisible(true);
    const float h = panel->getContentSize().height;
    // The two moves cancel out: a panel 80 high moves by -80, stays, and moves by +80 back to its
    // starting place, 0.3 + 2 + 0.3 = 2.6 seconds in all. A sequence stopped halfway would leave
    // the panel displaced for later toasts, as the moves are relative.
    panel->runAction(engine::Sequence::create({
        engine::MoveBy::create(kToastSlideSeconds, engine::Vec2(0.f, -h)),
        engine::DelayTime::create(kToastStaySeconds),
        engine::MoveBy::create(kToastSlideSeconds, engine::Vec2(0.f, h)),
        engine::CallFunc::create([this] {
            // The order matters: onAnimEnd clears showingInfo_, without which showNext would
            // return at once. It also hides the panel, which showNext makes visible again if
            // another toast waits.
            onAnimEnd();
            showNext();
        }),
    }));
}

void NotificationScene::onAnimEnd() {
    showingInfo_ = false;
    // Out of sight between toasts, so it costs no drawing.
    if (engine::Node* panel = getControlByName("info")) panel->setVisible(false);
}

// ---- Broadcast marquee ---------------------------------------------------------------------

void NotificationScene::setLanternStrings(const std::vector<kickvale::structs::ABroadcasting>& list,
                                          bool random) {
    lanternStrings_.clear();
    lanternStrings_.reserve(list.size());
    for (const kickvale::structs::ABroadcasting& broadcast : list)
        lanternStrings_.push_back(broadcast.content);
    setCurrrentBroadcastingIndex(0);
    // The search ends at the first home screen in stack order, even if that one has no marquee.
    // With no home screen on the stack, the texts wait in lanternStrings_ and can be read through
    // getLanternStrings().
    for (QuorvelLib::Scene* screen : QuorvelLib::Director::getSceneStack()) {
        if (!ScreenOpener::isA("MenuMain", screen)) continue;
        if (auto* marquee = screen->getControlByName<QuorvelLib::ZelkStringLantern>("broadcast")) {
            marquee->setStrings(lanternStrings_);
            marquee->setRandom(random);
        }
        return;
    }
}

// ---- Helpers ----------------------------------------------------------------------------------

void NotificationScene::setLabel(const char* name, const std::string& text) {
    if (auto* label = getControlByName<engine::LabelTTF>(name)) label->setString(text);
}

}  // namespace ferv
