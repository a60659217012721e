// The skills screen of the current player card, and the skill descriptions
// every screen that shows a card's skills asks it for: what a skill slot
// holds and the effect text of a skill at a level.
//
// The screen shows the card's five slots in two views: the level-up view,
// whose buttons open the level-up confirmation, and the reset view, which
// redraws the skills of every open slot the user has not locked, paid with
// skill lockers first and diamonds for the rest.
//
// Slots: 0 the passive skill, 1 and 2 the active skills, 3 the lead skill,
// 4 the legend skill. Skill ids are read as their low byte, sign-extended,
// wherever they are shown or looked up.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "Player_types.h"
#include "core/base/MenuCommon.h"
#include "screens/squad/SkillUpdateDelegate.h"

namespace ferv {

// The views of the skills screen.
enum TypeState : int32_t {
    TypeStateUpdate = 0,
    TypeStateReset = 1,
};

class MenuUpdateSkill : public MenuCommon, public SkillUpdateDelegate {
public:
    QUORVEL_SCENE_CREATE(MenuUpdateSkill)
    static constexpr const char* kLayoutFile = "res/uis/ccbUpdateSkillFlat.ccbi";
    static constexpr int kSkillReset = 12002;
    static constexpr int kSlotCount = 5;
    // The dialog id of the reset confirmation, and its confirming button.
    static constexpr int kResetDialogGuid = 0;
    static constexpr int kResetButton = 10;
    // Level indexes above this one are the highest level.
    static constexpr int kTopLevelIndex = 8;
    static constexpr float kRefreshDelay = 0.5f;
    static constexpr float kBackFlipSeconds = 0.3f;

    using SkillInfo = std::map<std::string, std::string>;
    using EffectValues = std::map<char, float>;

    // ---- Own operations, in slot order ---------------------------------------
    virtual TypeState getUpdateState() const { return UpdateState_; }
    virtual void setUpdateState(TypeState state) { UpdateState_ = state; }
    virtual int getRefreshUseLockerCount() const { return RefreshUseLockerCount_; }
    virtual void setRefreshUseLockerCount(int count) { RefreshUseLockerCount_ = count; }
    virtual int getRefreshUseHardCount() const { return RefreshUseHardCount_; }
    virtual void setRefreshUseHardCount(int count) { RefreshUseHardCount_ = count; }
    virtual void onHide(engine::Ref* sender, unsigned events);
    // The level-up button of the sender's slot.
    virtual void onUpdate(engine::Ref* sender);
    virtual void onRefresh(engine::Ref* sender);
    virtual void onConfirmRefresh(engine::Ref* sender);
    virtual void onSkillUpdate(engine::Ref* sender);
    virtual void onSkill(engine::Ref* sender, unsigned events);
    virtual void onLock(engine::Ref* sender);
    virtual void onUnlock(engine::Ref* sender);
    void updateSkill(engine::Node* sender, int slot) override;

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

    bool isSlotLocked(int slot) const { return validSlot(slot) && locked_[slot]; }
    bool isSlotOpen(int slot) const { return validSlot(slot) && open_[slot]; }

    // "locked" ("true" or "false"); for an open slot holding a skill the
    // catalogue knows also "id", "level" (0-based), "desc", "oridesc",
    // "name", "namelevel" and "rank". A slot the global values give no
    // unlock rank for is closed.
    static SkillInfo getSkillInfo(kickvale::structs::Player& player, int slot);
    // The skill's description at the level with its placeholders ($a, $d,
    // $c, $k, $b, $r, $v, $p) filled in and "|" as line breaks; kind is the
    // slot. The eight values also go to values when given. An unknown skill
    // or kind gives "" and values of 0; a level past the skill's values takes
    // the last one. The player is not read.
    static std::string getSkillEffectString(kickvale::structs::Player& player, int kind,
                                            int skillId, int levelIndex, EffectValues* values);
    // The id a skill entry is printed and looked up by: the low byte of its
    // Id, sign-extended, so 200 is the catalogue's -56.
    static int catalogueSkillId(int id);
    // "<name> Lv.<level>", the level as given.
    static std::string getNameWithLevel(const char* name, int level);

protected:
    MenuUpdateSkill() = default;

private:
    static bool validSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    // The slot a slot button or skill node names by its tag; -1 for none.
    static int slotOf(engine::Ref* sender);
    static std::string slotControl(const char* format, int slot);

    void switchState(TypeState view);
    void refreshSkills();
    void checkButtonState(int slot, int levelIndex);
    void checkButtonEnabled();
    void updateLockerState();
    void updateResetCost();
    void showSkillSoul();
    void playSlotEffect(int slot);
    void onSkillsReset(HttpResponce* record);
    void sendReset();
    void popWithFlip();

    TypeState UpdateState_ = TypeStateUpdate;
    int RefreshUseLockerCount_ = 0;
    int RefreshUseHardCount_ = 0;
    std::array<bool, kSlotCount> locked_{};
    std::array<bool, kSlotCount> open_{};
};

}  // namespace ferv
