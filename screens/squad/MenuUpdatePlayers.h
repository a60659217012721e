// The player picker of the growth screens: a grid of every card of the
// user's team with its marks (in a line-up, in a training room, locked) and
// one of three info lines below it. It asks for the player states first and
// shows the grid however that call ends; a tapped card enters the growth
// screens, and every return rebuilds the grid with what they changed.
#pragma once

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class ZelkItem;
}

namespace ferv {

class MenuUpdatePlayers : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUpdatePlayers)
    static constexpr const char* kLayoutFile = "res/uis/ccbPlayerGrid.ccbi";
    static constexpr const char* kRowFile = "res/uis/card/CardInStorage.ccbi";
    static constexpr int kGetPlayerStates = 21;
    static constexpr int kColumns = 5;
    static constexpr int kInfoModes = 3;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onCardPlayer(engine::Ref* sender, unsigned event);
    virtual void onListDataBind(engine::Ref* sender);
    virtual void onSwitchInfo(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    bool getStatesLoaded() const { return statesLoaded_; }
    int getLastPlayerId() const { return lastPlayerId_; }
    int getInfoMode() const { return infoMode_; }

protected:
    MenuUpdatePlayers() = default;

private:
    void buildGrid();
    void fillInfo(QuorvelLib::ZelkItem* cell, int playerId);

    bool statesLoaded_ = false;
    int lastPlayerId_ = -1;
    int infoMode_ = 0;
};

}  // namespace ferv
