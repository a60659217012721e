/*
 * Shows one panel with the game modes and fills it from stored user data and three server replies.
 * onInit builds the panel and registers its controls under this screen, so that later code finds
 * them by name. Each entry then sends the three requests and sets the locks at once from the
 * stored level and limits; solveFinished passes each reply to its own reader. The replies may come
 * in any order, since each reader touches only its own part of the panel. The mode buttons test
 * the level again before they act.
 */
#include "core/home/MenuGameMode.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "getChampionships_types.h"
#include "getFriends_types.h"
#include "getGuildChampionNO1_types.h"
#include "getGuildDetail_types.h"
#include "getReputationNO1_types.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "screens/modes/MenuChapter.h"
#include "screens/modes/MenuLadder.h"
#include "screens/modes/MenuPvPSearch.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Text ids. The texts for friends ahead, for the locked modes and for the lock label are formats
// that take one number: the count of friends or the level needed. The text for no friends ahead is
// shown as it is.
constexpr int kFriendsNoneAheadText = 254;
constexpr int kFriendsAheadText = 255;
constexpr int kPvpLockedText = 256;
constexpr int kCupLockedText = 257;
constexpr int kLadderLockedText = 258;
constexpr int kGuildCupLockedText = 259;
constexpr int kLockLabelText = 260;
constexpr float kPopInSeconds = 0.5f;
constexpr float kFloatDistance = 4.f;
constexpr float kFloatSpeed = 1.f;

// The controls of the panel row that the screen looks up by name. The two
// web images are named after the prefix that fills them.
const char* const kPanelControls[] = {"fnode",
                                      "friendsLead",
                                      "leadYou",
                                      "ladderAvatarNode",
                                      "ladderAvatar:avatar",
                                      "ladderChampionName",
                                      "guildAvatarNode",
                                      "guildChampionName",
                                      "championEmblem",
                                      "championEmblem:emblem",
                                      "btnCup",
                                      "cupLockNode",
                                      "lblCupLocker",
                                      "btnLadder",
                                      "ladderLockNode",
                                      "lblLaderLocker",
                                      "btnGuild",
                                      "guildLockNode",
                                      "lblGuildLocker",
                                      "btnPvp",
                                      "pvpLockNode",
                                      "lblPvpLocker",
                                      "n1",
                                      "n2",
                                      "n3",
                                      "n4"};

using ui::setLabel;
using ui::setTouch;
using ui::textOf;

// Grows a node from its present scale to full size, going slightly past it before settling. The
// holders start at scale 0, so the first reply makes them appear; on a later reply they are
// already at 1 and the action changes nothing lasting.
void popIn(engine::Node* node) {
    if (node == nullptr) return;
    node->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kPopInSeconds, 1.f)));
}

}  // namespace

bool MenuGameMode::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // Must run before the loop below: the holders belong to the panel row, and their names can be
    // looked up on this screen only once the row's controls have been registered.
    initGameModeList();
    // Invisible until their replies arrive.
    for (const char* holder : {"fnode", "ladderAvatarNode", "guildAvatarNode"}) {
        if (engine::Node* node = getControlByName(holder)) node->setScale(0.f);
    }
    return true;
}

// The list holds a single row, and that row is the whole panel. Its controls live in the row's
// cell, not in the screen's own layout, so they are copied into the screen's register by name. A
// control that is missing from kPanelControls is not found by the rest of this class, so a new one
// has to be added there too.
void MenuGameMode::initGameModeList() {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("gameModeList");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(kPanelFile);
    row->setGUID(0);
    list->setAnimationAddType(-1);
    list->getItemContainer()->setEventHolder(this);
    list->goTop();
    list->setFullInit(true);
    std::vector<QuorvelLib::ZelkItemDataPtr> rows{row};
    list->addItems(rows, false, false);
    // The cell is asked for only after addItems has been given the row. Without a cell nothing is
    // registered, and the node lookups in this class then skip their work.
    if (QuorvelLib::ZelkItem* cell = row->getLinkItem()) {
        for (const char* name : kPanelControls) {
            if (engine::Node* node = cell->getControlByName(name)) regeisterControl(name, node);
        }
    }
    if (engine::Node* marker = getControlByName("friendsLead")) marker->setVisible(false);
}

// The base class's registrations are not run here, so onBack is listed along with the mode
// buttons. A new button in the layout needs its own line here.
void MenuGameMode::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuGameMode::onBack);
    registerMenuEventHandle("onPvENormal", &MenuGameMode::onPvENormal);
    registerMenuEventHandle("onPVP", &MenuGameMode::onPVP);
    registerMenuEventHandle("onWorldCup", &MenuGameMode::onWorldCup);
    registerMenuEventHandle("onUnionCup", &MenuGameMode::onUnionCup);
    registerMenuEventHandle("onLadder", &MenuGameMode::onLadder);
    registerMenuEventHandle("onOthers", &MenuGameMode::onOthers);
}

void MenuGameMode::onEnterExt() {
    MenuCommon::onEnterExt();
    // Every entry, so the displays are fresh on the way back from a mode.
    tr::getFriends::Request friends;
    fillEnvelope(friends);
    sendStandardCall(kGetFriends, friends);
    tr::getReputationNO1::Request ladder;
    fillEnvelope(ladder);
    sendStandardCall(kGetReputationNO1, ladder);
    tr::getGuildChampionNO1::Request guild;
    fillEnvelope(guild);
    sendStandardCall(kGetGuildChampionNO1, guild);
    // Needs no reply: the locks depend only on the level and limits already stored, so they are
    // right before the three displays arrive.
    checkFunctionOpen();
}

void MenuGameMode::showLock(int16_t limit, const char* lockNode, const char* label,
                            const char* button) {
    // The limit itself is enough: with a limit of 10, level 9 is locked and level 10 is open.
    // refuseBelow draws the line at the same place, and the two must change together, or a button
    // would look open and still refuse.
    const bool locked = GlobalData::sharedGlobalData()->getUserbase().Level < limit;
    if (engine::Node* lock = getControlByName(lockNode)) lock->setVisible(locked);
    engine::Node* entry = getControlByName(button);
    if (locked) {
        setLabel(this, label, QuorvelLib::safe_format(textOf(kLockLabelText), {int(limit)}));
        if (entry != nullptr) QuorvelLib::shaderGray(entry);
    } else if (entry != nullptr) {
        // The button may have been greyed on an earlier entry and the level reached since then, so
        // the open case has to undo the grey. The lock label keeps its old text, which does not
        // matter if it sits in the hidden lock node.
        QuorvelLib::resetShaderGray(entry);
    }
}

void MenuGameMode::checkFunctionOpen() {
    const ks::structGlobalVals& limits = GlobalData::sharedGlobalData()->getGlobalVals();
    showLock(limits.ChampionshipLevelLimit, "cupLockNode", "lblCupLocker", "btnCup");
    showLock(limits.ReputationLevelLimit, "ladderLockNode", "lblLaderLocker", "btnLadder");
    showLock(limits.GuildLevelLimit, "guildLockNode", "lblGuildLocker", "btnGuild");
}

bool MenuGameMode::refuseBelow(int16_t limit, int textId, engine::Ref* sender) {
    // Returns false without a message once the level is reached, so callers can go on. Callers
    // must return on true, before they change the game mode, turn touch off or send a request.
    if (GlobalData::sharedGlobalData()->getUserbase().Level >= limit) return false;
    showRiseUpMsg(dynamic_cast<engine::Node*>(sender),
                  QuorvelLib::safe_format(textOf(textId), {int(limit)}), RiseUpMsgText, false);
    return true;
}

// ---- Layout callbacks -------------------------------------------------------------

void MenuGameMode::onPvENormal(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasEnterPVEMode", 1);
    // The campaign has no level test. The mode is stored before MenuChapter is created, so the new
    // screen can already read it while it sets itself up.
    GlobalData::sharedGlobalData()->setCurGameMode(ks::MatchMode::MODE_NORMAL);
    setTouch(false);
    QuorvelLib::Director::replaceScene(MenuChapter::create());
}

void MenuGameMode::onPVP(engine::Ref* sender) {
    GlobalData* data = GlobalData::sharedGlobalData();
    if (refuseBelow(data->getGlobalVals().PvpLevelLimit, kPvpLockedText, sender)) return;
    // Set only after the level test, so a refused tap leaves the current game mode as it was.
    data->setCurGameMode(ks::MatchMode::MODE_PVP);
    setTouch(false);
    QuorvelLib::Director::replaceScene(MenuPvPSearch::create());
}

void MenuGameMode::onLadder(engine::Ref* sender) {
    const ks::structGlobalVals& limits = GlobalData::sharedGlobalData()->getGlobalVals();
    if (refuseBelow(limits.ReputationLevelLimit, kLadderLockedText, sender)) return;
    setTouch(false);
    // Pushed, where the campaign and PvP replace the scene: the hub stays beneath the ladder, and
    // coming back to it runs onEnterExt again with fresh requests.
    QuorvelLib::Director::pushScene(MenuLadder::create());
}

void MenuGameMode::onWorldCup(engine::Ref* sender) {
    const ks::structGlobalVals& limits = GlobalData::sharedGlobalData()->getGlobalVals();
    if (refuseBelow(limits.ChampionshipLevelLimit, kCupLockedText, sender)) return;
    // Unlike the campaign, PvP and the ladder, this handler changes no scene and leaves touch on;
    // it only sends the request.
    tr::getChampionships::Request request;
    fillEnvelope(request);
    request.__set_GuildId(-1);
    request.__set_getType(ks::Chshp_Type::CHSHPTYPE_NORMAL);
    const Params extras{{kExid, "0"}};
    sendStandardCall(kGetChampionships, request, &extras);
}

void MenuGameMode::onUnionCup(engine::Ref* sender) {
    const ks::structGlobalVals& limits = GlobalData::sharedGlobalData()->getGlobalVals();
    if (refuseBelow(limits.GuildLevelLimit, kGuildCupLockedText, sender)) return;
    tr::getGuildDetail::Request request;
    fillEnvelope(request);
    request.__set_GuildId(-1);
    sendStandardCall(kGetGuildDetail, request);
}

void MenuGameMode::onOthers(engine::Ref*) {}

void MenuGameMode::onBack(engine::Ref*) {
    setTouch(false);
    QuorvelLib::Director::popScene();
}

// ---- Replies ----------------------------------------------------------------------

void MenuGameMode::solveFinished(HttpResponce* record) {
    // The base class sees every record first. The service number then picks the reader, and a
    // record of another service gets no further handling here.
    MenuCommon::solveFinished(record);
    if (isReplyOf(record, kGetFriends))
        getFriendsPositions(record);
    else if (isReplyOf(record, kGetReputationNO1))
        getLadderNo1(record);
    else if (isReplyOf(record, kGetGuildChampionNO1))
        getGuildNo1(record);
}

void MenuGameMode::getFriendsPositions(HttpResponce* record) {
    tr::getFriends::Response reply;
    // An unreadable reply ends here, so on a first visit the friends display stays at scale 0 and
    // unseen.
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    // A refused list is not stored, as on the home screen; the display below
    // still shows what the stored list says.
    if (reply.Result == 0) {
        // Joins friends and guild friends without repeating a person who is in both lists. With
        // friends 5 and 9 and guild friends 9 and 12, the result is 5, 9, 12: insert reports that
        // 9 is already known, so the guild's copy is dropped. Friends come first and keep their
        // own record.
        std::vector<ks::structUserBriefBase> merged = reply.Friends;
        std::unordered_set<int32_t> seen;
        for (const ks::structUserBriefBase& f : reply.Friends) seen.insert(f.Id);
        for (const ks::structUserBriefBase& f : reply.GuildFriends) {
            if (seen.insert(f.Id).second) merged.push_back(f);
        }
        data->setFriends(merged);
    }
    // Counted from the stored list, so it has to follow setFriends to include the friends just
    // received.
    const int ahead = data->getFriendsForwardMe();
    setLabel(this, "leadYou",
             ahead > 0 ? QuorvelLib::safe_format(textOf(kFriendsAheadText), {ahead})
                       : textOf(kFriendsNoneAheadText));
    if (engine::Node* marker = getControlByName("friendsLead")) {
        // A reply comes on each entry, so the marker is put back to its origin before the floating
        // is started again.
        marker->setPosition(engine::Vec2(0.f, 0.f));
        QuorvelLib::flowNode(marker, kFloatDistance, kFloatSpeed);
    }
    popIn(getControlByName("fnode"));
}

void MenuGameMode::getLadderNo1(HttpResponce* record) {
    tr::getReputationNO1::Response reply;
    // A failed or refused reply leaves the display as it was: unseen on the first visit, or with
    // the earlier champion later on.
    if (!readReply(record, reply) || reply.Result != 0) return;
    setLabel(this, "ladderChampionName", reply.Name);
    // The last argument is the prefix of the image control "ladderAvatar:avatar" in
    // kPanelControls; the two names have to stay in step.
    GlobalData::sharedGlobalData()->setAvatar(reply.Profile.c_str(), this, "ladderAvatar");
    if (engine::Node* holder = getControlByName("ladderAvatarNode")) {
        popIn(holder);
        holder->setPosition(engine::Vec2(0.f, 0.f));
    }
}

void MenuGameMode::getGuildNo1(HttpResponce* record) {
    tr::getGuildChampionNO1::Response reply;
    if (!readReply(record, reply) || reply.Result != 0) return;
    engine::Node* holder = getControlByName("guildAvatarNode");
    // An empty profile is taken to mean that there is no champion to show, so the whole holder is
    // hidden and its name and emblem are left alone.
    if (reply.Profile.empty()) {
        if (holder != nullptr) holder->setVisible(false);
        return;
    }
    // An earlier reply without a champion may have hidden the holder, and popIn changes only the
    // scale, so it has to be made visible again here.
    if (holder != nullptr) holder->setVisible(true);
    setLabel(this, "guildChampionName", reply.Name);
    GlobalData::sharedGlobalData()->setEmblem(reply.Profile.c_str(), this, "championEmblem");
    if (holder != nullptr) {
        popIn(holder);
        holder->setPosition(engine::Vec2(0.f, 0.f));
        QuorvelLib::flowNode(holder, kFloatDistance, kFloatSpeed);
    }
}

}  // namespace ferv
