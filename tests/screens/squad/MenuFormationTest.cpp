// The formation editor: what it opens on, what an entry clears, when and what
// it uploads before a move, how the replies end, and dragging cards between
// the docks with real touches.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/controls/ZelkDockable.h"
#include "quorvel/controls/ZelkDraggable.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "quorvel/net/HttpManager.h"
#include "screens/squad/MenuReplacePlayer.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUnionFormations.h"
#include "tests/screens/squad/FormationFixture.h"
#include "tools/testserver/Reply.h"
#include "updateFormation_types.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuFormation;
using ferv::MenuReplacePlayer;
using squadtest::kFourFourTwo;

// A test name from a row's description.
std::string rowName(const char* text) {
    // Parameter names in GoogleTest may hold only letters, digits and underscores. Other
    // characters are dropped and the next letter is raised, so "other formation, no captain"
    // becomes OtherFormationNoCaptain.
    std::string out;
    bool upper = true;
    for (const char* c = text; *c != 0; ++c) {
        // The cast matters because the ctype functions are undefined for negative values, which a
        // plain char can have.
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return out;
}

std::string labelText(QuorvelLib::NodeContainer* screen, const char* name) {
    auto* label = screen->getControlByName<engine::LabelTTF>(name);
    return label != nullptr ? label->getString() : "<none>";
}

// Opens the editor over a storage screen and compares three things: the editor's working copy, the
// client's team state, and the uploads the test server received. Edits touch the working copy
// alone; the client state follows once an upload has been accepted.
class MenuFormationTest : public squadtest::FormationFixture {
protected:
    MenuFormation* open() {
        // The editor sits on a first screen, as when the home screen pushed it.
        start(ferv::MenuStorage::create());
        return push(MenuFormation::create());
    }
    // The decoded upload requests the server has received so far, oldest first. A test has to wait
    // for one with pumpUntil, as sending is not immediate.
    std::vector<tr::updateFormation::Request> uploads() {
        return world.requests<tr::updateFormation::Request>(MenuFormation::kUpdateFormation);
    }
    // Drags the card of a position by a view offset with real touches.
    void dragCard(MenuFormation* editor, int16_t code, const engine::Vec2& offset) {
        // Fails on an empty or hidden position, where there is no card to take hold of.
        QuorvelLib::ZelkDraggable* card = editor->cardAt(code);
        ASSERT_NE(card, nullptr) << code;
        const engine::Vec2 from = testsupport::TouchDriver::viewPointOf(card);
        taps.drag(from, from + offset, 4);
        // The tests read the positions right after this call, so the drop has to be finished by
        // then.
        frames.step(30);
    }
    // The view offset from one dock's centre to another's.
    engine::Vec2 offsetBetween(MenuFormation* editor, int16_t from, int16_t to) {
        return testsupport::TouchDriver::viewPointOf(editor->getDocks().at(to)) -
               testsupport::TouchDriver::viewPointOf(editor->getDocks().at(from));
    }
};

TEST_F(MenuFormationTest, OpensOnTheLineUpInUseWithACardOnEveryPlacedPosition) {
    MenuFormation* editor = open();
    // A dock exists for every known position code, also for those the current formation does not
    // use. The unused ones are hidden, not removed.
    EXPECT_EQ(editor->getDocks().size(), squadtest::kAllCodes.size());
    EXPECT_EQ(editor->getCurrentFormationId(), 1);
    EXPECT_EQ(labelText(editor, "curFormation"), "4-4-2");
    // The fixture places player i + 1 on the i-th code, so position 10 holds player 1 and position
    // 150 holds player 10. Other tests rely on these numbers.
    for (size_t i = 0; i < kFourFourTwo.size(); ++i) {
        SCOPED_TRACE(kFourFourTwo[i]);
        ASSERT_NE(editor->cardAt(kFourFourTwo[i]), nullptr);
        EXPECT_EQ(at(editor, kFourFourTwo[i]), static_cast<int64_t>(i + 1));
    }
    // Only the formation's own docks take part.
    EXPECT_FALSE(editor->getDocks().at(90)->isVisible());
    EXPECT_TRUE(editor->getDocks().at(100)->isVisible());
    // A dock can be found by its code as a control name as well as through the map, and both must
    // lead to the same node.
    EXPECT_EQ(editor->getControlByName("80"), editor->getDocks().at(80));
    EXPECT_TRUE(editor->getControlByName("nodeCaption")->isVisible());
    EXPECT_EQ(labelText(editor, "captionName"), "P1");
    EXPECT_EQ(labelText(editor, "teamStrength"),
              std::to_string(data->getTeamStrength(team(), team().Formations[1])));
}

TEST_F(MenuFormationTest, ValuesNamingNoTeamPlayerAreDrawnEmpty) {
    // 99 is no player of the team and 0 is no player id either. The editor turns both into -1, its
    // mark for an empty position, so that no card is drawn for them.
    team().Formations[1].TeamPositions.position2players[60] = 99;
    team().Formations[1].TeamPositions.position2players[61] = 0;
    MenuFormation* editor = open();
    EXPECT_EQ(at(editor, 60), -1);
    EXPECT_EQ(at(editor, 61), -1);
    EXPECT_EQ(editor->cardAt(60), nullptr);
    EXPECT_EQ(editor->cardAt(61), nullptr);
}

TEST_F(MenuFormationTest, AnEntryEmptiesTheSoldCaptainsPositionAndClearsTheCaptain) {
    MenuFormation* editor = open();
    // Player 1 stands at position 10 and is the captain. Taking him from the team after opening
    // imitates a sale on another screen.
    team().Players.erase(1);
    // Runs the entry step again, as on returning to the editor. It checks the working copy against
    // the team and has to clear both the position and the captain.
    editor->onEnterExt();
    EXPECT_EQ(at(editor, 10), -1);
    EXPECT_EQ(editor->getEditFormation().Captain, -1);
    EXPECT_EQ(editor->cardAt(10), nullptr);
    EXPECT_FALSE(editor->getControlByName("nodeCaption")->isVisible());
}

TEST_F(MenuFormationTest, ACupLineUpWithoutPositionsLoadsTheTeamsOwnFormation) {
    ferv::ChampionFormation cup;
    cup.IsLoaded = true;
    // The cup formation counts as loaded but has no positions, so there is nothing to draw from
    // it.
    cup.FormationList[1] = squadtest::lineUp(1, {}, {}, 0);
    cup.CurrentFormationId = 1;
    data->setChampionFormation(cup);
    // Selects the cup as the kind of formation to edit. With the empty line-up above, the editor
    // must fall back to the team's formation 1.
    data->setCurFormationType(1);
    MenuFormation* editor = open();
    EXPECT_EQ(editor->getEditFormation(), team().Formations[1]);
    EXPECT_NE(editor->cardAt(150), nullptr);
}

// One row changes the open editor through edit and says what the save should send. A currentId of
// 0 in the request means that no other formation becomes the current one.
struct UploadCase {
    const char* name;
    std::function<void(MenuFormation*, squadtest::FormationFixture&)> edit;
    bool sent;
    int32_t currentId;   // the request's CurrentFormationId
    bool withFormation;  // the request carries the working copy
};

class MenuFormationUploadTest : public MenuFormationTest,
                                public ::testing::WithParamInterface<UploadCase> {};

// Two things can be worth sending: a changed working copy, and a newly chosen formation that is
// complete. A mere choice sends id 2 with an empty formation; a changed copy is sent even without
// a captain, but then with id 0. An incomplete formation that was only chosen sends nothing.
const UploadCase kUploadCases[] = {
    {"unchanged", [](MenuFormation*, auto&) {}, false, 0, false},
    {"captain changed", [](MenuFormation* e, auto&) { e->getEditFormation().__set_Captain(2); },
     true, 0, true},
    {"other formation, complete", [](MenuFormation* e, auto&) { e->onSelectFormation(2); }, true, 2,
     false},
    {"other formation, no captain",
     [](MenuFormation* e, auto& f) {
         // Changed in the team's state before it is selected, so the working copy is loaded with
         // the same gap and does not count as edited.
         f.team().Formations[2].__set_Captain(-1);
         e->onSelectFormation(2);
     },
     false, 0, false},
    {"other formation, empty dock",
     [](MenuFormation* e, auto& f) {
         // Position 90 belongs to formation 2, so an empty value there makes that line-up
         // incomplete, again without counting as an edit.
         f.team().Formations[2].TeamPositions.position2players[90] = -1;
         e->onSelectFormation(2);
     },
     false, 0, false},
    {"changed without a captain",
     [](MenuFormation* e, auto&) { e->getEditFormation().__set_Captain(-1); }, true, 0, true},
};

TEST_P(MenuFormationUploadTest,
       SaveThenActUploadsOnlyWhatChangedAndOnlyCompleteLineUpsBecomeCurrent) {
    const UploadCase& row = GetParam();
    MenuFormation* editor = open();
    row.edit(editor, *this);
    const size_t before = 0;
    // Stands for the moves that save first: the upload goes out if one is needed, and the captain
    // list opens afterwards.
    editor->onCaption(nullptr);
    if (row.sent) {
        ASSERT_TRUE(pumpUntil([&] { return uploads().size() == before + 1; }));
        const tr::updateFormation::Request request = uploads().back();
        EXPECT_EQ(request.CurrentFormationId, row.currentId);
        EXPECT_EQ(request.FormationType, ks::FORMATION_TYPE::FT_NORMAL);
        if (row.withFormation) {
            // The request must carry the working copy as it stands in the editor, not the version
            // stored in the team.
            EXPECT_EQ(request.Formation, editor->getEditFormation());
        } else {
            // Only the choice changed, so the formation part is left at its defaults.
            EXPECT_EQ(request.Formation, ks::TeamFormation());
        }
    } else {
        EXPECT_EQ(uploads().size(), before);
    }
    // The act follows the reply, or at once.
    EXPECT_TRUE(pumpUntil([&] { return topIs<MenuReplacePlayer>(); }));
    auto* list = dynamic_cast<MenuReplacePlayer*>(top());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->getCaptainMode());
    // The list receives a pointer to the working copy itself. A captain chosen there lands
    // directly in the editor, which must therefore outlive the list.
    EXPECT_EQ(list->getFormation(), &editor->getEditFormation());
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuFormationUploadTest, ::testing::ValuesIn(kUploadCases),
                         [](const auto& param) { return rowName(param.param.name); });

// One row scripts the upload's reply and tells what follows. okBox and dialog are two different
// windows with different ways to close them, and in both cases the move waits.
struct ReplyCase {
    const char* name;
    std::function<void(testserver::GameWorld&)> script;
    bool stored;  // the copy and the id reached the client state
    bool actRan;  // the storage screen replaced the editor
    bool okBox;   // the reply's message waits in an OK box first
    bool dialog;  // the screen base's message waits first
};

class MenuFormationReplyTest : public MenuFormationTest,
                               public ::testing::WithParamInterface<ReplyCase> {};

// Whether the edit is kept and whether the move happens are separate questions. Only the accepted
// reply stores anything, yet a refusal, a result of -1 and a transport failure still let the
// player leave. After -99 the move to the storage screen is dropped.
const ReplyCase kReplyCases[] = {
    {"accepted", [](auto&) {}, true, true, false, false},
    {"refused", [](auto& w) { w.scriptResult(46, 3, "no"); }, false, true, true, false},
    {"negative", [](auto& w) { w.scriptResult(46, -1, "bad"); }, false, true, false, true},
    {"back to the intro", [](auto& w) { w.scriptResult(46, -99, ""); }, false, false, false, true},
    {"transport failure", [](auto& w) { w.script(46, testserver::Reply::withStatus(500)); }, false,
     true, false, false},
};

TEST_P(MenuFormationReplyTest, TheUploadsReplyDecidesWhatIsKeptAndTheMoveFollows) {
    const ReplyCase& row = GetParam();
    // Two card states that arrive with an accepted upload. Their count at the end shows whether
    // the reply was taken over.
    services->setPlayersState({{1, 1}, {2, 1}});
    MenuFormation* editor = open();
    editor->onSelectFormation(2);
    // Formation 2 has captain 10 at first. Changing him makes the upload carry both a new current
    // id and an edited copy, so both can be checked as kept or lost.
    editor->getEditFormation().__set_Captain(12);
    row.script(world);
    editor->onTeamWithCheck(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return uploads().size() == 1; }));
    EXPECT_EQ(uploads()[0].CurrentFormationId, 2);
    if (row.okBox) {
        // The storage screen must not appear behind the box; it comes after the button has been
        // pressed.
        ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MessageBox>(); }));
        EXPECT_FALSE(topIs<ferv::MenuStorage>());
        ASSERT_TRUE(press("btnOk"));
        frames.step(6);
    }
    if (row.dialog) {
        ASSERT_TRUE(pumpUntil([&] { return top() != editor; }));
        EXPECT_FALSE(topIs<ferv::MenuStorage>());
        frames.step(2);
        // The dialog is closed only where a move is expected afterwards. After -99 it is left
        // alone and the wait below has to run out.
        if (row.actRan) {
            ASSERT_TRUE(tapDialogButton(ferv::ConfirmDialog::kClose));
        }
    }
    // The first screen is a storage screen too, so the type on top is not enough. Two scenes on
    // the stack mean that a new storage screen has replaced the editor, while a plain return would
    // leave one.
    EXPECT_EQ(pumpUntil([&] {
                  return topIs<ferv::MenuStorage>() &&
                         QuorvelLib::Director::s_sceneStack.size() == 2;
              }),
              row.actRan);
    EXPECT_EQ(team().CurrentFormationId, row.stored ? 2 : 1);
    // 12 is the edited captain, 10 the one the team had before. A failed upload must not leave the
    // edit in the client state.
    EXPECT_EQ(team().Formations[2].Captain, row.stored ? 12 : 10);
    EXPECT_EQ(data->getPlayerStates().size(), row.stored ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuFormationReplyTest, ::testing::ValuesIn(kReplyCases),
                         [](const auto& param) { return rowName(param.param.name); });

TEST_F(MenuFormationTest, LeavingAnIncompleteLineUpAsksAndUploadsWithoutMakingItCurrent) {
    MenuFormation* editor = open();
    editor->onSelectFormation(2);
    // Opens a gap in the working copy only. The entry step that follows redraws the editor with
    // the empty dock.
    editor->getEditFormation().TeamPositions.position2players[90] = -1;
    editor->onEnterExt();
    editor->onBackWithCheck(nullptr);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    // Entry 196 is the question about an empty position, with the formation's name as title. A
    // missing captain asks with entry 197 instead.
    EXPECT_EQ(labelText(top(), "msg"), "T196");
    EXPECT_EQ(labelText(top(), "title"), "4-3-3");
    ASSERT_TRUE(press("btnIgnore"));
    ASSERT_TRUE(pumpUntil([&] { return uploads().size() == 1; }));
    // The gap is saved as it is, but id 0 keeps the incomplete line-up from becoming current, so
    // the team stays on formation 1.
    EXPECT_EQ(uploads()[0].CurrentFormationId, 0);
    EXPECT_EQ(uploads()[0].Formation.TeamPositions.position2players[90], -1);
    EXPECT_TRUE(pumpUntil([&] { return topIs<ferv::MenuStorage>(); }));
    EXPECT_EQ(team().CurrentFormationId, 1);
}

TEST_F(MenuFormationTest, SwitchingWithUnsavedChangesUploadsFirstAndSwitchesAfterTheReply) {
    MenuFormation* editor = open();
    // Choosing the formation already being edited, with nothing changed, must not cause an upload.
    editor->onSelectFormation(1);
    EXPECT_TRUE(uploads().empty());
    editor->getEditFormation().__set_Captain(3);
    editor->onSelectFormation(2);
    // The switch has to wait: loading formation 2 now would overwrite the working copy whose
    // change is still on its way.
    EXPECT_EQ(editor->getCurrentFormationId(), 1);
    ASSERT_TRUE(pumpUntil([&] { return editor->getCurrentFormationId() == 2; }));
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_EQ(uploads()[0].Formation.Captain, 3);
    EXPECT_EQ(team().Formations[1].Captain, 3);
    // The docks are redrawn for the new formation: 80 has no card in it, and 90, hidden before,
    // now has one.
    EXPECT_EQ(editor->cardAt(80), nullptr);
    EXPECT_NE(editor->cardAt(90), nullptr);
    EXPECT_EQ(labelText(editor, "curFormation"), "4-3-3");
}

// Describes a drag of player 7 from position 60. from and target are the values left at the two
// positions afterwards, with -1 for empty.
struct DropCase {
    const char* name;
    int16_t to;  // the dock dropped on; 0: off the pitch
    bool emptyTarget;
    bool tutorial;
    int64_t from;    // the value left at 60
    int64_t target;  // the value at the target afterwards
};

class MenuFormationDropTest : public MenuFormationTest,
                              public ::testing::WithParamInterface<DropCase> {};

// Before the drop 60 holds player 7, 61 holds 8 and 100 holds 9. An occupied target swaps, so 60
// ends with 8 and 61 with 7. An empty target leaves -1 behind. During a tutorial position 100
// still accepts the card, while 61 sends it back.
const DropCase kDropCases[] = {
    {"onto an occupied dock", 61, false, false, 8, 7},
    {"onto an empty dock", 61, true, false, -1, 7},
    {"onto nothing", 0, false, false, 7, 0},
    {"during a tutorial, onto another dock", 61, false, true, 7, 8},
    {"during a tutorial, onto position 100", 100, false, true, 9, 7},
};

TEST_P(MenuFormationDropTest, DroppingACardSwapsMovesOrReturnsIt) {
    const DropCase& row = GetParam();
    // Has to come before open(), because the editor copies the team's formation when it loads.
    if (row.emptyTarget) team().Formations[1].TeamPositions.position2players[61] = -1;
    QuorvelLib::ZelkTutorial::s_enableTutorial = row.tutorial;
    MenuFormation* editor = open();
    // Kept from before the drag, so that the later comparisons can tell the same card node from
    // one built anew.
    QuorvelLib::ZelkDraggable* moved = editor->cardAt(60);
    const engine::Vec2 offset =
        row.to != 0 ? offsetBetween(editor, 60, row.to) : engine::Vec2(0, -400);
    dragCard(editor, 60, offset);
    EXPECT_EQ(at(editor, 60), row.from);
    if (row.to != 0) {
        EXPECT_EQ(at(editor, row.to), row.target);
    }
    if (row.from == 7) {
        EXPECT_EQ(editor->cardAt(60), moved);
    }
    if (row.target == 7) {
        EXPECT_EQ(editor->cardAt(row.to), moved);
    }
    if (row.from == -1) {
        EXPECT_EQ(editor->cardAt(60), nullptr);
    }
    // Whatever the outcome, the card must end at its resting scale and not at the one it has while
    // dragged.
    EXPECT_FLOAT_EQ(moved->getScale(), 0.3f);
    // A drop changes the working copy only. The upload waits until the player makes a move that
    // saves.
    EXPECT_TRUE(uploads().empty());
    EXPECT_TRUE(topIs<MenuFormation>());
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuFormationDropTest, ::testing::ValuesIn(kDropCases),
                         [](const auto& param) { return rowName(param.param.name); });

class MenuFormationTapTest : public MenuFormationTest,
                             public ::testing::WithParamInterface<float> {};

// The two distances lie on either side of the limit of 20: 19 still counts as a tap and opens the
// list, 21 counts as a drag. Both end over the card's own dock, so the position is unchanged
// either way.
TEST_P(MenuFormationTapTest, AShortMovementBackOntoTheOwnDockOpensThePlayerList) {
    const float distance = GetParam();
    // A fixed scale of 1 keeps the limit at the plain value that the two distances were chosen
    // for.
    QuorvelLib::ZelkControl::s_buttonCancelDeltaScale = 1.f;
    MenuFormation* editor = open();
    dragCard(editor, 150, engine::Vec2(distance, 0));
    EXPECT_EQ(at(editor, 150), 10);
    EXPECT_EQ(editor->cardAt(150)->getParent(), editor->getDocks().at(150));
    EXPECT_EQ(topIs<MenuReplacePlayer>(), distance < 20.f);
    if (distance < 20.f) {
        auto* list = dynamic_cast<MenuReplacePlayer*>(top());
        EXPECT_EQ(list->getPosition(), 150);
        EXPECT_FALSE(list->getCaptainMode());
        ASSERT_NE(list->getSlotPlayer(), nullptr);
        EXPECT_EQ(list->getSlotPlayer()->PlayerId, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, MenuFormationTapTest, ::testing::Values(19.f, 21.f));

TEST_F(MenuFormationTest, ViewOnlyCardsDoNotMoveButLeavingStillChecks) {
    MenuFormation::s_isEnableEditing = false;
    // The stored formation has no captain, so leaving finds something to ask about although
    // nothing can be edited.
    team().Formations[1].__set_Captain(-1);
    MenuFormation* editor = open();
    EXPECT_FALSE(editor->cardAt(60)->getIsDraggable());
    // A full drag to an occupied dock, which would swap the two cards if editing were enabled.
    dragCard(editor, 60, offsetBetween(editor, 60, 61));
    EXPECT_EQ(at(editor, 60), 7);
    EXPECT_EQ(at(editor, 61), 8);
    // Without editing these handler names lead to nothing, so buttons of the layout that use them
    // have no effect.
    EXPECT_EQ(editor->getMenuEventHandle("onAutoSetFormation"), nullptr);
    EXPECT_EQ(editor->getMenuEventHandle("onCaption"), nullptr);
    editor->onBackWithCheck(nullptr);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(labelText(top(), "msg"), "T197");
}

// The dock's own button, as the pitch layout places it.
engine::Node* dockButton(MenuFormation* editor, int16_t code) {
    // Uses find, so an unknown code gives null and the calling test can assert on it, where at()
    // would throw.
    auto dock = editor->getDocks().find(code);
    if (dock == editor->getDocks().end()) return nullptr;
    for (engine::Node* child : dock->second->getChildren())
        if (dynamic_cast<QuorvelLib::ZelkSimpleButton*>(child) != nullptr) return child;
    return nullptr;
}

TEST_F(MenuFormationTest, ADocksButtonOpensThePlayerListForItsPosition) {
    MenuFormation* editor = open();
    engine::Node* button = dockButton(editor, 30);
    ASSERT_NE(button, nullptr);
    editor->onSetPlayer(button);
    ASSERT_TRUE(pumpUntil([&] { return topIs<MenuReplacePlayer>(); }));
    auto* list = dynamic_cast<MenuReplacePlayer*>(top());
    EXPECT_EQ(editor->getSelectedPosition(), 30);
    EXPECT_EQ(list->getPosition(), 30);
    EXPECT_FALSE(list->getCaptainMode());
    ASSERT_NE(list->getSlotPlayer(), nullptr);
    // The list is told who stands in the slot now: position 30 is the third code of the line-up
    // and holds player 3.
    EXPECT_EQ(list->getSlotPlayer()->PlayerId, 3);
    // Nothing changed, so nothing went up first.
    EXPECT_TRUE(uploads().empty());
}

TEST_F(MenuFormationTest, AButtonOfADockTheFormationHidesDoesNothing) {
    MenuFormation* editor = open();
    // Position 32 is not part of formation 1. Its dock and button still exist but are hidden, so
    // the handler can be called with them.
    engine::Node* button = dockButton(editor, 32);
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->getParent()->isVisible());
    editor->onSetPlayer(button);
    frames.step(4);
    EXPECT_EQ(top(), editor);
    EXPECT_NE(editor->getSelectedPosition(), 32);
}

TEST_F(MenuFormationTest, TheTrainingButtonOnlySavesTheLineUp) {
    MenuFormation* editor = open();
    editor->getEditFormation().__set_Captain(2);
    editor->onPopupTraining(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return uploads().size() == 1; }));
    // The upload alone is not enough: the accepted reply must also bring the new captain into the
    // client state.
    ASSERT_TRUE(pumpUntil([&] { return team().Formations[1].Captain == 2; }));
    // Lets late replies and a few frames pass, so that a screen opened after the save would be
    // noticed.
    drain();
    frames.step(4);
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(uploads()[0].Formation.Captain, 2);
}

TEST_F(MenuFormationTest, TheCatalogueOpensOnTheFormationBeingEditedWithoutAnUpload) {
    MenuFormation* editor = open();
    editor->onSelectFormation(2);
    // Leaves an unsaved change in the editor. Opening the catalogue must not send it, unlike the
    // moves that save first.
    editor->getEditFormation().__set_Captain(3);
    ASSERT_TRUE(pumpUntil([&] { return editor->getCurrentFormationId() == 2; }));
    const size_t before = uploads().size();
    editor->onFormations(nullptr, 32);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuUnionFormations>());
    // The catalogue takes its starting formation from a static value, which must be the one being
    // edited and not the team's current one.
    EXPECT_EQ(ferv::MenuUnionFormations::getCurrentFormation(), 2);
    drain();
    EXPECT_EQ(uploads().size(), before);
}

TEST_F(MenuFormationTest, TheInfoButtonShowsTheNextKindOfInfoOnEveryCard) {
    MenuFormation* editor = open();
    // Follows the path from the dock's card to its "cardPos" holder and on to the info actor with
    // tag 0. A missing step gives null, which the helper below reports as not shown.
    auto infoOf = [&](int16_t code) -> QuorvelLib::Actor* {
        QuorvelLib::ZelkDraggable* card = editor->cardAt(code);
        engine::Node* holder = card != nullptr ? card->getChildByName("cardPos") : nullptr;
        return holder != nullptr ? dynamic_cast<QuorvelLib::Actor*>(holder->getChildByTag(0))
                                 : nullptr;
    };
    auto shown = [&](int16_t code, const char* name) {
        QuorvelLib::Actor* info = infoOf(code);
        engine::Node* node = info != nullptr ? info->getControlByName(name) : nullptr;
        return node != nullptr && node->isVisible();
    };
    ASSERT_TRUE(shown(10, "name"));
    auto* button = editor->getControlByName<QuorvelLib::ZelkSimpleButton>("btnSwitchInfo");
    ASSERT_NE(button, nullptr);
    // The index in this list is the button's state, so state 3 stands for "nodePower". The inner
    // loop requires that kind to be visible and the other four hidden.
    const char* const kinds[] = {"name", "actStars", "nodeLevel", "nodePower", "nodeFlair"};
    // The states are set by hand before the handler runs. 0 after 4 covers the return from the
    // last kind to the first.
    for (int state : {3, 4, 0}) {
        SCOPED_TRACE(state);
        button->setState(state);
        editor->onSwitchInfo(button);
        for (int16_t code : {10, 150})
            for (int kind = 0; kind < 5; ++kind)
                EXPECT_EQ(shown(code, kinds[kind]), kind == state) << code << " " << kinds[kind];
    }
    // The label shows the maximum power as a whole number, cut off by the cast and not rounded.
    EXPECT_EQ(labelText(infoOf(150), "power"),
              std::to_string(static_cast<int>(data->getPlayerMaxPower(team().Players[10]))));
}

TEST_F(MenuFormationTest, ACancelledUploadStillMakesTheMove) {
    kickvale::transport::updateFormation::Response late;
    // The delay keeps the reply away long enough for the request to be cancelled while it is still
    // pending.
    world.script(MenuFormation::kUpdateFormation, testserver::Reply::record(late).delayed(300));
    MenuFormation* editor = open();
    editor->getEditFormation().__set_Captain(2);
    editor->onCaption(nullptr);
    ASSERT_EQ(editor->getHttpResponceIds().size(), 1u);
    // Marks the waiting response as cancelled through the manager, using the one id the editor has
    // pending. The move must still follow, but nothing may be stored, so the team's captain stays
    // 1.
    QuorvelLib::HttpManager::sharedHttpManager()
        ->peekResponce(editor->getHttpResponceIds()[0])
        ->setstate(HttpResponceStateCanceled);
    ASSERT_TRUE(pumpUntil([&] { return topIs<MenuReplacePlayer>(); }));
    EXPECT_TRUE(dynamic_cast<MenuReplacePlayer*>(top())->getCaptainMode());
    // The client state keeps what it had.
    EXPECT_EQ(team().Formations[1].Captain, 1);
}

}  // namespace
