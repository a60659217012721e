/*
 * Shows the world and guild chat, sends the player's messages and keeps the free-message quota and
 * diamond balance in step with the server. On opening it fills both lists from the messages
 * ChatManager holds, then becomes its delegate and connects. Each frame then enters through
 * onChatMessage: a message is added to the held list and to the visible one, and the next onUpdate
 * lays out and scrolls the new rows. A register reply refills the lists and sets the quota, while
 * an error frame ends the reconnects that onUpdate otherwise keeps asking for.
 */
#include "screens/social/MenuChat.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

namespace ks = kickvale::structs;

namespace {

// Shown as it stands when a message cannot go out for want of a connection.
const char* const kOfflineText = "网络不给力，正在再次尝试连接服务器。";

// A whole decimal in 32 bits; anything else is not a number.
bool parseWhole(const std::string& text, int& out) {
    // Eleven characters is the length of "-2147483648", the longest 32-bit value, so strtoll below
    // cannot overflow. The digit check also turns away "+5" and " 5", which strtoll would accept,
    // and "2147483648" passes the length but fails the range.
    if (text.empty() || text.size() > 11) return false;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

// The quota fields read 0 when they are not a number.
int readCount(const std::string& text) {
    // The result of 0 for broken text means "none used" when the field is the used count, leaving
    // the whole free quota.
    int value = 0;
    return parseWhole(text, value) ? value : 0;
}

// The balance is taken only when it is a whole number of at least 0: a
// missing or broken balance must not zero the user's diamonds.
int readBalance(const std::string& text) {
    // The -1 means "no balance": updateGlobalInfo leaves the diamonds alone for a negative value.
    // A text such as "-5" parses but ends as -1 too.
    int value = -1;
    return parseWhole(text, value) && value >= 0 ? value : -1;
}

void setLabelText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) label->setString(text);
}

// Keeps the low 32 bits of the message id: 4294967301 becomes row 5. Two messages share a row id
// only when their ids differ by a multiple of 2^32. Adding, the duplicate check and scrolling must
// all use this same mapping, or rows would not be found again.
int rowId(int64_t messageId) { return static_cast<int>(static_cast<uint32_t>(messageId)); }

// A list shows no more messages than the chat client holds of a channel:
// the oldest rows go at once, with their cells, so a long session or a
// burst of messages keeps the list (and every flush of it) small.
void dropOldestRows(QuorvelLib::ZelkList* list) {
    // The list must not be null; both callers check it first.
    QuorvelLib::ZelkItemContainer* rows = list->getItemContainer();
    if (rows == nullptr) return;
    const int limit = static_cast<int>(ChatManager::kHeldLimit);
    // With 205 rows and a limit of 200 this is 5; at or below the limit it is 0 or negative and
    // the loop does not run.
    const int extra = rows->getItemsCount() - limit;
    for (int i = 0; i < extra; ++i) {
        // Index 0 is right on every pass, since each deletion moves the next oldest row to the
        // front. The shared pointer keeps the row alive while its cell is handed back and unbound,
        // which has to happen before the row leaves the container.
        QuorvelLib::ZelkItemDataPtr row = rows->getItemData(0);
        if (QuorvelLib::ZelkItem* cell = row->getLinkItem()) {
            rows->freeOne(row->getCCBFile().c_str(), cell);
            row->unbindItem();
        }
        rows->deleteItem(0);
    }
}

}  // namespace

MenuChat::~MenuChat() {
    ChatManager* chat = ChatManager::sharedChatManager();
    // The manager outlives this screen and holds a plain pointer to it, so the pointer is taken
    // back before the close, and nothing that follows can call into a destroyed screen. Another
    // delegate set in the meantime is left in place.
    if (chat->getDelegate() == this) chat->setDelegate(nullptr);
    chat->close();
}

bool MenuChat::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // The two arrays are matched by index, so a tab and its page must keep the same position in
    // both.
    const char* const tabs[] = {"btnWorld", "btnUnion", "btnFriend"};
    const char* const pages[] = {"nodeWorld", "nodeUnion", "nodeFriend"};
    for (int i = 0; i < 3; ++i) {
        if (auto* tab = getControlByName<QuorvelLib::ZelkCheckBox>(tabs[i]))
            tab->setLinkTab(getControlByName(pages[i]));
    }
    if (auto* world = getControlByName<QuorvelLib::ZelkCheckBox>("btnWorld"))
        world->setCheckedNoEvent(true);
    if (engine::Node* guild = getControlByName("btnUnion"))
        guild->setVisible(GlobalData::sharedGlobalData()->getIsInGuild());
    if (engine::Node* friends = getControlByName("btnFriend")) friends->setVisible(false);
    refreshMessageList();
    ChatManager* chat = ChatManager::sharedChatManager();
    // The delegate is set before connecting so that the first frame, the register reply with the
    // quota, has a receiver.
    chat->setDelegate(this);
    if (!chat->isConnected()) chat->connect();
    // The screen hears the message box's keyboard events; its return key
    // does nothing.
    if (auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtMessage"))
        if (box->getTextBox() != nullptr) box->getTextBox()->setDelegate(this);
    setCountRedPoint("am0", 0);
    setCountRedPoint("am1", 0);
    return true;
}

void MenuChat::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuChat::onBack);
    registerMenuEventHandle("onHelp", &MenuChat::onHelp);
    registerMenuEventHandle("onSend", &MenuChat::onSend);
    registerMenuEventHandle("onWorld", &MenuChat::onWorld);
    registerMenuEventHandle("onUnion", &MenuChat::onUnion);
}

void MenuChat::onUpdate(float dt) {
    MenuCommon::onUpdate(dt);
    // Rows added by frames since the last update are laid out here, once for all of them.
    showLiveRows();
    ChatManager* chat = ChatManager::sharedChatManager();
    chat->flushConfigIfDue();
    // Asked again on every update while offline; the pause between failed attempts is kept by
    // ChatManager, whose connect returns false until it has passed.
    if (!chat->isConnected() && !reconnectStopped_) chat->connect();
}

void MenuChat::onSend(engine::Ref*) {
    ChatManager* chat = ChatManager::sharedChatManager();
    if (!chat->isConnected()) {
        showAutoReleseMsgBox(kOfflineText, RiseUpMsgText);
        return;
    }
    auto* guild = getControlByName<QuorvelLib::ZelkCheckBox>("btnUnion");
    // Without a guild tab the message goes to the world channel.
    const int channel =
        guild != nullptr && guild->getChecked() ? ks::MSG_TYPE::MT_UNION : ks::MSG_TYPE::MT_GLOBAL;
    // Only world messages use the quota. With free messages left the diamonds are not checked;
    // with none left the player must be able to pay extraCost_.
    if (channel == ks::MSG_TYPE::MT_GLOBAL && remainFreeCount_ <= 0 &&
        !checkIsDiamondEnough(nullptr, extraCost_, true))
        return;
    auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtMessage");
    const std::string text = box != nullptr ? box->getText() : std::string();
    if (text.empty()) {
        ConfirmDialog::confirm("", ui::textOf(kEmptyMessageText).c_str(), kCloseButton, this, 0, 0);
        return;
    }
    ks::ChatRequest request;
    request.__set_ReqType(ks::REQ_TYPE::REQ_MESSAGE);
    request.__set_Message(text);
    request.__set_MessageType(channel);
    // No row is added here: the message shows up, and the quota changes, when the server sends it
    // back through onChatMessage.
    chat->sendRequest(request);
    // The box cannot be null at this point, because a missing box gives empty text and has already
    // returned above.
    box->setText("");
}

void MenuChat::onWorld(engine::Ref*) {
    // The counter has to be cleared along with the red point, since onChatMessage sets the point
    // from the counter again after the next frame.
    setCountRedPoint("am0", 0);
    setGlobalNewCount(0);
}

void MenuChat::onUnion(engine::Ref*) {
    setCountRedPoint("am1", 0);
    setUnionNewCount(0);
}

void MenuChat::onChatMessage(ks::ChatRequest& request) {
    if (request.ReqType == ks::REQ_TYPE::REQ_MESSAGE) {
        if (request.MessageType == ks::MSG_TYPE::MT_GLOBAL) {
            // Messages from everyone arrive here, but the count and balance are taken only from
            // the player's own, the ones that use up this player's quota.
            insertToList(request);
            if (request.ClientInfo.UserId == GlobalData::sharedGlobalData()->getUserbase().Id)
                updateGlobalInfo(readCount(request.ExtParam0), readBalance(request.ExtParam1));
        } else if (request.MessageType == ks::MSG_TYPE::MT_UNION) {
            insertToList(request);
        }
    } else if (request.ReqType == ks::REQ_TYPE::REQ_REGISTER) {
        refreshMessageList();
        // The limit and the cost must be stored before updateGlobalInfo, which works out the
        // remaining count and the cost label from them.
        freeLimit_ = readCount(request.ExtParam2);
        extraCost_ = readCount(request.ExtParam3);
        updateGlobalInfo(readCount(request.ExtParam0), readBalance(request.ExtParam1));
    } else if (request.ReqType == ks::REQ_TYPE::REQ_ERROR) {
        ConfirmDialog::confirm("", request.Message.c_str(), kCloseButton, this, 0, 0);
        // Ends the reconnects from onUpdate; no method here clears the flag again.
        reconnectStopped_ = true;
        return;
    }
    setCountRedPoint("am0", getGlobalNewCount());
    setCountRedPoint("am1", getUnionNewCount());
}

void MenuChat::insertToList(ks::ChatRequest& request) {
    ks::AMessage message;
    message.__set_ClientInfo(request.ClientInfo);
    message.__set_Message(request.Message);
    message.__set_MessageId(request.MessageId);
    ChatManager* chat = ChatManager::sharedChatManager();
    QuorvelLib::ZelkList* list = nullptr;
    if (request.MessageType == ks::MSG_TYPE::MT_GLOBAL) {
        // The message is held even when its list control is missing, so a later refill can still
        // show it.
        chat->getGlobalMsgList().push_back(message);
        list = getControlByName<QuorvelLib::ZelkList>("lstWorld");
    } else {
        chat->getUnionMsgList().push_back(message);
        list = getControlByName<QuorvelLib::ZelkList>("lstUnion");
    }
    // The held lists keep their cap also for the messages shown live.
    for (ChatManager::MessageList* held : {&chat->getGlobalMsgList(), &chat->getUnionMsgList()}) {
        if (held->size() > ChatManager::kHeldLimit)
            held->erase(held->begin(),
                        held->begin() + static_cast<long>(held->size() - ChatManager::kHeldLimit));
    }
    if (list == nullptr) return;
    insertToList(list, message, 0);
    dropOldestRows(list);
    // The rows that came in this frame are laid out and scrolled to once,
    // in this frame's update: a flush per message would redo the whole list
    // and start its animations again for every message of a burst.
    LiveRows& live = request.MessageType == ks::MSG_TYPE::MT_GLOBAL ? worldLive_ : unionLive_;
    live.list = list;
    live.pending = true;
    // Each message overwrites this id: after 41, 42 and 43 in one burst, the update scrolls once,
    // to 43.
    live.newestId = rowId(message.MessageId);
}

void MenuChat::showLiveRows() {
    for (LiveRows* live : {&worldLive_, &unionLive_}) {
        if (!live->pending) continue;
        live->pending = false;
        // The flush comes before the scroll because a row that has not been laid out yet has no
        // place to scroll to.
        live->list->flushItemsState();
        live->list->scrollToItem(live->newestId);
    }
}

void MenuChat::insertToList(QuorvelLib::ZelkList* list, ks::AMessage& message,
                            QuorvelLib::AnimationAddType addType) {
    // Only adds the row; laying out is left to the caller, at once in fillList and in the next
    // update for live messages.
    ui::prepareList(list, this, ui::ListSetup().withClip(true).animation(addType));
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(kRowFile);
    row->setGUID(rowId(message.MessageId));
    row->append("name.String", message.ClientInfo.UserName.c_str());
    row->append("level.String", ("Lv. " + std::to_string(message.ClientInfo.Level)).c_str());
    row->append("message.String", message.Message.c_str());
    // A picture name that is not a plain file name gets no source, so the
    // row keeps its default avatar.
    GlobalData::sharedGlobalData()->setAvatarData(message.ClientInfo.Profile.c_str(), row.get(),
                                                  "avatar");
    list->append(row, false);
}

void MenuChat::fillList(QuorvelLib::ZelkList* list, ChatManager::MessageList& held) {
    if (list == nullptr) return;
    // Takes the newest kShownOnOpen messages: if that were 50 with 120 held, the loop would start
    // at index 70. The comparison comes first because the unsigned subtraction would wrap for a
    // shorter list.
    const size_t first = held.size() > kShownOnOpen ? held.size() - kShownOnOpen : 0;
    for (size_t i = first; i < held.size(); ++i) {
        const int id = rowId(held[i].MessageId);
        QuorvelLib::ZelkItemContainer* rows = list->getItemContainer();
        // The lists are filled on opening and again on each register reply, so messages that
        // already have a row are skipped instead of shown twice.
        if (rows != nullptr && QuorvelLib::ZelkScrollable::getItems(rows->getItemDatas(), id))
            continue;
        insertToList(list, held[i], -1);
    }
    dropOldestRows(list);
    // The positions must include the new rows before the list goes to its bottom, or it would stop
    // at the old end.
    list->computePositions();
    list->goBottom();
    list->flushItemsState();
}

void MenuChat::refreshMessageList() {
    ChatManager* chat = ChatManager::sharedChatManager();
    fillList(getControlByName<QuorvelLib::ZelkList>("lstWorld"), chat->getGlobalMsgList());
    fillList(getControlByName<QuorvelLib::ZelkList>("lstUnion"), chat->getUnionMsgList());
}

void MenuChat::updateGlobalInfo(int used, int balance) {
    engine::Node* remain = getControlByName("lblWorldRemain");
    engine::Node* cost = getControlByName("lblExtraCost");
    if (remain != nullptr) remain->setVisible(true);
    if (cost != nullptr) cost->setVisible(true);
    // With a limit of 10, 3 used leaves 7, and 10 used leaves 0, which shows the no-free text and
    // makes onSend check the diamonds.
    remainFreeCount_ = freeLimit_ - used;
    const std::string remainText = remainFreeCount_ > 0
                                       ? ui::formatText(kRemainText, {remainFreeCount_})
                                       : ui::textOf(kNoFreeLeftText);
    if (used != -1) setLabelText(remain, remainText);
    setLabelText(cost, ui::formatText(kExtraCostText, {extraCost_}));
    if (balance >= 0) {
        ks::Userbase& base = GlobalData::sharedGlobalData()->getUserbase();
        // Compared before the new balance overwrites the old one. Going from 120 to 110 shows the
        // spent notice, which names extraCost_; going from 120 to 150 only updates the balance.
        const bool decrease = balance < base.HardMoney;
        base.__set_HardMoney(balance);
        if (decrease)
            showAutoReleseMsgBox(ui::formatText(kDiamondSpentText, {extraCost_}), RiseUpMsgText);
    }
}

}  // namespace ferv
