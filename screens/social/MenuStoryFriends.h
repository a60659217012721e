// A popup grid of friends who share a place with the user (a chapter, a
// stage, a cup). Choosing one opens that friend's profile.
#pragma once

#include <vector>

#include "core/base/MenuCommon.h"
#include "userBriefInfo_types.h"

namespace ferv {

class MenuStoryFriends : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuStoryFriends)
    static constexpr const char* kLayoutFile = "res/uis/ccbStoryFriends.ccbi";
    static constexpr const char* kCellFile = "res/uis/ctrls/CtrlStoryFriendItem.ccbi";
    static constexpr int kColumns = 3;
    static constexpr int kVisibleRows = 3;

    // The openers' rule: several friends open the grid, one opens the
    // profile directly, none opens nothing.
    static void openFriends(const std::vector<kickvale::structs::structUserBriefBase>& friends);
    // Fills the friend nodes of a chapter row or stage button: hidden
    // without friends; else the select button with the tag, the floating
    // pictures and the count (several) or the name (one).
    static void showFriendNodes(QuorvelLib::NodeContainer* holder,
                                const std::vector<kickvale::structs::structUserBriefBase>& friends,
                                int tag);

    // ---- Own virtual operations, in slot order ----------------------------
    virtual std::vector<kickvale::structs::structUserBriefBase>& getFriends() { return friends_; }
    virtual void setFriends(const std::vector<kickvale::structs::structUserBriefBase>& friends) {
        friends_ = friends;
    }
    void onBack(engine::Ref* sender) override;
    virtual void onSelect(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    // onInit for a screen made with create_noinit; false when it fails.
    bool doinit() { return onInit(); }

protected:
    MenuStoryFriends() = default;

private:
    std::vector<kickvale::structs::structUserBriefBase> friends_;
};

}  // namespace ferv
