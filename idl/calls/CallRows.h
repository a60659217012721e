// How the rows of the call manifest are written. Each subject adds its rows
// in a file of its own (CallRows<Subject>.cpp), so subjects never edit the
// same file; CallManifest.cpp calls each subject's function once.
//
// A row names its messages' codecs, which the build generates beside each
// call's records (F_codec.h declares them): a rows file includes only those
// declarations and never compiles the records themselves.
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
#define KV_CALL_REQUEST(call) ::kickvale::transport::call::requestCodec()
#define KV_CALL_RESPONSE(call) ::kickvale::transport::call::responseCodec()
// The usual row: the script is named after the call and both messages are
// the call's own.
#define KV_GAME_CALL(rows, serviceId, call) \
    (rows).game(serviceId, #call, KV_CALL_REQUEST(call), KV_CALL_RESPONSE(call))
// A unit with both messages and no service id.
#define KV_UNLISTED_CALL(rows, call) \
    (rows).unit(#call, KV_CALL_REQUEST(call), KV_CALL_RESPONSE(call))

// The subjects, in the manifest's order.
void addNoMessageRows(CallRows& rows);
void addAccountRows(CallRows& rows);
void addClientStateRows(CallRows& rows);
void addProfileRows(CallRows& rows);
void addFriendsRows(CallRows& rows);
void addGuildRows(CallRows& rows);
void addSquadRows(CallRows& rows);
void addGrowthRows(CallRows& rows);
void addTrainingRoomsRows(CallRows& rows);
void addCampaignRows(CallRows& rows);
void addBettingRows(CallRows& rows);
void addCampRows(CallRows& rows);
void addLadderRows(CallRows& rows);
void addCupsRows(CallRows& rows);
void addShopRows(CallRows& rows);
