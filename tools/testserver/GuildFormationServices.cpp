/*
 * Adds the guild line-up services to a GameWorld: one puts the user's players into the guild team
 * or takes them out, the other only checks membership. Both work on the world's state under its
 * lock, while the player states sent back are kept here, under a mutex of their own.
 */
#include "tools/testserver/GuildFormationServices.h"

#include <mutex>

#include "recommendGuildPlayer_types.h"
#include "setGuildTeamLeader_types.h"

namespace testserver {

namespace tr = kickvale::transport;

struct GuildFormationServices::State {
    mutable std::mutex mutex;
    std::map<int32_t, int8_t> playerStates;
};

GuildFormationServices::GuildFormationServices(GameWorld& world)
    : state_(std::make_shared<State>()) {
    // The handler captures this pointer rather than the object, so the states outlive it for as
    // long as the world keeps the handler.
    std::shared_ptr<State> state = state_;
    world.answer<tr::recommendGuildPlayer::Request, tr::recommendGuildPlayer::Response>(
        810, [state](const auto& request, auto& response, WorldState& s) {
            // Taken while the world's lock is already held; code that needs both must keep that
            // order or risk a deadlock.
            std::lock_guard<std::mutex> lock(state->mutex);
            if (!s.inGuild || request.GuildId != s.guild.GuildBase.Id) {
                response.__set_Result(kNotInGuild);
                return;
            }
            auto& guildPlayers = s.guild.GuildTeam.Players;
            // Any result other than REMOVE counts as adding.
            if (request.RecommendResult == tr::recommendGuildPlayer::RECOMMEND_RESULT::REMOVE) {
                guildPlayers.erase(request.PlayerId);
            } else {
                auto own = s.team.Players.find(request.PlayerId);
                // A player the user does not own is skipped, and the reply still has Result 0.
                if (own != s.team.Players.end()) guildPlayers[request.PlayerId] = own->second;
            }
            response.__set_PlayersState(state->playerStates);
        });
    world.answer<tr::setGuildTeamLeader::Request, tr::setGuildTeamLeader::Response>(
        811, [](const auto& request, auto& response, WorldState& s) {
            if (!s.inGuild || request.GuildId != s.guild.GuildBase.Id)
                response.__set_Result(kNotInGuild);
        });
}

void GuildFormationServices::setPlayerStates(const std::map<int32_t, int8_t>& states) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Replaces the whole map; ids missing from the new one are gone.
    state_->playerStates = states;
}

}  // namespace testserver
