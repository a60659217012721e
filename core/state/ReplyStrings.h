// Checks of the strings a reply hands the client to send back later (device
// ids, tokens, server addresses). Such a string is copied into every later
// request, so one that is far too long or carries spaces or control
// characters is refused where it arrives and never stored.
#pragma once

#include <cstddef>
#include <string>

namespace ferv {

class ReplyStrings {
public:
    static constexpr std::size_t kMaxHostLength = 253;
    static constexpr std::size_t kMaxTokenLength = 1024;

    // A server address: at most 253 bytes, no space and no control character.
    // Empty is allowed: such a server has no address and is skipped.
    static bool isHost(const std::string& value);
    // An id or a token: at most 1 KiB.
    static bool isToken(const std::string& value);

    // The same checks; a refused value is logged by where and field, never by
    // its content.
    static bool acceptHost(const char* where, const char* field, const std::string& value);
    static bool acceptToken(const char* where, const char* field, const std::string& value);
};

}  // namespace ferv
