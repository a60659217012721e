// The calls of the login flow in a game world that no other services file
// answers: the automatic login (3002, login host) and the data requests
// 600, 8000, 8001, 30, 1301, 8006 and 23000. The others of the chain come
// from the world itself, UpkeepServices and AchievementServices.
// Constructing one installs the answers; they share its state, so the
// object may go before the world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class LoginServices {
public:
    static constexpr const char* kNewGameToken = "new-game-token";

    explicit LoginServices(GameWorld& world);

    // The server the automatic login names; the world's own by default.
    void setLoginServer(int16_t serverId);
    void setTutorialFlags(const std::string& flags);
    void setGamblingRates(double soft, double hard);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
