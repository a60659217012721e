// The player list for one position of a formation, or for its captain. For
// now it only opens over its opener and keeps what it was opened for.
#pragma once

#include "Player_types.h"
#include "TeamFormation_types.h"
#include "core/MenuCommon.h"
#include "userteam_types.h"

namespace ferv {

class MenuReplacePlayer : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuReplacePlayer)
    static constexpr const char* kLayoutFile = "res/uis/ccbReplacePlayer.ccbi";

    // Opens the list over the running screen. None of the records is owned;
    // the formation is the opener's and is edited in place.
    static void Show(kickvale::structs::Userteam* team, kickvale::structs::TeamFormation* formation,
                     kickvale::structs::Player* slotPlayer, int position, bool captainMode,
                     bool guildMode);

    bool onInit() override;
    void onBack(engine::Ref* sender) override;

    kickvale::structs::Userteam* getTeam() const { return team_; }
    kickvale::structs::TeamFormation* getFormation() const { return formation_; }
    kickvale::structs::Player* getSlotPlayer() const { return slotPlayer_; }
    int getPosition() const { return position_; }
    bool getCaptainMode() const { return captainMode_; }
    bool getGuildMode() const { return guildMode_; }

protected:
    MenuReplacePlayer() = default;

private:
    kickvale::structs::Userteam* team_ = nullptr;
    kickvale::structs::TeamFormation* formation_ = nullptr;
    kickvale::structs::Player* slotPlayer_ = nullptr;
    int position_ = 0;
    bool captainMode_ = false;
    bool guildMode_ = false;
};

}  // namespace ferv
