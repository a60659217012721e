// The player list for one position of a formation, or for its captain,
// drawn over the screen that opened it. For the user's own line-ups a choice
// is written into the opener's formation record and the list closes; for
// the guild formation the user recommends or removes an own player, or
// names the guild team's leader, and the records change only after the
// server agreed. An occupied position goes through the comparison first.
#pragma once

#include <cstdint>
#include <string>

#include "Player_types.h"
#include "TeamFormation_types.h"
#include "core/base/MenuCommon.h"
#include "userteam_types.h"

namespace QuorvelLib {
class Actor;
class ZelkGrid;
}  // namespace QuorvelLib

namespace ferv {

class MenuReplacePlayer : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuReplacePlayer)
    static constexpr const char* kLayoutFile = "res/uis/MenuChangePlayer.ccbi";
    static constexpr const char* kPlayerRowFile = "res/uis/card/CardForFormation.ccbi";
    static constexpr const char* kCaptainRowFile = "res/uis/card/CardForCaption.ccbi";
    static constexpr const char* kTipsFile = "res/uis/ccbPopUpTips.ccbi";
    static constexpr int kRecommendGuildPlayer = 810;
    static constexpr int kSetGuildTeamLeader = 811;
    // The footballer a tutorial step scrolls to and points at.
    static constexpr int kTutorialUniqueId = 1558;
    static constexpr int kLeadSkillSlot = 3;

    // The text and ability type of the line a position code belongs to.
    struct Line {
        int text;
        int abilityType;
    };
    static Line lineOf(int code);
    // Whether the player may be offered for the position: no position holds
    // the card, and no other position holds a card of the same footballer.
    static bool isOffered(const kickvale::structs::Userteam& team,
                          const kickvale::structs::TeamFormation& formation, int position,
                          const kickvale::structs::Player& player);

    // Opens the list over the running screen. None of the records is owned;
    // the formation is the opener's and is edited in place. Nothing without
    // a formation, or when the list cannot be initialised.
    static void Show(kickvale::structs::Userteam* team, kickvale::structs::TeamFormation* formation,
                     kickvale::structs::Player* slotPlayer, int position, bool captainMode,
                     bool guildMode);

    ~MenuReplacePlayer() override;

    // ---- Own operations, in slot order ---------------------------------------
    // The shortcut to the growth hub of the position's player.
    virtual void onUpdate(engine::Ref* sender);
    virtual void onRemove(engine::Ref* sender);
    virtual void onLeadSkill(engine::Ref* sender, unsigned event);
    virtual void onHide(engine::Ref* sender, unsigned event);
    virtual void onSelectPlayer(engine::Ref* sender, unsigned event);
    virtual void onPlayerDetail(engine::Ref* sender, unsigned event);
    virtual void onListDataBind(engine::Ref* sender);
    virtual void removeCaption(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    void initPlayerList();
    // Applies the chosen player; the comparison screen calls it with true.
    void replacePlayer(bool fromCompare);

    kickvale::structs::Userteam* getTeam() const { return team_; }
    kickvale::structs::TeamFormation* getFormation() const { return formation_; }
    kickvale::structs::Player* getSlotPlayer() const { return slotPlayer_; }
    int getPosition() const { return position_; }
    bool getCaptainMode() const { return captainMode_; }
    bool getGuildMode() const { return guildMode_; }
    int getSelectedPlayerId() const { return selectedPlayerId_; }
    QuorvelLib::Actor* getTipsPopup() const { return tipsPopup_; }

protected:
    MenuReplacePlayer() = default;

private:
    QuorvelLib::ZelkGrid* grid() const;
    kickvale::structs::Player* teamPlayer(int playerId) const;
    // The user's guild id; 0 or below when the user has none.
    static int32_t guildId();
    void sendRecommend(bool recommend);
    void onGuildReply(HttpResponce* record, bool leader);
    void popTwice();

    kickvale::structs::Userteam* team_ = nullptr;
    kickvale::structs::TeamFormation* formation_ = nullptr;
    kickvale::structs::Player* slotPlayer_ = nullptr;
    bool slotPlayerOwned_ = false;
    int position_ = 0;
    bool guildMode_ = false;
    bool captainMode_ = false;
    int selectedPlayerId_ = -1;
    bool removing_ = false;
    QuorvelLib::Actor* tipsPopup_ = nullptr;
    bool listBuilt_ = false;
};

}  // namespace ferv
