// The entry page of the show-girl vote; its one button leads on to the vote
// list, which takes its place.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuShowGirlVote : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShowGirlVote)
    static constexpr const char* kLayoutFile = "res/uis/ccbShowGirlVote.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;

    virtual void onVote(engine::Ref* sender);

protected:
    MenuShowGirlVote() = default;
};

}  // namespace ferv
