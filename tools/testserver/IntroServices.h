// The calls of the intro screen in a game world, on the login host: the
// device id (3004) and the avatar catalogue (1606, a GET). The server list
// (3000) is the world's own. Constructing one installs the answers; they
// share its state, so the object may go before the world does. A scripted
// reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "AvatarSystem_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class IntroServices {
public:
    static constexpr const char* kIssuedUdid = "issued-udid-42";

    explicit IntroServices(GameWorld& world);

    // The device id the server issues.
    void setUdid(const std::string& udid);
    void setAvatars(const std::map<int32_t, ferv::Avatar>& avatars);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
