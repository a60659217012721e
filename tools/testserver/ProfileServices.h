// The calls of the game-mode hub, the avatar chooser and the nickname change
// in a game world: the ladder's number one (312), the guild cups' champion
// (313), the avatar catalogue with its ownership (1600), setting an avatar
// (1601), setting a name (1602) and a random name (1605). Constructing one
// installs every answer in the world; the answers share its state, so the
// object may go before the world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "AvatarSystem_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class ProfileServices {
public:
    using Avatars = std::map<int32_t, ferv::Avatar>;

    explicit ProfileServices(GameWorld& world);

    void setLadderNo1(const std::string& name, const std::string& profile);
    // An empty profile is a champion without an emblem.
    void setGuildChampion(const std::string& name, const std::string& profile);
    // The catalogue. Setting an avatar not owned buys it for its price:
    // the user's diamonds go down and it is owned from then on. An unknown
    // id, or one the user cannot afford, is answered with result 1.
    void setAvatars(const Avatars& avatars);
    Avatars avatars() const;
    void setRandomName(const std::string& name);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
