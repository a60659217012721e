/*
 * Serves stored replies: each setter puts data into a State block, and the matching handler copies
 * it into the response. None of these handlers touches the world's own state, and none changes
 * what is stored, so repeated calls give the same answer until a setter runs. One mutex guards the
 * whole block, which lets a test change the data while the world is answering. Only a request for
 * a help page or for an account's users looks at the request; the others send all they hold.
 */
#include "tools/testserver/UpkeepServices.h"

#include <mutex>

#include "getBroadcasting_types.h"
#include "getHelp_types.h"

namespace testserver {

namespace tr = kickvale::transport;

namespace {

// The result of a help page the world does not hold.
constexpr int8_t kUnknownPage = 1;

}  // namespace

// What no setter has filled stays empty, and is answered as an empty list or map, not as a
// refusal; a help page is the exception.
struct UpkeepServices::State {
    std::mutex mutex;
    std::map<int32_t, tr::getTasks::structRewardInfo> gifts;
    std::vector<tr::queryPaymentPlanStatus::PaymentPlanStatus> monthCards;
    tr::getCampInfos::Response camp;
    std::vector<kickvale::structs::ABroadcasting> broadcasts;
    std::map<int32_t, std::string> helpPages;
    std::vector<tr::userQuest::structQuest> quests;
    std::map<std::string, Users> accounts;
};

UpkeepServices::UpkeepServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    // The gift list's script also serves 47, the id the server records for
    // its path.
    for (int32_t service : {47, 1300}) {
        // Both ids get a handler on the same state, so one setGifts call changes the two answers
        // together.
        world.answer<tr::getTasks::Request, tr::getTasks::Response>(
            service, [state](const auto&, auto& response, WorldState&) {
                std::lock_guard<std::mutex> lock(state->mutex);
                response.__set_Tasks(state->gifts);
            });
    }
    world.answer<tr::queryPaymentPlanStatus::Request, tr::queryPaymentPlanStatus::Response>(
        21000, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_StatusList(state->monthCards);
        });
    world.answer<tr::getCampInfos::Request, tr::getCampInfos::Response>(
        22000, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // The assignment replaces the whole response, Result and Message included, so the two
            // setters must come after it; otherwise the values stored with the camp would go out.
            response = state->camp;
            response.__set_Result(0);
            response.__set_Message("");
        });
    world.answer<tr::getBroadcasting::Request, tr::getBroadcasting::Response>(
        17000, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_BroadcastingList(state->broadcasts);
        });
    world.answer<tr::getHelp::Request, tr::getHelp::Response>(
        90000, [state](const auto& request, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto page = state->helpPages.find(request.PageId);
            // A page stored with an empty text is still found and answered without the refusal;
            // only a missing id is refused.
            if (page == state->helpPages.end()) {
                response.__set_Result(kUnknownPage);
                return;
            }
            response.__set_HelpString(page->second);
        });
    world.answer<tr::userQuest::Request, tr::userQuest::Response>(
        24000, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_Quests(state->quests);
        });
    world.answer<tr::getAccountUserList::Request, tr::getAccountUserList::Response>(
        3003, [state](const auto& request, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto account = state->accounts.find(request.GUID);
            // An unknown GUID gets an empty map and no error result, unlike an unknown help page.
            // The lookup uses find, so asking does not add an account.
            response.__set_LoginInfoList(account != state->accounts.end() ? account->second
                                                                          : Users());
        });
}

void UpkeepServices::setGifts(const std::map<int32_t, tr::getTasks::structRewardInfo>& gifts) {
    // Replaces the whole map: gifts from an earlier call that are not in this one are gone.
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->gifts = gifts;
}

void UpkeepServices::setMonthCards(
    const std::vector<tr::queryPaymentPlanStatus::PaymentPlanStatus>& plans) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->monthCards = plans;
}

void UpkeepServices::setCamp(const tr::getCampInfos::Response& camp) {
    // Result and Message may hold anything here, since the handler overwrites both in its reply.
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->camp = camp;
}

void UpkeepServices::setBroadcasts(const std::vector<kickvale::structs::ABroadcasting>& list) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->broadcasts = list;
}

void UpkeepServices::setHelpPage(int32_t pageId, const std::string& text) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Adds or replaces this one page and keeps the others, so several pages take several calls.
    state_->helpPages[pageId] = text;
}

void UpkeepServices::setQuests(const std::vector<tr::userQuest::structQuest>& quests) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->quests = quests;
}

void UpkeepServices::setAccountUsers(const std::string& guid, const Users& users) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Replaces this account's users as a whole and leaves other accounts alone.
    state_->accounts[guid] = users;
}

}  // namespace testserver
