// The game-mode hub, drawn over the screen that opened it: the campaign,
// attacks on other clubs, the ladder, cups and guild cups. Every entry asks
// for three small displays (friends ahead in the campaign, the ladder's
// number one, the guild cups' champion) and shows the modes above the user's
// level as locked; a locked mode refuses with a rise-up message that names
// the level needed.
#pragma once

#include <cstdint>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuGameMode : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGameMode)
    static constexpr const char* kLayoutFile = "res/uis/ccbGameModeMenu.ccbi";
    static constexpr const char* kPanelFile = "res/uis/ccbGameModePanel.ccbi";
    static constexpr int kGetFriends = 304;
    static constexpr int kGetReputationNO1 = 312;
    static constexpr int kGetGuildChampionNO1 = 313;

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    // Layout callbacks, in slot order.
    virtual void onPvENormal(engine::Ref* sender);
    virtual void onPVP(engine::Ref* sender);
    virtual void onWorldCup(engine::Ref* sender);
    virtual void onUnionCup(engine::Ref* sender);
    virtual void onLadder(engine::Ref* sender);
    virtual void onOthers(engine::Ref* sender);

    void initGameModeList();
    // The lock displays of cups, ladder and guild cups.
    void checkFunctionOpen();
    void getFriendsPositions(HttpResponce* record);
    void getLadderNo1(HttpResponce* record);
    void getGuildNo1(HttpResponce* record);

protected:
    MenuGameMode() = default;

private:
    // True, after the rise-up message with the limit, when the level is below it.
    bool refuseBelow(int16_t limit, int textId, engine::Ref* sender);
    void showLock(int16_t limit, const char* lockNode, const char* label, const char* button);
};

}  // namespace ferv
