// The line-up editor: a pitch with a dock per position of the formation being
// edited, a draggable card for each placed player, the captain and the
// strength of the line-up; besides, the automatic line-up that fills the
// positions from the user's team. The editor works on a copy of one formation
// of the user's team (kind 0) or of the cup line-up (kind 1) and uploads it
// before the user moves on; the client state keeps the copy only after the
// server accepted it.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "TeamFormation_types.h"
#include "core/base/MenuCommon.h"
#include "userteam_types.h"

namespace QuorvelLib {
class Actor;
class ZelkDockable;
class ZelkDraggable;
}  // namespace QuorvelLib

namespace ferv {

// Candidates of one line: (PlayerId, score), highest score first.
using PlayerCandidates = std::list<std::pair<int, double>>;

// Inserts before the first candidate with a strictly lower score, so equal
// scores keep the order in which they came.
void insertPlayer(PlayerCandidates& candidates, std::pair<int, double>& entry);
// Fewer candidates first.
bool posSortMothed(std::pair<int, int> a, std::pair<int, int> b);

// The four line scores of a player. The factors are the single-precision
// constants widened to double, as the game has always scored its players.
struct LineScores {
    double keeper = 0;
    double back = 0;
    double middle = 0;
    double front = 0;
};
LineScores lineScoresOf(const kickvale::structs::Player& player);
// The line list and the spare list of a position code; both empty for a code
// outside the pitch's table.
const char* lineListOf(int code);
const char* spareListOf(int code);

class MenuFormation : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFormation)
    static constexpr const char* kLayoutFile = "res/uis/ccbTeamManage.ccbi";
    static constexpr const char* kPitchFile = "res/uis/ccbFormations.ccbi";
    static constexpr const char* kCardFile = "res/uis/ccbDraggableCard.ccbi";
    static constexpr const char* kCardInfoFile = "res/uis/ctrls/CtrlPlayerInFormation.ccbi";
    static constexpr int kUpdateFormation = 46;
    static constexpr int kIncompleteText = 196;
    static constexpr int kNoCaptainText = 197;
    static constexpr int kAutoSetTitleText = 193;
    static constexpr int kAutoSetMessageText = 194;
    // The only position that takes a drop while a tutorial runs.
    static constexpr int kTutorialPosition = 100;

    // Editing allowed; openers set it, with the formation kind, before create().
    static bool s_isEnableEditing;

    ~MenuFormation() override;

    // ---- Own virtual operations, in slot order ----------------------------------
    virtual void onBackWithCheck(engine::Ref* sender);
    virtual void onTeamWithCheck(engine::Ref* sender);
    virtual void onTeam(engine::Ref* sender);
    virtual void onSetPlayer(engine::Ref* sender);
    virtual void onCaption(engine::Ref* sender);
    virtual void onSwitchInfo(engine::Ref* sender);
    virtual void onPopupTraining(engine::Ref* sender);
    virtual void onGotoTraining(engine::Ref*) {}
    virtual void onReplacePlayerMenu(engine::Ref* sender);
    virtual void onReplaceCaptionMenu(engine::Ref* sender);
    virtual void onFormations(engine::Ref* sender, unsigned event);
    virtual void onDragPlayerSelected(engine::Ref* sender);
    virtual void onDragPlayerReleased(engine::Ref* sender);
    virtual void onDragPlayerDragged(engine::Ref* sender);
    virtual void onAutoSetFormation(engine::Ref* sender);
    virtual void onAutoSetFormationConfirm(engine::Ref* sender);
    virtual void uploadingFormationToServer(engine::Ref* sender);
    virtual void changeFormation(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onBack(engine::Ref* sender) override;
    void onUpdate(float) override {}
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;
    void registerCallBackFuncs() override;

    // The catalogue's choice.
    void onSelectFormation(int formationId);

    // ---- Automatic line-up ----------------------------------------------------
    // With reset every position of the template is refilled, otherwise only
    // the empty ones.
    void autoSetFormation(kickvale::structs::Userteam& userTeam,
                          kickvale::structs::TeamFormation& formation, bool reset);
    bool choosePlayer(int code, kickvale::structs::TeamFormation& formation,
                      PlayerCandidates& candidates, std::map<int, int>& used);
    void autoSetCaption(kickvale::structs::Userteam& userTeam,
                        kickvale::structs::TeamFormation& formation);

    // ---- What the screen shows and holds ------------------------------------------
    kickvale::structs::TeamFormation& getEditFormation() { return editFormation_; }
    int getCurrentFormationId() const { return currentFormationId_; }
    int getSelectedPosition() const { return selectedPosition_; }
    bool getIdChanged() const { return idChanged_; }
    bool getContentsChanged() const { return contentsChanged_; }
    const std::map<int16_t, QuorvelLib::ZelkDockable*>& getDocks() const { return docks_; }
    QuorvelLib::Actor* getFormationsActor() const { return formationsActor_; }
    // The card docked at the position, or null.
    QuorvelLib::ZelkDraggable* cardAt(int code) const;
    void updateTeamStrength();

protected:
    MenuFormation();

private:
    using Act = void (MenuFormation::*)(engine::Ref*);

    static kickvale::structs::Player* teamPlayer(int64_t value);
    static QuorvelLib::Actor* infoActorOf(QuorvelLib::ZelkDraggable* card);

    void initFormations();
    void setCurFormation();
    void setFormationPlayers();
    void creatDraggable(int playerId, int code, QuorvelLib::ZelkDockable* dock);
    void drawCardFace(QuorvelLib::ZelkDraggable* card, kickvale::structs::Player& player, int code);
    void drawCaptain(kickvale::structs::Player& player);
    void switchShowInfo(QuorvelLib::Actor* actor, kickvale::structs::Player& player);
    void playFit(QuorvelLib::ZelkDraggable* card, kickvale::structs::Player* player, int code);
    bool isCurFormationChanged() const;
    bool isCurFormationIdChanged() const;
    bool anyVisibleDockEmpty() const;
    void saveThenAct(Act act);
    void checkUnfinishedFormation();
    void runAfterUpload(engine::Ref* sender);
    void continueAfterBox(engine::Ref* sender);
    void showOpenDock(int code, QuorvelLib::ZelkDockable* dock);

    QuorvelLib::Actor* formationsActor_ = nullptr;
    QuorvelLib::ZelkDockable* homeDock_ = nullptr;
    std::map<int16_t, std::string> formationNames_;
    std::map<int16_t, QuorvelLib::ZelkDockable*> docks_;
    int16_t selectedPosition_ = -1;
    engine::Node* captainNode_ = nullptr;
    int16_t currentFormationId_ = -1;
    int16_t pendingFormationId_ = -1;
    bool idChanged_ = false;
    kickvale::structs::TeamFormation editFormation_;
    bool contentsChanged_ = false;
    std::map<int32_t, kickvale::structs::TeamFormation>& formationsInUse_;
    int32_t& currentIdInUse_;
    Act afterUpload_ = nullptr;
    // The pending move waits for the message of a refused upload to close.
    bool actOnReturn_ = false;
    float maxDragDistance_ = 0;
};

}  // namespace ferv
