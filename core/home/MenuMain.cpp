/*
 * Builds the home screen from its layout and keeps it current while it is shown. onInit loads the
 * layout, then the map and the team-management group, and registers their controls with the screen
 * so that later code can find them by name. The shown values and several node pointers live in
 * state_, which the frame hook, the folding handlers and the badge setters share. Entering
 * schedules the one-second tick and refreshes badges, and leaving takes the tick off again. Each
 * frame compares the header with the user base, runs down the help timer and gives the automatic
 * screens their turn.
 */
#include "core/home/MenuMain.h"

#include <memory>
#include <vector>

#include "core/base/NotificationScene.h"
#include "engine/ActionInterval.h"
#include "engine/ParallaxNode.h"
#include "engine/ParticleSystem.h"
#include "platform/DeviceServices.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "screens/social/ChatManager.h"

namespace ferv {

namespace {

// The map's controls that the screen finds by name: its own name, then the
// map's name when that differs.
struct MapControl {
    const char* name;
    const char* source;
};
// initMap registers the map's nodes under the left-hand names. "far", "middle" and "near" are also
// the names kMapLayers looks up, so the two tables have to change together.
constexpr MapControl kMapControls[] = {
    {"far", "farnode"},
    {"middle", "middlenode"},
    {"near", "nearnode"},
    {"avatarNo1:avatar", "avatarNo1:avatar"},
    {"friendCallHelp", "friendCallHelp"},
    {"help", "help"},
    {"helpTime", "helpTime"},
    {"friendRequest", "friendRequest"},
    {"friendRequestCount", "friendRequestCount"},
    {"lblHelpTime", "lblHelpTime"},
    {"friendCallHelpCount", "friendCallHelpCount"},
    {"btnGachaDoor", "btnGachaDoor"},
    {"btnContinue", "btnContinue"},
    {"arrowContinue", "arrowContinue"},
    {"trNode", "trNode"},
    {"lblTr", "lblTr"},
    {"guildLockNode", "guildLockNode"},
    {"trainingLockNode", "trainingLockNode"},
    {"lblGuildLocker", "lblGuildLocker"},
    {"lblTrainingroomLocker", "lblTrainingroomLocker"},
    {"btnGuild", "btnGuild"},
    {"nTrainingRoom", "nTrainingRoom"},
    {"btnTrainingRoom", "btnTrainingRoom"},
    {"nguild", "nguild"},
};

// The map's layers from back to front with the share of a scroll each follows.
struct MapLayer {
    const char* name;
    // With a scroll of 100 units, a layer of ratio 0.5 moves 50 and one of ratio 2 moves 200,
    // which makes the near layer seem closer.
    float ratioX;
};
constexpr MapLayer kMapLayers[] = {{"sea", 1.f}, {"far", 0.5f}, {"middle", 1.f}, {"near", 2.f}};

// Nodes hidden until a reply or the tick shows them.
constexpr const char* kHiddenAtStart[] = {"helpTime", "friendRequest",    "friendCallHelp",
                                          "trNode",   "nodeOnlineReward", "btnOnlineReward"};

}  // namespace

// ---- Creation ------------------------------------------------------------------------------

bool MenuMain::onInit() {
    loadCCB(kLayoutFile);
    playActionWithTimes("skyMove", -1);
    // Has to run before the loop over kHiddenAtStart, because nodes such as "helpTime" and
    // "trNode" come from the map and are registered here.
    initMap();
    iniTeamManageBtns();

    GlobalData* data = GlobalData::sharedGlobalData();
    const kickvale::structs::Userbase& user = data->getUserbase();
    // The copies are filled before anything is drawn, since setLevel and setExp read them for the
    // level text and the bar. Having them equal to the user base also keeps the first
    // refreshHeader from drawing the same values again.
    state_.shownSoftMoney = user.SoftMoney;
    state_.shownHardMoney = user.HardMoney;
    state_.shownLevel = user.Level;
    state_.shownFans = user.Fans;
    state_.shownExp = user.Exp;
    state_.shownEnergy = user.Energy;
    showSoftMoney(true);
    showHardMoney(false, true);
    setLevel();
    setExp();
    setEnergy();
    setFans();
    setTaskRemind(0, 0);

    // With an empty name the label keeps the text it has; onEnter tries again when the screen is
    // entered.
    if (!user.Name.empty()) setLabel("name", user.Name.c_str());

    if (engine::Node* holder = getControlByName("giftBtns")) {
        state_.giftButton = QuorvelLib::Actor::create(kGiftButtonFile, this);
        if (state_.giftButton != nullptr) {
            state_.giftButton->playActionWithTimes("normal", 1);
            // The particles rest until setGiftNumRemind finds a gift to receive and starts them.
            if (auto* effect =
                    state_.giftButton->getControlByName<engine::ParticleSystem>("giftEffect"))
                effect->stopSystem();
            holder->addChild(state_.giftButton);
        }
    }

    if (engine::Node* chat = getControlByName("btnChat"))
        chat->setVisible(!ChatManager::sharedChatManager()->getWSUrl().empty());

    if (engine::Node* node = getControlByName("amcount")) node->setVisible(false);
    if (engine::Node* node = getControlByName("amRewardCount")) node->setVisible(false);
    updateAvatar();
    // popIn skips a bubble that is already visible, so "helpTime" and "trNode" have to start
    // hidden for their first pop-in to play.
    for (const char* name : kHiddenAtStart)
        if (engine::Node* node = getControlByName(name)) node->setVisible(false);

    initGamblingLantern();
    if (NotificationScene* overlay = NotificationScene::current()) overlay->getBroadcastings();
    if (engine::Node* node = getControlByName("btnShowGirl")) node->setVisible(false);
    return true;
}

void MenuMain::initMap() {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("mapList");
    if (list == nullptr) return;
    // The whole map is a single row of the list, which leaves the scrolling to the list.
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(kMapRowFile);
    list->setAnimationAddType(-1);
    list->getItemContainer()->setEventHolder(this);
    list->goTop();
    list->setFullInit(true);
    std::vector<QuorvelLib::ZelkItemDataPtr> rows = {row};
    list->addItems(rows, false, true);

    // The cell is asked for after addItems has given the row to the list. Without a cell the
    // method ends here and no map control is registered.
    QuorvelLib::ZelkItem* cell = row->getLinkItem();
    if (cell == nullptr) return;
    QuorvelLib::ZelkItem* map = QuorvelLib::ZelkItem::create();
    map->loadCCB(kMapFile, this);
    // The map stays in the cell, so every control taken from it lives as
    // long as the row; its layers move into the parallax node below.
    cell->addChild(map);
    registerControlFrom(*map);
    for (const MapControl& control : kMapControls) {
        if (engine::Node* node = map->getControlByName(control.source))
            regeisterControl(control.name, node);
    }
    state_.topBoardNode = map->getControlByName("lcd");
    if (state_.topBoardNode != nullptr) state_.topBoardNode->setVisible(false);

    if (engine::Node* button = getControlByName("btnContinue")) {
        button->setPosition(engine::Vec2(0.f, 0.f));
        QuorvelLib::flowNode(button, 4.f, 0.5f);
    }

    mapParallax_ = engine::ParallaxNode::create();
    // Half the difference centres the full-width layout in the window: a frame of 960 and a full
    // width of 1136 give -88, so 88 units hang over at either side.
    mapParallax_->setPosition(engine::Vec2(
        (QuorvelLib::Director::s_winFrameWidth - QuorvelLib::Director::s_ccbFullWidth) * 0.5f,
        0.f));
    int z = 0;
    for (const MapLayer& layer : kMapLayers) {
        engine::Node* node = getControlByName(layer.name);
        if (node != nullptr) {
            // Leaving the old parent drops its reference, which could be the last one. The extra
            // retain keeps the node alive until the parallax node holds it, and the release below
            // balances it. Passing false leaves the node's running actions in place.
            node->retain();
            node->removeFromParentAndCleanup(false);
            mapParallax_->addChild(node, z, engine::Vec2(layer.ratioX, 1.f),
                                   engine::Vec2(0.f, 0.f));
            node->release();
        }
        // Counts a missing layer too, so the others keep their depth: "near" is at 3 even when
        // "far" is absent.
        ++z;
    }
    cell->addChild(mapParallax_);
}

// ---- Team-management group -------------------------------------------------------------

void MenuMain::iniTeamManageBtns() {
    engine::Node* holder = getControlByName("teamFormationBtn");
    if (holder == nullptr) return;
    QuorvelLib::Actor* group = QuorvelLib::Actor::create(kTeamManageFile, this);
    if (group == nullptr) return;
    state_.teamManageButtons = group;
    // Matches the initial teamManageFolded of true; the handlers below choose their animation by
    // that flag, so the two have to start out agreeing.
    group->playActionWithTimes("folded", 1);
    group->setScale(1.2f);
    // The negative order draws the group behind the holder, so the buttons fold away beneath it.
    holder->addChild(group, -1);
    const MapControl names[] = {{"btnFragmentPos", "btnFragment"},
                                {"btnStoragePos", "btnStorage"},
                                {"btnFormationPos", "btnFormation"},
                                {"btnUpdate", "btnUpdate"}};
    for (const MapControl& name : names) {
        if (engine::Node* node = group->getControlByName(name.source))
            regeisterControl(name.name, node);
    }
}

void MenuMain::setGroupOpacities(engine::Node* pressed, uint8_t buttonOpacity,
                                 uint8_t badgeOpacity) {
    // These two are the badge outside the group. Unfolding passes 0 for them, as the group carries
    // a badge of its own, and folding passes 255 to bring them back.
    if (engine::Node* node = getControlByName("FragRemindMain")) node->setOpacity(badgeOpacity);
    if (engine::Node* node = getControlByName("fragNumMain")) node->setOpacity(badgeOpacity);
    if (pressed != nullptr) pressed->setOpacity(buttonOpacity);
}

void MenuMain::onTeamFormation(engine::Ref* sender) {
    auto* pressed = dynamic_cast<engine::Node*>(sender);
    // One press toggles the group. The flag, the opacities and the lantern change together in both
    // branches, and do so even when the group could not be created.
    if (state_.teamManageFolded) {
        QuorvelLib::ZelkTutorial::setTutorialParam("HasUnfoldManager", 1);
        if (state_.teamManageButtons != nullptr)
            state_.teamManageButtons->playActionWithTimes("unfold", 1);
        state_.teamManageFolded = false;
        setGroupOpacities(pressed, 125, 0);
        hideGamblingLantern();
    } else {
        if (state_.teamManageButtons != nullptr)
            state_.teamManageButtons->playActionWithTimes("fold", 1);
        state_.teamManageFolded = true;
        setGroupOpacities(pressed, 255, 255);
        showGamblingLantern();
    }
}

void MenuMain::unfoldManagBtns() {
    // Plays "unfolded" where a press plays "unfold", and leaves the "HasUnfoldManager" parameter
    // untouched, as the user has not opened the group here.
    if (state_.teamManageButtons != nullptr)
        state_.teamManageButtons->playActionWithTimes("unfolded", 1);
    state_.teamManageFolded = false;
    setGroupOpacities(getControlByName("btnTeamFormation"), 125, 0);
    hideGamblingLantern();
}

void MenuMain::onReset(engine::Ref*, unsigned) {
    // Without this check a touch on a folded group would play the fold again and restart the
    // lantern's slide.
    if (state_.teamManageFolded) return;
    if (state_.teamManageButtons != nullptr)
        state_.teamManageButtons->playActionWithTimes("fold", 1);
    state_.teamManageFolded = true;
    setGroupOpacities(getControlByName("btnTeamFormation"), 255, 255);
    showGamblingLantern();
}

void MenuMain::showGamblingLantern() {
    engine::Node* lantern = state_.matchLanternNode;
    if (lantern == nullptr || !lantern->isVisible()) return;
    // Drops a slide that is still running, as two moves at once would pull the lantern to
    // different places. It then starts from the hidden height, waits 0.3 seconds for the group to
    // fold and rises in another 0.3.
    lantern->stopAllActions();
    lantern->setPositionY(kLanternHiddenY);
    lantern->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.3f),
         engine::MoveTo::create(0.3f,
                                engine::Vec2(QuorvelLib::Director::s_designWidth * 0.5f, 0.f))}));
}

void MenuMain::hideGamblingLantern() {
    engine::Node* lantern = state_.matchLanternNode;
    // The lantern is moved out of sight but stays visible as a node; showGamblingLantern returns
    // early for an invisible one and could not bring it back.
    if (lantern == nullptr || !lantern->isVisible()) return;
    lantern->stopAllActions();
    lantern->setPositionY(0.f);
    lantern->runAction(engine::MoveTo::create(
        0.2f, engine::Vec2(QuorvelLib::Director::s_designWidth * 0.5f, kLanternHiddenY)));
}

// ---- Entry, exit and frames --------------------------------------------------------------

void MenuMain::onEnter() {
    MenuCommon::onEnter();
    // Scheduled under a key so that onExit can remove exactly this tick.
    schedule([this](float dt) { scheduleUpdatePreSecond(dt); }, kTickKey, 1.f);
    setFragNumRemind();
    setGiftNumRemind();
    setCampMatchemind();
    const kickvale::structs::Userbase& user = GlobalData::sharedGlobalData()->getUserbase();
    if (!user.Name.empty()) setLabel("name", user.Name.c_str());
    // The animation is named after the VIP number, so VIP 3 plays "3".
    if (auto* vip = getControlByName<QuorvelLib::Actor>("vipImage"))
        vip->playActionWithTimes(std::to_string(static_cast<int>(user.VIP)), 1);
    if (DeviceServices::isUseAccelerometer()) {
        setAccelerometerInterval(1.0 / 60.0);
        setAccelerometerEnabled(true);
    }
}

void MenuMain::onExit() {
    unschedule(kTickKey);
    MenuCommon::onExit();
}

void MenuMain::cleanup() {
    // Null when the layout has no "giftBtns" node or the button could not be created.
    if (state_.giftButton != nullptr) state_.giftButton->cleanup();
    MenuCommon::cleanup();
}

void MenuMain::onUpdate(float dt) {
    GlobalData::sharedGlobalData()->setTimeScale(1);
    state_.achievementCheckTimer -= dt;
    refreshHeader();
    // Runs down before updateHelpTime so that the bubble shows this frame's value. The last step
    // can go slightly below 0, which updateHelpTime sets back to 0.
    if (state_.helpRemainTime > 0.f) state_.helpRemainTime -= dt;
    updateHelpTime();
    openAutomaticScreens();
    updateBroadcastLantern();
}

}  // namespace ferv
