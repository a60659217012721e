// The functions match and tutorial scripts call: registered in every state of
// the shared engine, the script context queries, the battle functions with
// and without a battle, PLAYMATCH and the file functions.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "BattleFixture.h"
#include "engine/ParticleSystem.h"
#include "idl/records/Thriftserialize.h"
#include "match/APlayer.h"
#include "match/ScnPreview.h"
#include "match/ScriptContext.h"
#include "match/ScriptFunctions.h"
#include "match/ScriptScreenFunctions.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/FileManager.h"

namespace {

namespace ks = kickvale::structs;
using B = ferv::ScnAmazingBattle;
using matchtest::roundOf;
using QuorvelLib::ScriptEngine;
using QuorvelLib::ScriptValueMap;
using QuorvelLib::Variant;

// Each helper runs a chunk and reads one type back. They differ in the preset they put under "r"
// and in the getter they use.
class ScriptFunctionsTest : public matchtest::BattleFixture {
protected:
    // Runs the chunk on the shared engine and reads the global "r" back.
    static std::shared_ptr<Variant> run(const std::string& chunk,
                                        std::shared_ptr<Variant> preset = Variant::create(-99)) {
        // The preset of -99 matches no answer the tests expect, in particular not -1, which is a
        // real answer of several functions.
        ScriptValueMap output{{"r", preset}};
        ScriptEngine::sharedScriptEngine()->excute(chunk.c_str(), nullptr, &output);
        return output["r"];
    }
    // An empty string is a valid answer of many functions, so the preset is a text that none of
    // them gives.
    static std::string text(const std::string& chunk) {
        return run(chunk, Variant::create("<unset>"))->getStringValue();
    }
    // Zero is the usual default answer of the number functions, hence a preset that is not zero.
    static float number(const std::string& chunk) {
        return run(chunk, Variant::create(-99.f))->getFloatValue();
    }
    // Chunks that only call actions end with "r = true". A Lua error stops the chunk before that
    // assignment, so a true result also shows that no call raised one.
    static bool truth(const std::string& chunk) {
        return run(chunk, Variant::create(false))->getBoolValue();
    }
};

TEST_F(ScriptFunctionsTest, EightyRowsAfterTheBaseOnesInEveryState) {
    const std::vector<ferv::ScriptFunctionEntry>& rows = ferv::scriptFunctions();
    ASSERT_EQ(rows.size(), 80u);
    EXPECT_STREQ(rows[0].name, "PPL");
    EXPECT_STREQ(rows[29].name, "PLAYMATCH");
    EXPECT_STREQ(rows[43].name, "doAnim");
    EXPECT_STREQ(rows[58].name, "doAnim");
    // doAnim is in the table twice. Registering a name again replaces the global, which changes
    // nothing because both rows carry the same function.
    EXPECT_EQ(rows[43].function, rows[58].function);
    EXPECT_STREQ(rows[79].name, "DeleteFile");

    // These three are registered apart from the table, so 3 + 80 names are looked up, with the
    // repeated one counted twice.
    std::vector<std::string> names = {"LLOG", "playSfx", "SKEY"};
    for (const auto& row : rows) names.push_back(row.name);
    EXPECT_EQ(names.size(), 83u);
    ScriptEngine* engine = ScriptEngine::sharedScriptEngine();
    // Each Lua state has globals of its own, so a function registered in one is unknown in the
    // others. A script can call these functions wherever it runs only if all states have them.
    for (int i = 0; i < ScriptEngine::kStateCount; ++i) {
        QuorvelLib::ScriptState* scriptState = engine->getScriptState(i);
        ASSERT_NE(scriptState, nullptr) << i;
        lua_State* L = scriptState->getState();
        for (const std::string& name : names) {
            // An unknown name pushes nil, which fails the check without raising. The pop keeps the
            // stack level over the 83 lookups.
            lua_getglobal(L, name.c_str());
            EXPECT_TRUE(lua_isfunction(L, -1)) << name << " in state " << i;
            lua_pop(L, 1);
        }
    }
}

TEST_F(ScriptFunctionsTest, WithoutABattleTheMatchFunctionsAnswerTheirDefaults) {
    // The defaults are only tested if no battle is left over from elsewhere, so this is asserted
    // and not just expected.
    ASSERT_EQ(B::s_currentAmazingBattle, nullptr);
    // The answer is -1 because 0 is the number of a real first round, as the next test shows.
    EXPECT_EQ(run("r = BATTLEROUND()")->getIntValue(), -1);
    for (const char* query : {"r = win(2)", "r = goal(0)", "r = isPlayerExist('A0')"})
        EXPECT_FALSE(truth(query)) << query;
    // The actions do nothing and raise nothing.
    EXPECT_TRUE(
        truth("stepNext(2) catchBall('A0') movePlayer('A0', 'p', 1) nextRound() "
              "checkPlayer('A1', 2) PAUSEBATTLE() r = true"));
}

TEST_F(ScriptFunctionsTest, ArgumentsOfTheWrongTypeCountAsTheDefault) {
    B* battle = start(match({roundOf("T1", 0, {12}, {22}, false)}));
    ASSERT_NE(battle, nullptr);
    // A text that is no number, a table and no argument at all each count as a wait of 0.
    EXPECT_TRUE(truth("stepNext('soon') stepNext({}) stepNext() r = true"));
    EXPECT_EQ(battle->getStepWaitingTime(), 0.f);
    EXPECT_TRUE(truth("stepNext(1.25) r = true"));
    EXPECT_EQ(battle->getStepWaitingTime(), 1.25f);
    EXPECT_TRUE(truth("stepNext(0.5) r = true"));
    // A shorter wait does not cut a longer one: after 1.25, a request for 0.5 leaves 1.25
    // standing.
    EXPECT_EQ(battle->getStepWaitingTime(), 1.25f);
    EXPECT_EQ(run("r = BATTLEROUND()")->getIntValue(), 0);
    EXPECT_TRUE(truth("PAUSEBATTLE() r = true"));
    EXPECT_TRUE(battle->getPauseBattle());
    EXPECT_TRUE(truth("RESUMEBATTLE() r = true"));
    EXPECT_FALSE(battle->getPauseBattle());
    // Both switches are turned off first, so that the later checks for "on" cannot pass merely
    // because nothing changed.
    EXPECT_TRUE(truth("DISABLESKIP() DISABLESPEED() r = true"));
    EXPECT_FALSE(overlay->getEnableSkip());
    EXPECT_FALSE(overlay->getEnableSpeed());
    EXPECT_TRUE(truth("ENABLESKIP() ENABLESPEED() r = true"));
    EXPECT_TRUE(overlay->getEnableSkip());
    EXPECT_TRUE(overlay->getEnableSpeed());
}

TEST_F(ScriptFunctionsTest, LineAndSideOfTheWorkingPlayers) {
    ks::Userteam team;
    ks::TeamFormation& formation = team.Formations[1];
    // Ids are given out in this order from 1, so card 1 stands on code 10 and card 7 on code 15.
    // Code 15 belongs to no line and must answer with empty texts.
    const int16_t codes[] = {10, 20, 30, 40, 120, 150, 15};
    int32_t id = 1;
    for (int16_t code : codes) {
        team.Players[id] = matchtest::pitchCard(id);
        formation.TeamPositions.position2players[code] = id;
        ++id;
    }
    team.Players[99] = matchtest::pitchCard(99);  // on no position
    team.CurrentFormationId = 1;
    ferv::AClub club(team);
    // The last column is the side as seen for the opponent: left and right change places, the
    // centre stays. The line is the same for both.
    struct Case {
        int32_t id;
        const char* line;
        const char* side;
        const char* mirrored;
    } cases[] = {
        {1, "GK", "C", "C"}, {2, "D", "L", "R"}, {3, "D", "C", "C"}, {4, "D", "R", "L"},
        {5, "M", "C", "C"},  {6, "F", "C", "C"}, {7, "", "", ""},    {99, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The setter gets a plain pointer into the club, so the club has to outlive its use as
        // working player.
        ferv::setWorkingPlayer(club.getPlayer(c.id).get());
        ferv::setWorkingOppoPlayer(club.getPlayer(c.id).get());
        EXPECT_EQ(text("r = PPL()"), c.line);
        EXPECT_EQ(text("r = OPPL()"), c.line);
        EXPECT_EQ(text("r = PPS()"), c.side);
        EXPECT_EQ(text("r = OPPS()"), c.mirrored);
    }
    // Cleared before the club goes out of scope. It also sets up the checks below, where each
    // function must answer its default without a player.
    ferv::setWorkingPlayer(nullptr);
    ferv::setWorkingOppoPlayer(nullptr);
    EXPECT_EQ(text("r = PPL()"), "");
    EXPECT_EQ(text("r = OPPS()"), "");
    EXPECT_EQ(number("r = PP('Attack')"), 0.f);
    EXPECT_FALSE(truth("r = SHK('pass')"));
}

TEST_F(ScriptFunctionsTest, CardStatsAndSkillKeysOfTheWorkingPlayer) {
    // The four stats get different values, so a function that read the wrong field would show it.
    ks::Player card = matchtest::pitchCard(5);
    card.Attack = 71;
    card.Defence = 42;
    card.Control = 13;
    card.GKAbility = 8;
    card.ActiveSkills.push_back(matchtest::skill(matchtest::kPassLong));
    ferv::APlayer player(card);
    // The hit points are set on the player and not on the card, and HP() must give this value.
    player.setHP(3.5f);
    ferv::setWorkingPlayer(&player);
    EXPECT_EQ(number("r = PP('Attack')"), 71.f);
    EXPECT_EQ(number("r = PP('Defence')"), 42.f);
    EXPECT_EQ(number("r = PP('Control')"), 13.f);
    // "Keep" is the script's name for GKAbility; an unknown name such as "Speed" gives 0.
    EXPECT_EQ(number("r = PP('Keep')"), 8.f);
    EXPECT_EQ(number("r = PP('Speed')"), 0.f);
    EXPECT_EQ(number("r = HP()"), 3.5f);
    // HS() looks through the skills the player has and takes a comma-separated list of keys.
    // SHK(), tested below, asks about the working active skill only.
    EXPECT_TRUE(truth("r = HS('long,pass')"));
    EXPECT_FALSE(truth("r = HS('short')"));
    const ks::ActiveSkillInfo& longPass =
        state()->getSkillSystem().ActiveSkills.at(matchtest::kPassLong);
    // The pointer refers to an entry of the shared skill system, so it stays usable only while
    // that entry exists.
    ferv::setWorkingActiveSkill(&longPass);
    EXPECT_TRUE(truth("r = SHK('long')"));
    EXPECT_FALSE(truth("r = SHK('short')"));
    // The player lives on this test's stack. The working pointers are cleared so that no later
    // script reads it after it is gone.
    ferv::setWorkingPlayer(nullptr);
    ferv::setWorkingActiveSkill(nullptr);
}

TEST_F(ScriptFunctionsTest, PlayMatchWithoutAResultFilePlaysTheIntroductionThenTheEnd) {
    // PLAYMATCH pushes the preview, so a scene has to be running beneath it.
    QuorvelLib::Director::runWithScene(QuorvelLib::Scene::create());
    frames.step();
    EXPECT_TRUE(truth("PLAYMATCH('', '', 'datas/none.dat') r = true"));
    EXPECT_NE(dynamic_cast<ferv::ScnPreview*>(top()), nullptr);
    EXPECT_FALSE(state()->getReplayMode());
    // A result file that cannot be found leaves an empty record, and the match is still played.
    EXPECT_TRUE(state()->getGameResult().RoundRecords.empty());
    ASSERT_TRUE(frames.waitFor([] { return B::s_currentAmazingBattle != nullptr; }, 40));
    B* battle = B::s_currentAmazingBattle;
    std::vector<int> seen;
    // The bound of 400 frames ends the loop if the battle gets stuck; the last check of the test
    // then reports it.
    for (int i = 0; i < 400 && battle->getState() != B::GAME_HANDED_ON; ++i) {
        frames.step();
        // A state is noted only when it differs from the one before, so the list holds the order
        // of states and not their length in frames.
        if (seen.empty() || seen.back() != battle->getState()) seen.push_back(battle->getState());
    }
    // The introduction, one round close, then the match end.
    auto at = [&](int s) { return std::find(seen.begin(), seen.end(), s) - seen.begin(); };
    // The lambda gives the place of a state's first appearance, or the size of the list if it
    // never came. The state on the left must therefore have been seen for the check to hold.
    EXPECT_LT(at(B::GAME_REF_START_WAITING), at(B::GAME_ROUND_CLOSE));
    EXPECT_LT(at(B::GAME_ROUND_CLOSE_WAITING), at(B::GAME_MATCH_END));
    // With no rounds there is no play to enter, so this state must not appear at all.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), B::GAME_LAND_TO_BATTLE), 0);
    EXPECT_EQ(battle->getState(), B::GAME_HANDED_ON);
}

TEST_F(ScriptFunctionsTest, PlayMatchReadsItsFilesAndInsideABattleDropsTheSpeed) {
    useVip(1, {1, 4});
    state()->getConfig().GameSpeed[kUserId] = 2;
    // Ten rounds keep this battle going while PLAYMATCH is called from inside it.
    B* battle = start(match(std::vector<ks::RoundRecord>(10, roundOf("T1", 0, {12}, {22}, false))));
    ASSERT_NE(battle, nullptr);
    frames.step();
    // The drop to 0 below means something only if the battle really ran at speed 2 before.
    ASSERT_EQ(battle->getAnimSpeed(), 2);

    ks::GameResult result = match({roundOf("T1", 0, {12}, {22}, true)});
    // The score marks this record, so it can be recognised in both places PLAYMATCH stores it.
    result.Score0 = 1;
    resources.write("res/datas/result.dat", Thriftserialize::serializeBinary(result));
    ks::Userteam team = matchtest::fourCards("From A File", 31, false);
    resources.write("res/datas/team0.dat", Thriftserialize::serializeBinary(team));
    // The length is passed explicitly because the data contains a zero byte, at which a plain C
    // string would end.
    resources.write("res/datas/broken.dat", std::string("\x0b\x00\x01\xff\xff", 5));

    EXPECT_TRUE(
        truth("PLAYMATCH('res/datas/team0.dat', 'res/datas/broken.dat', "
              "'res/datas/result.dat') r = true"));
    // Starting a match from within a battle turns the speed button off and returns both the battle
    // and the engine to normal pace.
    EXPECT_FALSE(overlay->getEnableSpeed());
    EXPECT_EQ(battle->getAnimSpeed(), 0);
    EXPECT_EQ(engineScale(), 1.f);
    EXPECT_EQ(state()->getGameResult().Score0, 1);
    EXPECT_EQ(ferv::GlobalData::s_initResult.Score0, 1);
    ASSERT_NE(state()->getCurrentClub0(), nullptr);
    EXPECT_EQ(state()->getCurrentClub0()->getTeamData().Name, "From A File");
    // The broken file gives the defaults.
    ASSERT_NE(state()->getCurrentClub1(), nullptr);
    // A club is still made from a file that cannot be read; it is there but has no players. The
    // null check before it guards this access.
    EXPECT_TRUE(state()->getCurrentClub1()->getTeamData().Players.empty());
    // Names that leave the resources are refused: the defaults again, once
    // the preview is up and another push can pass.
    frames.step(2);
    // Club 0 came from a file until now, so its empty player list shows both that this call went
    // through and that the name was refused.
    EXPECT_TRUE(truth("PLAYMATCH('../res/datas/team0.dat', '', '') r = true"));
    EXPECT_TRUE(state()->getCurrentClub0()->getTeamData().Players.empty());
    // The record is static and would otherwise be seen by later tests.
    ferv::GlobalData::s_initResult = ks::GameResult();
}

TEST_F(ScriptFunctionsTest, DeleteFileStaysInsideTheLibraryAndCacheFolders) {
    const std::string library = QuorvelLib::FileManager::getLibraryPath();
    // With an empty path the files below would be written to the working directory instead.
    ASSERT_FALSE(library.empty());
    testsupport::writeFile(library + "old.dat", {1, 2, 3});
    const std::string config = library + "../save/config";
    // If the "../" in '../keep.dat' were simply stripped, the call would reach this file. That it
    // survives shows that the whole name is refused.
    testsupport::writeFile(library + "keep.dat", {4});
    // The single chunk also shows that a refused name, a missing file and an argument of the wrong
    // type raise no error, since "r = true" comes last.
    EXPECT_TRUE(
        truth("DeleteFile('old.dat') DeleteFile('../keep.dat') DeleteFile('/etc/hosts') "
              "DeleteFile('none.dat') DeleteFile(7) r = true"));
    EXPECT_FALSE(std::ifstream(library + "old.dat").good());
    EXPECT_TRUE(std::ifstream(library + "keep.dat").good());
    // Called directly because the script chunk above does not look at the answer, while here a
    // refusal must come back as false.
    EXPECT_FALSE(ferv::deleteScriptFile("../save/config"));
    // A control character such as a line break is enough to have a name refused.
    EXPECT_FALSE(ferv::deleteScriptFile("a\nb"));
    (void)config;
}

TEST_F(ScriptFunctionsTest, FileFunctionsLeaveTheSavedAccountListAlone) {
    ferv::GlobalData* data = state();
    kickvale::transport::getAccountUserList::AccountSystem accounts;
    // In Thrift's generated code the __set_ methods also mark a field as present; an optional
    // field without that mark is not written out.
    accounts.ActiveLoginInfo.__set_UserId(77);
    accounts.ActiveLoginInfo.__set_GameToken("kept-token");
    data->setAccountSystem(accounts);
    data->saveAccountSystem();
    const std::string save = QuorvelLib::FileManager::getLibraryPath() + "save/accountsystem";
    // The list must be on disk before the deletions are tried, or the check that it remains would
    // prove nothing.
    ASSERT_TRUE(std::ifstream(save).good());
    const std::string library = QuorvelLib::FileManager::getLibraryPath();
    testsupport::writeFile(library + "saved.dat", {1});
    // Both names begin with the letters "save" without lying in the save folder, so a plain prefix
    // comparison would wrongly refuse them.
    testsupport::writeFile(library + "savegame/own.dat", {2});

    // Different spellings of one target: direct, through ".", with a doubled slash, and the folder
    // that holds it. All have to be recognised as the same place.
    EXPECT_TRUE(truth(
        "DeleteFile('save/accountsystem') DeleteFile('./save/accountsystem') "
        "DeleteFile('save//accountsystem') DeleteFile('save') r = true"));
    // The full path must be refused as well as the relative one.
    EXPECT_FALSE(ferv::deleteScriptFile(save.c_str()));
    EXPECT_TRUE(std::ifstream(save).good());
    // The path is withheld too, as an empty text, so a script cannot obtain it here and use it by
    // other means.
    EXPECT_EQ(text("r = GetFilePath('save/accountsystem')"), "");
    EXPECT_EQ(text("r = GetFilePath('" + save + "')"), "");

    // Names that only look alike stay the scripts' own.
    EXPECT_TRUE(ferv::deleteScriptFile("saved.dat"));
    EXPECT_TRUE(ferv::deleteScriptFile("savegame/own.dat"));
    // Asked after the deletion above, so a permitted name gets a path even when no file has to be
    // there.
    EXPECT_NE(text("r = GetFilePath('saved.dat')"), "");

    // The copy in memory is emptied before loading, so the values checked next can only have come
    // from the saved file.
    data->setAccountSystem(kickvale::transport::getAccountUserList::AccountSystem());
    data->loadAccountSystem();
    EXPECT_EQ(data->getAccountSystem().ActiveLoginInfo.UserId, 77);
    EXPECT_EQ(data->getAccountSystem().ActiveLoginInfo.GameToken, "kept-token");
    // Leaves the shared state without an account for the tests that follow.
    data->setAccountSystem(kickvale::transport::getAccountUserList::AccountSystem());
}

TEST_F(ScriptFunctionsTest, GetFilePathAndTheUserLevel) {
    resources.write("res/datas/tiny.dat", std::string("x"));
    const std::string path = text("r = GetFilePath('res/datas/tiny.dat')");
    // For a resource the script gets the same path the file manager gives to the program's own
    // code.
    EXPECT_EQ(path, QuorvelLib::FileManager::getFullPath("res/datas/tiny.dat"));
    state()->getUserbase().Level = 12;
    // The level asked for counts as reached, so 12 holds at level 12 and 13 does not.
    EXPECT_TRUE(truth("r = isUserLevelReachTo(12)"));
    EXPECT_FALSE(truth("r = isUserLevelReachTo(13)"));
    // Without a tutorial its functions answer their defaults.
    EXPECT_EQ(run("r = TTP('STEP')")->getIntValue(), -1);
    EXPECT_FALSE(truth("r = isCheckBoxChecked('box')"));
}

TEST_F(ScriptFunctionsTest, PFPReadsThePrecomputedStatUnderTheActiveSkillFilter) {
    ks::Player card = matchtest::pitchCard(5);
    card.Attack = 71;
    card.ActiveSkills.push_back(matchtest::skill(matchtest::kPassLong));
    ferv::APlayer player(card);
    ferv::setWorkingPlayer(&player);
    // Nothing is precomputed yet.
    EXPECT_EQ(number("r = PFP('Attack')"), 0.f);
    player.preCalculatePower();
    // The filter is itself a piece of script text. The same string is used to look up the stored
    // value and to select it for PFP, so the two must match.
    const char* filter = "result = SHK('long')";
    const float withSkill = player.getFixedProperty("Attack", filter);
    const float plain = player.getFixedProperty("Attack", "");
    EXPECT_GT(plain, 0.f);
    // No filter has been set at this point, so PFP answers like a lookup with an empty one.
    EXPECT_EQ(number("r = PFP('Attack')"), plain);
    ferv::setActiveSkillFilter(filter);
    // The script's call is unchanged; only the filter decides which stored value it reads.
    EXPECT_EQ(number("r = PFP('Attack')"), withSkill);
    // The filter stays as it was for the next read.
    EXPECT_EQ(ferv::getActiveSkillFilter(), filter);
    // A stat that does not exist gives 0 even though the powers are now calculated.
    EXPECT_EQ(number("r = PFP('Speed')"), 0.f);
    ferv::setWorkingPlayer(nullptr);
    EXPECT_EQ(number("r = PFP('Attack')"), 0.f);
}

TEST_F(ScriptFunctionsTest, StartResultParticleRestartsTheNamedSystemOfTheResultAnimation) {
    QuorvelLib::Actor* animation = QuorvelLib::Actor::create();
    // create() hands out an autoreleased object, so this hold keeps it alive until the release at
    // the end of the test.
    animation->retain();
    engine::ParticleSystem* sparks = engine::ParticleSystem::create();
    animation->addChild(sparks);
    // Adding the child puts it in the scene tree; registering it gives it the name by which the
    // script function finds it.
    animation->regeisterControl("sparks", sparks);
    // Stopped first, so that being active later can only be the work of the script call.
    sparks->stopSystem();
    // Without a result animation the call does nothing.
    EXPECT_TRUE(truth("StartResultParticle('sparks') r = true"));
    EXPECT_FALSE(sparks->isActive());
    ferv::setCurrentResultAnimation(animation);
    // A name the animation does not know and an argument that is no text must leave the other
    // system stopped.
    EXPECT_TRUE(truth("StartResultParticle('smoke') StartResultParticle(3) r = true"));
    EXPECT_FALSE(sparks->isActive());
    EXPECT_TRUE(truth("StartResultParticle('sparks') r = true"));
    EXPECT_TRUE(sparks->isActive());
    // The current animation is cleared before the release below, so the stored pointer does not
    // outlive the object.
    ferv::clearCurrentResultAnimation(animation);
    EXPECT_EQ(ferv::getCurrentResultAnimation(), nullptr);
    animation->release();
}

}  // namespace
