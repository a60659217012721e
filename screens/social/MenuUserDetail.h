// Another user's public profile over the screen that opened it: name,
// level, fans, coins, the guild, the avatar and the line-up as small
// floating cards. The user is the client state's current user brief; one's
// own profile comes from the client state, anyone else's line-up from the
// server.
#pragma once

#include <cstdint>
#include <map>

#include "core/base/MenuCommon.h"
#include "userBriefInfo_types.h"

namespace ferv {

class MenuUserDetail : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUserDetail)
    static constexpr const char* kLayoutFile = "res/uis/ccbUserInfoDetail.ccbi";
    static constexpr const char* kFormationFile = "res/uis/ctrls/CtrlTeamFormation.ccbi";
    static constexpr int kGetUserBriefPlayers = 900;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onOpened(engine::Node* node);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void initCards(int formationId,
                   std::map<int16_t, kickvale::structs::structPlayerBrief>& players);
    // The cards on the board.
    engine::Node* getCardLayer() const;

protected:
    MenuUserDetail() = default;

private:
    void drawCard(int positionCode, kickvale::structs::Player& player);
    void showFormationName(int formationId);
};

}  // namespace ferv
