/*
 * Keeps a device id and an avatar map in a shared state and copies them into the replies. A setter
 * replaces its value whole under the mutex, and requests answered afterwards see the new one.
 */
#include "tools/testserver/IntroServices.h"

#include <mutex>

#include "getAvatarSymbol_types.h"
#include "getUDID_types.h"

namespace testserver {

namespace tr = kickvale::transport;

struct IntroServices::State {
    std::mutex mutex;
    // Starts as kIssuedUdid, so 3004 has an id to give before setUdid is called.
    std::string udid = kIssuedUdid;
    std::map<int32_t, ferv::Avatar> avatars;
};

IntroServices::IntroServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::getUDID::Request, tr::getUDID::Response>(
        3004, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_UDID(state->udid);
        });
    // The handler takes no request argument, since this call comes without a body to parse.
    world.answerWithoutBody<tr::getAvatarSymbol::Response>(
        1606, [state](auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_Avatars(state->avatars);
        });
}

void IntroServices::setUdid(const std::string& udid) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->udid = udid;
}

void IntroServices::setAvatars(const std::map<int32_t, ferv::Avatar>& avatars) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->avatars = avatars;
}

}  // namespace testserver
