/*
 * Answers the training-room calls from one State block of rooms, player states and server time,
 * guarded by its mutex. The handlers share ownership of that block with the object, so a setter
 * changes what later replies say and the handlers do not need the object itself. A room is started
 * with a card, brought to its end values by an instant finish or a cancel, and then released,
 * which copies those values to the card and frees the room. Money and cards live in the world's
 * state, which the handlers change in place.
 */
#include "tools/testserver/TrainRoomServices.h"

#include <mutex>

#include "buyTrainroom_types.h"
#include "cancelTrain_types.h"
#include "getTrainroom_types.h"
#include "instantTrain_types.h"
#include "releaseTrainroom_types.h"
#include "startTrainroom_types.h"
#include "upgradeTrainroom_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

// One bit of a player's state byte: start sets it, release clears it, and the other bits stay as
// they were.
constexpr int8_t kTrainingBit = 0x10;
constexpr int8_t kRefused = 1;

}  // namespace

struct TrainRoomServices::State {
    mutable std::mutex mutex;
    std::vector<ks::structTrainRoomItem> rooms;
    std::map<int32_t, int8_t> playerStates;
    int32_t serverTime = 0;

    // Gives a pointer into rooms, or null for an unknown id; the first match wins when ids repeat.
    // Use it only while the mutex is held, since setRooms may leave it dangling.
    ks::structTrainRoomItem* room(int id) {
        for (auto& r : rooms)
            if (r.RoomId == id) return &r;
        return nullptr;
    }
    // The room finished: its card at the end level.
    void finish(ks::structTrainRoomItem& r) {
        // The end values are fixed, whatever the room held before. The card itself stays unchanged
        // until release copies EndLevel and EndExp to it.
        r.__set_TrainMode(3);
        r.__set_ExpGot(50);
        r.__set_EndLevel(2);
        r.__set_EndExp(0);
    }
};

TrainRoomServices::TrainRoomServices(GameWorld& world) : state_(std::make_shared<State>()) {
    // A local copy for the lambdas to capture by value; naming the member in them would capture
    // this and tie them to the object's lifetime.
    std::shared_ptr<State> state = state_;
    world.answer<tr::getTrainroom::Request, tr::getTrainroom::Response>(
        7000, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_AllTrainRoom(state->rooms);
            response.__set_PlayersState(state->playerStates);
            response.__set_CurServerTime(state->serverTime);
        });
    world.answer<tr::buyTrainroom::Request, tr::buyTrainroom::Response>(
        7001, [state](const auto&, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Unlocks the first room in list order that is not enabled. With 10 HardMoney and a
            // cost of 6, 4 remain; with 5, the search stops there and the call is refused, even if
            // a later room costs less.
            for (auto& r : state->rooms) {
                if (r.Enabled) continue;
                if (s.user.HardMoney < r.EnableCost) break;
                s.user.__set_HardMoney(s.user.HardMoney - r.EnableCost);
                r.__set_Enabled(true);
                return;
            }
            response.__set_Result(kRefused);
        });
    world.answer<tr::upgradeTrainroom::Request, tr::upgradeTrainroom::Response>(
        7002, [state](const auto& request, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            ks::structTrainRoomItem* r = state->room(request.RoomId);
            // The setter returns void, so this one statement sets the result and leaves the
            // lambda.
            if (r == nullptr) return response.__set_Result(kRefused);
            r->__set_RoomLevel(static_cast<int8_t>(r->RoomLevel + 1));
        });
    world.answer<tr::startTrainroom::Request, tr::startTrainroom::Response>(
        7004, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            ks::structTrainRoomItem* r = state->room(request.RoomId);
            if (r == nullptr || s.team.Players.count(request.PlayerId) == 0)
                return response.__set_Result(kRefused);
            r->__set_TrainPlayerId(request.PlayerId);
            r->__set_TrainMode(static_cast<int8_t>(request.TrainMode));
            r->__set_UpdateTime(state->serverTime);
            // Counted from the time given to setServerTime, not from a clock: a server time of
            // 1000 gives an end of 4600.
            r->__set_EndTime(state->serverTime + 3600);
            // A player without an entry gets one starting at 0, so 0 becomes 0x10 and 0x01 becomes
            // 0x11.
            state->playerStates[request.PlayerId] |= kTrainingBit;
            response.__set_PlayersState(state->playerStates);
        });
    world.answer<tr::instantTrain::Request, tr::instantTrain::Response>(
        7005, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            ks::structTrainRoomItem* r = state->room(request.RoomId);
            if (r == nullptr) return response.__set_Result(kRefused);
            state->finish(*r);
            s.user.__set_HardMoney(s.user.HardMoney - 6);
            response.__set_ThisTrainRoom(*r);
            response.__set_HardMoneyLeft(s.user.HardMoney);
        });
    world.answer<tr::cancelTrain::Request, tr::cancelTrain::Response>(
        7006, [state](const auto& request, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            ks::structTrainRoomItem* r = state->room(request.RoomId);
            if (r == nullptr) return response.__set_Result(kRefused);
            // A cancel leaves the room as an instant finish does, but takes no HardMoney.
            state->finish(*r);
            response.__set_ThisTrainRoom(*r);
        });
    world.answer<tr::releaseTrainroom::Request, tr::releaseTrainroom::Response>(
        7007, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            ks::structTrainRoomItem* r = state->room(request.RoomId);
            if (r == nullptr) return response.__set_Result(kRefused);
            // Kept before the room is cleared below, because the card and the state entry are both
            // looked up by it. If the team no longer has the card, the room is still released.
            const int32_t id = r->TrainPlayerId;
            auto card = s.team.Players.find(id);
            if (card != s.team.Players.end()) {
                card->second.__set_Level(r->EndLevel);
                card->second.__set_Exp(r->EndExp);
                response.ThisPlayer[id] = card->second;
                response.__isset.ThisPlayer = true;
            }
            auto bits = state->playerStates.find(id);
            if (bits != state->playerStates.end()) {
                // 0x11 becomes 0x01 and stays in the map; 0x10 becomes 0 and its entry is dropped,
                // so the reply no longer lists that player.
                bits->second = static_cast<int8_t>(bits->second & ~kTrainingBit);
                if (bits->second == 0) state->playerStates.erase(bits);
            }
            r->__set_TrainPlayerId(-1);
            r->__set_TrainMode(0);
            response.__set_ThisTrainRoom(*r);
            response.__set_PlayersState(state->playerStates);
        });
}

void TrainRoomServices::setRooms(const std::vector<ks::structTrainRoomItem>& rooms) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->rooms = rooms;
}

std::vector<ks::structTrainRoomItem> TrainRoomServices::rooms() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->rooms;
}

void TrainRoomServices::setPlayerStates(const std::map<int32_t, int8_t>& states) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->playerStates = states;
}

void TrainRoomServices::setServerTime(int32_t seconds) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->serverTime = seconds;
}

}  // namespace testserver
