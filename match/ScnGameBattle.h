// The card-battle scene, an older way of playing a match back that no
// screen opens any more: both line-ups lie as cards on a table, each round
// opens a tactics window in which the duels are fought, and the score and
// the match clock run on the table. Its class-wide helpers serve live
// screens (stopping one-shot particles, drawing an in-match player's card,
// telling the overlay which card battle runs) and the card family (card
// scales, hit-point pips, team colours, mirrored texts, letter banners).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "GameResult_types.h"
#include "engine/Types.h"
#include "match/BattleStateSteps.h"
#include "match/ScnInGameHeader.h"
#include "userteam_types.h"

namespace QuorvelLib {
class Actor;
class NodeContainer;
class ZelkLEDNumber;
}  // namespace QuorvelLib

namespace ferv {

class AClub;
class APlayer;

class ScnGameBattle : public ScnInGameHeader, public BattleStateSteps {
public:
    QUORVEL_SCENE_CREATE(ScnGameBattle)
    static constexpr const char* kLayoutFile = "res/ingames/ccbGameBattle.ccbi";
    static constexpr const char* kLeaderFile = "res/animations/anmLeader.ccbi";
    static constexpr const char* kDigitsImage = "res/images/ingameui/02.png";
    static constexpr const char* kDisplayFont = "res/fonts/title.ttf";
    static constexpr int kJumpTag = 1025;
    static constexpr int kRoundJumpTag = 1024;

    enum State : int {
        START_ROUND = 0,
        SHOW_JUMP = 5,
        OPEN_TACTICS = 10,
        TACTICS_CLOSED = 20,
        ROUND_RESULT = 30,
        ROUND_WAIT = 40,
        JUMP_WAIT = 50,
        LEADER_0 = 100,
        LEADER_0_DONE = 101,
        LEADER_0_SHOW = 102,
        LEADER_1 = 200,
        LEADER_1_DONE = 201,
        LEADER_1_SHOW = 202,
        MATCH_END = 500,
        SKIPPED = 1000,
        // Where the machine rests once the next screen was pushed.
        HANDED_ON = 1001,
    };

    ~ScnGameBattle() override;

    virtual kickvale::structs::GameResult& getGameResult() { return GameResult_; }
    virtual void setGameResult(const kickvale::structs::GameResult& result) {
        GameResult_ = result;
    }
    virtual std::shared_ptr<AClub> getClub_0() const { return Club_0_; }
    virtual void setClub_0(std::shared_ptr<AClub> club) { Club_0_ = std::move(club); }
    virtual std::shared_ptr<AClub> getClub_1() const { return Club_1_; }
    virtual void setClub_1(std::shared_ptr<AClub> club) { Club_1_ = std::move(club); }
    virtual float getReturnTime() const { return ReturnTime_; }
    virtual void setReturnTime(float seconds) { ReturnTime_ = seconds; }

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onUpdate(float dt) override;
    void registerStateSolvers() override;
    void initMachine() override;
    void stepState(int state) override;
    void onBack(engine::Ref* sender);

    // Shows the final score and time and ends the playback.
    void skip();
    // skip() on the running card battle, then back to it through a flip.
    static void skipGame();

    // ---- Steps (also used by the tactics window) -------------------------------------
    // Lays a club's cards on the table, keyed by player instance id.
    void initCards(int side, AClub& club);
    // Picks a duel skill for every duel slot of the record that names a
    // player but no skill.
    void initPlayerSkills();
    // Takes the record of the round index and moves the overlay's clock to
    // its start.
    void setCurrentRecord();
    // Redraws the hit-point pips of every card.
    void updateHp();
    // The captain's lead-skill text rising over the club's side.
    void showTeamLeaderEffect(int side, const std::string& text);

    int getRoundIndex() const { return roundIndex_; }
    const kickvale::structs::RoundRecord* getCurrentRound() const;
    const kickvale::structs::RoundRecord* getLastRound() const;
    int getTacticDuration() const { return tacticSeconds_; }
    QuorvelLib::Actor* getCard(int instanceId) const;
    const std::map<int, QuorvelLib::Actor*>& getCards() const { return cards_; }
    int getShownScore(int side) const { return shownScore_[side == 0 ? 0 : 1]; }
    bool getSkipped() const { return skipped_; }

    // ---- Class-wide helpers ------------------------------------------------------------
    // Stops the particle systems "OP0" to "OP9" of the container; missing
    // names and nodes of another kind are skipped.
    static void stopAllOnceParticle(QuorvelLib::NodeContainer* container);
    // Draws the player's card as the normal face under node; null without a
    // node or a player. The flag has no effect.
    static QuorvelLib::Actor* setPlayer(QuorvelLib::Scene* scene, engine::Node* node,
                                        APlayer* player, bool flag);
    // The scale of a card at a position code on side 0 or 1; 0 for a code
    // the table does not know.
    static float cardScale(int side, int code);
    // The table node of a card at a position code: the side digit and the
    // code, with "N" for a side slot whose line centre is empty.
    static std::string cardNodeName(int side, int code,
                                    const kickvale::structs::TeamFormation& formation);
    // Mirrors the sprites "FT0" to "FT9" of the container.
    static void flipAllText(QuorvelLib::NodeContainer* container);
    // The "LEFT%d" sprites red and the "RIGHT%d" plain when flag is set, the
    // other way round otherwise.
    static void setAnimActorPlayerColor(engine::Node* actor, bool flag);
    // The hit-point pips "0" to "9" of a card: pip i shows below twice the HP.
    static void setPlayerHp(QuorvelLib::NodeContainer* card, double hp);
    // A banner of one label per character, centred on node, each letter
    // flying in from above (fromTop) or below after delay + 0.1 s per index.
    static void showSkillName(const std::string& text, engine::Node* node,
                              const engine::Color3B& fill, const engine::Color3B& stroke,
                              bool fromTop, float delay);
    // The card battle being shown, or null.
    static ScnGameBattle* getCurrentBattle() { return s_currentGameBattle; }

    static ScnGameBattle* s_currentGameBattle;

protected:
    ScnGameBattle() = default;

private:
    // False when the club has no captain with a lead skill.
    bool showLeader(int side);
    void removeLeaderNode(int side);
    void openTacticsWindow();
    void roundResult();
    void handOn();

    kickvale::structs::GameResult GameResult_;
    std::shared_ptr<AClub> Club_0_;
    std::shared_ptr<AClub> Club_1_;
    float ReturnTime_ = 0.f;

    int roundIndex_ = 0;
    int currentRound_ = -1;
    int previousRound_ = -1;
    int tacticSeconds_ = 0;
    bool skipped_ = false;
    int shownScore_[2] = {0, 0};
    std::string leaderText_[2];
    // Held: the layout's nodes own them, the scene writes them each goal.
    QuorvelLib::ZelkLEDNumber* scoreDigits_[2] = {nullptr, nullptr};
    std::map<int, QuorvelLib::Actor*> cards_;
    std::map<int, std::shared_ptr<APlayer>> players_;
};

}  // namespace ferv
