// Player and squad numbers: abilities, flair, fit, sort value, card frame,
// squad strength with passive and lead skills, experience, reputation and the
// cost texts of purchases.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "ClientStateFixture.h"
#include "core/base/MessageBox.h"
#include "core/state/SkillColor.h"
#include "engine/FileUtils.h"
#include "engine/LabelTTF.h"
#include "match/APlayer.h"
#include "match/ScriptContext.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/script/ScriptEngine.h"
#include "support/LogCapture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::PlayerAbilityTypes;
using testsupport::LogCapture;

// Compares the game's player and squad formulas with numbers worked out by hand, then covers
// experience, reputation, prices and label colours. The plain tests fill one player or one list
// and call the data store directly. The squad tests add a fixture with its own skill tables and a
// function that Lua skills can call, and build cards whose abilities are all 10000 so that each
// bonus can be read off the result. Log captures check that bad input is reported once. The
// working player and the scene stack are shared state that the tests using them must leave in
// order.
class GlobalDataPlayersTest : public coretest::ClientStateFixture {};

TEST_F(GlobalDataPlayersTest, AbilityOfEachTypeWithTheSinglePrecisionRankFactor) {
    ks::Player p;
    p.Level = 1;
    p.Rank = 0;
    p.UpRate = 1.0;
    // With bases of 0 every type gives 100 x 1.05 = 105 at level 1, including the numbers 7 and -1
    // that name no ability.
    for (int type : {0, 1, 2, 3, 7, -1})
        EXPECT_DOUBLE_EQ(data.getPlayerAbility(p, PlayerAbilityTypes(type)), 105.0) << type;

    p.AttackBase = 10;
    p.ControlBase = 20;
    p.DefenceBase = 30;
    p.GKAbilityBase = 40;
    p.Level = 20;
    p.Rank = 1;
    p.UpRate = 1.5;
    const double rank1 = 1.2000000476837158;  // 1.2 as a float, widened
    struct Case {
        int type;
        // Type 4 has no base of its own and counts as base 0, so only the level, rank and up-rate
        // factors remain.
        double base;
    } cases[] = {{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 0}};
    for (const Case& c : cases) {
        // Level 20 doubles the value, at 5 percent a level. For base 10 the power is about 1.2, so
        // attack comes to about 1.2 x 100 x 2 x 1.2 x 1.5 = 432.
        const double expected = std::pow(1.018399376, c.base) * 100 * 2.0 * rank1 * 1.5;
        EXPECT_DOUBLE_EQ(data.getPlayerAbility(p, PlayerAbilityTypes(c.type)), expected) << c.type;
    }
    // The widened float gives about 360.0000143 where a double 1.2 would give 360. This guards the
    // single precision, which a change of the table to doubles would lose.
    EXPECT_NE(data.getPlayerAbility(p, PlayerAbilityTypes(4)), 100 * 2.0 * 1.2 * 1.5);
}

TEST_F(GlobalDataPlayersTest, ARankOutsideTheTableIsClampedAndLoggedOnce) {
    LogCapture log;
    ks::Player p;
    p.Level = 0;
    struct Case {
        int32_t rank;
        // Ranks below the table take its first factor and ranks above take its last, which is why
        // 9 and 12 agree.
        double factor;
    } cases[] = {{-3, 1.0}, {9, 6.0749998092651367}, {12, 6.0749998092651367}};
    for (const Case& c : cases) {
        p.Rank = c.rank;
        EXPECT_DOUBLE_EQ(data.getPlayerAbility(p, ferv::PAT_ATTACK), 100 * c.factor) << c.rank;
    }
    EXPECT_EQ(log.count("Rank outside"), 1u);
}

TEST_F(GlobalDataPlayersTest, FlairSortValueFrameAndMaxPower) {
    struct Flair {
        double largest;
        // The values fit one step for every 5 points above 65, cut to a whole number and held
        // between 9 and 15: 99.9 gives 9 + 6.98, so 15. The huge 1e300 must be limited before it
        // becomes an integer, as it fits in none.
        int flair;
    } flairs[] = {{64.9, 9}, {100, 15},  {80, 12}, {65, 9},
                  {70, 10},  {99.9, 15}, {-20, 9}, {1e300, 15}};
    for (const Flair& f : flairs) {
        ks::Player p;
        p.DefenceBase = f.largest;
        // Attack is 30 lower than defence, so the result has to come from the larger base and not
        // from the first one.
        p.AttackBase = f.largest - 30;
        EXPECT_EQ(data.getPlayerFlair(p), f.flair) << f.largest;
    }

    ks::Player p;
    p.RankMax = 4;
    p.Rank = 3;
    p.Advance = 1;
    p.Level = 20;
    // The digits are RankMax, Rank, Advance and Level: 5 x 100000 + 3 x 10000 + 1 x 1000 + 20. The
    // even RankMax 4 is counted as 5.
    EXPECT_EQ(data.getPlayerSortValue(p), 531020);
    p.RankMax = 5;
    EXPECT_EQ(data.getPlayerSortValue(p), 531020) << "an odd RankMax stays";

    struct Frame {
        int16_t rankMax;
        int32_t rank;
        // The frame depends on whether Rank has reached RankMax and not on Rank itself. Below it
        // the number is one less than RankMax, so 5/0 gives rank4; at or above it RankMax is used,
        // so 3/6 gives rank3.
        const char* name;
    } cardFrames[] = {{5, 5, "rank5"}, {5, 4, "rank4"}, {5, 0, "rank4"}, {3, 6, "rank3"}};
    for (const Frame& f : cardFrames) {
        p.RankMax = f.rankMax;
        p.Rank = f.rank;
        EXPECT_EQ(data.getPlayerCardBgAnim(p), f.name) << f.rankMax << "/" << f.rank;
    }

    p.Attack = 5;
    p.Defence = 9.5;
    p.Control = 7;
    p.GKAbility = 1;
    EXPECT_DOUBLE_EQ(data.getPlayerMaxPower(p), 9.5);
}

TEST_F(GlobalDataPlayersTest, EachPositionTestsItsOwnSuitabilityFlag) {
    struct Case {
        std::vector<short> codes;
        // A pointer to member lets one loop set and compare any of the ten flags.
        int8_t ks::Player::*flag;
    } cases[] = {
        {{10}, &ks::Player::GK},
        {{20}, &ks::Player::DL},
        {{30, 31, 32}, &ks::Player::DC},
        {{40}, &ks::Player::DR},
        {{50, 80, 110}, &ks::Player::ML},
        {{60, 61, 62, 90, 91, 92, 120, 121, 122}, &ks::Player::MC},
        {{70, 100, 130}, &ks::Player::MR},
        {{140}, &ks::Player::LFR},
        {{150, 151, 152}, &ks::Player::ST},
        {{160}, &ks::Player::RFR},
    };
    for (const Case& c : cases) {
        ks::Player only;
        only.*c.flag = 1;
        ks::Player fitsNowhere;
        fitsNowhere.*c.flag = 2;  // only 1 means fits
        for (const Case& other : cases) {
            for (short code : other.codes) {
                // Every flag is tried against the codes of all ten rows, so a code that reads a
                // neighbour's flag fails here.
                EXPECT_EQ(data.isPlayerFitPos(only, code), other.flag == c.flag) << code;
                EXPECT_FALSE(data.isPlayerFitPos(fitsNowhere, code)) << code;
            }
        }
    }
    ks::Player all;
    for (const Case& c : cases) all.*c.flag = 1;
    // Even a player who fits everywhere fits none of these codes. Several lie right beside valid
    // ones, such as 33 after 32 and 141 after 140.
    for (short code : {45, 12, 0, 33, 141, 170, -10})
        EXPECT_FALSE(data.isPlayerFitPos(all, code)) << code;
}

// WP(): the working player's card id, -1 without one.
int workingPlayerId(lua_State* L) {
    // Read at the moment the script calls it, so the answer depends on whom the strength
    // calculation has made the working player by then.
    ferv::APlayer* player = ferv::getWorkingPlayer();
    lua_pushinteger(L, player ? player->getInstantId() : -1);
    return 1;
}

// Every card has the ability 10000 of each type: bases 0, level 0, rank 0
// and an up-rate of 100.
class TeamStrengthTest : public GlobalDataPlayersTest {
protected:
    void SetUp() override {
        GlobalDataPlayersTest::SetUp();
        QuorvelLib::ScriptEngine* scripts = QuorvelLib::ScriptEngine::sharedScriptEngine();
        // The function is registered in every script state, so it does not matter which of them
        // runs a skill.
        for (int i = 0; i < QuorvelLib::ScriptEngine::kStateCount; ++i)
            scripts->getScriptState(i)->registerFunction("WP", workingPlayerId);

        ks::SkillSystem& skills = data.getSkillSystem();
        skills.PassiveSkills[1].ID = 1;
        // Each letter's factor is multiplied by 1 plus the level's percentage. At level 1 the
        // value is 20, so attack gets 1 x 1.2 and control 0.5 x 1.2 = 0.6.
        skills.PassiveSkills[1].EffectScript = "a:1,c:0.5";
        skills.PassiveSkills[1].EffectValus = {10, 20, 30};
        skills.PassiveSkills[2].ID = 2;
        skills.PassiveSkills[2].IsLua = true;
        // $v stands for the value of the skill's level, here 100, so card 5 gains 500 attack and
        // card 6 gains 600.
        skills.PassiveSkills[2].EffectScript = "Attack = Attack + WP() * $v";
        skills.PassiveSkills[2].EffectValus = {100};
        skills.PassiveSkills[3].ID = 3;
        skills.PassiveSkills[3].EffectScript = "a:1";
        skills.PassiveSkills[3].EffectValus = {50};
        data.getFormationSystem().Id2DefaultFormations[1].Pos2Weights[150].AttackWeight = 10;
    }

    static ks::Player card(int32_t id, int8_t ks::Player::*fit) {
        ks::Player p;
        p.PlayerId = id;
        p.Level = 0;
        p.UpRate = 100;
        // A null flag leaves the card without any fitting position, which the squad tests use for
        // the 0.7 penalty.
        if (fit) p.*fit = 1;
        return p;
    }
    static ks::Skill skill(int16_t id, int8_t level) {
        ks::Skill s;
        s.Id = id;
        // Levels count from zero into the skill's value list, so level 1 of skill 1 takes its
        // second value, 20.
        s.Level = level;
        return s;
    }
};

TEST_F(TeamStrengthTest, TinySquads) {
    using Positions = std::map<int16_t, int64_t>;
    // The ids 5 and 6 are part of the sums, because the Lua skill multiplies by the card's id.
    const ks::Player forward = card(5, &ks::Player::LFR);
    const ks::Player striker = card(6, &ks::Player::ST);
    ks::Player withPassive = forward;
    withPassive.PassiveSkills = {skill(1, 1)};
    ks::Player withLua = forward;
    withLua.PassiveSkills = {skill(2, 0)};
    ks::Player strikerLua = striker;
    strikerLua.PassiveSkills = {skill(2, 0)};
    ks::Player unknownSkill = forward;
    unknownSkill.PassiveSkills = {skill(77, 0)};
    ks::Player captain = forward;
    captain.LeadSkills = {skill(3, 0)};

    struct Case {
        const char* name;
        std::vector<ks::Player> squad;
        Positions positions;
        int32_t captain;
        // Strength is the sum over the squad divided by 11 and cut: 10080 / 11 = 916.36 gives 916.
        // Positions count even without a card, so the keeper gains 2 percent from two empty
        // defender places, 10200 / 11 = 927. Lua additions come after the line bonus: 0.8 x 10700
        // + 2000 and 0.8 x 10800 + 2000 make 21200, and a eleventh of that is 1927.
        int strength;
        int32_t formationId = 2;  // 1 holds a weight for code 150
    } cases[] = {
        // (0.8 x 10000 x 101 / 100 + 0.2 x 10000) / 11
        {"one forward adds F = 1", {forward}, {{140, 5}}, -1, 916},
        {"out of position: x 0.7", {card(5, nullptr)}, {{140, 5}}, -1, 641},
        {"the keeper adds the defenders' count",
         {card(5, &ks::Player::GK)},
         {{10, 5}, {30, -1}, {40, -1}},
         -1,
         927},
        {"the template's weight", {striker}, {{150, 6}}, -1, 989, 1},
        {"no template, no weight", {striker}, {{150, 6}}, -1, 916, 3},
        {"a midfielder adds M", {card(5, &ks::Player::MC)}, {{90, 5}}, -1, 916},
        {"a defender adds D", {card(5, &ks::Player::DC)}, {{30, 5}}, -1, 916},
        {"code 12 is in no line", {card(5, nullptr)}, {{12, 5}}, -1, 0},
        {"a missing player keeps / 11", {forward}, {{140, 5}, {150, 999}}, -1, 923},
        {"only the low 32 bits name the card", {forward}, {{140, 0x700000005LL}}, -1, 916},
        // attack x 1.2, control x 0.6
        {"own passive from a factor list", {withPassive}, {{140, 5}}, -1, 990},
        {"an unknown skill is skipped", {unknownSkill}, {{140, 5}}, -1, 916},
        // 0.8 x 10200 x 1.5 + 0.2 x 10000, twice
        {"the captain leads everyone", {captain, striker}, {{140, 5}, {150, 6}}, 5, 2589},
        {"a captain outside the squad leads nobody",
         {captain, striker},
         {{140, 5}, {150, 6}},
         9,
         1847},
        // the scripts add 100 x 5 and 100 x 6 to attack
        {"Lua passives read the working player",
         {withLua, strikerLua},
         {{140, 5}, {150, 6}},
         -1,
         1927},
    };
    for (const Case& c : cases) {
        ks::Userteam team;
        // The squad is keyed by card id, and the positions refer to these keys; 999 has no card on
        // purpose.
        for (const ks::Player& p : c.squad) team.Players[p.PlayerId] = p;
        ks::TeamFormation formation;
        formation.FormationId = c.formationId;
        formation.TeamPositions.position2players = c.positions;
        formation.Captain = c.captain;
        EXPECT_EQ(data.getTeamStrength(team, formation), c.strength) << c.name;
    }
}

TEST_F(TeamStrengthTest, TheWorkingPlayerIsPutBackAfterwards) {
    ks::Player before = card(1, nullptr);
    ferv::APlayer outside(before);
    // A player is already at work before the call, as if the calculation ran in the middle of
    // something else. It must come back as the same object, not as null.
    ferv::setWorkingPlayer(&outside);
    ks::Userteam team;
    team.Players[5] = card(5, &ks::Player::LFR);
    ks::TeamFormation formation;
    formation.TeamPositions.position2players = {{140, 5}};
    data.getTeamStrength(team, formation);
    EXPECT_EQ(ferv::getWorkingPlayer(), &outside);
    // The pointer refers to a local variable, so it has to be cleared before that goes out of
    // scope.
    ferv::setWorkingPlayer(nullptr);
}

TEST_F(GlobalDataPlayersTest, ExperienceBetweenTwoPointsAndReputationOfARank) {
    data.getGlobalVals().UserLevelExp = {0, 100, 200, 300};
    struct Exp {
        int l1, e1, l2, e2;
        // The delta is the experience from the second point up to the first, negative when the
        // first is lower. For 6 down to 2 it adds levels 2 to 5: 200 + 300 + 0 + 0 = 500, with the
        // levels past the list counting nothing.
        int delta;
        bool outside;
    } exps[] = {
        {3, 50, 1, 20, 330, false},                            // 50 + 100 + 200 - 20
        {1, 20, 3, 50, -330, false},                           // the other way round
        {2, 10, 2, 4, 6, false},     {6, 0, 2, 0, 500, true},  // levels 4 and 5 are past the list
        {1, 0, -2, 0, 0, true},                                // levels below 0 count nothing
    };
    for (const Exp& e : exps) {
        LogCapture log;
        // A new store for each row lets the message that is logged once appear again.
        ferv::GlobalData store;
        store.getGlobalVals().UserLevelExp = {0, 100, 200, 300};
        EXPECT_EQ(store.getDeltaExp(e.l1, e.e1, e.l2, e.e2), e.delta) << e.l1 << "," << e.l2;
        // The second call with the same values shows that the message is not repeated.
        store.getDeltaExp(e.l1, e.e1, e.l2, e.e2);
        EXPECT_EQ(log.count("UserLevelExp"), e.outside ? 1u : 0u) << e.l1 << "," << e.l2;
    }

    data.getGlobalVals().ReputationGot = {30, 20, 10};
    struct Rep {
        int rank;
        // Ranks past the end get the last entry, 10, while a negative rank gets nothing.
        int reputation;
    } reps[] = {{-1, 0}, {0, 30}, {2, 10}, {3, 10}, {1000, 10}};
    for (const Rep& r : reps) EXPECT_EQ(data.getReputationByRank(r.rank), r.reputation) << r.rank;

    LogCapture log;
    // With an empty list there is no last entry to fall back on, so the result is 0, and three
    // calls leave a single log line.
    data.getGlobalVals().ReputationGot.clear();
    EXPECT_EQ(data.getReputationByRank(0), 0);
    EXPECT_EQ(data.getReputationByRank(5), 0);
    EXPECT_EQ(data.getReputationByRank(-1), 0);
    EXPECT_EQ(log.count("ReputationGot"), 1u);
}

TEST_F(GlobalDataPlayersTest, CostTextsAreFormatsFromTheTextTable) {
    useTexts(
        {{10, "%d coins"}, {11, "pay %d"}, {12, "%d diamonds"}, {13, "%d diamonds + %d coins"}});
    struct Case {
        int soft, hard;
        bool shortForm;
        // A price counts only if it is above zero. One price alone uses its short text, or the
        // shared "pay" text in the long form. With both or neither above zero the combined text is
        // used, which takes diamonds first and coins second.
        const char* text;
    } cases[] = {
        {50, 0, true, "50 coins"},
        {50, -1, false, "pay 50"},
        {0, 7, true, "7 diamonds"},
        {-3, 7, false, "pay 7"},
        {50, 7, true, "7 diamonds + 50 coins"},
        {0, 0, false, "0 diamonds + 0 coins"},
        {-1, -2, true, "-2 diamonds + -1 coins"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data.getCostString(c.soft, c.hard, c.shortForm), c.text)
            << c.soft << "," << c.hard;

    // A table entry that asks for more than the caller gives is shown as it stands.
    useTexts({{10, "%d %s %n"}});
    EXPECT_EQ(data.getCostString(5, 0, true), "%d %s %n");
}

TEST_F(GlobalDataPlayersTest, CheckBuyShowsWhyInAnOkBox) {
    useTexts({{10, "%d coins"},
              {13, "%d diamonds and %d coins"},
              {14, " more needed (100%%)"},
              {15, "Not enough"}});
    // The box's own layout is one of the packaged resources.
    engine::FileUtils::getInstance()->addSearchPath(KV_SOURCE_DIR "/");
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    // Gives the stack a bottom scene, so that a stack size of 1 later means that no box is open.
    QuorvelLib::Director::runWithScene(QuorvelLib::Scene::create());
    frames.step();
    ks::Userbase base;
    base.SoftMoney = 100;
    base.HardMoney = 5;
    storeUser(base);

    struct Case {
        int soft, hard;
        // Having exactly the price is enough, and negative prices are met as well.
        bool enough;
    } cases[] = {{0, 0, true}, {100, 5, true}, {-50, -5, true}};
    for (const Case& c : cases) EXPECT_EQ(data.checkBuy(c.soft, c.hard), c.enough);
    // Successful checks must not open a box.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);

    EXPECT_FALSE(data.checkBuy(101, 0));
    frames.step();
    auto* box = dynamic_cast<ferv::MessageBox*>(QuorvelLib::Director::getCurrentScene());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getControlByName<engine::LabelTTF>("title")->getString(), "Not enough");
    // The message names the whole price, 101 coins, and not the one coin that is missing. The
    // doubled percent sign in the text comes out single.
    EXPECT_EQ(box->getControlByName<engine::LabelTTF>("msg")->getString(),
              "101 coins more needed (100%)");
    // The box must be closed before the next check, or the second one would be found on top of the
    // first.
    box->onBack(nullptr);
    frames.step();
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);

    // Only the diamonds fall short here, 6 against 5, yet the message lists both prices.
    EXPECT_FALSE(data.checkBuy(100, 6));
    frames.step();
    box = dynamic_cast<ferv::MessageBox*>(QuorvelLib::Director::getCurrentScene());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getControlByName<engine::LabelTTF>("msg")->getString(),
              "6 diamonds and 100 coins more needed (100%)");
}

TEST_F(GlobalDataPlayersTest, SkillLabelColourIsClampedToTheFiveLevels) {
    QuorvelLib::ZelkLabel* label = QuorvelLib::ZelkLabel::create();
    struct Case {
        int level;
        // Levels below 0 take the first colour and levels above 4 the last, so the table is not
        // read outside its five rows.
        int colour;
    } cases[] = {{-3, 0}, {0, 0}, {2, 2}, {4, 4}, {9, 4}};
    for (const Case& c : cases) {
        data.setSkillCOlor(label, c.level);
        const int* rgb = ferv::SkillColor[c.colour];
        EXPECT_EQ(label->getFontFillColor(), engine::Color3B(rgb[0], rgb[1], rgb[2])) << c.level;
        // The effect colour is the same at every level; only the fill colour changes.
        EXPECT_EQ(label->getEffectColor(), engine::Color3B(43, 0, 0)) << c.level;
    }
    // A missing label is accepted, and the call just has to return.
    data.setSkillCOlor(nullptr, 2);
}

}  // namespace
