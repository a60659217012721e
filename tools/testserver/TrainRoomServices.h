// The training-room calls in a game world (7000 to 7007): the rooms, their
// unlocking, upgrade, start, instant finish, cancel and release, acting on
// the rooms and player states held here and on the world's user and team.
// Constructing one installs every answer; a scripted reply in front still
// wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "tools/testserver/GameWorld.h"
#include "trainRoomItem_types.h"

namespace testserver {

class TrainRoomServices {
public:
    explicit TrainRoomServices(GameWorld& world);

    void setRooms(const std::vector<kickvale::structs::structTrainRoomItem>& rooms);
    std::vector<kickvale::structs::structTrainRoomItem> rooms() const;
    void setPlayerStates(const std::map<int32_t, int8_t>& states);
    // The server time the room list reports; 0 reports none.
    void setServerTime(int32_t seconds);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
