/*
 * Installs answers that save a line-up, sell a formation and take a guild vote. Line-ups and
 * purchases change the world's team and user directly, while the player states sent back and the
 * votes are kept in a shared State. Its mutex lets the setter and votes() be called while the
 * world is answering.
 */
#include "tools/testserver/FormationServices.h"

#include <mutex>

#include "buyFormation_types.h"
#include "updateFormation_types.h"
#include "voteGuildFormation_types.h"

namespace testserver {

namespace tr = kickvale::transport;

namespace {

// The result of a purchase the user cannot pay or a vote for another guild.
constexpr int8_t kRefused = 1;

}  // namespace

// The player states go out with each saved line-up; votes maps a user id to the formation id that
// user chose last.
struct FormationServices::State {
    mutable std::mutex mutex;
    std::map<int32_t, int8_t> playersState;
    std::map<int32_t, int32_t> votes;
};

FormationServices::FormationServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::updateFormation::Request, tr::updateFormation::Response>(
        46, [state](const auto& request, auto& response, WorldState& s) {
            // An id of 0 leaves that part as it is.
            if (request.Formation.FormationId != 0)
                s.team.Formations[request.Formation.FormationId] = request.Formation;
            // The two parts are independent: a request may save a formation, switch the current
            // one, do both or do neither. In each case the reply carries the player states.
            if (request.CurrentFormationId != 0)
                s.team.__set_CurrentFormationId(request.CurrentFormationId);
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_PlayersState(state->playersState);
        });
    // Captures no state, because the price, the money and the owned formations all come from the
    // world.
    world.answer<tr::buyFormation::Request, tr::buyFormation::Response>(
        93, [](const auto& request, auto& response, WorldState& s) {
            const int32_t cost = s.globalVals.BuyFormationHardCost;
            // A formation already in the team is refused before any charge, so buying it again
            // neither costs money nor replaces the saved line-up. With 50 in hand and a cost of 50
            // the purchase passes and leaves 0.
            if (s.user.HardMoney < cost || s.team.Formations.count(request.FormationId) != 0) {
                response.__set_Result(kRefused);
                return;
            }
            s.user.__set_HardMoney(s.user.HardMoney - cost);
            kickvale::structs::TeamFormation bought;
            bought.__set_FormationId(request.FormationId);
            bought.__set_Captain(-1);
            s.team.Formations[request.FormationId] = bought;
        });
    world.answer<tr::voteGuildFormation::Request, tr::voteGuildFormation::Response>(
        808, [state](const auto& request, auto& response, WorldState& s) {
            // inGuild is tested first, so the guild's id counts only when the user is in a guild.
            if (!s.inGuild || request.GuildId != s.guild.GuildBase.Id) {
                response.__set_Result(kRefused);
                return;
            }
            std::lock_guard<std::mutex> lock(state->mutex);
            // Keyed by the user id in the request, so a second vote by the same user replaces the
            // first.
            state->votes[request.UserId] = request.FormationId;
        });
}

void FormationServices::setPlayersState(const std::map<int32_t, int8_t>& states) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->playersState = states;
}

std::map<int32_t, int32_t> FormationServices::votes() const {
    // Returns a copy made under the lock, which later votes do not change.
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->votes;
}

}  // namespace testserver
