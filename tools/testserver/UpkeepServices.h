// The calls of the overlay's upkeep in a game world: the gift list (1300),
// the month-card status (21000), the camp status (22000), the broadcasts
// (17000), the help pages (90000), the quest view (24000) and, on the login
// host, an account's game users (3003). Constructing one installs every
// answer in the world; the answers share its state, so the object may go
// before the world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "broadcasting_types.h"
#include "getAccountUserList_types.h"
#include "getCampInfos_types.h"
#include "getTasks_types.h"
#include "queryPaymentPlanStatus_types.h"
#include "tools/testserver/GameWorld.h"
#include "userQuest_types.h"

namespace testserver {

class UpkeepServices {
public:
    using Users = std::map<int32_t, kickvale::transport::getAccountUserList::LoginInfo>;

    explicit UpkeepServices(GameWorld& world);

    void setGifts(const std::map<int32_t, kickvale::transport::getTasks::structRewardInfo>& gifts);
    void setMonthCards(
        const std::vector<kickvale::transport::queryPaymentPlanStatus::PaymentPlanStatus>& plans);
    // The whole camp reply but its envelope.
    void setCamp(const kickvale::transport::getCampInfos::Response& camp);
    void setBroadcasts(const std::vector<kickvale::structs::ABroadcasting>& broadcasts);
    // The text of a help page; an unknown page is answered with result 1.
    void setHelpPage(int32_t pageId, const std::string& text);
    void setQuests(const std::vector<kickvale::transport::userQuest::structQuest>& quests);
    // The game users of the account with that GUID; an unknown GUID has none.
    void setAccountUsers(const std::string& guid, const Users& users);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
