/*
 * Runs the training rooms screen, from placing a card to starting, speeding up, cancelling and
 * releasing its training, and unlocking or upgrading rooms. Button handlers find their room
 * through the row's GUID and keep its id in ids_; a reply reaches onReplyOfRoom through
 * solveFinished, which finds the room again by that id. Countdown, bar and price are worked out
 * anew every frame from the server clock and the room's stored times. Player states, money and
 * team are shared client state. A placed card whose training has not started is known just here,
 * so a refresh must keep it and its mark.
 */
#include "screens/squad/MenuTranningRoom.h"

#include <cmath>
#include <memory>

#include "buyTrainroom_types.h"
#include "cancelTrain_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "getTrainroom_types.h"
#include "instantTrain_types.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TimeUtils.h"
#include "releaseTrainroom_types.h"
#include "screens/squad/MenuChoosePlayerCard.h"
#include "screens/squad/SquadControls.h"
#include "startTrainroom_types.h"
#include "upgradeTrainroom_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kTrainingBit = 0x10;
// Standby also covers a room whose card is placed but not yet started. The other two modes decide
// whether a start is paid in coins or in diamonds.
constexpr int kStandby = 0;
constexpr int kNormal = 1;
constexpr int kHeavy = 2;
constexpr int kBarLength = 292;
constexpr int kPulseTag = 1112;
constexpr int kInstantUnit = 600;
constexpr int kAskTitle = 233;
constexpr int kNoCardTitle = 134;
constexpr int kNoCardText = 143;
constexpr int kDoneTitle = 121;
constexpr int kAskUpgrade = 458;
constexpr int kAskUnlock = 459;
constexpr int kAskInstant = 460;
constexpr int kAskCancel = 461;
constexpr int kUnlocked = 462;
constexpr int kUpgraded = 463;
constexpr int kButtonNo = 0;
constexpr int kButtonYes = 10;
// The dialog ids of the confirmed actions, with the key each stores its room under.
enum DialogId { kInstantDialog = 0, kCancelDialog = 1, kUnlockDialog = 2, kUpgradeDialog = 3 };
// Indexed by DialogId, so the order here must follow the enum's values.
const char* const kDialogKeys[] = {"instantroomid", "cancelroomid", "unlockroomid",
                                   "upgraderoomid"};

// The overlay's server clock, which runs on between its updates.
int serverNow() {
    if (NotificationScene* overlay = NotificationScene::current())
        return static_cast<int>(std::floor(overlay->getServerTime()));
    return GlobalData::sharedGlobalData()->getCurServerTime();
}

}  // namespace

// Charges the remaining time in started units of kInstantUnit: 601 left at a unitCost of 5 is
// ceil(601 / 600) = 2 units, so 10. Whole-number division would lose the started unit. With no
// time left there are 0 units, and the lower bound makes the price 1.
int MenuTranningRoom::instantCost(int endTime, int now, int unitCost) {
    const int left = endTime - now;
    const int units =
        left > 0 ? static_cast<int>(std::ceil(left / static_cast<double>(kInstantUnit))) : 0;
    return std::max(1, units * unitCost);
}

bool MenuTranningRoom::onInit() {
    loadCCB(kLayoutFile);
    requestRooms();
    return true;
}

void MenuTranningRoom::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuTranningRoom::onBack);
    registerMenuEventHandle("onSelectPlayer", &MenuTranningRoom::onSelectPlayer);
    registerMenuEventHandle("onChangePlayer", &MenuTranningRoom::onChangePlayer);
    registerMenuEventHandle("onNormailTrain", &MenuTranningRoom::onNormailTrain);
    registerMenuEventHandle("onGhostTrain", &MenuTranningRoom::onGhostTrain);
    registerMenuEventHandle("onInstant", &MenuTranningRoom::onInstant);
    registerMenuEventHandle("onCancel", &MenuTranningRoom::onCancel);
    registerMenuEventHandle("onFinished", &MenuTranningRoom::onFinished);
    registerMenuEventHandle("onUnlock", &MenuTranningRoom::onUnlock);
    registerMenuEventHandle("onUpgradeRoom", &MenuTranningRoom::onUpgradeRoom);
    registerMenuEventHandle("onEmpty", &MenuTranningRoom::onEmpty);
    // This handler takes a second argument and is therefore registered as a control event, unlike
    // the menu events above.
    registerControlEventHandle("onHideUpgrade", &MenuTranningRoom::onHideUpgrade);
}

QuorvelLib::ZelkHList* MenuTranningRoom::list() {
    return getControlByName<QuorvelLib::ZelkHList>("lstTrainningRoom");
}

// Returns a pointer into rooms_, or null for an unknown id. Actions that wait for a dialog or a
// reply keep the id in ids_ instead and search again, since the rooms may have been replaced
// meanwhile.
MenuTranningRoom::Room* MenuTranningRoom::roomById(int id) {
    for (Room& room : rooms_)
        if (room.RoomId == id) return &room;
    return nullptr;
}

MenuTranningRoom::Room* MenuTranningRoom::roomOf(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    return row != nullptr ? roomById(row->getGUID()) : nullptr;
}

// RoomLevel is a direct index, so level 0 reads the first row. A level outside the table is logged
// and gives null, which callers must check before reading costs or times.
const ks::structTrainRoomLevel* MenuTranningRoom::levelOf(const Room& room) {
    const auto& levels = ui::data()->getGlobalVals().AllTrainRoomLevel;
    if (room.RoomLevel < 0 || static_cast<size_t>(room.RoomLevel) >= levels.size()) {
        engine::log("training rooms: no level row %d for room %d", room.RoomLevel, room.RoomId);
        return nullptr;
    }
    return &levels[static_cast<size_t>(room.RoomLevel)];
}

void MenuTranningRoom::requestRooms() {
    tr::getTrainroom::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetRooms, request);
}

void MenuTranningRoom::replayEffect(const Room& room) {
    QuorvelLib::ZelkHList* rooms = list();
    if (rooms == nullptr || rooms->getItemContainer() == nullptr) return;
    for (const auto& row : rooms->getItemContainer()->getItemDatas()) {
        if (row->getGUID() != room.RoomId) continue;
        QuorvelLib::ZelkItem* cell = row->getLinkItem();
        engine::Node* effect = cell != nullptr ? cell->getControlByName("OP0") : nullptr;
        if (effect == nullptr) return;
        // Hidden and shown again, the effect starts over.
        effect->setVisible(false);
        effect->setVisible(true);
        return;
    }
}

// ---- Player states -------------------------------------------------------------------

void MenuTranningRoom::setTrainingBit(int playerId, bool on) {
    // The map holds several bits for a player, so just the training bit is changed: 0x13 becomes
    // 0x03 when it is cleared. Setting creates a missing entry; clearing keeps the entry even at
    // 0, and a test for its presence still finds it.
    auto& states = ui::data()->getPlayerStates();
    auto found = states.find(playerId);
    if (on) {
        int8_t& bits = states[playerId];
        bits = static_cast<int8_t>(bits | kTrainingBit);
        return;
    }
    if (found != states.end()) found->second = static_cast<int8_t>(found->second & ~kTrainingBit);
}

// Marks the cards placed here but not yet started. The server does not know of them, so this must
// run again whenever its player states have replaced the local map.
void MenuTranningRoom::applyPlacedMarks() {
    for (const Room& room : rooms_)
        if (room.TrainPlayerId > 0 && room.TrainMode == kStandby)
            setTrainingBit(room.TrainPlayerId, true);
}

// ---- Every frame ---------------------------------------------------------------------

void MenuTranningRoom::onUpdate(float) { updateRoomTrainingInfo(); }

void MenuTranningRoom::updateRoomTrainingInfo() {
    QuorvelLib::ZelkHList* rooms = list();
    if (rooms == nullptr || rooms->getItemContainer() == nullptr ||
        rooms->getItemContainer()->getItemsCount() == 0)
        return;
    // One reading of the clock serves all rooms, so their countdowns agree within a frame.
    const int now = serverNow();
    bool ended = false;
    for (const auto& row : rooms->getItemContainer()->getItemDatas()) {
        const Room* room = roomById(row->getGUID());
        QuorvelLib::ZelkItem* cell = row->getLinkItem();
        if (room == nullptr || cell == nullptr || room->TrainPlayerId <= 0 ||
            (room->TrainMode != kNormal && room->TrainMode != kHeavy))
            continue;
        const ks::structTrainRoomLevel* level = levelOf(*room);
        if (level == nullptr) continue;
        int elapsed = now - room->UpdateTime;
        // Capping elapsed keeps the remaining time from going below 0 while the server has not yet
        // closed the training.
        if (elapsed >= level->TimeNeed) {
            ended = true;
            elapsed = level->TimeNeed;
        }
        const std::string left = QuorvelLib::timeSnap2String(level->TimeNeed - elapsed);
        ui::setLabelText(cell, "percent", left);
        ui::setLabelText(cell, "currentTime", left);
        // The multiplication comes before the whole-number division, or the bar would stay at 0
        // until the end. At 900 of 3600 the length is 292 * 900 / 3600 = 73.
        if (auto* bar = cell->getControlByName<QuorvelLib::ZelkProgressBar>("progress")) {
            // A training without a length is over at once.
            bar->setLength(static_cast<float>(
                level->TimeNeed > 0 ? kBarLength * elapsed / level->TimeNeed : kBarLength));
        }
        // The price falls as time passes; askFor works it out again on the tap, so the amount
        // asked for may be lower than the one last shown.
        ui::setLabelText(cell, "lblInstantCost",
                         std::to_string(instantCost(room->EndTime, now, level->InstUnitCost)));
        if (engine::Node* card = cell->getControlByName("cardNode")) {
            // A card already running an action with this tag gets no second pulse on the next
            // frame.
            if (card->getActionByTag(kPulseTag) == nullptr) QuorvelLib::heartBeat(card);
        }
    }
    // A server that still reports the training as running is asked again
    // only every few seconds.
    if (ended && getWebLockCount() < 1 && now - lastAutoRefresh_ >= kRefreshGap) {
        // Stamped when the request goes out, not when its reply arrives, so a failed request waits
        // out the gap too.
        lastAutoRefresh_ = now;
        requestRooms();
    }
}

// ---- Buttons -------------------------------------------------------------------------

void MenuTranningRoom::onSelectPlayer(engine::Ref* sender) {
    Room* room = roomOf(sender);
    if (room == nullptr) return;
    // The chooser answers later through onSelectCallBack, which finds the room by this id.
    ids_["selectplayerroomid"] = room->RoomId;
    MenuChoosePlayerCard* chooser = MenuChoosePlayerCard::create();
    if (chooser == nullptr) return;
    chooser->setCallback("selectplayer",
                         [this](MenuChoosePlayerCard* from) { onSelectCallBack(from); });
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(chooser);
}

// Changing takes the same path as a first choice; onSelectCallBack takes the mark off the card
// placed before.
void MenuTranningRoom::onChangePlayer(engine::Ref* sender) { onSelectPlayer(sender); }

void MenuTranningRoom::onSelectCallBack(MenuChoosePlayerCard* chooser) {
    if (chooser == nullptr) return;
    Room* room = roomById(ids_["selectplayerroomid"]);
    if (room == nullptr) return;
    const int chosen = chooser->getSelectPlayerId();
    // A choice that names no card of the team leaves the room as it was.
    if (ui::data()->getUserTeam().Players.count(chosen) == 0) return;
    lastChosenId_ = chosen;
    // The replaced card is unmarked, or it would go on counting as training. Choosing the same
    // card again skips this step.
    if (room->TrainPlayerId > 0 && room->TrainPlayerId != chosen &&
        ui::data()->getPlayerStates().count(room->TrainPlayerId) != 0)
        setTrainingBit(room->TrainPlayerId, false);
    room->__set_TrainPlayerId(chosen);
    // Standby marks the card as placed but not started, which is what onRooms and applyPlacedMarks
    // look for when they keep it across a refresh.
    room->__set_TrainMode(kStandby);
    setTrainingBit(chosen, true);
    refreshRow(*room);
}

// Takes the card out locally, without a request. The mark is cleared first, because the player's
// id is gone from the room once it is set to -1; ids below 1 count as an empty room.
void MenuTranningRoom::onEmpty(engine::Ref* sender) {
    Room* room = roomOf(sender);
    if (room == nullptr) return;
    ids_["finishtrainingroomid"] = room->RoomId;
    ids_["finishtrainingplayerid"] = room->TrainPlayerId;
    setTrainingBit(room->TrainPlayerId, false);
    room->__set_TrainPlayerId(-1);
    refreshRow(*room);
}

void MenuTranningRoom::onNormailTrain(engine::Ref* sender) { startTraining(sender, kNormal); }

void MenuTranningRoom::onGhostTrain(engine::Ref* sender) { startTraining(sender, kHeavy); }

void MenuTranningRoom::startTraining(engine::Ref* sender, int mode) {
    Room* room = roomOf(sender);
    if (room == nullptr) return;
    ids_["starttrainingroomid"] = room->RoomId;
    if (room->TrainPlayerId <= 0) {
        ConfirmDialog::confirm(ui::textOf(kNoCardTitle).c_str(), ui::textOf(kNoCardText).c_str(),
                               ConfirmDialog::kOk, nullptr, 0, 0);
        return;
    }
    const ks::structTrainRoomLevel* level = levelOf(*room);
    if (level == nullptr) return;
    // A normal training is paid in coins, a heavy one in diamonds. The money is just checked here
    // and taken off when the server has agreed.
    const bool enough = mode == kNormal ? checkIsCoinEnough(nullptr, level->NormalCost, true)
                                        : checkIsDiamondEnough(nullptr, level->HeavyCost, true);
    if (!enough) return;
    ids_["starttrainingplayerid"] = room->TrainPlayerId;
    tr::startTrainroom::Request request;
    fillEnvelope(request);
    request.__set_RoomId(room->RoomId);
    request.__set_TrainMode(static_cast<ks::TRAIN_MODE::type>(mode));
    request.__set_PlayerId(room->TrainPlayerId);
    // Set ahead of the answer, because the reply handler reads the mode to tell which currency to
    // charge. A refused, failed or canceled start has to undo it, which standBy does.
    room->__set_TrainMode(static_cast<int8_t>(mode));
    sendStandardCall(kStartRoom, request);
}

// Shared first half of the four confirmed actions: it remembers the room under key, checks the
// price where there is one and asks. The dialog gets dialogId and the room's id, which come back
// to SolveConfirmDialogResult as guid and param.
void MenuTranningRoom::askFor(engine::Ref* sender, const char* key, int dialogId) {
    Room* room = roomOf(sender);
    if (room == nullptr) return;
    ids_[key] = room->RoomId;
    const ks::structTrainRoomLevel* level = levelOf(*room);
    std::string message;
    switch (dialogId) {
        case kInstantDialog: {
            if (level == nullptr) return;
            const int cost = instantCost(room->EndTime, serverNow(), level->InstUnitCost);
            if (!checkIsDiamondEnough(nullptr, cost, true)) return;
            message = squad::formatText(kAskInstant, cost);
            break;
        }
        case kCancelDialog:
            message = ui::textOf(kAskCancel);
            break;
        case kUnlockDialog:
            // The unlock price belongs to the room itself, so this case works without a level row,
            // while the instant and upgrade cases stop without one.
            if (!checkIsDiamondEnough(nullptr, room->EnableCost, true)) return;
            message = squad::formatText(kAskUnlock, room->EnableCost);
            break;
        default:
            if (level == nullptr || !checkIsDiamondEnough(nullptr, level->UpgradeCost, true))
                return;
            message = squad::formatText(kAskUpgrade, level->UpgradeCost);
            break;
    }
    ConfirmDialog::confirm(ui::textOf(kAskTitle).c_str(), message.c_str(), kButtonNo, kButtonYes,
                           this, dialogId, room->RoomId);
}

void MenuTranningRoom::onInstant(engine::Ref* sender) {
    askFor(sender, kDialogKeys[kInstantDialog], kInstantDialog);
}
void MenuTranningRoom::onCancel(engine::Ref* sender) {
    askFor(sender, kDialogKeys[kCancelDialog], kCancelDialog);
}
void MenuTranningRoom::onUnlock(engine::Ref* sender) {
    askFor(sender, kDialogKeys[kUnlockDialog], kUnlockDialog);
}
void MenuTranningRoom::onUpgradeRoom(engine::Ref* sender) {
    askFor(sender, kDialogKeys[kUpgradeDialog], kUpgradeDialog);
}
// Asks the same question as onUpgradeRoom; just the way the event arrives differs.
void MenuTranningRoom::onHideUpgrade(engine::Ref* sender, unsigned) {
    askFor(sender, kDialogKeys[kUpgradeDialog], kUpgradeDialog);
}

void MenuTranningRoom::SolveConfirmDialogResult(int guid, int buttonCode, int param) {
    // Anything but a yes to one of the four dialogs goes to the base class. The range check also
    // keeps guid a valid index into kDialogKeys below.
    if (buttonCode != kButtonYes || guid < kInstantDialog || guid > kUpgradeDialog) {
        MenuCommon::SolveConfirmDialogResult(guid, buttonCode, param);
        return;
    }
    // Stored again from the dialog's own parameter, so the reply is applied to the room the
    // question was about.
    ids_[kDialogKeys[guid]] = param;
    // The dialog leaves its answer to this screen, closing included.
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
    switch (guid) {
        case kInstantDialog: {
            tr::instantTrain::Request request;
            fillEnvelope(request);
            request.__set_RoomId(static_cast<int8_t>(param));
            sendStandardCall(kInstant, request);
            break;
        }
        case kCancelDialog: {
            tr::cancelTrain::Request request;
            fillEnvelope(request);
            request.__set_RoomId(static_cast<int8_t>(param));
            sendStandardCall(kCancel, request);
            break;
        }
        // This request carries no room id, so the reply handler depends on unlockroomid to know
        // which room to enable.
        case kUnlockDialog: {
            tr::buyTrainroom::Request request;
            fillEnvelope(request);
            sendStandardCall(kBuyRoom, request);
            break;
        }
        default: {
            tr::upgradeTrainroom::Request request;
            fillEnvelope(request);
            request.__set_RoomId(static_cast<int8_t>(param));
            sendStandardCall(kUpgradeRoom, request);
            break;
        }
    }
}

// Both ids are kept because the reply replaces the room, after which it need not name the released
// card any more. The player's id is then used to pick that card out of the reply.
void MenuTranningRoom::onFinished(engine::Ref* sender) {
    Room* room = roomOf(sender);
    if (room == nullptr) return;
    ids_["finishtrainingroomid"] = room->RoomId;
    ids_["finishtrainingplayerid"] = room->TrainPlayerId;
    tr::releaseTrainroom::Request request;
    fillEnvelope(request);
    request.__set_RoomId(room->RoomId);
    sendStandardCall(kRelease, request);
}

void MenuTranningRoom::onBack(engine::Ref*) {
    // The player states are the client state's own: nothing to write back.
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// ---- Replies -------------------------------------------------------------------------

template <class Response>
bool MenuTranningRoom::accepted(HttpResponce* record, Response& reply) {
    // An unreadable reply ends here without the message box below, which shows the server's own
    // text when Result is not 0. Callers may use the reply's fields just after a true result.
    if (!readReply(record, reply)) return false;
    if (reply.Result == 0) return true;
    MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
    return false;
}

void MenuTranningRoom::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetRooms)) {
        onRooms(record);
        return;
    }
    // These replies share one handler; a reply to any other service goes to the base class.
    for (int service : {kBuyRoom, kUpgradeRoom, kStartRoom, kInstant, kCancel, kRelease}) {
        if (isReplyOf(record, service)) {
            onReplyOfRoom(record, service);
            return;
        }
    }
    MenuCommon::solveFinished(record);
}

// Takes back the mode that startTraining set in advance. The card stays placed and marked, so the
// training can be started again.
void MenuTranningRoom::standBy() {
    if (Room* room = roomById(ids_["starttrainingroomid"])) room->__set_TrainMode(kStandby);
}

void MenuTranningRoom::solveFailed(HttpResponce* record) {
    if (isReplyOf(record, kStartRoom)) standBy();
    MenuCommon::solveFailed(record);
}

void MenuTranningRoom::solveCanceled(HttpResponce* record) {
    if (isReplyOf(record, kStartRoom)) standBy();
    MenuCommon::solveCanceled(record);
}

void MenuTranningRoom::onRooms(HttpResponce* record) {
    tr::getTrainroom::Response reply;
    if (!accepted(record, reply)) return;
    std::vector<Room> incoming = reply.AllTrainRoom;
    // Cards placed here and not yet sent stay placed across a refresh.
    for (const Room& local : rooms_) {
        // Just rooms in standby with a card keep their local copy; for a room already training, or
        // an empty one, the server's version wins.
        if (local.TrainPlayerId <= 0 || local.TrainMode != kStandby) continue;
        for (Room& room : incoming)
            if (room.RoomId == local.RoomId) room = local;
    }
    // Replaces the whole map and with it the marks of cards placed here, so applyPlacedMarks has
    // to follow once the rooms are updated.
    ui::data()->setPlayerStates(reply.PlayersState);
    updateTrainingRooms(incoming);
    applyPlacedMarks();
    updatedPlayers_ = reply.UpdatedPlayers;
    NotificationScene* overlay = NotificationScene::current();
    // A time of 0 or less is ignored, and the overlay's clock runs on from its earlier value.
    if (overlay != nullptr && reply.CurServerTime > 0) overlay->setServerTime(reply.CurServerTime);
}

void MenuTranningRoom::onReplyOfRoom(HttpResponce* record, int service) {
    auto& user = ui::data()->getUserbase();
    switch (service) {
        case kStartRoom: {
            tr::startTrainroom::Response reply;
            Room* room = roomById(ids_["starttrainingroomid"]);
            if (!accepted(record, reply)) {
                // The room trains only once the server agreed.
                standBy();
                return;
            }
            if (room == nullptr) return;
            const ks::structTrainRoomLevel* level = levelOf(*room);
            if (level == nullptr) return;
            // Both times come from one reading of the clock: at 10000 with a TimeNeed of 3600 the
            // room ends at 13600. The countdown uses UpdateTime and the instant price uses
            // EndTime, so they must be set together.
            const int now = serverNow();
            room->__set_UpdateTime(now);
            room->__set_EndTime(now + level->TimeNeed);
            refreshRow(*room);
            // Relies on the mode startTraining stored before sending; a room put back to standby
            // by now would be charged as heavy.
            if (room->TrainMode == kNormal)
                user.__set_SoftMoney(differenceOf(user.SoftMoney, level->NormalCost));
            else
                user.__set_HardMoney(differenceOf(user.HardMoney, level->HeavyCost));
            return;
        }
        case kInstant: {
            tr::instantTrain::Response reply;
            if (!accepted(record, reply)) return;
            // The server's balance is taken over before the room is looked up, so it holds even if
            // the room is no longer found.
            user.__set_HardMoney(reply.HardMoneyLeft);
            Room* room = roomById(ids_["instantroomid"]);
            if (room == nullptr) return;
            *room = reply.ThisTrainRoom;
            refreshRow(*room);
            replayEffect(*room);
            return;
        }
        case kCancel: {
            tr::cancelTrain::Response reply;
            if (!accepted(record, reply)) return;
            Room* room = roomById(ids_["cancelroomid"]);
            if (room == nullptr) return;
            *room = reply.ThisTrainRoom;
            refreshRow(*room);
            replayEffect(*room);
            return;
        }
        case kBuyRoom: {
            tr::buyTrainroom::Response reply;
            if (!accepted(record, reply)) return;
            Room* room = roomById(ids_["unlockroomid"]);
            if (room == nullptr) return;
            room->__set_Enabled(true);
            updateTrainingRooms(rooms_);
            ConfirmDialog::confirm(ui::textOf(kDoneTitle).c_str(), ui::textOf(kUnlocked).c_str(),
                                   ConfirmDialog::kOk, nullptr, 0, 0);
            user.__set_HardMoney(differenceOf(user.HardMoney, room->EnableCost));
            return;
        }
        case kUpgradeRoom: {
            tr::upgradeTrainroom::Response reply;
            if (!accepted(record, reply)) return;
            Room* room = roomById(ids_["upgraderoomid"]);
            if (room == nullptr) return;
            // The price is read before the level is raised, since levelOf would then give the next
            // row: a room going from level 2 to 3 pays the UpgradeCost of row 2.
            if (const ks::structTrainRoomLevel* level = levelOf(*room))
                user.__set_HardMoney(differenceOf(user.HardMoney, level->UpgradeCost));
            room->__set_RoomLevel(static_cast<int8_t>(room->RoomLevel + 1));
            updateTrainingRooms(rooms_);
            ConfirmDialog::confirm(ui::textOf(kDoneTitle).c_str(), ui::textOf(kUpgraded).c_str(),
                                   ConfirmDialog::kOk, nullptr, 0, 0);
            return;
        }
        // Handles the release, the one service of solveFinished's list without a case of its own.
        default: {
            tr::releaseTrainroom::Response reply;
            if (!accepted(record, reply)) return;
            // A map that came, even an empty one, is the server's word.
            if (reply.__isset.PlayersState) ui::data()->setPlayerStates(reply.PlayersState);
            const int released = ids_["finishtrainingplayerid"];
            auto found = reply.ThisPlayer.find(released);
            auto& players = ui::data()->getUserTeam().Players;
            // The released card is updated just when the reply holds it and the team still has it;
            // without the second test, the assignment would add a new entry to the team.
            if (found != reply.ThisPlayer.end() && players.count(released) != 0)
                players[released] = found->second;
            Room* room = roomById(ids_["finishtrainingroomid"]);
            if (room != nullptr) {
                *room = reply.ThisTrainRoom;
                refreshRow(*room);
            }
            // Runs last, because the player states may have been replaced above and the released
            // room must first have its new content, or its old card could be marked again.
            applyPlacedMarks();
            return;
        }
    }
}

}  // namespace ferv
