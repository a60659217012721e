// A copy of the client state as bytes, field by field: every row of the
// shared client state (the server's records, the static data, the values
// screens hand over) and the chat's held messages, each encoded in the
// Thrift binary protocol, so two snapshots compare exactly. The headless
// runner takes one when a refusal reaches the client and compares it with
// the state once the client has dealt with it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ferv {
class ChatManager;
class GlobalData;
}  // namespace ferv

namespace kickvale {

class StateSnapshot {
public:
    StateSnapshot() = default;

    // The state of data and, when given, of chat's held messages.
    static StateSnapshot of(ferv::GlobalData& data, ferv::ChatManager* chat);
    // The shared client state of the running client.
    static StateSnapshot ofClient();

    // The names of the fields whose bytes differ from earlier's, in the
    // order of the rows ("Userbase", "UserTeam", "Bag", ...).
    std::vector<std::string> changedSince(const StateSnapshot& earlier) const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace kickvale
