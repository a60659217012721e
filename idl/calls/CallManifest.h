// The call manifest: every service id the client knows, the server and
// script it goes to, and the request and response types of its messages.
//
// It is the one list that the endpoint table, the loopback test servers and
// the tests read, so a service id, its path and its message types cannot
// drift apart.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "idl/calls/CallMessage.h"

enum class CallHost {
    Login,    // "/ferv_login_server/"
    Account,  // "/vrx_account/"
    Game,     // "/ferv/"
};

struct CallEntry {
    int32_t serviceId = 0;
    CallHost host = CallHost::Game;
    // The script name the endpoint table puts between the host's folder and
    // ".php" ("calcMatch").
    std::string pathName;
    // What the client sends and what it decodes for this service; absent for
    // services that carry no call message (heartbeat, GET-only, debug, or
    // scripts the client never calls). A service may use another call's
    // request or response type (305 and 306 both use callHelp's).
    MessageCodec request;
    MessageCodec response;

    // The path on the host: folder, script name, ".php".
    std::string path() const;
    static const char* hostFolder(CallHost host);
};

// A call unit whose messages exist but which has no service id.
struct CallUnit {
    std::string name;
    MessageCodec request;
    MessageCodec response;
};

class CallManifest {
public:
    // The manifest, built on first use and never changed.
    static const CallManifest& shared();

    // Every service in the order the rows list them.
    const std::vector<CallEntry>& entries() const { return entries_; }
    // Units that are declared but reach no service id.
    const std::vector<CallUnit>& unitsWithoutService() const { return unlisted_; }

    // The entry of a service id, or nullptr when the manifest does not hold it.
    const CallEntry* find(int32_t serviceId) const;

    // For test servers: decodes a request body of the service into its request
    // type. Throws std::out_of_range for an unknown id or a service without a
    // request message, and the Thrift exception of a failed decode.
    std::unique_ptr<CallMessage> decodeRequest(int32_t serviceId, const uint8_t* bytes,
                                               int length) const;
    // A default-constructed response of the service, ready to be filled.
    std::unique_ptr<CallMessage> makeResponse(int32_t serviceId) const;
    // Decodes a reply body of the service into its response type.
    std::unique_ptr<CallMessage> decodeResponse(int32_t serviceId, const uint8_t* bytes,
                                                int length) const;

    CallManifest(std::vector<CallEntry> entries, std::vector<CallUnit> unlisted);

private:
    const CallEntry& require(int32_t serviceId) const;

    std::vector<CallEntry> entries_;
    std::vector<CallUnit> unlisted_;
    // First entry of each id; the tests check that every id is listed once.
    std::map<int32_t, size_t> index_;
};
