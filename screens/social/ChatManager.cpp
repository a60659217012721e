#include "screens/social/ChatManager.h"

namespace ferv {

ChatManager* ChatManager::sharedChatManager() {
    // Never destroyed: the socket may still be closing when the process ends.
    static ChatManager* shared = new ChatManager();
    return shared;
}

void ChatManager::close() {}

}  // namespace ferv
