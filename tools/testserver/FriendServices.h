// The friends club's calls in a game world: search (300), friend requests
// (301 to 303), help calls and their waiting time (305, 306), boosters and
// their purchase (307, 308), friends calling for help and boosting them
// (309, 310), deleting a friend (311), recommendations (9000) and the
// invitations (20000 on the login host, 20001, 20002). Each answers with the
// reply set last, as it stands; the friends list itself (304) is the
// world's. Constructing one installs the answers in the world; the answers
// share its state, so the object may go before the world does. A scripted
// reply in front still wins.
#pragma once

#include <memory>

#include "boostFriend_types.h"
#include "buySlot_types.h"
#include "callHelp_types.h"
#include "claimInvitationRewards_types.h"
#include "deleteFriend_types.h"
#include "getBoosters_types.h"
#include "getFriendRequests_types.h"
#include "getFriendsCallingHelp_types.h"
#include "inputInvitationCode_types.h"
#include "queryInvitationStatus_types.h"
#include "recommendFriends_types.h"
#include "requestFriend_types.h"
#include "responceFriend_types.h"
#include "searchFriends_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class FriendServices {
public:
    explicit FriendServices(GameWorld& world);

    void setSearch(const kickvale::transport::searchFriends::Response& reply);
    void setRequest(const kickvale::transport::requestFriend::Response& reply);
    void setResponce(const kickvale::transport::responceFriend::Response& reply);
    void setRequests(const kickvale::transport::getFriendRequests::Response& reply);
    void setCallHelp(const kickvale::transport::callHelp::Response& reply);
    void setRemainTime(const kickvale::transport::callHelp::Response& reply);
    void setBoosters(const kickvale::transport::getBoosters::Response& reply);
    void setBuySlot(const kickvale::transport::buySlot::Response& reply);
    void setCallingHelp(const kickvale::transport::getFriendsCallingHelp::Response& reply);
    void setBoost(const kickvale::transport::boostFriend::Response& reply);
    void setDelete(const kickvale::transport::deleteFriend::Response& reply);
    void setRecommended(const kickvale::transport::recommendFriends::Response& reply);
    void setStatus(const kickvale::transport::queryInvitationStatus::Response& reply);
    void setInputCode(const kickvale::transport::inputInvitationCode::Response& reply);
    void setClaim(const kickvale::transport::claimInvitationRewards::Response& reply);

    // The replies; shared with the answers.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace testserver
