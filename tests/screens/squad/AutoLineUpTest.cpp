// The automatic line-up: the line scores to the last bit, the order of the
// candidates and of the positions, the spare pass, one card per footballer,
// the captain and when the user is asked first.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "engine/LabelTTF.h"
#include "screens/squad/MenuStorage.h"
#include "tests/screens/squad/FormationFixture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuFormation;
using squadtest::card;
using squadtest::kFourFourTwo;

// Checks the automatic line-up from its parts up to the editor. The first tests call the scoring,
// insertion and sorting functions directly; the others prepare the team, open the editor over
// MenuStorage, often with a small template, and read which card id stands at a position code.
// Suited cards are placed first, starting with the position that has the fewest candidates; a
// spare pass fills what stays empty, and the captain is picked from the result.
TEST(AutoLineUpScoresTest, LineScoresUseTheSinglePrecisionFactorsWidened) {
    ks::Player player = card(1, {}, 100, 50, 80, 33);
    const ferv::LineScores scores = ferv::lineScoresOf(player);
    // Front is 100 * 0.8 + 80 * 0.2 = 96, back 50 * 0.8 + 80 * 0.2 = 56 and middle 80 * 0.8 + (100
    // + 50) * 0.1 = 79. The digits after that come from 0.8f, 0.2f and 0.1f being widened to
    // double; plain double factors would fail these exact comparisons.
    EXPECT_EQ(scores.front, 96.00000143051147);
    EXPECT_EQ(scores.back, 56.00000083446503);
    EXPECT_EQ(scores.middle, 79.00000117719173);
    EXPECT_EQ(scores.keeper, 33.0);
}

TEST(AutoLineUpScoresTest, CandidatesStandByScoreAndEqualScoresKeepTheirOrder) {
    ferv::PlayerCandidates list;
    for (std::pair<int, double> entry : {std::make_pair(1, 5.0), std::make_pair(2, 7.0),
                                         std::make_pair(3, 5.0), std::make_pair(4, 9.0)})
        ferv::insertPlayer(list, entry);
    std::string order;
    for (const auto& entry : list) order += std::to_string(entry.first);
    // 9 and 7 lead; entries 1 and 3 both score 5, and 1 was inserted first.
    EXPECT_EQ(order, "4213");
    // The second value decides and the smaller one goes first; with equal values 150 does not go
    // before 30.
    EXPECT_TRUE(ferv::posSortMothed({150, 1}, {30, 2}));
    EXPECT_FALSE(ferv::posSortMothed({150, 2}, {30, 2}));
}

TEST(AutoLineUpScoresTest, EveryCodeOfThePitchHasItsLineAndOthersHaveNone) {
    EXPECT_STREQ(ferv::lineListOf(91), "MC");
    EXPECT_STREQ(ferv::spareListOf(91), "MIDDLE_SPARE");
    EXPECT_STREQ(ferv::lineListOf(160), "RFR");
    EXPECT_STREQ(ferv::spareListOf(10), "GK_SPARE");
    // An unknown code gives an empty string and not null, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(ferv::lineListOf(33), "");
}

class AutoLineUpTest : public squadtest::FormationFixture {
protected:
    MenuFormation* open() {
        start(ferv::MenuStorage::create());
        return push(MenuFormation::create());
    }
    // A one-line formation template 3 with the given positions, and the
    // editor's copy of it emptied.
    void useTemplate(MenuFormation* editor, const std::vector<int16_t>& codes) {
        // The catalogue and the editor's line-up must share the id 3: a formation missing from the
        // catalogue only gets a captain.
        data->getFormationSystem().Id2DefaultFormations[3] =
            squadtest::formationTemplate(3, "custom", codes, codes);
        editor->getEditFormation() = squadtest::lineUp(3, codes, {}, -1);
    }
};

TEST_F(AutoLineUpTest, EqualScoresGoToTheLowerPlayerId) {
    team().Players[21] = card(21, {"GK"}, 0, 0, 0, 90);
    team().Players[20] = card(20, {"GK"}, 0, 0, 0, 90);
    MenuFormation* editor = open();
    useTemplate(editor, {10});
    editor->autoSetFormation(team(), editor->getEditFormation(), false);
    // The fixture's own players are still in the team, so the 90 also has to beat any keeper among
    // them.
    EXPECT_EQ(at(editor, 10), 20);
}

TEST_F(AutoLineUpTest, ThePositionWithFewestCandidatesIsFilledFirst) {
    // 30 comes first in the template, but only one card suits 150: the
    // strong card that suits both goes there, not to the defence.
    team().Players.clear();
    team().Players[1] = card(1, {"DC", "ST"}, 90, 90, 90);
    team().Players[2] = card(2, {"DC"}, 10, 10, 10);
    team().Players[3] = card(3, {"DC"}, 20, 20, 20);
    MenuFormation* editor = open();
    useTemplate(editor, {30, 150});
    editor->autoSetFormation(team(), editor->getEditFormation(), false);
    EXPECT_EQ(at(editor, 150), 1);
    // Card 1 is gone by now, and of the other two card 3 has the better back score, 20 against 10.
    EXPECT_EQ(at(editor, 30), 3);
}

TEST_F(AutoLineUpTest, UnsuitedPositionsAreFilledFromTheSpareListFromTheHighestCodeDown) {
    team().Players.clear();
    team().Players[1] = card(1, {"GK"}, 30, 0, 0, 80);
    team().Players[2] = card(2, {"GK"}, 70, 0, 0, 10);
    team().Players[3] = card(3, {"GK"}, 50, 0, 0, 20);
    MenuFormation* editor = open();
    useTemplate(editor, {10, 150, 151});
    editor->autoSetFormation(team(), editor->getEditFormation(), false);
    EXPECT_EQ(at(editor, 10), 1);
    // Nobody suits the strikers: the best front score takes 151.
    EXPECT_EQ(at(editor, 151), 2);
    // Card 1 already keeps goal, so card 3 with front 50 is what is left after the 70 went to 151.
    EXPECT_EQ(at(editor, 150), 3);
}

TEST_F(AutoLineUpTest, TwoCardsOfOneFootballerNeverPlayTogether) {
    team().Players.clear();
    team().Players[1] = card(1, {"ST"}, 90, 0, 0);
    team().Players[2] = card(2, {"ST"}, 80, 0, 0);
    // Now two cards carry one UniqueID: once card 1 is placed, card 2 is passed over although its
    // 80 beats the 10 of card 3.
    team().Players[2].__set_UniqueID(team().Players[1].UniqueID);
    team().Players[3] = card(3, {"ST"}, 10, 0, 0);
    MenuFormation* editor = open();
    useTemplate(editor, {150, 151});
    editor->autoSetFormation(team(), editor->getEditFormation(), false);
    EXPECT_EQ(at(editor, 150), 1);
    EXPECT_EQ(at(editor, 151), 3);
}

TEST_F(AutoLineUpTest, TheCaptainHasTheHighestKeyAndATieKeepsTheEarlierChoice) {
    team().Players.clear();
    team().Players[1] = card(1, {"GK"});
    team().Players[2] = card(2, {"DC"});
    team().Players[3] = card(3, {"ST"});
    // Cards 2 and 3 get the same rank to make the tie, and card 2 is the one kept.
    team().Players[2].__set_Rank(3);
    team().Players[3].__set_Rank(3);
    MenuFormation* editor = open();
    useTemplate(editor, {10, 30, 150});
    editor->autoSetFormation(team(), editor->getEditFormation(), false);
    EXPECT_EQ(editor->getEditFormation().Captain, 2);
    EXPECT_TRUE(editor->getControlByName("nodeCaption")->isVisible());
    EXPECT_EQ(editor->getControlByName<engine::LabelTTF>("captionName")->getString(), "P2");

    // The captain in place competes even off the pitch.
    team().Players[4] = card(4, {});
    team().Players[4].__set_Rank(5);
    editor->getEditFormation().__set_Captain(4);
    editor->autoSetCaption(team(), editor->getEditFormation());
    EXPECT_EQ(editor->getEditFormation().Captain, 4);
}

TEST_F(AutoLineUpTest, AFullFormationAsksFirstAndOnYesRebuildsEveryPosition) {
    // A better keeper on the bench: only a rebuild puts him in.
    team().Players[30] = card(30, {"GK"}, 0, 0, 0, 99);
    MenuFormation* editor = open();
    editor->onAutoSetFormation(nullptr);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(top()->getControlByName<engine::LabelTTF>("title")->getString(), "T193");
    EXPECT_EQ(top()->getControlByName<engine::LabelTTF>("msg")->getString(), "T194");
    // Nothing may change before the answer.
    EXPECT_EQ(at(editor, 10), 1);
    // The box's Yes.
    ASSERT_TRUE(press("btnIgnore"));
    frames.step(6);
    EXPECT_EQ(at(editor, 10), 30);
    for (int16_t code : kFourFourTwo) EXPECT_GT(at(editor, code), 0) << code;
}

TEST_F(AutoLineUpTest, OneEmptyPositionIsFilledWithoutAskingAndThePlacedPlayersStay) {
    team().Players[30] = card(30, {"GK"}, 0, 0, 0, 99);
    team().Players[31] = card(31, {"MC"}, 0, 0, 99);
    // -1 marks an empty position; it is set before open because the editor works on its own copy
    // of the formation.
    team().Formations[1].TeamPositions.position2players[61] = -1;
    MenuFormation* editor = open();
    const auto before = editor->getEditFormation().TeamPositions.position2players;
    editor->onAutoSetFormation(nullptr);
    EXPECT_TRUE(topIs<MenuFormation>());
    // Only 61 was empty, so the keeper with 99 must stay on the bench, which the loop below checks
    // at position 10.
    EXPECT_EQ(at(editor, 61), 31);
    for (const auto& position : before)
        if (position.first != 61) {
            EXPECT_EQ(at(editor, position.first), position.second);
        }
    EXPECT_NE(editor->cardAt(61), nullptr);
}

TEST_F(AutoLineUpTest, AFormationMissingFromTheCatalogueOnlyGetsItsCaptain) {
    MenuFormation* editor = open();
    editor->getEditFormation().__set_FormationId(77);
    // Starts without a captain, so a positive id afterwards proves that one was chosen.
    editor->getEditFormation().__set_Captain(-1);
    const auto before = editor->getEditFormation().TeamPositions.position2players;
    editor->autoSetFormation(team(), editor->getEditFormation(), true);
    EXPECT_EQ(editor->getEditFormation().TeamPositions.position2players, before);
    EXPECT_GT(editor->getEditFormation().Captain, 0);
}

}  // namespace
