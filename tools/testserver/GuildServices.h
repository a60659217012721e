// The guild pages' calls in a game world: the detail of any guild by id
// (800: -1 or the own guild's id answers the world's guild, other ids the
// guilds added here) and joining one (804). Constructing one installs both
// answers in the world; the answers share its state, so the object may go
// before the world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <memory>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class GuildServices {
public:
    // The results of a guild id the world does not know, of an application
    // that waits for approval and of a refused join.
    static constexpr int8_t kNotFound = 1;
    static constexpr int8_t kApplied = 1;
    static constexpr int8_t kRefused = 2;
    // Join modes: 0 anyone joins at once, 1 after approval, 2 nobody.
    static constexpr int8_t kOpen = 0;
    static constexpr int8_t kApproval = 1;

    explicit GuildServices(GameWorld& world);

    // Another guild, by its GuildBase.Id; a later one replaces it.
    void addGuild(const kickvale::structs::structGuildDetail& guild);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
