/*
 * Appends manifest rows in call order to two lists: services, whose entries carry a service id,
 * and unlisted, for units that have none. No id or path is compared with earlier rows, so a
 * repeated one simply adds another entry.
 */
#include "idl/calls/CallRows.h"

#include <utility>

void CallRows::game(int32_t serviceId, const char* pathName, MessageCodec request,
                    MessageCodec response) {
    CallEntry e;
    e.serviceId = serviceId;
    e.host = CallHost::Game;
    e.pathName = pathName;
    e.request = std::move(request);
    e.response = std::move(response);
    services.push_back(std::move(e));
}

void CallRows::gameWithoutMessage(int32_t serviceId, const char* pathName) {
    // Both codecs are default-constructed, so present() is false for the request and the response.
    game(serviceId, pathName, MessageCodec(), MessageCodec());
}

void CallRows::other(int32_t serviceId, CallHost host, const char* pathName, MessageCodec request,
                     MessageCodec response) {
    CallEntry e;
    e.serviceId = serviceId;
    e.host = host;
    e.pathName = pathName;
    e.request = std::move(request);
    e.response = std::move(response);
    services.push_back(std::move(e));
}

void CallRows::unit(const char* name, MessageCodec request, MessageCodec response) {
    unlisted.push_back(CallUnit{name, std::move(request), std::move(response)});
}
