// The training rooms, side by side: unlocking and upgrading a room with
// diamonds, placing a card chosen on the card chooser, training it for the
// room level's time in normal (coins) or heavy (diamonds) mode, finishing at
// once or cancelling, and releasing the trained card. The server decides
// every outcome; between calls the screen changes its copy of the rooms and
// counts every running training down from the server clock each frame.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/base/MenuCommon.h"
#include "trainRoomItem_types.h"

namespace QuorvelLib {
class ZelkHList;
}

namespace ferv {

class MenuChoosePlayerCard;

class MenuTranningRoom : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuTranningRoom)
    static constexpr const char* kLayoutFile = "res/uis/ccbTrainingRoom.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlTrainingRoomFlat.ccbi";
    static constexpr const char* kNextLevelFile = "res/uis/ctrls/CtrlRoomEffect.ccbi";
    static constexpr const char* kCardFile = "res/uis/card/CardPlayer.ccbi";
    static constexpr int kGetRooms = 7000;
    static constexpr int kBuyRoom = 7001;
    static constexpr int kUpgradeRoom = 7002;
    static constexpr int kStartRoom = 7004;
    static constexpr int kInstant = 7005;
    static constexpr int kCancel = 7006;
    static constexpr int kRelease = 7007;
    // Seconds between two automatic refreshes while the server still says a
    // training that ended here is running.
    static constexpr int kRefreshGap = 5;
    using Room = kickvale::structs::structTrainRoomItem;

    // The diamonds that finish a training at once: one unit per started
    // 600 s left, at least 1.
    static int instantCost(int endTime, int now, int unitCost);

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onSelectPlayer(engine::Ref* sender);
    virtual void onChangePlayer(engine::Ref* sender);
    virtual void onSelectCallBack(MenuChoosePlayerCard* chooser);
    virtual void onNormailTrain(engine::Ref* sender);
    virtual void onGhostTrain(engine::Ref* sender);
    virtual void onInstant(engine::Ref* sender);
    virtual void onCancel(engine::Ref* sender);
    virtual void onFinished(engine::Ref* sender);
    virtual void onUnlock(engine::Ref* sender);
    virtual void onUpgradeRoom(engine::Ref* sender);
    virtual void onEmpty(engine::Ref* sender);
    virtual void onHideUpgrade(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

    const std::vector<Room>& getRooms() const { return rooms_; }
    int getLastChosenId() const { return lastChosenId_; }

protected:
    MenuTranningRoom() = default;

private:
    QuorvelLib::ZelkHList* list();
    Room* roomById(int id);
    // The room of the row that holds the button; null outside a row.
    Room* roomOf(engine::Ref* sender);
    // The room's level row; null, logged, when the table lacks it.
    const kickvale::structs::structTrainRoomLevel* levelOf(const Room& room);
    void requestRooms();
    // The list becomes the screen's rooms; rows already shown are refilled in place.
    void updateTrainingRooms(const std::vector<Room>& roomList);
    // Fills one room's row and rebinds it.
    void refreshRow(const Room& room);
    // The row's particle effect, when the row is on screen.
    void replayEffect(const Room& room);
    std::shared_ptr<QuorvelLib::ZelkItemData> rowFor(const Room& room, bool firstLocked);
    void emptyRoom(QuorvelLib::ZelkItemData& row, const Room& room);
    // The card face, then the content of the room's mode.
    void fillCard(QuorvelLib::ZelkItemData& row, const Room& room, int playerId);
    void cardProgress(QuorvelLib::ZelkItemData& row, const kickvale::structs::Player& card);
    void selectPlayer(QuorvelLib::ZelkItemData& row, const Room& room,
                      const kickvale::structs::Player& card,
                      const kickvale::structs::structTrainRoomLevel& level);
    void trainingPlayer(QuorvelLib::ZelkItemData& row, const Room& room,
                        const kickvale::structs::Player& card,
                        const kickvale::structs::structTrainRoomLevel& level);
    void finishPlayer(QuorvelLib::ZelkItemData& row, const Room& room,
                      const kickvale::structs::Player& card);
    // The countdowns of the running trainings, and a refresh once one ended.
    void updateRoomTrainingInfo();
    void setTrainingBit(int playerId, bool on);
    // The 0x10 marks of the cards placed here and not yet sent.
    void applyPlacedMarks();
    void startTraining(engine::Ref* sender, int mode);
    void askFor(engine::Ref* sender, const char* key, int dialogId);
    void onRooms(HttpResponce* record);
    void onReplyOfRoom(HttpResponce* record, int serviceId);
    // A start the server never agreed to leaves the room standing by.
    void standBy();
    // Only 0 is success; a positive result shows the server's words.
    template <class Response>
    bool accepted(HttpResponce* record, Response& reply);

    std::vector<Room> rooms_;
    std::map<int32_t, kickvale::structs::Player> updatedPlayers_;
    std::map<std::string, int> ids_;
    int lastChosenId_ = -1;
    bool built_ = false;
    // When the last refresh for an ended training went out.
    int lastAutoRefresh_ = -1000000;
};

}  // namespace ferv
