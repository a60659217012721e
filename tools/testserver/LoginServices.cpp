/*
 * Supplies the replies the login flow needs to get through its chain of requests. Automatic login,
 * the gambling rates and the tutorial flags come from a shared state that the setters change under
 * its mutex. The remaining handlers do nothing, so the client gets a successful answer with an
 * untouched response. Those capture no state and take no lock.
 */
#include "tools/testserver/LoginServices.h"

#include <mutex>

#include "autoLogin_types.h"
#include "getChapters_types.h"
#include "getGamblingMatchInfo_types.h"
#include "getGamblingMatchs_types.h"
#include "getPvPMatchLog_types.h"
#include "getTaskRewards_types.h"
#include "setTutorialFlags_types.h"
#include "userGamblingTransaction_types.h"

namespace testserver {

namespace tr = kickvale::transport;

struct LoginServices::State {
    std::mutex mutex;
    // Starts at the world's own id, so an automatic login leads to this world unless a test names
    // another server.
    int16_t serverId = GameWorld::kServerId;
    std::string tutorialFlags;
    double softRate = 0.0;
    double hardRate = 0.0;
};

LoginServices::LoginServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::autoLogin::Request, tr::autoLogin::Response>(
        3002, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_ServerId(state->serverId);
            // The token is a fixed constant, so a test can compare what the client sends or stores
            // later with kNewGameToken.
            response.__set_NewGameToken(kNewGameToken);
        });
    // An empty handler still has to be registered: it is what makes the world answer the id. The
    // response keeps the values it was constructed with.
    world.answer<tr::getPvPMatchLog::Request, tr::getPvPMatchLog::Response>(
        600, [](const auto&, auto&, WorldState&) {});
    world.answer<tr::getGamblingMatchs::Request, tr::getGamblingMatchs::Response>(
        8000, [](const auto&, auto&, WorldState&) {});
    world.answer<tr::getGamblingMatchInfo::Request, tr::getGamblingMatchInfo::Response>(
        8001, [](const auto&, auto&, WorldState&) {});
    world.answer<tr::getChapters::Request, tr::getChapters::Response>(
        30, [](const auto&, auto&, WorldState&) {});
    world.answer<tr::getTaskRewards::Request, tr::getTaskRewards::Response>(
        1301, [](const auto&, auto&, WorldState&) {});
    world.answer<tr::userGamblingTransaction::Request, tr::userGamblingTransaction::Response>(
        8006, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Both rates are read under one lock and set together by setGamblingRates, so a reply
            // can't mix an old soft rate with a new hard one. Until then both are 0.
            response.__set_SoftMoneyToGamblingMoneyRate(state->softRate);
            response.__set_HardMoneyToGamblingMoneyRate(state->hardRate);
        });
    world.answer<tr::getTutorialFlags::Request, tr::getTutorialFlags::Response>(
        23000, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_TutorialFlags(state->tutorialFlags);
        });
}

void LoginServices::setLoginServer(int16_t serverId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->serverId = serverId;
}

void LoginServices::setTutorialFlags(const std::string& flags) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->tutorialFlags = flags;
}

void LoginServices::setGamblingRates(double soft, double hard) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->softRate = soft;
    state_->hardRate = hard;
}

}  // namespace testserver
