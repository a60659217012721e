// The chat screen: world and guild channels, each a list of messages with the
// sender's avatar, name and level, an edit box and the send button, with the
// free world-message quota and the diamond cost beyond it. While open it is
// the chat client's delegate and keeps the connection up; it closes the
// connection when it goes.
#pragma once

#include "chatMessage_types.h"
#include "core/base/MenuCommon.h"
#include "screens/social/ChatManager.h"

namespace QuorvelLib {
class ZelkList;
typedef int AnimationAddType;
}  // namespace QuorvelLib

namespace ferv {

class MenuChat : public MenuCommon, public ChatResponceDelegate {
public:
    QUORVEL_SCENE_CREATE(MenuChat)
    static constexpr const char* kLayoutFile = "res/uis/ccbChat.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlChatItem.ccbi";
    // How many held messages of a channel the screen shows when it opens.
    static constexpr size_t kShownOnOpen = 20;
    static constexpr int kRemainText = 1519;
    static constexpr int kExtraCostText = 1520;
    static constexpr int kNoFreeLeftText = 1521;
    static constexpr int kDiamondSpentText = 1522;
    static constexpr int kEmptyMessageText = 1523;
    static constexpr int kCloseButton = 40;

    ~MenuChat() override;

    // ---- Own virtual operations, in slot order --------------------------------
    void onChatMessage(kickvale::structs::ChatRequest& request) override;
    virtual void onSend(engine::Ref* sender);
    virtual void onWorld(engine::Ref* sender);
    virtual void onUnion(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;

    void insertToList(QuorvelLib::ZelkList* list, kickvale::structs::AMessage& message,
                      QuorvelLib::AnimationAddType addType);
    void insertToList(kickvale::structs::ChatRequest& request);
    void refreshMessageList();
    void updateGlobalInfo(int used, int balance);

    int getExtraCost() const { return extraCost_; }
    int getFreeLimit() const { return freeLimit_; }
    int getRemainFreeCount() const { return remainFreeCount_; }
    bool getReconnectStopped() const { return reconnectStopped_; }

protected:
    MenuChat() = default;

private:
    // A list that got live rows since its last flush.
    struct LiveRows {
        QuorvelLib::ZelkList* list = nullptr;
        bool pending = false;
        int newestId = 0;
    };

    void fillList(QuorvelLib::ZelkList* list, ChatManager::MessageList& held);
    void showLiveRows();

    bool reconnectStopped_ = false;
    int extraCost_ = 0;
    int freeLimit_ = 0;
    int remainFreeCount_ = 0;
    LiveRows worldLive_;
    LiveRows unionLive_;
};

}  // namespace ferv
