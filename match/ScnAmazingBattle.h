// The battle scene: plays back one match that the game server computed. Both
// squads stand as cards on a scrolling pitch, and every round of the match
// record runs the Lua command lines of its tactic, one line per step of the
// scene's state machine; the lines call back into the scene through the
// script functions. The scene owns the round loop, the timing of the lines,
// the score, the clock, the speed and skip buttons, and the hand-on to the
// penalty, end or replay-end screen when the last round is over.
//
// One battle runs at a time, s_currentAmazingBattle; the script functions and
// the overlay's skip reach it there. The state handlers live in
// ScnAmazingBattleStates.cpp, a round's set-up and its lines' runs in
// ScnAmazingBattleRound.cpp, the actions the lines call in
// ScnAmazingBattleActions.cpp (points, cards), ScnAmazingBattleBall.cpp (the
// ball's flights) and ScnAmazingBattleDuel.cpp (duel panels), the camera and
// the per-frame upkeep in ScnAmazingBattleView.cpp.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GameResult_types.h"
#include "match/ActorSpares.h"
#include "match/BattlePoints.h"
#include "match/BattleSlots.h"
#include "match/BattleStateSteps.h"
#include "match/ScnInGameHeader.h"
#include "userteam_types.h"

namespace engine {
class ActionInterval;
}  // namespace engine

namespace QuorvelLib {
class Actor;
class Variant;
class ZelkLEDNumber;
}  // namespace QuorvelLib

namespace ferv {

class AClub;
class APlayer;

class ScnAmazingBattle : public ScnInGameHeader, public BattleStateSteps {
public:
    QUORVEL_SCENE_CREATE(ScnAmazingBattle)
    static constexpr const char* kLayoutFile = "res/ingames/ccbBattle.ccbi";
    static constexpr const char* kTopBarFile = "res/ingames/ccbIngameTopBar.ccbi";
    static constexpr const char* kCoachFile = "res/ingames/ccbCoach.ccbi";
    static constexpr const char* kRoundPanelFile = "res/ingames/ccbRoundInterval.ccbi";
    static constexpr const char* kBallFile = "res/ingames/ccbBall.ccbi";
    static constexpr const char* kRefereeFile = "res/animations/ccbRef.ccbi";
    static constexpr const char* kLeaderFile = "res/animations/anmLeader.ccbi";
    static constexpr const char* kGoalFile = "res/animations/anmGoal.ccbi";
    static constexpr const char* kNameEffectFile = "res/ingames/ccbNameEffect.ccbi";
    static constexpr const char* kBreakEffectFile = "res/animations/anmAmsEndBreak000.ccbi";
    static constexpr const char* kShotEffectFile = "res/animations/anmAmsShoot000.ccbi";
    static constexpr const char* kGoalDigitsImage = "res/images/ingameui/02.png";
    static constexpr const char* kRoundNumberFolder = "res/images/ingameui";
    static constexpr const char* kSpeedIconFolder = "res/images/resui/icon";
    static constexpr const char* kBattleMusic = "res/sounds/battle.mp3";
    static constexpr const char* kMenuMusic = "res/sounds/mainmenu.mp3";

    // The ball's key in the card registry.
    static constexpr int kBallId = -10240;
    // Action tags, and node tags with the same numbers.
    static constexpr int kLandMoveTag = 1024;
    // The captain's jump; the node tag of the round cards and the ball.
    static constexpr int kRoundTag = 1025;
    // The ball's fade-in; the node tag of a card placed by randomPlayer.
    static constexpr int kFadeInTag = 1026;
    // A card's run; the node tag of a knocked-out card.
    static constexpr int kRunTag = 1027;
    static constexpr int kBallFlightTag = 1028;
    static constexpr int kFocusTag = 1029;
    // The node tag of the defending club's cards during a round.
    static constexpr int kDefenderTag = -1;

    static constexpr float kGoalHpLength = 385.f;
    // Speed steps at most, and the rounds a match needs to offer them.
    static constexpr int kMaxSpeedSteps = 4;
    static constexpr int kSpeedRounds = 10;
    static constexpr int kSpeedIconBase = 30069;
    // Texts: the round label before the first round, and "round %d".
    static constexpr int kRoundText = 33;
    static constexpr int kRoundNumberText = 38;

    enum State : int {
        GAME_COACH_LUANRU = 30,
        GAME_COACH_LUANRU_WAITING = 31,
        GAME_STEP_ACTION = 40,
        GAME_STEP_ACTION_WAITING = 41,
        GAME_ROUND_CLOSE = 60,
        GAME_ROUND_CLOSE_WAITING = 61,
        GAME_GOAL = 70,
        GAME_GOAL_WATING = 71,
        GAME_MATCH_END = 80,
        GAME_MATCH_END_WAITING = 81,
        GAME_ATTACKEND = 82,
        GAME_ATTACKEND_WAITING = 83,
        GAME_LEFT_FADEIN = 90,
        GAME_LEFT_FADEIN_WAITING = 91,
        GAME_LAND_TO_RIGHT = 92,
        GAME_LAND_TO_RIGHT_WAITING = 93,
        GAME_RIGHT_FADEIN = 94,
        GAME_RIGHT_FADEIN_WAITING = 95,
        GAME_CENTER_LAND = 96,
        GAME_CENTER_LAND_WAITING = 97,
        GAME_REF_START = 98,
        GAME_REF_START_WAITING = 99,
        GAME_LEADER_SKILL_0 = 100,
        GAME_LEADER_SKILL_0_WAITING = 101,
        GAME_LEADER_SKILL_1 = 102,
        GAME_LEADER_SKILL_1_WAITING = 103,
        GAME_LAND_TO_BATTLE = 104,
        GAME_LAND_TO_BATTLE_WAITING = 105,
        GAME_PLAYER_FADE_OUT = 106,
        GAME_PLAYER_FADE_OUT_WAITING = 107,
        GAME_SKIP = 1000,
        // Where the machine rests once the next screen was pushed.
        GAME_HANDED_ON = 1001,
    };

    enum class LandView { Left, Right, Centre };

    ~ScnAmazingBattle() override;

    // ---- Properties, in slot order ---------------------------------------------
    virtual kickvale::structs::GameResult& getGameResult() { return GameResult_; }
    virtual void setGameResult(const kickvale::structs::GameResult& result) {
        GameResult_ = result;
    }
    virtual std::shared_ptr<AClub> getClub_0() const { return Club_0_; }
    virtual void setClub_0(std::shared_ptr<AClub> club) { Club_0_ = std::move(club); }
    virtual std::shared_ptr<AClub> getClub_1() const { return Club_1_; }
    virtual void setClub_1(std::shared_ptr<AClub> club) { Club_1_ = std::move(club); }
    // How long the current command line waits before the next one runs.
    virtual float getStepWaitingTime() const { return StepWaitingTime_; }
    virtual void setStepWaitingTime(float seconds) { StepWaitingTime_ = seconds; }
    // The round being played; -1 from the end of the introduction until the
    // first round starts.
    virtual int getRoundIndex() const { return RoundIndex_; }
    virtual void setRoundIndex(int index) { RoundIndex_ = index; }
    virtual int getScore0() const { return Score0_; }
    virtual void setScore0(int score) { Score0_ = score; }
    virtual int getScore1() const { return Score1_; }
    virtual void setScore1(int score) { Score1_ = score; }
    // The speed step, 0 to 3; applySpeed puts it into effect.
    virtual int getAnimSpeed() const { return AnimSpeed_; }
    virtual void setAnimSpeed(int step) { AnimSpeed_ = step; }
    // While set the state machine stands still.
    virtual bool getPauseBattle() const { return PauseBattle_; }
    virtual void setPauseBattle(bool paused) { PauseBattle_ = paused; }

    void registerStateSolvers() override;
    void initMachine() override;
    void stepState(int state) override;

    // ---- Layout callbacks ----------------------------------------------------------
    virtual void onSkip(engine::Ref* sender);
    virtual void onSpeed(engine::Ref* sender);
    // A timeline callback of the goal animation.
    virtual void onChangeScore(engine::Node* sender);

    // ---- Scene hooks -----------------------------------------------------------------
    // Makes this the running battle.
    bool setInitParams() override;
    // False, logged, when the layout lacks its pitch.
    bool onInit() override;
    void registerCallBackFuncs() override;
    void onUpdate(float dt) override;

    // The battle of two clubs and a match record, made with the two-phase
    // creation; null, with one log line, when it cannot be initialised.
    // The screen that follows a played match: the penalty screen when a
    // penalty score is set, else the end screen, or the replay's end screen
    // for a replay (which ends the replay mode).
    static QuorvelLib::Scene* createEndScreen(const kickvale::structs::GameResult& result);

    static ScnAmazingBattle* createBattle(std::shared_ptr<AClub> club0,
                                          std::shared_ptr<AClub> club1,
                                          const kickvale::structs::GameResult& result);

    // Ends the playback at once: the overlay shows the record's final score
    // and time, and the machine goes to the skip state. Nothing once the
    // next screen was pushed.
    void skip();
    bool getSkipped() const { return skipped_; }
    // The skip rule: the overlay's skip flag, then a replay, a VIP row with
    // five speed steps or more, or enough rounds played for the match mode.
    static bool isSkipAllowed();
    // The overlay's speed flag and at least ten rounds.
    bool isSpeedAllowed() const;
    // Time scale AnimSpeed + 1 for the client state and the engine, and the
    // speed button's icon.
    void applySpeed();

    // ---- The pitch ---------------------------------------------------------------------
    void moveLand(LandView view, float seconds);
    // Moves the camera onto the ball over t; nothing without a ball or while
    // a focus move runs.
    void focusBall(float seconds);
    // The name of a card's spot: the side digit and the position code, with
    // "N" for an extra slot whose centre position the formation lacks.
    static std::string cardSpotName(int side, int code,
                                    const kickvale::structs::TeamFormation& formation);

    // ---- Actions the command lines call (script functions of the same names) ----------
    // Line timing and state switches.
    void checkPlayer(const char* card, int lines);
    void showGoalEffect();
    void nextRound();
    void attackEnd();
    // Queries of the round.
    bool win(int slot);
    bool goal(int slot);
    bool isPlayerExist(const char* card);
    // The card becomes the ball holder.
    void catchBall(const char* card);
    // The skill show's hold on the line timing: with animations on, a round
    // card's show keeps the next line waiting at least 1.5 s.
    void doAnim(const char* card);
    // The pitch moves: named points, card runs and shows, the ball's flights
    // and the duel panels. Names that are no round card change nothing.
    void regPoint(const char* name, int code);
    void regPoint2(const char* name, const char* from, const char* to, float percent);
    void movePlayer(const char* card, const char* point, float seconds);
    void doResultAnim(int slot);
    void kill(const char* card);
    void passBall(const char* point, float seconds);
    void longPassBall(const char* point, float seconds);
    void longPassBallFall(const char* point, float seconds);
    void ballAnim(const char* timeline);
    void headShoot(const char* point, float delay, float seconds);
    void saveBall(const char* card, const char* side, float delay);
    void playerAnim(const char* card, const char* timeline);
    void playerAnim2(const char* card, const char* timeline, int times);
    void shoot(const char* point, float delay, float seconds);
    void pausePlayer(const char* card);
    void resumePlayer(const char* card);
    void moveBall(const char* point, float seconds);
    void moveBall2(const char* point, float seconds, float delay);
    void pauseBall();
    void resumeBall();
    void gotoBall(const char* card, float seconds, float dx);
    void handBall();
    void throwBall(const char* point, float seconds, float delay);
    void freeKickShoot(const char* point, float delay, float seconds);
    void randomPlayer(int index, const char* point, float dx, float dy);
    void goalBall();
    void moveHead(int slot);

    // ---- What the scene holds (registries by the names the lines use) -----------------
    QuorvelLib::Actor* getCard(int playerId) const;
    // A round card by its slot, "A0" to "A2" and "D0" to "D2"; null for any
    // other name or a slot the round leaves empty.
    QuorvelLib::Actor* getRoundCard(std::string_view name) const;
    // A head card of the duel panel, "l0" to "l2" and "r0" to "r2".
    QuorvelLib::Actor* getHeadCard(std::string_view name) const;
    const std::map<int, QuorvelLib::Actor*>& getSideCards(int side) const {
        return side == 0 ? leftCards_ : rightCards_;
    }
    const std::vector<QuorvelLib::Actor*>& getPitchItems() const { return items_; }
    const std::vector<QuorvelLib::Actor*>& getBystanders() const { return bystanders_; }
    // The name of the player in a round slot; empty when the slot is empty.
    const std::string& getRoundPlayerName(std::string_view slot) const;
    QuorvelLib::Actor* getBall() const { return ball_; }
    QuorvelLib::Actor* getBallHolder() const { return holder_; }
    QuorvelLib::Actor* getTopBar() const { return topBar_; }
    QuorvelLib::Actor* getLand() const { return land_; }
    // The round being played; null outside a round.
    const kickvale::structs::RoundRecord* getCurrentRound() const;
    bool isLeftAttack() const { return leftAttacks_; }
    const std::string& getTacticName() const { return tacticName_; }
    std::size_t getCommandLineCount() const { return lineCount_; }
    int getNextLineIndex() const { return nextLine_; }
    // A point the round's lines named; a name not registered reads as (0, 0).
    engine::Vec2 getPoint(std::string_view name) const;

    // The duel bars' lengths after a duel of powers a and b: the stronger
    // side's margin over the weaker one, out of 94.
    static std::pair<int, int> duelBarLengths(int attack, int defend);
    // The goal HP bar after a shot on a keeper with that HP, and the time the
    // goal's marker goes when the shot scores.
    struct GoalHpDrop {
        float length = 0.f;
        float markerTime = 0.f;
    };
    static GoalHpDrop goalHpDrop(float length, double keeperHp, float delay);
    // The legend card's effect text for a legend type "kind:value"; the bare
    // type when it has no ':', the kind for an unknown kind.
    static std::string legendEffectText(const std::string& legendType);
    // The skill show's label: the skill's name and the player's level of it;
    // empty for a skill the catalogue lacks.
    std::string skillNameText(int skillId, APlayer* player, bool rightSide) const;
    // The arrows of the left and right properties in a duel.
    static std::pair<const char*, const char*> propertyArrows(int left, int right);

    static ScnAmazingBattle* s_currentAmazingBattle;

protected:
    ScnAmazingBattle() = default;

private:
    // ---- State handlers (ScnAmazingBattleStates.cpp) ----
    void solver_update_GAME_LEFT_FADEIN();
    void solver_update_GAME_LEFT_FADEIN_WAITING();
    void solver_update_GAME_LEADER_SKILL_0();
    void solver_update_GAME_LEADER_SKILL_0_WAITING();
    void solver_update_GAME_LAND_TO_RIGHT();
    void solver_update_GAME_LAND_TO_RIGHT_WAITING();
    void solver_update_GAME_RIGHT_FADEIN();
    void solver_update_GAME_RIGHT_FADEIN_WAITING();
    void solver_update_GAME_LEADER_SKILL_1();
    void solver_update_GAME_LEADER_SKILL_1_WAITING();
    void solver_update_GAME_CENTER_LAND();
    void solver_update_GAME_CENTER_LAND_WAITING();
    void solver_update_GAME_REF_START();
    void solver_update_GAME_REF_START_WAITING();
    void solver_update_GAME_ROUND_CLOSE();
    void solver_update_GAME_ROUND_CLOSE_WAITING();
    void solver_update_GAME_LAND_TO_BATTLE();
    void solver_update_GAME_LAND_TO_BATTLE_WAITING();
    void solver_update_GAME_PLAYER_FADE_OUT();
    void solver_update_GAME_PLAYER_FADE_OUT_WAITING();
    void solver_update_GAME_COACH_LUANRU();
    void solver_update_GAME_COACH_LUANRU_WAITING();
    void solver_update_GAME_STEP_ACTION();
    void solver_update_GAME_STEP_ACTION_WAITING();
    void solver_update_GAME_GOAL();
    void solver_update_GAME_GOAL_WATING();
    void solver_update_GAME_ATTACKEND();
    void solver_update_GAME_ATTACKEND_WAITING();
    void solver_update_GAME_MATCH_END();
    void solver_update_GAME_MATCH_END_WAITING();
    void solver_update_GAME_SKIP();

    // The steps behind them.
    // Both elevens' cards are made with the scene, so that the frames that
    // bring them onto the pitch only place them.
    void prepareClubCards(int side);
    void prepareSpares();
    // Spare label textures, cache entries and picture paths for the first texts.
    void stockFirstTexts();
    // Room for what a round copies: its tactic's lines and its players' names.
    void reserveRoundRoom();
    void placeClubCards(int side);
    // False when the side has no captain with a lead skill.
    bool showCaptain(int side);
    void createBall();
    void closeRound();
    void resetCards();
    void setUpRound();
    void showCoach();
    void runLine(int index);
    void showGoal();
    void handOn();

    // ---- Per-frame upkeep (ScnAmazingBattleView.cpp) ----
    void updateBall();
    void updateCamera();
    void updateItemOrder();
    void updateClock();
    void updateButtons();
    // The land position that puts the ball's centre in the middle of the
    // screen, kept inside the pitch.
    engine::Vec2 cameraPosition() const;
    engine::Vec2 clampToPitch(const engine::Vec2& position) const;

    // ---- Speed (ScnAmazingBattle.cpp) ----
    void readSpeedStep();
    void resetSpeed();
    void setSpeedIcon(int step);

    // ---- Pitch actions (ScnAmazingBattleActions.cpp, ...Ball.cpp, ...Duel.cpp) ----
    struct BallFlight {
        // The holder's throw; null only releases the holder.
        const char* throwTimeline;
        float lead;
        engine::ActionInterval* move;
        engine::ActionInterval* arc;
        const char* ballTimeline;
        float shakeHeight;
        float shakeDelay;
    };
    void flyBall(const BallFlight& flight);
    void shotOnGoal(const char* throwTimeline, const char* point, float delay, float seconds);
    void shake(float height, float delay);
    engine::Vec2 spotPosition(const std::string& node) const;
    engine::Vec2 pointBetween(const std::string& from, const std::string& to, int percent) const;
    void runCard(QuorvelLib::Actor* card, const engine::Vec2& target, float seconds);
    void stopCard(QuorvelLib::Actor* card);
    // Moves a card under another parent where it stands on screen.
    void moveUnder(QuorvelLib::Actor* card, engine::Node* parent);
    void sendToBack(QuorvelLib::Actor* card);
    void bringToFront(QuorvelLib::Actor* card);
    void showPlayerName(std::string_view roundName);
    // An effect of a layout that plays once and leaves its parent at its
    // end (null when the file cannot be read): a kept one put back as built
    // when one is free. It goes under its parent before the next is asked for.
    QuorvelLib::Actor* effectActor(const char* file);
    // The duel panel's card of a side's player under parent at ref, kept
    // from an earlier round when there is one.
    QuorvelLib::Actor* headCard(int side, int32_t id, const kickvale::structs::Player& player,
                                engine::Node* parent, engine::Node* ref);
    // A node of the scene, or "outer:inner" inside a nested layout's registry.
    engine::Node* panelNode(const std::string& path) const;
    void showLegend(QuorvelLib::Actor* card, int32_t legendId, const std::string& legendType,
                    bool rightSide);
    void runDuelBars(int slot, const std::string& winner, const std::string& loser, float delay);

    AClub& club(int side) const;
    AClub& attackingClub() const;
    AClub& defendingClub() const;
    std::map<int, QuorvelLib::Actor*>& sideCards(int side) {
        return side == 0 ? leftCards_ : rightCards_;
    }
    // Both clubs' pitch cards, left first; the ball is not one.
    template <class F>
    void forEachCard(F&& f) {
        for (auto& entry : leftCards_) f(entry.first, entry.second);
        for (auto& entry : rightCards_) f(entry.first, entry.second);
    }
    bool isRoundCard(const QuorvelLib::Actor* card) const;
    // The pitch node of that name (a position spot, "realLand", ...); null
    // when the pitch lacks it.
    engine::Node* pitchNode(const std::string& name) const;
    engine::Node* topBarNode(const std::string& name) const;
    void setTopBarText(const char* name, const std::string& text);

    // The step handler of each state.
    std::map<int, void (ScnAmazingBattle::*)()> steps_;

    kickvale::structs::GameResult GameResult_;
    std::shared_ptr<AClub> Club_0_;
    std::shared_ptr<AClub> Club_1_;
    float StepWaitingTime_ = 0.f;
    int RoundIndex_ = 0;
    int Score0_ = 0;
    int Score1_ = 0;
    int AnimSpeed_ = 0;
    bool PauseBattle_ = false;

    bool skipped_ = false;
    int currentRound_ = -1;
    int previousRound_ = -1;
    bool leftAttacks_ = true;
    std::string tacticName_;
    // The round's command lines are lines_[0 .. lineCount_); the strings
    // after them keep their room for a later round's longer tactic.
    std::vector<std::string> lines_;
    std::size_t lineCount_ = 0;
    int nextLine_ = 0;
    // Command lines that failed, by tactic and line; each is logged once.
    std::set<std::pair<std::string, int>> failedLines_;
    // Tactics without lines, logged once each.
    std::set<std::string> tacticsWithoutLines_;

    // Nodes of the layout and of the actors the scene made; the node tree
    // owns them.
    QuorvelLib::Actor* land_ = nullptr;
    engine::Node* landScreen_ = nullptr;
    engine::Node* realLand_ = nullptr;
    QuorvelLib::Actor* topBar_ = nullptr;
    QuorvelLib::Actor* coach_ = nullptr;
    QuorvelLib::Actor* roundPanel_ = nullptr;
    QuorvelLib::Actor* ball_ = nullptr;
    // Made at set-up, until createBall places it.
    QuorvelLib::Actor* ballAhead_ = nullptr;
    QuorvelLib::Actor* holder_ = nullptr;
    // Read every frame, so looked up once.
    engine::Node* landTop_ = nullptr;
    engine::Node* landBottom_ = nullptr;
    engine::Node* clockNode_ = nullptr;
    engine::Node* clockLabel_ = nullptr;
    engine::Node* skipButton_ = nullptr;
    engine::Node* speedButton_ = nullptr;
    // Held: they live inside the goal animation, which frees itself.
    QuorvelLib::ZelkLEDNumber* scoreDigits_[2] = {nullptr, nullptr};

    std::map<int, QuorvelLib::Actor*> allCards_;
    std::map<int, QuorvelLib::Actor*> leftCards_;
    std::map<int, QuorvelLib::Actor*> rightCards_;
    std::map<int, engine::Vec2> homes_;
    // Made ahead and held until placed, by side and card id; placing moves
    // the entry into the side's cards.
    std::map<int, QuorvelLib::Actor*> preparedCards_[2];
    // Entries made ahead for the prepared cards (and the ball), moved into
    // allCards_ and homes_ as they are placed.
    std::map<int, QuorvelLib::Actor*> allCardsAhead_;
    std::map<int, engine::Vec2> homesAhead_;
    std::vector<QuorvelLib::Actor*> items_;
    // By BattleSlots index.
    QuorvelLib::Actor* roundCards_[BattleSlots::kCount] = {};
    std::string roundNames_[BattleSlots::kCount];
    QuorvelLib::Actor* headCards_[BattleSlots::kCount] = {};
    ActorSpares spares_;
    // Made at set-up before their first use, held until the battle goes.
    std::vector<engine::Ref*> heldAhead_;
    // By round number less one.
    std::vector<std::string> roundNumberFiles_;
    std::vector<std::string> roundNumberTexts_;
    // A command line's input and output globals.
    std::map<std::string, std::shared_ptr<QuorvelLib::Variant>> lineInput_;
    std::map<std::string, std::shared_ptr<QuorvelLib::Variant>> lineOutput_;
    BattlePoints points_;
    // Room for the node names and picture paths an action puts together.
    std::string nameBuffer_;
    // Round cards only, so a few; room for all of them is made at set-up.
    std::vector<QuorvelLib::Actor*> pausedCards_;
    std::vector<QuorvelLib::Actor*> bystanders_;

    // The depth order's working list, kept so a frame allocates nothing.
    struct DepthEntry {
        QuorvelLib::Actor* item;
        float y;
        bool tagged;
        bool ball;
    };
    std::vector<DepthEntry> depth_;
    int shownClockSecond_ = -1;
};

}  // namespace ferv
