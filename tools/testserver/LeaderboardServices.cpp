/*
 * Replays scripted boards, one join reply and a list of credit rewards from a state shared with
 * the handlers. Boards are picked by the requested type, while the join reply ignores the request
 * and leaves the world's guild untouched. The rewards are the one value a request changes:
 * claiming them empties the list.
 */
#include "tools/testserver/LeaderboardServices.h"

#include <map>
#include <mutex>

#include "receiveCreditRewards_types.h"

namespace testserver {

namespace tr = kickvale::transport;

struct LeaderboardServices::State {
    std::mutex mutex;
    // Keyed by the board type as an integer; the setter and the handler must cast it the same way.
    std::map<int32_t, tr::getLeaderBoard::Response> boards;
    tr::joinGuild::Response join;
    std::vector<kickvale::structs::structRewards> creditRewards;
};

LeaderboardServices::LeaderboardServices(GameWorld& world) : state_(std::make_shared<State>()) {
    auto state = state_;
    world.answer<tr::getLeaderBoard::Request, tr::getLeaderBoard::Response>(
        400, [state](const auto& request, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto board = state->boards.find(static_cast<int32_t>(request.LeadBoardType));
            if (board != state->boards.end()) {
                response = board->second;
                return;
            }
            // Position -1 marks a type with no stored board, as 0 could be read as a place.
            response.__set_MyPos(-1);
        });
    world.answer<tr::joinGuild::Request, tr::joinGuild::Response>(
        804, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response = state->join;
        });
    world.answer<tr::receiveCreditRewards::Request, tr::receiveCreditRewards::Response>(
        14000, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_RewardsList(state->creditRewards);
            // Cleared under the same lock that copied the list, so of two claims at once only one
            // gets the rewards.
            state->creditRewards.clear();
        });
}

void LeaderboardServices::setBoard(tr::getLeaderBoard::LeadBoardDef::type type,
                                   const tr::getLeaderBoard::Response& reply) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->boards[static_cast<int32_t>(type)] = reply;
}

void LeaderboardServices::setJoin(const tr::joinGuild::Response& reply) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->join = reply;
}

void LeaderboardServices::setCreditRewards(
    const std::vector<kickvale::structs::structRewards>& rewards) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Replaces what is still unclaimed instead of adding to it.
    state_->creditRewards = rewards;
}

}  // namespace testserver
