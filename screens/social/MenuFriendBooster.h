// The friends club: friends calling for help, friends, requests, boosters
// and invitations. This form holds its layout, the two counts the home
// screen hands over and the way back; the tabs come with their own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuFriendBooster : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFriendBooster)
    static constexpr const char* kLayoutFile = "res/uis/ccbFriendsClub.ccbi";

    // Set between create_noinit() and the initialisation.
    void setFriendCallHelpCount(int count) { friendCallHelpCount_ = count; }
    int getFriendCallHelpCount() const { return friendCallHelpCount_; }
    void setFriendRequestCount(int count) { friendRequestCount_ = count; }
    int getFriendRequestCount() const { return friendRequestCount_; }

    // Fails when the layout cannot be read: the club has nothing to show.
    bool onInit() override;

protected:
    MenuFriendBooster() = default;

private:
    int friendCallHelpCount_ = 0;
    int friendRequestCount_ = 0;
};

}  // namespace ferv
