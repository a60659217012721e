// The tactics window of the card battle: one round's tactic runs as an
// animated diagram over the card table, the round's duels stop it one by
// one (the script functions CallFight0 to CallFight2 start them), each duel
// is fought as a card fight, and the round ends on a goal or a failed
// attack. An optional mini-game can add a bonus for the shot.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "GameResult_types.h"
#include "match/BattleStateSteps.h"
#include "match/ScnInGameHeader.h"
#include "match/miniGameBase.h"

namespace QuorvelLib {
class Actor;
class NodeContainer;
}  // namespace QuorvelLib

namespace ferv {

class AClub;
class APlayer;

class ScnTacticsWindow : public ScnInGameHeader, public BattleStateSteps, public MiniGameDelegate {
public:
    QUORVEL_SCENE_CREATE(ScnTacticsWindow)
    static constexpr const char* kLayoutFile = "res/ingames/ccbTacticsWindow.ccbi";
    static constexpr int kNormalFaceTag = 254;
    static constexpr int kMiniFaceTag = 255;
    static constexpr int kCameraHoldTag = 1024;
    // The camera's largest step per frame, in points.
    static constexpr float kCameraStep = 50.f;

    enum State : int {
        PLAYING = 0,
        PREPARE = 10,
        FIGHT = 20,
        PAUSE = 30,
        RESUME = 40,
        KILL_LOSER = 50,
        KILL_WAIT = 60,
        GOAL = 70,
        GOAL_WAIT = 71,
        ATTACK_FAILED = 80,
        ATTACK_FAILED_WAIT = 81,
    };

    ~ScnTacticsWindow() override;

    // ---- Properties, in slot order ----------------------------------------------------
    virtual const std::string& getTacticsId() const { return TacticsId_; }
    virtual void setTacticsId(const std::string& id) { TacticsId_ = id; }
    virtual const std::string& getTacticsName() const { return TacticsName_; }
    virtual void setTacticsName(const std::string& name) { TacticsName_ = name; }
    virtual kickvale::structs::RoundRecord& getRoundRecord() { return RoundRecord_; }
    virtual void setRoundRecord(const kickvale::structs::RoundRecord& r) { RoundRecord_ = r; }
    virtual kickvale::structs::RoundRecord& getLastRecord() { return LastRecord_; }
    virtual void setLastRecord(const kickvale::structs::RoundRecord& r) { LastRecord_ = r; }
    virtual int getFightIndex() const { return FightIndex_; }
    virtual void setFightIndex(int index) { FightIndex_ = index; }
    virtual std::shared_ptr<AClub> getClub_0() const { return Club_0_; }
    virtual void setClub_0(std::shared_ptr<AClub> club) { Club_0_ = std::move(club); }
    virtual std::shared_ptr<AClub> getClub_1() const { return Club_1_; }
    virtual void setClub_1(std::shared_ptr<AClub> club) { Club_1_ = std::move(club); }
    virtual bool getFailed() const { return Failed_; }
    virtual void setFailed(bool failed) { Failed_ = failed; }
    virtual int getStartTime() const { return StartTime_; }
    virtual void setStartTime(int seconds) { StartTime_ = seconds; }
    virtual int getEndTime() const { return EndTime_; }
    virtual void setEndTime(int seconds) { EndTime_ = seconds; }
    virtual bool getPauseTactics() const { return PauseTactics_; }
    virtual void setPauseTactics(bool paused) { PauseTactics_ = paused; }
    virtual int getRound() const { return Round_; }
    virtual void setRound(int round) { Round_ = round; }

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onUpdate(float dt) override;
    void onAnimationComplete(const std::string& name, int sequenceId) override;
    void registerStateSolvers() override;
    void initMachine() override;
    void stepState(int state) override;

    void onMiniGameEnd(int, int) override;
    void onMiniGameFailed() override;
    void onQTE(engine::Ref* sender);

    // A duel of the round starts when both its players exist; otherwise the
    // hit points are redrawn.
    void callFight(int duel);
    // The camera over the diagram: the ball to the anchor's centre, by at
    // most kCameraStep a frame after the first call.
    void updateTactics();
    // The next duel's cards come forward to the duel marks.
    void moveCard();
    void hideCard();
    void finalShowCard(bool leftWon);

    // The hit-point cost of a tactic for the attackers (own filters) or the
    // defenders (the opponent's filters): CostHp over the filled filters.
    static double attackCost(const std::string& tacticsId);
    static double defendCost(const std::string& tacticsId);
    // The mini-game's bonus for a random draw r of 0..99.
    static double miniGameBonus(int r) { return (r * 1000 / 100 + 500) / 100.0; }

    QuorvelLib::Actor* getTacticActor() const { return tactic_; }
    int getShownDuels() const { return shownDuels_; }
    static ScnTacticsWindow* getCurrentTacticsWidow() { return s_current; }

protected:
    ScnTacticsWindow() = default;

private:
    std::shared_ptr<APlayer> duelPlayer(int duel, bool attacker) const;
    AClub* sideClub(int side) const;
    int attackSide() const { return RoundRecord_.AttackClub == 0 ? 0 : 1; }
    void putFaces(int duel, bool attacker);
    void redrawHp(const std::shared_ptr<APlayer>& player);
    void closeWindow();

    std::string TacticsId_;
    std::string TacticsName_;
    kickvale::structs::RoundRecord RoundRecord_;
    kickvale::structs::RoundRecord LastRecord_;
    int FightIndex_ = 0;
    std::shared_ptr<AClub> Club_0_;
    std::shared_ptr<AClub> Club_1_;
    bool Failed_ = false;
    int StartTime_ = 0;
    int EndTime_ = 0;
    bool PauseTactics_ = false;
    int Round_ = 0;

    QuorvelLib::Actor* tactic_ = nullptr;
    // The goal animation that scripts reach; a child of this window.
    QuorvelLib::NodeContainer* resultAnimation_ = nullptr;
    std::map<int, QuorvelLib::Actor*> duelCards_;
    std::shared_ptr<APlayer> shotPlayer_;
    int firstDuel_ = 0;
    int shownDuels_ = 0;
    bool entered_ = false;
    bool actionStarted_ = false;
    bool cameraPlaced_ = false;
    bool closing_ = false;

    static ScnTacticsWindow* s_current;
};

}  // namespace ferv
