// The add-friend popup over the friends club: the user searches users by
// name or id and asks those found to be friends.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuAddFriend : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuAddFriend)
    static constexpr const char* kLayoutFile = "res/uis/ccbAddFriend.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlSearchFrienditem.ccbi";
    static constexpr int kSearchFriends = 300;
    static constexpr int kRequestFriend = 301;
    static constexpr int kBlankSearchText = 58;
    static constexpr int kMaxSearchLength = 32;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onSearch(engine::Ref* sender);
    virtual void onClose(engine::Ref* sender, unsigned event);
    virtual void onAdd(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    // The return key searches.
    void editBoxReturn(engine::TextInputBox* box) override;

protected:
    MenuAddFriend() = default;
};

}  // namespace ferv
