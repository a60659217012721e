// A battle over tiny layouts of its own: the pitch with eight card spots, the
// top bar, the ball and the goal animation; the match functions installed in
// the shared script engine, an overlay without layout for the skip and speed
// switches, two small clubs and an empty library stack. Frames run at 0.25 s,
// exact in binary, so waits end on known frames.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SharedStateFixture.h"
#include "support/TempDir.h"
#include "core/base/NotificationScene.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scheduler.h"
#include "match/AClub.h"
#include "match/PeScriptEngineInitor.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/scene/Director.h"

namespace matchtest {

// The pitch: 1600 x 1000 in a 960 x 640 screen, spots for the keepers (10)
// and the positions 20, 30 and 40 of both sides.
inline const char* kLandLayout = R"({
  "root": {"class": "Node",
    "properties": [{"name": "contentSize", "type": "size", "value": [1600, 1000]}],
    "children": [
      {"class": "Node", "member": "sky"},
      {"class": "Node", "member": "realLand",
       "properties": [{"name": "contentSize", "type": "size", "value": [1600, 1000]}]},
      {"class": "Node", "member": "landCenter",
       "properties": [{"name": "position", "type": "position", "value": [800, 500]}]},
      {"class": "Node", "member": "landTop",
       "properties": [{"name": "position", "type": "position", "value": [800, 900]},
                      {"name": "scale", "type": "scale", "value": 0.5}]},
      {"class": "Node", "member": "landBottom",
       "properties": [{"name": "position", "type": "position", "value": [800, 100]},
                      {"name": "scale", "type": "scale", "value": 1.5}]},
      {"class": "Node", "member": "010",
       "properties": [{"name": "position", "type": "position", "value": [100, 500]}]},
      {"class": "Node", "member": "020",
       "properties": [{"name": "position", "type": "position", "value": [300, 300]}]},
      {"class": "Node", "member": "030",
       "properties": [{"name": "position", "type": "position", "value": [300, 500]}]},
      {"class": "Node", "member": "040",
       "properties": [{"name": "position", "type": "position", "value": [300, 700]}]},
      {"class": "Node", "member": "110",
       "properties": [{"name": "position", "type": "position", "value": [1500, 500]}]},
      {"class": "Node", "member": "120",
       "properties": [{"name": "position", "type": "position", "value": [1300, 700]}]},
      {"class": "Node", "member": "130",
       "properties": [{"name": "position", "type": "position", "value": [1300, 500]}]},
      {"class": "Node", "member": "140",
       "properties": [{"name": "position", "type": "position", "value": [1300, 300]}]}
    ]}})";

// The land member pulls in ingames/ccbLand.ccbi as a nested layout, the same path to which SetUp
// writes kLandLayout, so the pitch only appears when both files are in place. The screen is 960 x
// 640 while the pitch is 1600 x 1000, so the pitch does not fit in landScreen at scale 1. Each
// name sequence lasts 0.5 s, two frames of the fixture.
inline const char* kBattleLayout = R"({
  "sequences": [{"id": 0, "name": "leftNameIn", "duration": 0.5},
                {"id": 1, "name": "rightNameIn", "duration": 0.5},
                {"id": 2, "name": "nameOut", "duration": 0.5}],
  "root": {"class": "Layer",
    "properties": [{"name": "contentSize", "type": "size", "value": [960, 640]}],
    "children": [
      {"class": "Node", "member": "landScreen",
       "properties": [{"name": "contentSize", "type": "size", "value": [960, 640]}]},
      {"class": "Actor", "member": "land",
       "properties": [{"name": "animFile", "type": "layoutFile", "value": "ingames/ccbLand.ccbi"}]},
      {"class": "Node", "member": "topbar"},
      {"class": "Node", "member": "abilityNodeL"},
      {"class": "Node", "member": "abilityNodeR"},
      {"class": "LabelTTF", "member": "leftName"},
      {"class": "LabelTTF", "member": "rightName"},
      {"class": "Node", "member": "leftGoalHp"},
      {"class": "Node", "member": "rightGoalHp"},
      {"class": "Node", "member": "headpanel"},
      {"class": "Node", "member": "l0"}, {"class": "Node", "member": "l1"},
      {"class": "Node", "member": "l2"}, {"class": "Node", "member": "r0"},
      {"class": "Node", "member": "r1"}, {"class": "Node", "member": "r2"},
      {"class": "Node", "member": "cl"}, {"class": "Node", "member": "cr"},
      {"class": "Node", "member": "c0"}, {"class": "Node", "member": "c1"},
      {"class": "Node", "member": "nodeRef"},
      {"class": "Node", "member": "goalNode"},
      {"class": "Node", "member": "nodeRoundInterval"}
    ]}})";

// Both buttons name their handlers, onSkip and onSpeed, with "owner" as the target, so the
// handlers are looked up on the owner given when the layout is loaded and not on this layout's own
// root.
inline const char* kTopBarLayout = R"({
  "sequences": [{"id": 0, "name": "fadein", "duration": 0.5},
                {"id": 1, "name": "fadeout", "duration": 0.5},
                {"id": 2, "name": "fadeinbutton", "duration": 0.5}],
  "root": {"class": "Node",
    "children": [
      {"class": "LabelTTF", "member": "name0"}, {"class": "LabelTTF", "member": "name1"},
      {"class": "LabelTTF", "member": "score0"}, {"class": "LabelTTF", "member": "score1"},
      {"class": "LabelTTF", "member": "time"}, {"class": "LabelTTF", "member": "round"},
      {"class": "Node", "member": "timeprogressnode"},
      {"class": "MenuItemImage", "member": "btnSkip",
       "properties": [{"name": "block", "type": "block", "value": {"selector": "onSkip", "target": "owner"}}]},
      {"class": "MenuItemImage", "member": "btnSpeed",
       "properties": [{"name": "block", "type": "block", "value": {"selector": "onSpeed", "target": "owner"}}]}
    ]}})";

// Both sequences take two frames at 0.25 s, long enough for a test to see one under way and then
// ended.
inline const char* kBallLayout = R"({
  "sequences": [{"id": 0, "name": "idle", "duration": 0.5}, {"id": 1, "name": "move", "duration": 0.5}],
  "root": {"class": "Node", "children": [{"class": "Node", "member": "ballRoot"}]}})";

// The goal animation changes the score half-way through.
inline const char* kGoalLayout = R"({
  "sequences": [{"id": 0, "name": "action", "duration": 2,
                 "callbacks": [{"time": 1, "selector": "onChangeScore"}]}],
  "root": {"class": "Node",
    "children": [{"class": "Node", "member": "score0"}, {"class": "Node", "member": "score1"},
                 {"class": "Node", "member": "-"}, {"class": "Node", "member": "light0"}]}})";

// An overlay without layout: its skip and speed switches are what the
// battle reads.
class BareOverlay : public ferv::NotificationScene {
public:
    // The constructor is protected, so tests get their overlay here, already passed through
    // initScreenNoInit.
    static BareOverlay* make() { return initScreenNoInit(new BareOverlay()); }

protected:
    BareOverlay() = default;
};

// Only the id, name and profile are set; the rest keeps the defaults of ks::Player. The name
// follows from the id, so card 11 is called "card 11" and a test can tell cards apart by their
// text.
inline ks::Player pitchCard(int32_t id, const std::string& profile = "p.png") {
    ks::Player p;
    p.PlayerId = id;
    p.Name = "card " + std::to_string(id);
    p.Profile = profile;
    return p;
}

// Cards id, id+1, ... at the position codes in turn; the first is the
// captain, with no lead skill.
inline ks::Userteam cardsAt(const std::string& name, int32_t id,
                            const std::vector<int16_t>& codes) {
    ks::Userteam team;
    team.Name = name;
    // A reference into the team, so what is written through it below ends up in the returned
    // value. Key 1 has to match CurrentFormationId at the end, or the filled formation would not
    // be the current one.
    ks::TeamFormation& formation = team.Formations[1];
    for (size_t i = 0; i < codes.size(); ++i) {
        // The id follows the place in the list, not the code: id 21 with codes {10, 30} puts card
        // 21 at 10 and card 22 at 30.
        const int32_t card = id + static_cast<int32_t>(i);
        team.Players[card] = pitchCard(card);
        // A code given twice keeps the later card at that position, while the earlier one stays in
        // Players without a spot.
        formation.TeamPositions.position2players[codes[i]] = card;
    }
    // The captain is set even for an empty code list, where no such card exists, so pass at least
    // one code when the captain matters.
    formation.Captain = id;
    team.CurrentFormationId = 1;
    return team;
}

// Cards id, id+1, id+2, id+3 at 10, 20, 30, 40; the keeper is the captain,
// with a lead skill when asked.
inline ks::Userteam fourCards(const std::string& name, int32_t id, bool leadSkill) {
    ks::Userteam team = cardsAt(name, id, {10, 20, 30, 40});
    // Card id was already made by cardsAt at code 10, so the index finds the keeper and does not
    // create a new card.
    if (leadSkill) team.Players[id].LeadSkills.push_back(skill(kFactorPassive));
    return team;
}

// One round: the attackers, the defenders, the tactic and the result.
inline ks::RoundRecord roundOf(const std::string& tactic, int attackClub,
                               std::vector<int32_t> attackers, std::vector<int32_t> defenders,
                               bool win) {
    ks::RoundRecord r;
    r.TacticsID = tactic;
    r.AttackClub = static_cast<int8_t>(attackClub);
    // Both lists are taken by value, so resizing them leaves the caller's alone. Short lists are
    // filled up with -1 for an empty slot and longer ones are cut after three: {12} becomes 12,
    // -1, -1. This also makes the three index reads below valid for an empty list.
    attackers.resize(3, -1);
    defenders.resize(3, -1);
    r.AttackPlayer0 = attackers[0];
    r.AttackPlayer1 = attackers[1];
    r.AttackPlayer2 = attackers[2];
    r.DefendPlayer0 = defenders[0];
    r.DefendPlayer1 = defenders[1];
    r.DefendPlayer2 = defenders[2];
    r.IsAttackWin = win;
    // Every round gets the same time; a test that needs rounds at different times changes the
    // field on the returned record.
    r.Time = 600;
    return r;
}

// SetUp prepares the files, the director, the overlay and the shared state. A test may then change
// the script, VIP rows or clubs, builds a result with match and roundOf, calls start, and steps
// frames with untilLine, stepUntil or runStates. The director and the global data are shared
// between tests, which is why TearDown puts values back.
class BattleFixture : public SharedStateFixture {
protected:
    static constexpr int32_t kUserId = 4242;

    void SetUp() override {
        SharedStateFixture::SetUp();
        // At this step the 1.5 s wait of the default script spans six frames, and the 2 s goal
        // animation spans eight, with its score change due at the fourth.
        frames.setDt(0.25f);
        resources.write("res/ingames/ccbLand.ccbi", kLandLayout);
        resources.write("res/ingames/ccbBattle.ccbi", kBattleLayout);
        resources.write("res/ingames/ccbIngameTopBar.ccbi", kTopBarLayout);
        resources.write("res/ingames/ccbBall.ccbi", kBallLayout);
        resources.write("res/animations/anmGoal.ccbi", kGoalLayout);
        // The stack and the transition flag are static and outlive a test, so they are reset
        // before a battle is run as the first screen.
        QuorvelLib::Director::s_sceneStack.clear();
        QuorvelLib::Director::s_forceTransition = false;
        ferv::PeScriptEngineInitor::install();
        overlay = BareOverlay::make();
        // The in-match score of the overlay, which the battle writes.
        for (const char* name : {"0Score", "1Score"}) {
            engine::LabelTTF* score = engine::LabelTTF::create();
            overlay->addChild(score);
            // Registering is what lets overlayScore find the label by name; adding it as a child
            // alone gives it no name to look up.
            overlay->regeisterControl(name, score);
        }
        QuorvelLib::Director::setNotificationScene(overlay);
        ferv::GlobalData* data = state();
        // Taken before useLines below replaces the sequences; any later and TearDown would bring
        // back the fixture's own script.
        savedSeqs_ = data->getCommandSeqSystem();
        // The whole record is replaced before the id is set, so a VIP level or other field from an
        // earlier test does not carry over.
        data->getUserbase() = ks::Userbase();
        data->getUserbase().Id = kUserId;
        data->setConfig(ks::config());
        ks::TacticsSystem tactics;
        tactics.Tacticses["T1"].Name = "Through ball";
        data->setTacticsSystem(tactics);
        // The key T1 is the same as in the tactics table above, and is the name to give roundOf
        // for a round that plays this script.
        useLines({{"T1", {"stepNext(1.5)", "attackEnd()"}}});
        // The clubs hold cards 11 to 14 and 21 to 24. The ranges do not overlap, so a card id in a
        // round belongs to one side only.
        club0 = std::make_shared<ferv::AClub>(fourCards("Harbour Town", 11, true));
        club1 = std::make_shared<ferv::AClub>(fourCards("Mill Rovers", 21, true));
    }

    void TearDown() override {
        // The scenes leave the stack first, before the overlay and the shared state that a battle
        // works with are taken away.
        QuorvelLib::Director::s_sceneStack.clear();
        QuorvelLib::Director::setNotificationScene(nullptr);
        overlay = nullptr;
        ferv::GlobalData* data = state();
        // The command sequences get back what they held before SetUp, while the values after this
        // are set to fixed defaults and not to saved ones.
        data->setCommandSeqSystem(savedSeqs_);
        data->getUserbase() = ks::Userbase();
        data->setConfig(ks::config());
        data->setGameResult(ks::GameResult());
        data->setReplayMode(false);
        data->setReplayGuild(false);
        data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
        data->setCurrentClub0(nullptr);
        data->setCurrentClub1(nullptr);
        data->setTimeScale(0);
        data->setShouldShowAnim(true);
        SharedStateFixture::TearDown();
        // Emptied once more after the base teardown, so the static stack is empty for the next
        // test whatever that teardown did.
        QuorvelLib::Director::s_sceneStack.clear();
    }

    // The shipped battle, animation and control layouts in place of the
    // fixture's own small ones.
    void useShippedLayouts() {
        const std::filesystem::path source = KV_SOURCE_DIR;
        for (const char* folder : {"res/ingames", "res/animations", "res/uis/ctrls"})
            for (const auto& entry : std::filesystem::directory_iterator(source / folder)) {
                // The iterator does not go into subfolders, and they are skipped here, so only
                // files lying directly in the three folders are copied.
                if (!entry.is_regular_file()) continue;
                // The relative path is kept, so a shipped file replaces the fixture's file of the
                // same name and any other small layout stays. Call this before start, so that the
                // battle is built from the shipped files.
                resources.write(std::string(folder) + "/" + entry.path().filename().string(),
                                testsupport::readText(entry.path().string()));
            }
    }

    // Frames until line `line` has run and the battle waits after it.
    bool untilLine(ferv::ScnAmazingBattle* battle, int line) {
        return frames.waitFor(
            [&] {
                // Both conditions must hold in the same frame: a matching index in another state
                // does not end the run. The limit of 400 frames is 100 s of battle time.
                return battle->getNextLineIndex() == line &&
                       battle->getState() == ferv::ScnAmazingBattle::GAME_STEP_ACTION_WAITING;
            },
            400);
    }

    // Replaces the whole set of scripts, so the default T1 is gone after a call unless the new map
    // lists it again.
    static void useLines(const std::map<std::string, std::vector<std::string>>& seqs) {
        ks::CommandSeqSystem system;
        system.Seqs = seqs;
        state()->setCommandSeqSystem(system);
    }

    // VIP rows with these speed counts; the user at level vip.
    static void useVip(int vip, const std::vector<int>& speeds) {
        // Works on a copy and writes it back, so the other global values stay as they were and
        // only the VIP rows change. Row i gets speeds[i]: {1, 2, 3} makes three rows, with speed 2
        // in row 1. The level is not checked against the number of rows.
        ks::structGlobalVals values = state()->getGlobalVals();
        values.VIPDef.assign(speeds.size(), ks::structVipItem());
        for (size_t i = 0; i < speeds.size(); ++i)
            values.VIPDef[i].Speed = static_cast<int8_t>(speeds[i]);
        state()->setGlobalVals(values);
        state()->getUserbase().VIP = static_cast<int8_t>(vip);
    }

    static ks::GameResult match(std::vector<ks::RoundRecord> rounds) {
        ks::GameResult result;
        result.RoundRecords = std::move(rounds);
        result.GameFullTime = 5400;
        return result;
    }

    // The battle made as the preview makes it, run as the first screen.
    ferv::ScnAmazingBattle* start(const ks::GameResult& result) {
        // The result goes into the shared state before the battle is made, so the state and the
        // argument agree from the start.
        state()->setGameResult(result);
        ferv::ScnAmazingBattle* battle = ferv::ScnAmazingBattle::createBattle(club0, club1, result);
        // A battle that could not be made is never run; the test gets null and has to check for it
        // before stepping.
        if (battle == nullptr) return nullptr;
        QuorvelLib::Director::runWithScene(battle);
        return battle;
    }

    // Steps frames and notes the state after each one, as runs of equal
    // states: (state, frames) pairs.
    std::vector<std::pair<int, int>> runStates(ferv::ScnAmazingBattle* battle, int maxFrames,
                                               int until) {
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < maxFrames; ++i) {
            // The frame is stepped before the state is read, so the state at the time of the call
            // is not noted unless it lasts through the first frame.
            frames.step();
            const int now = battle->getState();
            // States 1, 1, 3 over three frames give (1, 2), (3, 1). A state that returns later
            // starts a new pair, so the order of changes is kept.
            if (runs.empty() || runs.back().first != now)
                runs.emplace_back(now, 1);
            else
                ++runs.back().second;
            // Checked after the state is noted, so the wanted state is the last pair, with a count
            // of one. If it never comes, the counts add up to maxFrames.
            if (now == until) break;
        }
        return runs;
    }

    // Frames until the battle is in that state; false when it never gets there.
    bool stepUntil(ferv::ScnAmazingBattle* battle, int wanted, int maxFrames = 400) {
        return frames.waitFor([&] { return battle->getState() == wanted; }, maxFrames);
    }

    static float engineScale() {
        // This is the scheduler's own scale, a separate value from the time scale kept in the
        // global data.
        return engine::Director::getInstance()->getScheduler()->getTimeScale();
    }
    std::string overlayScore(const char* name) const {
        auto* score = overlay->getControlByName<engine::LabelTTF>(name);
        // The marker tells a control that is not registered from a label whose text is empty.
        return score != nullptr ? score->getString() : "<none>";
    }
    static QuorvelLib::Scene* top() { return QuorvelLib::Director::getCurrentScene(); }

    // start reads both clubs when it is called, so a test can put other clubs here before that.
    std::shared_ptr<ferv::AClub> club0;
    std::shared_ptr<ferv::AClub> club1;
    // Set between SetUp and TearDown only; the director is given the same object as its
    // notification scene.
    BareOverlay* overlay = nullptr;

private:
    ks::CommandSeqSystem savedSeqs_;
};

}  // namespace matchtest
