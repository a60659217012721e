// The shared frame of the growth screens of one player card: the tab bar of
// the five modes with the user level each needs, the card being improved,
// the shortcuts to the form and skill screens, and the one entry through
// which every other screen opens the right growth screen for a card.
#pragma once

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class Actor;
class ZelkCheckBox;
}  // namespace QuorvelLib

namespace ferv {

class MenuPlayerUpdate : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuPlayerUpdate)
    static constexpr const char* kLayoutFile = "res/uis/ccbPlayerUpdate.ccbi";
    static constexpr int kModeCount = 5;
    // Text of every level gate: one whole number, the level needed.
    static constexpr int kLevelText = 1469;
    // Entering at all, the form shortcut and the skill shortcut need a user
    // level above these.
    static constexpr int kEnterLevel = 2;
    static constexpr int kStateLevel = 9;
    static constexpr int kSkillLevel = 11;

    // Opens the growth screen for the card: the mode a pending tutorial step
    // asks for, else training with cards. The caller only receives the level
    // message and may be null.
    static void EnterPlayerUpdateMenu(MenuCommon* caller, int playerId);
    // The user level a mode needs (greater than); -1 for a mode without one.
    static int levelNeeded(int mode);
    // The mode's screen made in two phases with the card and the mode set;
    // null for a mode outside 0 to 4 or a screen that fails to initialise.
    static MenuPlayerUpdate* createModeScreen(int mode, int playerId);

    // ---- Own operations, in slot order ---------------------------------------
    virtual int getPlayerId() const { return playerId_; }
    virtual void setPlayerId(int id) { playerId_ = id; }
    virtual int getCurMode() const { return curMode_; }
    virtual void setCurMode(int mode) { curMode_ = mode; }
    virtual void onMode(engine::Ref* sender);
    virtual void onUpdateSkill(engine::Ref* sender);
    virtual void onState(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onBack(engine::Ref* sender) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    QuorvelLib::Actor* getContentActor() const { return contentActor_; }
    QuorvelLib::ZelkCheckBox* getCurrentTab() const { return currentTab_; }

protected:
    MenuPlayerUpdate() = default;

    // Hangs the mode's own content under "nodeContent"; the subclasses call it.
    void setContentActor(QuorvelLib::Actor* actor);
    // Whether the user's level passes the gate; shows its message on the
    // screen when not.
    static bool passesGate(MenuCommon* screen, int levelAbove);

private:
    int playerId_ = -1;
    int curMode_ = 0;
    // Children of the layout; not owned.
    QuorvelLib::Actor* contentActor_ = nullptr;
    QuorvelLib::ZelkCheckBox* currentTab_ = nullptr;
};

}  // namespace ferv
