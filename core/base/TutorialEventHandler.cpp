/*
 * Reacts to the tutorial library's callbacks. The end of a step chain either closes a side
 * tutorial or opens the chapter rewards, and a step's freshly loaded layout is searched for two
 * named nodes that get reward content added. Player cards come from a maker function set from
 * outside, so it has to be set before a reward panel is built for the cards to appear.
 */
#include "core/base/TutorialEventHandler.h"

#include <string>
#include <vector>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenOpener.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

namespace {

// Built on first use, so a setter that runs during static initialisation finds it ready. It is
// empty until then, and addRewardPanel tests for that before calling it.
TutorialEventHandler::PlayerCardMaker& cardMaker() {
    static TutorialEventHandler::PlayerCardMaker maker;
    return maker;
}

}  // namespace

void TutorialEventHandler::setPlayerCardMaker(PlayerCardMaker maker) {
    cardMaker() = std::move(maker);
}

TutorialEventHandler* TutorialEventHandler::sharedTutorialEventHandler() {
    static TutorialEventHandler* const instance = new TutorialEventHandler();
    return instance;
}

// A target step of zero or more means the chain goes on, so there is nothing to do. A negative one
// ends it, and the step it ended on tells a side tutorial from the main one.
void TutorialEventHandler::onSwitchStep(int fromStep, int toStep) {
    if (toStep >= 0) return;
    // The integer division drops the step within the block: from step 30250, 30250 / 10000 is 3,
    // and block 30000 is reported as finished.
    if (fromStep > kLastMainStep) {
        // A side tutorial ended: its whole block is done.
        QuorvelLib::ZelkTutorial::tutorialfinished(fromStep / kStepBlock * kStepBlock, true);
        QuorvelLib::ZelkTutorial::s_crtTutorialStep = -2;
        return;
    }
    AnalyticsManager::sharedAnalyticsManager()->onEventNP(kFinishEvent);
    GlobalData::sharedGlobalData()->getUserbase().__set_ChapterReward(1);
    engine::Director::getInstance()->setTouchEnabled(false);
    ScreenOpener::push("MenuChapterRewards");
}

void TutorialEventHandler::onRegister(engine::Ref*) {
    // The log-in screen that binds the user, not a plain log-in.
    QuorvelLib::Scene* login = ScreenOpener::create<bool>("MenuLogin", true);
    if (login == nullptr) return;
    // Touch goes off after the screen is known to exist, so a failed creation leaves the current
    // screen usable.
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::pushScene(login);
}

std::string TutorialEventHandler::onFormatString(const std::string& text) {
    // Text without the placeholder skips the formatter, so a lone percent sign in it is left as
    // written.
    if (text.find("%s") == std::string::npos) return text;
    return QuorvelLib::safe_format(text, {GlobalData::sharedGlobalData()->getUserbase().Name});
}

void TutorialEventHandler::onInitCCB(QuorvelLib::Actor* actor) {
    if (actor == nullptr) return;
    engine::Node* rewards = actor->getControlByName("nodeRewards");
    if (rewards != nullptr && QuorvelLib::ZelkTutorial::s_enableTutorial)
        addRewardPanel(actor, rewards);

    engine::Node* newItem = actor->getControlByName("nodeNewItem");
    // The tag picks the animation: a layout tagged 3 plays "item3". A negative tag means no item
    // is shown.
    if (newItem != nullptr && actor->getTag() >= 0) {
        QuorvelLib::Actor* item = QuorvelLib::Actor::create(kRewardItemsFile, nullptr);
        if (item == nullptr) {
            engine::log("tutorial: the reward items %s cannot be read", kRewardItemsFile);
            return;
        }
        newItem->addChild(item);
        item->playActionWithTimes("item" + std::to_string(actor->getTag()), 1);
    }
}

void TutorialEventHandler::addRewardPanel(QuorvelLib::Actor* actor, engine::Node* parent) {
    QuorvelLib::Actor* panel = QuorvelLib::Actor::create(kRewardPanelFile, nullptr);
    if (panel == nullptr) {
        engine::log("tutorial: the reward panel %s cannot be read", kRewardPanelFile);
        return;
    }
    panel->playActionWithTimes("cards", 1);
    parent->addChild(panel);
    if (auto* desc = panel->getControlByName<QuorvelLib::ZelkLabel>("desc"))
        desc->setString(QuorvelLib::TextManager::sharedTextManager()->getText(kRewardDescText));

    // A reference to the list in the client state, so the card maker is handed the stored players
    // and not copies.
    std::vector<kickvale::structs::Player>& players =
        GlobalData::sharedGlobalData()->getGlobalVals().TutorialRewardPlayerList;
    QuorvelLib::Scene* scene = QuorvelLib::Scene::getScene(actor);
    for (size_t i = 0; i < players.size(); ++i) {
        // Slot names count from 1 while the index counts from 0, so the first player goes into
        // nodeCard1.
        const std::string name = "nodeCard" + std::to_string(i + 1);
        engine::Node* slot = panel->getControlByName(name);
        // With five players and three slots the loop stops at i = 3, and the log names nodeCard4
        // and two players left out.
        if (slot == nullptr) {
            // The panel has fewer places than the server sent players.
            engine::log("tutorial: the reward panel has no %s; %zu reward players are not shown",
                        name.c_str(), players.size() - i);
            break;
        }
        if (!cardMaker()) {
            engine::log("tutorial: no player cards to show the reward players");
            break;
        }
        // The maker may return null, which leaves that slot without a card to align. Otherwise the
        // card is anchored at the middle of its bottom edge.
        if (QuorvelLib::Actor* card = cardMaker()(scene, slot, players[i]))
            card->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    }
}

void TutorialEventHandler::onFinish() {
    if (NotificationScene* overlay = NotificationScene::current()) overlay->tutorialFinished();
}

}  // namespace ferv
