// The guild line-up over the own guild page: the markers of the current
// formation, the cards drawn again on each entry (stale, reused, foreign and
// out-of-range ids), the captain, the count of the user's players, and the
// buttons that open the replace-player screen and the formation catalogue.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "quorvel/controls/Actor.h"
#include "screens/social/MenuLeaderboard.h"
#include "screens/social/MenuUnionFormation.h"
#include "screens/squad/MenuReplacePlayer.h"
#include "screens/squad/MenuUnionFormations.h"
#include "tests/screens/modes/CampaignFixture.h"
#include "tests/screens/social/GuildFixture.h"

namespace {

namespace ks = kickvale::structs;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuUnionFormation;

// Builds a small formation catalogue, an own team and a guild team in data, then reads the line-up
// screen through its markers, cards and labels. A position is known by its code, which is the key
// of its marker, the tag of the button under it and the key of its place in the guild team. The
// board is drawn from data on entry, so a test changes the data first and then calls open() for a
// new screen or reenter() to have the same one draw again. Cards hang under the markers and
// outlive a re-entry.
constexpr int32_t kMe = testserver::GameWorld::kUserId;
constexpr int32_t kFormation = 1;
// Guild team keys: a is one of the user's players (PlayerId 5), b is not.
constexpr int32_t kA = 501;
constexpr int32_t kB = 502;
// Places hold 64-bit ids and the team's keys have 32 bits. Cut to 32 bits, 4294967797 would become
// 501 and pass for a.
constexpr int64_t kBeyondA = (int64_t{1} << 32) + kA;

ks::Player player(int32_t key, int32_t playerId, const std::string& name) {
    ks::Player p;
    p.__set_UniqueID(key);
    p.__set_PlayerId(playerId);
    p.__set_Name(name);
    p.__set_Rank(1);
    return p;
}

class MenuUnionFormationTest : public campaigntest::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        ks::FormationSystem system;
        ks::DefaultFormation board;
        board.__set_Name("4-4-2");
        board.__set_FormPoses({10, 20, 30, 31});
        system.Id2DefaultFormations[kFormation] = board;
        data->setFormationSystem(system);
        // 7 has a name here but no board in the catalogue, which is enough for the label of a
        // favourite.
        data->setFormatioId2NameMap({{kFormation, "4-4-2"}, {7, "4-3-3"}});
        ks::Userteam own;
        own.Players[5] = player(5, 5, "own five");
        data->setUserTeam(own);
        // One place of each kind: the user's player, a player who is not the user's, an id beyond
        // 32 bits, and -1 for an empty place.
        setGuild(1, {{10, kA}, {20, kB}, {30, kBeyondA}, {31, -1}}, kA);
    }
    void TearDown() override {
        CampaignFixture::TearDown();
        data->setMyGuild(ks::structGuildDetail());
        data->setFormationSystem(ks::FormationSystem());
        data->setFormatioId2NameMap({});
        data->setUserTeam(ks::Userteam());
        // Set through the class and not through a screen, so the value left by the catalogue test
        // would outlive its screen.
        ferv::MenuUnionFormations::setCurrentFormation(0);
    }

    // Replaces the stored guild by one with the user as its single member. The team holds a and b
    // whatever places says, so a player can be in the team without standing on the board.
    void setGuild(int role, const std::vector<std::pair<int16_t, int64_t>>& places,
                  int32_t captain) {
        ks::structGuildDetail guild = guildtest::guildOf(77, {{kMe, role, true}});
        guild.GuildBase.__set_MaxPlayersPerUser(2);
        guild.GuildMembers[0].__set_FavoriteFormation(kFormation);
        guild.__set_GuildTeam(guildtest::guildTeam(
            {{kA, player(kA, 5, "a")}, {kB, player(kB, 9, "b")}}, kFormation, places, captain));
        data->setIsInGuild(true);
        data->setMyGuild(guild);
    }
    // A reference into the stored guild, so a change shows at the next entry. at() throws when the
    // formation is not in the team.
    ks::TeamFormation& lineUp() { return data->getMyGuild().GuildTeam.Formations.at(kFormation); }
    MenuUnionFormation* open() {
        startFresh(ferv::MenuLeaderboard::create());
        return push(MenuUnionFormation::create());
    }
    // Another screen over the line-up and back: the line-up enters again.
    void reenter(MenuUnionFormation* screen) {
        push(ferv::MenuLeaderboard::create());
        QuorvelLib::Director::s_forceTransition = true;
        QuorvelLib::Director::popScene();
        // Coming back may take several frames. A failed ASSERT leaves only this helper, so the
        // calling test goes on after it.
        ASSERT_TRUE(pumpUntil([&] { return top() == screen; }));
        frames.step();
    }
    // Null stands for a code without a marker as well as for a marker without a card. A hidden
    // card is still returned, which lets a test tell it from a missing one.
    static QuorvelLib::Actor* cardAt(MenuUnionFormation* screen, int16_t code) {
        auto marker = screen->getMarkers().find(code);
        if (marker == screen->getMarkers().end()) return nullptr;
        return dynamic_cast<QuorvelLib::Actor*>(
            marker->second->getChildByTag(MenuUnionFormation::kCardTag));
    }
    static bool cardShown(MenuUnionFormation* screen, int16_t code) {
        QuorvelLib::Actor* card = cardAt(screen, code);
        return card != nullptr && card->isVisible();
    }
    // The position button under a marker.
    static engine::Node* positionButton(MenuUnionFormation* screen, int16_t code) {
        auto marker = screen->getMarkers().find(code);
        if (marker == screen->getMarkers().end()) return nullptr;
        // The card is a child of the marker too, so the button is picked by its tag, which equals
        // the position code.
        for (engine::Node* child : marker->second->getChildren())
            if (child->getTag() == code) return child;
        return nullptr;
    }
    std::string topMessage() {
        auto* box = dynamic_cast<ferv::MessageBox*>(top());
        return box != nullptr ? labelOf(box, "msg") : "<no box>";
    }
};

TEST_F(MenuUnionFormationTest, OnlyIdsOfTheGuildTeamGetCardsAndStaleCardsHide) {
    MenuUnionFormation* screen = open();
    ASSERT_EQ(screen->getMarkers().size(), 4u);
    EXPECT_EQ(labelOf(screen, "curFormation"), "4-4-2");
    EXPECT_EQ(labelOf(screen, "myFormation"), "4-4-2");
    ASSERT_TRUE(cardShown(screen, 10));
    EXPECT_EQ(labelOf(cardAt(screen, 10), "name"), "a");
    EXPECT_TRUE(cardShown(screen, 20));
    // 2^32 + a's key is not a: no card.
    EXPECT_EQ(cardAt(screen, 30), nullptr);
    EXPECT_EQ(cardAt(screen, 31), nullptr);
    EXPECT_EQ(labelOf(screen, "captionName"), "a");
    EXPECT_TRUE(shown(screen, "nodeCaption"));
    // a is the one player counted: b is not the user's, and neither the id beyond 32 bits nor -1
    // names a player. The 2 is MaxPlayersPerUser.
    EXPECT_EQ(labelOf(screen, "lblRCount"), "1/2");

    // b leaves the guild team while another screen is open.
    data->getMyGuild().GuildTeam.Players.erase(kB);
    reenter(screen);
    EXPECT_TRUE(cardShown(screen, 10));
    // The card is hidden and not removed, and the place still names 502, so the id has to be
    // checked against the team's players at each entry.
    ASSERT_NE(cardAt(screen, 20), nullptr);
    EXPECT_FALSE(cardShown(screen, 20));
    EXPECT_EQ(cardAt(screen, 30), nullptr);
    // One player is left: looking up the missing key must not add an entry, as operator[] of a map
    // would.
    EXPECT_EQ(data->getMyGuild().GuildTeam.Players.size(), 1u);
}

TEST_F(MenuUnionFormationTest, AReusedCardShowsMineOnlyForTheUsersPlayer) {
    MenuUnionFormation* screen = open();
    QuorvelLib::Actor* card = cardAt(screen, 10);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(shown(card, "mine"));
    EXPECT_FALSE(shown(cardAt(screen, 20), "mine"));

    lineUp().TeamPositions.position2players[10] = kB;
    lineUp().TeamPositions.position2players[20] = -1;
    reenter(screen);
    // The same object now shows another player, so the mark set for a has to be cleared, not just
    // left alone.
    EXPECT_EQ(cardAt(screen, 10), card);
    EXPECT_EQ(labelOf(card, "name"), "b");
    EXPECT_FALSE(shown(card, "mine"));
    // a is still in the guild team but has no place, and the count falls from 1 to 0: it counts
    // places, not team players.
    EXPECT_EQ(labelOf(screen, "lblRCount"), "0/2");
}

TEST_F(MenuUnionFormationTest, TheCaptainNodeShowsOnlyForACaptain) {
    // Both 0 and -1 stand for no captain; the name label is then empty and the node hidden.
    struct Case {
        int32_t captain;
        bool shows;
        const char* name;
    } cases[] = {{0, false, ""}, {-1, false, ""}, {kB, true, "b"}, {kA, true, "a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captain);
        setGuild(1, {{10, kA}, {20, kB}}, c.captain);
        MenuUnionFormation* screen = open();
        EXPECT_EQ(shown(screen, "nodeCaption"), c.shows);
        EXPECT_EQ(labelOf(screen, "captionName"), c.name);
    }
}

TEST_F(MenuUnionFormationTest, AFormationMissingFromTheTeamOrTheCatalogueGivesAnEmptyBoard) {
    // A copy, since one case clears the catalogue in data and the next needs it back.
    const ks::FormationSystem catalogue = data->getFormationSystem();
    struct Case {
        int32_t current;
        bool inCatalogue;
    } cases[] = {{9, true}, {kFormation, false}, {65536 + kFormation, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        setGuild(1, {{10, kA}}, kA);
        data->setFormationSystem(catalogue);
        if (!c.inCatalogue) data->getFormationSystem().Id2DefaultFormations.clear();
        // Narrowed to 16 bits, 65536 + 1 would be the catalogue's formation 1.
        data->getMyGuild().GuildTeam.__set_CurrentFormationId(c.current);
        MenuUnionFormation* screen = open();
        EXPECT_TRUE(screen->getMarkers().empty());
        // The sizes show that the search for an absent formation inserted nothing in either map.
        EXPECT_EQ(data->getMyGuild().GuildTeam.Formations.size(), 1u);
        EXPECT_EQ(data->getFormationSystem().Id2DefaultFormations.size(), c.inCatalogue ? 1u : 0u);
    }
    // In the catalogue but not in the guild team: markers, but no card.
    setGuild(1, {{10, kA}}, kA);
    // The catalogue alone gives the markers, here two for codes 10 and 20; the cards, the captain
    // and the count need the team's formation too.
    data->getMyGuild().GuildTeam.Formations.clear();
    ks::DefaultFormation board;
    board.__set_Name("4-4-2");
    board.__set_FormPoses({10, 20});
    data->getFormationSystem().Id2DefaultFormations[kFormation] = board;
    MenuUnionFormation* screen = open();
    EXPECT_EQ(screen->getMarkers().size(), 2u);
    EXPECT_EQ(cardAt(screen, 10), nullptr);
    EXPECT_FALSE(shown(screen, "nodeCaption"));
    EXPECT_EQ(labelOf(screen, "lblRCount"), "0/2");
    EXPECT_TRUE(data->getMyGuild().GuildTeam.Formations.empty());
}

TEST_F(MenuUnionFormationTest, APositionPressOpensTheListForItsPlayerUnlessHidden) {
    MenuUnionFormation* screen = open();
    engine::Node* hidden = positionButton(screen, 31);
    ASSERT_NE(hidden, nullptr);
    // The marker is hidden and not the button itself, so the press has to look beyond the button's
    // own visibility.
    hidden->getParent()->setVisible(false);
    screen->onSetPlayer(hidden);
    frames.step(3);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->getSelectedPosition(), -1);

    screen->onSetPlayer(positionButton(screen, 10));
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuReplacePlayer>(); }));
    auto* list = dynamic_cast<ferv::MenuReplacePlayer*>(top());
    EXPECT_EQ(screen->getSelectedPosition(), 10);
    // The list offers the user's own players for a place in the guild's formation. Comparing
    // addresses shows that it works on the stored objects and not on copies.
    EXPECT_EQ(list->getTeam(), &data->getUserTeam());
    EXPECT_EQ(list->getFormation(), &lineUp());
    ASSERT_NE(list->getSlotPlayer(), nullptr);
    // The name comes from the guild team: the user's own player with PlayerId 5 is called "own
    // five".
    EXPECT_EQ(list->getSlotPlayer()->Name, "a");
    EXPECT_FALSE(list->getCaptainMode());
    EXPECT_TRUE(list->getGuildMode());
}

TEST_F(MenuUnionFormationTest, TheSharedLayoutsCardButtonsDoNothingHere) {
    MenuUnionFormation* screen = open();
    // The screens' own calls on entry are counted before the presses.
    settle();
    const auto before = lineUp().TeamPositions.position2players;
    const size_t calls = world.calls().size();
    engine::Node* button = positionButton(screen, 10);
    ASSERT_NE(button, nullptr);
    for (const char* name : {"onSelectCard", "onRemove", "onReset"}) {
        SCOPED_TRACE(name);
        const auto handler = screen->getControlEventHandle(name);
        ASSERT_NE(handler, nullptr);
        (screen->*handler)(button, 0);
    }
    ASSERT_NE(screen->getMenuEventHandle("onDetailInfo"), nullptr);
    (screen->*screen->getMenuEventHandle("onDetailInfo"))(button);
    frames.step(3);
    // Frames and pending calls get time to run, so a screen or request that came late would still
    // be seen.
    settle();
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(lineUp().TeamPositions.position2players, before);
    EXPECT_EQ(screen->getSelectedPosition(), -1);
    EXPECT_EQ(world.calls().size(), calls);
    EXPECT_TRUE(cardShown(screen, 10));
}

TEST_F(MenuUnionFormationTest, OnlyManagersChooseTheCaptain) {
    // Role 0 gets the refusal message T477; role 1 is enough to reach the list.
    setGuild(0, {{10, kA}}, kA);
    MenuUnionFormation* screen = open();
    screen->onCaption(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MessageBox>(); }));
    EXPECT_EQ(topMessage(), "T477");

    setGuild(1, {{10, kA}}, kA);
    screen = open();
    screen->onCaption(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuReplacePlayer>(); }));
    auto* list = dynamic_cast<ferv::MenuReplacePlayer*>(top());
    // The captain is picked from the guild team, where a position press offers the user's own
    // team.
    EXPECT_EQ(list->getTeam(), &data->getMyGuild().GuildTeam);
    EXPECT_EQ(list->getPosition(), 0);
    ASSERT_NE(list->getSlotPlayer(), nullptr);
    EXPECT_EQ(list->getSlotPlayer()->Name, "a");
    EXPECT_TRUE(list->getCaptainMode());
    EXPECT_TRUE(list->getGuildMode());
}

TEST_F(MenuUnionFormationTest, TheCatalogueOpensOnTheFavouriteWhichItCanChange) {
    MenuUnionFormation* screen = open();
    screen->onFormations(nullptr, 0);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuUnionFormations>(); }));
    EXPECT_EQ(ferv::MenuUnionFormations::getCurrentFormation(), kFormation);

    // Called while the catalogue still lies on top: the line-up below takes the new favourite,
    // stores it in the user's member entry and updates its label.
    screen->setFavoriteFormation(7);
    ASSERT_NE(data->getGuildMemberSelf(), nullptr);
    EXPECT_EQ(data->getGuildMemberSelf()->FavoriteFormation, 7);
    EXPECT_EQ(labelOf(screen, "myFormation"), "4-3-3");
}

}  // namespace
