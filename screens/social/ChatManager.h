// The client of the chat socket, made on first use and never freed. This
// form only closes: no socket is opened yet, so close() has nothing to do.
#pragma once

namespace ferv {

class ChatManager {
public:
    static ChatManager* sharedChatManager();

    // Closes the chat socket when one is open.
    void close();

private:
    ChatManager() = default;
};

}  // namespace ferv
