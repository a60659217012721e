#include "screens/social/ChatManager.h"

namespace ferv {

ChatManager* ChatManager::sharedChatManager() {
    static ChatManager* const instance = new ChatManager();
    return instance;
}

void ChatManager::close() {}

}  // namespace ferv
