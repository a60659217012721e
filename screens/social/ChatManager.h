// The chat socket client, made on first use and kept for the whole run. This
// form holds only the socket address, which the home screen reads to decide
// whether the chat button shows, and a close that has no socket to close yet.
#pragma once

#include <string>

namespace ferv {

class ChatManager {
public:
    static ChatManager* sharedChatManager();

    // Empty while no chat server is known: the chat is then off.
    const std::string& getWSUrl() const { return wsUrl_; }
    void setWSUrl(const std::string& url) { wsUrl_ = url; }

    // Closes the chat socket when one is open.
    void close();

private:
    ChatManager() = default;

    std::string wsUrl_;
};

}  // namespace ferv
