// How the rows of the call manifest are written. Each group of calls adds
// its rows in a file of its own (CallManifestRows_*.cpp), so groups never
// edit the same file; CallManifest.cpp calls each group's function once.
#pragma once

#include <cstdint>
#include <vector>

#include "idl/calls/CallManifest.h"

class CallRows {
public:
    // A game-server service and the messages it uses.
    void game(int32_t serviceId, const char* pathName, MessageCodec request, MessageCodec response);
    // A game-server service without a call message.
    void gameWithoutMessage(int32_t serviceId, const char* pathName);
    // A login-server or account-server service; codecs may be absent.
    void other(int32_t serviceId, CallHost host, const char* pathName,
               MessageCodec request = MessageCodec(), MessageCodec response = MessageCodec());
    // A call unit that no service id reaches.
    void unit(const char* name, MessageCodec request, MessageCodec response);

    std::vector<CallEntry> services;
    std::vector<CallUnit> unlisted;
};

// The request or response of a call, named by the call's namespace.
#define KV_CALL_REQUEST(call)                               \
    MessageCodec::of<::kickvale::transport::call::Request>( \
        #call, "kickvale::transport::" #call "::Request")
#define KV_CALL_RESPONSE(call)                               \
    MessageCodec::of<::kickvale::transport::call::Response>( \
        #call, "kickvale::transport::" #call "::Response")
// The usual row: the script is named after the call and both messages are
// the call's own.
#define KV_GAME_CALL(rows, serviceId, call) \
    (rows).game(serviceId, #call, KV_CALL_REQUEST(call), KV_CALL_RESPONSE(call))
// A unit with both messages and no service id.
#define KV_UNLISTED_CALL(rows, call) \
    (rows).unit(#call, KV_CALL_REQUEST(call), KV_CALL_RESPONSE(call))

// Services without a call message and the login and account servers.
void addCallRowsHosts(CallRows& rows);
// Client state, profile and mail, friends, guild, squad calls.
void addCallRowsA(CallRows& rows);
// Growth, training room, campaign and match, camp and betting, ladder and
// PvP, cup, shop and reward calls.
void addCallRowsB(CallRows& rows);
