/*
 * Offers C++ functions to Lua scripts through the table of names that scriptFunctions returns.
 * They read arguments with the ScriptArgs helpers and act on the script context or the running
 * battle as it is at that moment; without a player or battle, queries push a neutral answer and
 * actions do nothing. Battle actions that return nothing are wrapped by Forward, which derives the
 * argument reads from the member function's parameter types. PLAYMATCH goes further: playMatch
 * reads two teams and a match record from files, stores them in GlobalData and pushes the preview
 * scene.
 */
#include "match/ScriptFunctions.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include <lua.hpp>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AchievementManager.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LayoutDocument.h"
#include "engine/Log.h"
#include "match/AClub.h"
#include "match/APlayer.h"
#include "match/ScnAmazingBattle.h"
#include "match/ScnPreview.h"
#include "match/ScriptArgs.h"
#include "match/ScriptContext.h"
#include "match/ScriptScreenFunctions.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/FileManager.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using namespace scriptargs;

// Null while no battle runs. The functions below ask anew on each call and test the answer, since
// a script may call them at any time.
ScnAmazingBattle* battle() { return ScnAmazingBattle::s_currentAmazingBattle; }

// ---- The script context -----------------------------------------------------------------

// The line of a position: forwards, midfield, defence, goal. Coarser than
// the player's own line, which tells attacking and defensive midfield apart.
const char* lineOf(const APlayer* player) {
    if (player == nullptr) return "";
    const int position = player->getCurrentPosition();
    // The tests run from the highest line down, so each needs only its lower bound: 140 and up is
    // F, 50 to 139 M, 20 to 49 D. The goalkeeper is exactly 10; other values below 20 have no
    // line.
    if (position > 139) return "F";
    if (position > 49) return "M";
    if (position > 19) return "D";
    if (position == 10) return "GK";
    return "";
}

// Left, centre or right of a position; mirrored for the opponent, who faces
// the other way. The remainder keeps the dividend's sign, so a player off
// the pitch (-1) has no side.
const char* sideOf(const APlayer* player, bool mirrored) {
    if (player == nullptr) return "";
    const int position = player->getCurrentPosition();
    // The goalkeeper must be caught first: 10 / 10 - 2 is -1, which would fall through to the
    // default and give no side.
    if (position == 10) return "C";
    // Tens digits from 2 up repeat left, centre, right. Position 70 gives (7 - 2) % 3 = 2, the
    // right, or the left when mirrored; position 50 gives 0, the left.
    switch ((position / 10 - 2) % 3) {
        case 0:
            return mirrored ? "R" : "L";
        case 1:
            return "C";
        case 2:
            return mirrored ? "L" : "R";
        default:
            return "";
    }
}

// Like the functions after it, this returns the number of results it pushed. Without a working
// player the script still gets one value, an empty text, and not nil.
int PPL(lua_State* L) {
    lua_pushstring(L, lineOf(getWorkingPlayer()));
    return 1;
}

int OPPL(lua_State* L) {
    lua_pushstring(L, lineOf(getWorkingOppoPlayer()));
    return 1;
}

int PPS(lua_State* L) {
    lua_pushstring(L, sideOf(getWorkingPlayer(), false));
    return 1;
}

int OPPS(lua_State* L) {
    lua_pushstring(L, sideOf(getWorkingOppoPlayer(), true));
    return 1;
}

// Reads the values on the player's card directly, with no skill filter involved; fixedStat is the
// way that takes the filter into account. A name other than these four gives 0.
double cardStat(APlayer* player, const char* stat) {
    if (player == nullptr) return 0.0;
    const ks::Player& card = player->getPlayerData();
    const std::string name = stat;
    if (name == "Attack") return card.Attack;
    if (name == "Defence") return card.Defence;
    if (name == "Control") return card.Control;
    if (name == "Keep") return card.GKAbility;
    return 0.0;
}

int PP(lua_State* L) {
    lua_pushnumber(L, cardStat(getWorkingPlayer(), text(L, 1)));
    return 1;
}

double fixedStat(APlayer* player, const char* stat) {
    if (player == nullptr) return 0.0;
    // A copy: the filter's run may set another filter.
    const std::string filter = getActiveSkillFilter();
    return player->getFixedProperty(stat, filter.c_str());
}

int PFP(lua_State* L) {
    lua_pushnumber(L, fixedStat(getWorkingPlayer(), text(L, 1)));
    return 1;
}

int HS(lua_State* L) {
    APlayer* player = getWorkingPlayer();
    lua_pushboolean(L, player != nullptr && player->getActiveSkillByKeys(text(L, 1)) != nullptr);
    return 1;
}

// Looks for the text anywhere in the skill's key string, so a key that is part of a longer one
// matches as well.
int SHK(lua_State* L) {
    const ks::ActiveSkillInfo* skill = getWorkingActiveSkill();
    lua_pushboolean(L, skill != nullptr && skill->KeyString.find(text(L, 1)) != std::string::npos);
    return 1;
}

int HP(lua_State* L) {
    APlayer* player = getWorkingPlayer();
    lua_pushnumber(L, player != nullptr ? player->getHP() : 0.0);
    return 1;
}

// ---- The overlay's match switches and the battle -----------------------------------------

int PLAYMATCH(lua_State* L) {
    playMatch(text(L, 1), text(L, 2), text(L, 3));
    return 0;
}

// The setter and its value are template arguments, so each instance has the plain signature Lua
// expects and can stand in the table without a function of its own.
template <void (NotificationScene::*set)(bool), bool on>
int overlaySwitch(lua_State*) {
    if (NotificationScene* overlay = NotificationScene::current()) (overlay->*set)(on);
    return 0;
}

template <bool paused>
int pauseSwitch(lua_State*) {
    if (ScnAmazingBattle* running = battle()) running->setPauseBattle(paused);
    return 0;
}

// Answers -1 without a battle, which keeps that case apart from a round index of 0.
int BATTLEROUND(lua_State* L) {
    ScnAmazingBattle* running = battle();
    lua_pushinteger(L, running != nullptr ? running->getRoundIndex() : -1);
    return 1;
}

int showPlayer(lua_State*) { return 0; }

// The waiting time can only be raised here, so several calls in one step leave the longest. With
// 1.5 already set, a call with 0.5 keeps 1.5. A missing argument reads as 0 and does not shorten
// it either.
int stepNext(lua_State* L) {
    if (ScnAmazingBattle* running = battle())
        running->setStepWaitingTime(std::max(running->getStepWaitingTime(), number(L, 1)));
    return 0;
}

// Wraps a battle query that takes one number and answers yes or no. Forward cannot serve here,
// because it matches only actions that return nothing.
template <bool (ScnAmazingBattle::*query)(int)>
int slotQuery(lua_State* L) {
    ScnAmazingBattle* running = battle();
    lua_pushboolean(L, running != nullptr && (running->*query)(integer(L, 1)));
    return 1;
}

int isPlayerExist(lua_State* L) {
    ScnAmazingBattle* running = battle();
    lua_pushboolean(L, running != nullptr && running->isPlayerExist(text(L, 1)));
    return 1;
}

// Forwards the arguments, read by their C++ types, to the running battle's
// action of the same name.
template <class T>
T arg(lua_State* L, int index);
// The general arg has no definition, so a battle action with a parameter type other than these
// three does not link until a specialisation is added for it.
template <>
const char* arg<const char*>(lua_State* L, int index) {
    return text(L, index);
}
template <>
int arg<int>(lua_State* L, int index) {
    return integer(L, index);
}
template <>
float arg<float>(lua_State* L, int index) {
    return number(L, index);
}

template <class F>
struct Forward;
template <class... A>
struct Forward<void (ScnAmazingBattle::*)(A...)> {
    // Pairs each parameter type with its position. Lua counts arguments from 1 and the index
    // sequence from 0, hence the added 1: an action taking (int, float) reads integer(L, 1) and
    // number(L, 2).
    template <void (ScnAmazingBattle::*action)(A...), size_t... I>
    static void call(ScnAmazingBattle* target, [[maybe_unused]] lua_State* L,
                     std::index_sequence<I...>) {
        (target->*action)(arg<A>(L, static_cast<int>(I) + 1)...);
    }
    template <void (ScnAmazingBattle::*action)(A...)>
    static int function(lua_State* L) {
        // Without a battle the arguments are not even read and the call has no effect.
        if (ScnAmazingBattle* running = battle())
            call<action>(running, L, std::index_sequence_for<A...>());
        return 0;
    }
};

// Takes the action's type from its name, so changing a parameter in ScnAmazingBattle changes the
// argument reading with it. The name must not be overloaded, or decltype cannot tell which
// function is meant.
#define KV_BATTLE_ACTION(name) \
    &Forward<decltype(&ScnAmazingBattle::name)>::function<&ScnAmazingBattle::name>

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<ScriptFunctionEntry>& scriptFunctions() {
    static const std::vector<ScriptFunctionEntry> functions = {
        {"PPL", PPL},
        {"OPPL", OPPL},
        {"PPS", PPS},
        {"PP", PP},
        {"PFP", PFP},
        {"HS", HS},
        {"SHK", SHK},
        {"OPPS", OPPS},
        {"StartResultParticle", StartResultParticle},
        {"CallFight0", CallFight0},
        {"CallFight1", CallFight1},
        {"CallFight2", CallFight2},
        {"ASP", ASP},
        {"HP", HP},
        {"TTP", TTP},
        {"RESET_TTP", RESET_TTP},
        {"SETTID", SETTID},
        {"SET_CHECKD", SET_CHECKD},
        {"SCROLLTO", SCROLLTO},
        {"SCROLL_TO_RIGHT", SCROLL_TO_RIGHT},
        {"LOCKSCROLL", LOCKSCROLL},
        {"UNLOCKSCROLL", UNLOCKSCROLL},
        {"UNLOCKSCROLL2", UNLOCKSCROLL2},
        {"TUTORAIL_SCROLLTO", TUTORAIL_SCROLLTO},
        {"SET_DRAG_DRAGGABLE", SET_DRAG_DRAGGABLE},
        {"SET_DRAG_TAPPABLE", SET_DRAG_TAPPABLE},
        {"POPTOMAINMENU", POPTOMAINMENU},
        {"UNFOLD_MANAGE_BTNS", UNFOLD_MANAGE_BTNS},
        {"INPUT_NICK_NAME", INPUT_NICK_NAME},
        {"PLAYMATCH", PLAYMATCH},
        {"ENABLESKIP", overlaySwitch<&NotificationScene::setEnableSkip, true>},
        {"DISABLESKIP", overlaySwitch<&NotificationScene::setEnableSkip, false>},
        {"ENABLESPEED", overlaySwitch<&NotificationScene::setEnableSpeed, true>},
        {"DISABLESPEED", overlaySwitch<&NotificationScene::setEnableSpeed, false>},
        {"PAUSEBATTLE", pauseSwitch<true>},
        {"RESUMEBATTLE", pauseSwitch<false>},
        {"BATTLEROUND", BATTLEROUND},
        {"regPoint", KV_BATTLE_ACTION(regPoint)},
        {"regPoint2", KV_BATTLE_ACTION(regPoint2)},
        {"catchBall", KV_BATTLE_ACTION(catchBall)},
        {"showPlayer", showPlayer},
        {"stepNext", stepNext},
        {"movePlayer", KV_BATTLE_ACTION(movePlayer)},
        {"doAnim", KV_BATTLE_ACTION(doAnim)},
        {"doResultAnim", KV_BATTLE_ACTION(doResultAnim)},
        {"win", slotQuery<&ScnAmazingBattle::win>},
        {"kill", KV_BATTLE_ACTION(kill)},
        {"passBall", KV_BATTLE_ACTION(passBall)},
        {"longPassBall", KV_BATTLE_ACTION(longPassBall)},
        {"longPassBallFall", KV_BATTLE_ACTION(longPassBallFall)},
        {"ballAnim", KV_BATTLE_ACTION(ballAnim)},
        {"headShoot", KV_BATTLE_ACTION(headShoot)},
        {"saveBall", KV_BATTLE_ACTION(saveBall)},
        {"goal", slotQuery<&ScnAmazingBattle::goal>},
        {"showGoalEffect", KV_BATTLE_ACTION(showGoalEffect)},
        {"nextRound", KV_BATTLE_ACTION(nextRound)},
        {"playerAnim", KV_BATTLE_ACTION(playerAnim)},
        {"playerAnim2", KV_BATTLE_ACTION(playerAnim2)},
        {"doAnim", KV_BATTLE_ACTION(doAnim)},
        {"attackEnd", KV_BATTLE_ACTION(attackEnd)},
        {"shoot", KV_BATTLE_ACTION(shoot)},
        {"pausePlayer", KV_BATTLE_ACTION(pausePlayer)},
        {"resumePlayer", KV_BATTLE_ACTION(resumePlayer)},
        {"moveBall", KV_BATTLE_ACTION(moveBall)},
        {"moveBall2", KV_BATTLE_ACTION(moveBall2)},
        {"pauseBall", KV_BATTLE_ACTION(pauseBall)},
        {"resumeBall", KV_BATTLE_ACTION(resumeBall)},
        {"gotoBall", KV_BATTLE_ACTION(gotoBall)},
        {"handBall", KV_BATTLE_ACTION(handBall)},
        {"throwBall", KV_BATTLE_ACTION(throwBall)},
        {"freeKickShoot", KV_BATTLE_ACTION(freeKickShoot)},
        {"randomPlayer", KV_BATTLE_ACTION(randomPlayer)},
        {"goalBall", KV_BATTLE_ACTION(goalBall)},
        {"moveHead", KV_BATTLE_ACTION(moveHead)},
        {"checkPlayer", KV_BATTLE_ACTION(checkPlayer)},
        {"isPlayerExist", isPlayerExist},
        {"isUserLevelReachTo", isUserLevelReachTo},
        {"isCheckBoxChecked", isCheckBoxChecked},
        {"GetFilePath", GetFilePath},
        {"DeleteFile", DeleteFile},
    };
    return functions;
}

#undef KV_BATTLE_ACTION

// ---- Playing a match from files ------------------------------------------------------------

namespace {

// An empty name, a refused name and a missing file all give a default record, so playMatch has
// something to work with in these cases. The second parameter only names the file's role in the
// log.
template <class T>
T readRecordFile(const char* name, const char* what) {
    T record;
    const std::string file = name != nullptr ? name : "";
    if (file.empty()) return record;
    // Checked before the file manager sees the name, because the name comes from a script.
    if (!engine::LayoutParser::isSafeRelativeName(file)) {
        engine::log("script: PLAYMATCH refused the name of its %s file", what);
        return record;
    }
    // A missing file is not logged, unlike a refused name or a file that cannot be read.
    if (!QuorvelLib::FileManager::isFileExist(file)) return record;
    std::vector<unsigned char> bytes;
    std::string error;
    // When reading the bytes fails, deserializing is skipped and the error text stays empty, so
    // the log line then shows empty brackets.
    if (!QuorvelLib::FileManager::readFileBytes(file, bytes) ||
        !Thriftserialize::deserializeFresh(&record, bytes.data(), static_cast<int>(bytes.size()),
                                           &error))
        engine::log("script: PLAYMATCH cannot read its %s file %s (%s); it plays the defaults",
                    what, file.c_str(), error.c_str());
    return record;
}

}  // namespace

void playMatch(const char* team0File, const char* team1File, const char* resultFile) {
    // A script repeats a refused call next frame while the screen below still
    // switches; building the preview each time would fetch its pictures anew.
    if (!QuorvelLib::Director::wouldPassGuard()) return;
    // The const record stays exactly as read and goes to s_initResult; the copy below is the one
    // handed to the clubs and to the game state.
    const ks::GameResult received = readRecordFile<ks::GameResult>(resultFile, "match");
    ks::GameResult result = received;
    auto club0 = std::make_shared<AClub>(readRecordFile<ks::Userteam>(team0File, "first team"));
    auto club1 = std::make_shared<AClub>(readRecordFile<ks::Userteam>(team1File, "second team"));
    // Both clubs take their starting hit points from the same list in the match record, not from
    // their team files.
    club0->initHpsFromServer(result.InitialHps);
    club1->initHpsFromServer(result.InitialHps);

    // The clubs, the result and the replay switches are all in place before the preview is
    // created, so nothing it reads from here belongs to an earlier match.
    GlobalData* data = GlobalData::sharedGlobalData();
    data->setCurrentClub0(club0);
    data->setCurrentClub1(club1);
    GlobalData::s_initResult = received;
    data->setGameResult(result);
    data->setReplayMode(false);
    data->setReplayGuild(false);

    ui::setTouch(false);
    if (ScnPreview* preview = ScnPreview::create()) QuorvelLib::Director::pushScene(preview);

    if (ScnAmazingBattle* running = battle()) {
        if (NotificationScene* overlay = NotificationScene::current())
            overlay->setEnableSpeed(false);
        // The speed is set first, since applySpeed takes no argument of its own. This touches only
        // a battle that is already running when the script calls.
        running->setAnimSpeed(0);
        running->applySpeed();
    }
}

}  // namespace ferv
