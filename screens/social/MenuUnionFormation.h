// The guild team's line-up over the own guild page: the guild's current
// formation with a card on every filled position, the captain, the user's
// favourite formation and how many of the user's players stand in the
// line-up against the guild's limit. Positions and the captain are changed
// through the replace-player screen in guild mode, the favourite through the
// formation catalogue; the cards are drawn again on every entry. It sends no
// call itself.
#pragma once

#include <cstdint>
#include <map>

#include "Player_types.h"
#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

class MenuUnionFormation : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUnionFormation)
    // Shared with the squad's line-up editor.
    static constexpr const char* kLayoutFile = "res/uis/ccbTeamManage.ccbi";
    static constexpr const char* kBoardFile = "res/uis/ccbFormations.ccbi";
    static constexpr const char* kCardFile = "res/uis/ctrls/CtrlPlayerInFormation.ccbi";
    // The tag of the card actor under a position marker.
    static constexpr int kCardTag = 1024;
    // Shown to an ordinary member who presses the captain button.
    static constexpr int kNoCaptainRightText = 477;

    ~MenuUnionFormation() override;

    // ---- Own virtual operations, in slot order ------------------------------
    virtual void onSetPlayer(engine::Ref* sender);
    virtual void onCaption(engine::Ref* sender);
    // The layout's card, remove, reset and detail buttons do nothing here.
    virtual void onSelectPlayer(engine::Ref*, unsigned) {}
    virtual void onRemove(engine::Ref*, unsigned) {}
    virtual void onReset(engine::Ref*, unsigned) {}
    virtual void onDetailInfo(engine::Ref*) {}
    virtual void onFormations(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce*) override {}

    void initMyUnionFormation();
    void setFormationPlayers();
    void creatPlayerInFormation(kickvale::structs::Player& player, int16_t code,
                                engine::Node* marker);
    void updatePlayerCount();
    // The user's own member record takes the id as its favourite formation,
    // and "myFormation" shows its name; nothing is stored without a record.
    void setFavoriteFormation(int id);
    void replacePlayer() {}

    // ---- Read by tests ------------------------------------------------------
    const std::map<int16_t, engine::Node*>& getMarkers() const { return markers_; }
    int getSelectedPosition() const { return selectedPosition_; }

protected:
    MenuUnionFormation() = default;

private:
    // Each marker holds one reference until the screen goes.
    std::map<int16_t, engine::Node*> markers_;
    engine::Node* captionNode_ = nullptr;
    int selectedPosition_ = -1;
};

}  // namespace ferv
