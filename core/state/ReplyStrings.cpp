/*
 * Checks strings from a reply before they are stored. The accept methods wrap the plain checks and
 * add one log line on refusal; the caller must then drop the whole reply.
 */
#include "core/state/ReplyStrings.h"

#include "engine/Log.h"

namespace ferv {

// 253 bytes still pass and 254 do not; bytes from 0x80 up are let through.
bool ReplyStrings::isHost(const std::string& value) {
    if (value.size() > kMaxHostLength) return false;
    for (unsigned char c : value)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// Only the length is checked, so an empty token passes.
bool ReplyStrings::isToken(const std::string& value) { return value.size() <= kMaxTokenLength; }

bool ReplyStrings::acceptHost(const char* where, const char* field, const std::string& value) {
    if (isHost(value)) return true;
    engine::log("%s: the reply's %s is not a server address (%zu bytes); the reply is refused",
                where, field, value.size());
    return false;
}

bool ReplyStrings::acceptToken(const char* where, const char* field, const std::string& value) {
    if (isToken(value)) return true;
    engine::log("%s: the reply's %s is longer than %zu bytes (%zu); the reply is refused", where,
                field, kMaxTokenLength, value.size());
    return false;
}

}  // namespace ferv
