// One player of a club during a match, built from the player's card.
#pragma once

#include <cstdint>

#include "Player_types.h"

namespace ferv {

class AClub;

class APlayer {
public:
    explicit APlayer(const kickvale::structs::Player& card);
    APlayer(const APlayer&) = delete;
    APlayer& operator=(const APlayer&) = delete;

    virtual kickvale::structs::Player& getPlayerData() { return PlayerData_; }
    virtual void setPlayerData(const kickvale::structs::Player& card) { PlayerData_ = card; }
    // The club that owns this player; a plain back pointer, the club keeps
    // its players alive.
    virtual AClub* getCurrentClub() const { return CurrentClub_; }
    virtual void setCurrentClub(AClub* club) { CurrentClub_ = club; }
    // The player's key in its club: the card id.
    virtual int getInstantId() const { return InstantId_; }
    virtual void setInstantId(int id) { InstantId_ = id; }
    virtual ~APlayer();

private:
    kickvale::structs::Player PlayerData_;
    AClub* CurrentClub_ = nullptr;
    int InstantId_ = 0;
};

}  // namespace ferv
