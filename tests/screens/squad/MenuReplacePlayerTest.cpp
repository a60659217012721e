// The player list of a position or of the captain, the comparison before a
// replacement and the popup strip, against the game world: which cards are
// offered and in which order, what a choice writes and which screens close,
// the guild calls whose replies alone change the records, the skill and
// lead-skill tips and where the popup opens.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "recommendGuildPlayer_types.h"
#include "screens/squad/MenuPalyerCompare.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuPlayerUpdate.h"
#include "screens/squad/MenuReplacePlayer.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/SquadControls.h"
#include "setGuildTeamLeader_types.h"
#include "tests/screens/squad/FormationFixture.h"
#include "tests/screens/squad/SkillScreensFixture.h"
#include "tests/support/ScreenMetricsScope.h"
#include "tools/testserver/GuildFormationServices.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuPalyerCompare;
using ferv::MenuReplacePlayer;
using QuorvelLib::ScreenMetrics;
using squadtest::card;
using squadtest::lineUp;

// Runs the player list, the comparison and their tips as real scenes, with the client's shared
// records on one side and a test server's world on the other. A test fills both sides, builds a
// formation, opens the list through show and then acts on a row or calls a handler. The results
// are read from the formation, which the list changes in place, from the scene stack and from the
// requests that reached the world. show also notes the stack depth before the list opens, so a
// later match means that everything opened since has closed. Guild tests script the reply before
// they choose, and drain it before they look at the records.
constexpr int32_t kGuildId = 77;

// A card suited to the fields whose every base ability is base.
ks::Player fitCard(int32_t id, std::initializer_list<const char*> fits, double base = 40) {
    ks::Player p = card(id, fits);
    // One base goes into all four abilities, so the cards of a test can be ranked by a single
    // number, whichever ability the strength for a position draws on.
    p.__set_AttackBase(base);
    p.__set_DefenceBase(base);
    p.__set_ControlBase(base);
    p.__set_GKAbilityBase(base);
    p.__set_UpRate(1.0);
    return p;
}

// Keeps the two copies of the game state in step: the client's in GlobalData and the server's in
// world. GlobalData is a shared object that outlives a test, so the fixture empties it at both
// ends.
class MenuReplacePlayerTest : public squadtest::SkillScreensFixture {
protected:
    void SetUp() override {
        SkillScreensFixture::SetUp();
        services = std::make_unique<testserver::GuildFormationServices>(world);
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // Each id gets the text T plus its own number, so an expected label names the id directly:
        // 1016 reads T1016 whatever the language.
        for (int id : {386, 387, 390, 505, 506, 509, 1015, 1016, 1017, 1018})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        ScreenMetrics::s_deviceHeight = 320.f;
        // The 960 by 640 design size fixes the limits that the lead-skill tip test expects, such
        // as 877 = 960 - 83.
        testsupport::ScreenMetricsScope::designOf960By640();
        data = ferv::GlobalData::sharedGlobalData();
        data->setUserTeam(ks::Userteam());
        data->setFormatioId2NameMap({{1, "4-4-2"}});
        QuorvelLib::ZelkTutorial::s_enableTutorial = false;
    }
    void TearDown() override {
        // Outstanding calls are finished first, so that no late reply writes into records that
        // have just been cleared.
        drain();
        data->setUserTeam(ks::Userteam());
        data->setMyGuild(ks::structGuildDetail());
        data->setFormatioId2NameMap({});
        data->setNewPlayer(ks::Player());
        // The server's side is emptied as well, so neither guild membership nor team players
        // remain in it from this test.
        world.edit([](testserver::WorldState& s) {
            s.inGuild = false;
            s.guild = ks::structGuildDetail();
            s.team = ks::Userteam();
        });
        SkillScreensFixture::TearDown();
    }

    ks::Userteam& team() { return data->getUserTeam(); }
    // Stores the card on both sides, as a guild call is answered from the world's team and the
    // list is filled from the client's. Adding an id again replaces the earlier card.
    void add(const ks::Player& player) {
        team().Players[player.PlayerId] = player;
        world.edit(
            [player](testserver::WorldState& s) { s.team.Players[player.PlayerId] = player; });
    }
    // Returns a pointer into the team's own map, not a copy, and null for an id without a card.
    // The -1 of an empty position therefore becomes the null slot player that the list expects.
    ks::Player* slot(int32_t id) {
        auto found = team().Players.find(id);
        return found == team().Players.end() ? nullptr : &found->second;
    }
    // Opens the list over the given pool, or over the user's own team when none is given. The
    // result is null when some other screen ended up on top, hence the null checks in the tests.
    MenuReplacePlayer* show(ks::TeamFormation& formation, ks::Player* slotPlayer, int position,
                            bool captainMode = false, bool guildMode = false,
                            ks::Userteam* pool = nullptr) {
        // Two frames let an earlier screen finish closing before the depth is read; a scene still
        // leaving would make the recorded depth too large.
        frames.step(2);
        depth = QuorvelLib::Director::s_sceneStack.size();
        MenuReplacePlayer::Show(pool ? pool : &team(), &formation, slotPlayer, position,
                                captainMode, guildMode);
        frames.step(3);
        return dynamic_cast<MenuReplacePlayer*>(top());
    }
    QuorvelLib::ZelkGrid* grid(MenuReplacePlayer* list) const {
        return list->getControlByName<QuorvelLib::ZelkGrid>("grid");
    }
    // Reads the row data in container order, so a comparison checks the order as well as which
    // cards are offered. A row's GUID is its player id.
    std::vector<int> rowIds(MenuReplacePlayer* list) const {
        std::vector<int> out;
        for (const auto& item : grid(list)->getItemContainer()->getItemDatas())
            out.push_back(item->getGUID());
        return out;
    }
    static std::string value(QuorvelLib::ZelkItemData* row, const char* key) {
        QuorvelLib::VariantPtr v = row ? row->getValue(key) : nullptr;
        return v ? v->getStringValue() : "<none>";
    }
    // Taps the row's select button.
    void choose(MenuReplacePlayer* list, int playerId) {
        QuorvelLib::ZelkItem* cell = grid(list)->getItemByGuid(playerId);
        // A fatal assertion only leaves this helper, not the test that called it, so the caller's
        // own checks still run afterwards.
        ASSERT_NE(cell, nullptr);
        list->onSelectPlayer(cell->getControlByName("btnSelectCard"), 0);
        frames.step(3);
    }
    // Gives the client and the world the same guild. Call it before taking references into the
    // client's guild, because setMyGuild replaces the whole record.
    void joinGuild() {
        ks::structGuildDetail guild;
        guild.GuildBase.__set_Id(kGuildId);
        data->setMyGuild(guild);
        world.edit([guild](testserver::WorldState& s) {
            s.inGuild = true;
            s.guild = guild;
        });
    }

    std::unique_ptr<testserver::GuildFormationServices> services;
    ferv::GlobalData* data = nullptr;
    // Scene count before the list opened. An equal count later means that the list and whatever it
    // had opened are gone.
    size_t depth = 0;

private:
    testsupport::ScreenMetricsScope metrics_;
};

TEST_F(MenuReplacePlayerTest, OffersEachFootballerOnceAndOrdersBySuitabilityAndStrength) {
    // 1 plays at 30; 2 is another card of the same footballer; 3 and 4 fit
    // equally; 5 fits best; 6 does not fit.
    add(fitCard(1, {"DC"}));
    ks::Player twin = fitCard(2, {"DC"}, 90);
    // The shared UniqueID is what makes card 2 the same footballer as card 1. Card 1 has to be
    // added first, since indexing the map with an absent id would create a blank player.
    twin.__set_UniqueID(team().Players[1].UniqueID);
    add(twin);
    add(fitCard(3, {"DC"}, 40));
    add(fitCard(4, {"DC"}, 40));
    add(fitCard(5, {"DC"}, 80));
    add(fitCard(6, {"ST"}, 99));
    ks::TeamFormation formation = lineUp(1, {30, 31}, {1, -1}, -1);
    struct Row {
        const char* name;
        int position;
        std::vector<int> rows;
    };
    // For position 31 card 1 is in use and hides its twin 2; that leaves 5 with 80, then 3 and 4
    // tied at 40 in id order. For position 30 card 1 is the one being replaced, so 2 with 90 may
    // lead. Card 6 comes last in both despite its 99, because suitability counts before strength.
    const Row rows[] = {
        {"the twin is hidden while the first card plays elsewhere", 31, {5, 3, 4, 6}},
        {"and offered for the first card's own position", 30, {2, 5, 3, 4, 6}},
    };
    for (const Row& c : rows) {
        SCOPED_TRACE(c.name);
        // The slot player is looked up from the formation: null for 31, which holds -1, and card 1
        // for 30.
        MenuReplacePlayer* list =
            show(formation,
                 slot(formation.TeamPositions.position2players[static_cast<int16_t>(c.position)]),
                 c.position);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(rowIds(list), c.rows);
        QuorvelLib::ZelkItemData* unsuited = grid(list)->getItemDataByGuid(6);
        EXPECT_EQ(value(unsuited, "#animation"), "unsuited");
        // An unsuited row has no type entry at all, rather than an empty one.
        EXPECT_EQ(value(unsuited, "type.String"), "<none>");
        QuorvelLib::ZelkItemData* best = grid(list)->getItemDataByGuid(5);
        EXPECT_EQ(value(best, "#animation"), "suited");
        // The strength shown is the computed ability cut to a whole number, not rounded.
        EXPECT_EQ(value(best, "strength.String"),
                  std::to_string(static_cast<int>(
                      data->getPlayerAbility(team().Players[5], ferv::PlayerAbilityTypes(2)))));
        // The list is closed before the next round, so each round opens it from the same screen.
        list->onBack(nullptr);
        frames.step(3);
    }
}

TEST_F(MenuReplacePlayerTest, TheLineOfThePositionNamesTypeAndStrength) {
    struct Row {
        int code;
        const char* fit;
        std::string text;
    };
    // One position code for each line of the field, with the text id that names its type of
    // strength.
    const Row rows[] = {
        {10, "GK", "T1018"}, {30, "DC", "T1016"}, {60, "MC", "T1017"}, {150, "ST", "T1015"}};
    for (const Row& c : rows) {
        SCOPED_TRACE(c.code);
        // The ids 1 and 2 are used again in each round with another fit, so the previous line's
        // cards are dropped first.
        team().Players.clear();
        // Card 1 fills the position and supplies the header, card 2 is the one offered as a row.
        add(card(1, {c.fit}));
        add(card(2, {c.fit}));
        ks::TeamFormation formation = lineUp(1, {static_cast<int16_t>(c.code)}, {1}, -1);
        MenuReplacePlayer* list = show(formation, slot(1), c.code);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(value(grid(list)->getItemDataByGuid(2), "type.String"), c.text);
        // The header and the row must name the same type, as both describe the one position.
        EXPECT_EQ(labelOf(list, "type"), c.text);
        EXPECT_TRUE(visible(list, "abilityNode"));
        // The lead-skill button belongs to choosing a captain and stays hidden for a position.
        EXPECT_FALSE(visible(list, "btnLeadSkill"));
        list->onBack(nullptr);
        frames.step(3);
    }
}

TEST_F(MenuReplacePlayerTest, TheCaptainListHoldsThePositionedPlayersOtherThanTheCaptain) {
    for (int id = 1; id <= 4; ++id) {
        ks::Player p = card(id, {});
        // The higher RankMax puts card 2 first although 3 stands before it in the line-up; 3 and 4
        // are equal and follow in id order.
        p.__set_RankMax(static_cast<int16_t>(id == 2 ? 3 : 1));
        add(p);
    }
    // 9 is missing from the team; 40 is empty; 1 is the captain.
    ks::TeamFormation formation = lineUp(1, {10, 20, 30, 40, 50, 60}, {1, 3, 9, -1, 2, 4}, 1);
    MenuReplacePlayer* list = show(formation, slot(1), 0, true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rowIds(list), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(labelOf(list, "role"), "T386");
    EXPECT_FALSE(visible(list, "btnLeadSkill"));
}

TEST_F(MenuReplacePlayerTest,
       AChoiceForAnEmptyPositionAppliesAtOnceAndOneForAnOccupiedOneCompares) {
    add(card(1, {"DC"}));
    add(card(2, {"DC"}));
    add(card(3, {"DC"}));
    ks::TeamFormation formation = lineUp(1, {30, 31}, {1, -1}, -1);

    // A null slot player means that there is nobody to compare with, so the choice is written and
    // the list closes without a further screen.
    MenuReplacePlayer* list = show(formation, nullptr, 31);
    choose(list, 2);
    EXPECT_EQ(formation.TeamPositions.position2players[31], 2);
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), depth);

    // Opening the list again records the depth anew. Card 2 now stands at 31, which leaves card 3
    // as the free candidate for 30.
    list = show(formation, slot(1), 30);
    choose(list, 3);
    ASSERT_TRUE(topIs<MenuPalyerCompare>());
    // The comparison takes its two players from GlobalData, so the list has to set both before it
    // opens the screen.
    EXPECT_EQ(data->getNewPlayer().PlayerId, 3);
    EXPECT_EQ(data->getCurPlayer().PlayerId, 1);
    // Choosing writes nothing yet; the position keeps card 1 until the comparison is confirmed.
    EXPECT_EQ(formation.TeamPositions.position2players[30], 1);
    // Back closes only the comparison.
    dynamic_cast<MenuPalyerCompare*>(top())->onBack(nullptr);
    frames.step(3);
    // The very same list is on top again and still usable, which the second choice below depends
    // on.
    EXPECT_EQ(top(), list);
    EXPECT_EQ(formation.TeamPositions.position2players[30], 1);
    // Confirming closes both.
    choose(list, 3);
    dynamic_cast<MenuPalyerCompare*>(top())->onReplace(nullptr);
    frames.step(3);
    EXPECT_EQ(formation.TeamPositions.position2players[30], 3);
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), depth);
}

TEST_F(MenuReplacePlayerTest, ReplacingTheCaptainAsksAndYesClearsTheCaptain) {
    add(card(1, {"DC"}));
    add(card(2, {"DC"}));
    // Card 1 is both the player at 30 and the captain, the combination that makes the replacement
    // ask first.
    ks::TeamFormation formation = lineUp(1, {30}, {1}, 1);
    MenuReplacePlayer* list = show(formation, slot(1), 30);
    choose(list, 2);
    dynamic_cast<MenuPalyerCompare*>(top())->onReplace(nullptr);
    frames.step(3);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(labelOf(top(), "msg"), "T390");
    // While the question is open nothing has been applied, so the captain is still card 1.
    EXPECT_EQ(formation.Captain, 1);
    // In this message box the button that means yes is named btnIgnore.
    engine::Node* yes = top()->getControlByName("btnIgnore");
    ASSERT_NE(yes, nullptr);
    taps.tapNode(yes);
    frames.step(8);
    // The new player does not inherit the role: -1 stands for no captain, and another one has to
    // be named separately.
    EXPECT_EQ(formation.Captain, -1);
    EXPECT_EQ(formation.TeamPositions.position2players[30], 2);
    // Three scenes have closed by now: the question, the comparison and the list.
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), depth);
}

TEST_F(MenuReplacePlayerTest, TheCaptainIsNamedAtOnce) {
    add(card(1, {}));
    add(card(2, {}));
    ks::TeamFormation formation = lineUp(1, {10, 20}, {1, 2}, 1);
    // In captain mode a slot player does not lead to a comparison, unlike for a position, so one
    // tap both writes the captain and closes the list.
    MenuReplacePlayer* list = show(formation, slot(1), 0, true);
    choose(list, 2);
    EXPECT_EQ(formation.Captain, 2);
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), depth);
}

// One kind of reply to a guild call, and whether the client's records may change after it.
struct GuildCase {
    const char* name;
    int8_t result;  // 0: the world's own answer
    bool changed;
};

// Runs every guild test once for each kind of reply. A test calls script before the choice that
// sends the request, so that the reply is ready when the call arrives.
class GuildCallTest : public MenuReplacePlayerTest,
                      public ::testing::WithParamInterface<GuildCase> {
protected:
    void script(int service) {
        const GuildCase& c = GetParam();
        // With 0 nothing is scripted and the services answer from the world, which is why
        // joinGuild and add must have filled it beforehand.
        if (c.result != 0) world.scriptResult(service, c.result, "refused");
    }
};

TEST_P(GuildCallTest, RecommendingChangesTheGuildRecordsOnlyOnSuccess) {
    const GuildCase& c = GetParam();
    joinGuild();
    add(card(1, {"DC"}));
    add(card(2, {"DC"}));
    ks::TeamFormation formation = lineUp(1, {30, 31}, {-1, -1}, -1);
    script(810);
    MenuReplacePlayer* list = show(formation, nullptr, 30, false, true);
    choose(list, 2);
    // A call counted by the world has only reached the server. The reply is handled during drain
    // and the frames after it, so the records are checked only then.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(810).size() == 1; }));
    drain();
    frames.step(3);
    const auto sent = world.requests<tr::recommendGuildPlayer::Request>(810)[0];
    EXPECT_EQ(sent.PlayerId, 2);
    EXPECT_EQ(sent.PositionId, 30);
    EXPECT_EQ(sent.GuildId, kGuildId);
    EXPECT_EQ(sent.RecommendResult, tr::recommendGuildPlayer::RECOMMEND_RESULT::RECOMMEND);
    EXPECT_EQ(formation.TeamPositions.position2players[30], c.changed ? 2 : -1);
    // On success the card is also entered among the guild team's players, not just in the
    // formation.
    EXPECT_EQ(data->getMyGuild().GuildTeam.Players.count(2), c.changed ? 1u : 0u);
    // A failed call leaves the list open, so the stack matches the recorded depth only after a
    // success.
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size() == depth, c.changed);
}

TEST_P(GuildCallTest, RemovingTheOwnPlayerChangesTheGuildRecordsOnlyOnSuccess) {
    const GuildCase& c = GetParam();
    joinGuild();
    add(card(2, {"DC"}));
    // The card is in the user's own team and in the guild's, which makes the slot player the
    // user's own and brings up the remove button.
    data->getMyGuild().GuildTeam.Players[2] = team().Players[2];
    ks::TeamFormation formation = lineUp(1, {30}, {2}, 2);
    script(810);
    // The slot player is the guild's own record of card 2, the one that a successful removal
    // erases.
    MenuReplacePlayer* list =
        show(formation, &data->getMyGuild().GuildTeam.Players[2], 30, false, true);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(visible(list, "btnRemove"));
    list->onRemove(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(810).size() == 1; }));
    drain();
    frames.step(3);
    EXPECT_EQ(world.requests<tr::recommendGuildPlayer::Request>(810)[0].RecommendResult,
              tr::recommendGuildPlayer::RECOMMEND_RESULT::REMOVE);
    EXPECT_EQ(formation.TeamPositions.position2players[30], c.changed ? -1 : 2);
    // Card 2 was also the captain, so its removal has to clear that as well; a refusal keeps both.
    EXPECT_EQ(formation.Captain, c.changed ? -1 : 2);
    EXPECT_EQ(data->getMyGuild().GuildTeam.Players.count(2), c.changed ? 0u : 1u);
}

TEST_P(GuildCallTest, NamingTheLeaderChangesTheCaptainOnlyOnSuccess) {
    const GuildCase& c = GetParam();
    joinGuild();
    // A reference into the shared guild record, valid because joinGuild has already put the guild
    // in place. The cards added here are the pool that the list offers from.
    ks::Userteam& guildTeam = data->getMyGuild().GuildTeam;
    guildTeam.Players[1] = card(1, {});
    guildTeam.Players[2] = card(2, {});
    ks::TeamFormation formation = lineUp(1, {10, 20}, {1, 2}, 1);
    script(811);
    MenuReplacePlayer* list = show(formation, &guildTeam.Players[1], 0, true, true, &guildTeam);
    // Naming a guild captain goes through service 811 and waits for its reply, whereas in the
    // user's own team the captain changes at once.
    choose(list, 2);
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(811).size() == 1; }));
    drain();
    frames.step(3);
    const auto sent = world.requests<tr::setGuildTeamLeader::Request>(811)[0];
    EXPECT_EQ(sent.LeaderPlayerId, 2);
    EXPECT_EQ(sent.GuildId, kGuildId);
    EXPECT_EQ(formation.Captain, c.changed ? 2 : 1);
}

// Both a refusal with 2 and an error with -1 must leave the records alone. The names become part
// of the test names, so they have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Results, GuildCallTest,
                         ::testing::Values(GuildCase{"Success", 0, true},
                                           GuildCase{"Refused", 2, false},
                                           GuildCase{"Error", -1, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuReplacePlayerTest, WithoutAGuildNothingIsSent) {
    add(card(1, {"DC"}));
    ks::TeamFormation formation = lineUp(1, {30}, {-1}, -1);
    MenuReplacePlayer* list = show(formation, nullptr, 30, false, true);
    choose(list, 1);
    // Draining first gives a request sent by mistake the time to arrive; otherwise the empty call
    // list would prove nothing.
    drain();
    EXPECT_TRUE(world.callsTo(810).empty());
    EXPECT_EQ(top(), list);
    EXPECT_EQ(formation.TeamPositions.position2players[30], -1);
}

TEST_F(MenuReplacePlayerTest, TheLeadSkillTipShowsTheOpeningRankOrTheSkillAndStaysOnScreen) {
    // Slot 3 opens at rank 4 (the fixture's table).
    ks::Player low = baseCard();
    low.__set_PlayerId(1);
    // Both the rank 2 and its limit 3 lie below the opening rank 4, so this player does not have
    // the skill yet.
    low.__set_Rank(2);
    low.__set_RankMax(3);
    add(low);
    ks::Player high = baseCard();
    high.__set_PlayerId(2);
    add(high);
    ks::TeamFormation formation = lineUp(1, {10, 20, 30}, {1, 2, 3}, 3);
    MenuReplacePlayer* list = show(formation, nullptr, 0, true);
    ASSERT_NE(list, nullptr);
    QuorvelLib::Actor* tips = list->getTipsPopup();
    ASSERT_NE(tips, nullptr);
    // The handler is given a bare node in place of a row's button: its tag carries the player id
    // and its position says where the tip belongs.
    engine::Node* anchor = engine::Node::create();
    list->addChild(anchor);
    const std::string desc = ferv::MenuUpdateSkill::getSkillInfo(team().Players[2], 3)["desc"];
    // An empty description would equal the label cleared before each tap, and the rows that expect
    // the skill's text would pass without any text being set.
    ASSERT_NE(desc, "");
    struct Row {
        int player;
        engine::Vec2 at;
        std::string upto, text;
        engine::Vec2 placed;
    };
    // Player 1 can still break through to the rank; player 2 has the skill.
    // The frame is 160 x 80: x stays within 83 and 877, y within 40 and 600.
    const Row rows[] = {{1, {10, 10}, "\xE7\xAA\x81\xE7\xA0\xB4\xE8\x87\xB3", "", {83, 40}},
                        {2, {950, 630}, "", desc, {877, 600}},
                        {2, {400, 300}, "", desc, {400, 300}}};
    for (const Row& c : rows) {
        SCOPED_TRACE(c.player);
        // Both labels are cleared so that text from the previous row cannot pass for this one's.
        ferv::ui::setLabelText(tips, "upto", "");
        ferv::ui::setLabelText(tips, "string", "");
        anchor->setPosition(c.at);
        anchor->setTag(c.player);
        list->onLeadSkill(anchor, 0);
        // The tip counts as shown while it is a child of the list; hiding takes it out again,
        // leaving it without a parent.
        EXPECT_EQ(tips->getParent(), list);
        EXPECT_EQ(labelOf(tips, "upto"), c.upto);
        EXPECT_EQ(labelOf(tips, "string"), c.text);
        engine::Node* node = tips->getControlByName("tips");
        EXPECT_FLOAT_EQ(node->getPositionX(), c.placed.x);
        EXPECT_FLOAT_EQ(node->getPositionY(), c.placed.y);
    }
    list->onHide(nullptr, 0);
    EXPECT_EQ(tips->getParent(), nullptr);
    // Without an opening rank for the slot there is no tip.
    data->getGlobalVals().SkillRankDic.erase(3);
    list->onLeadSkill(anchor, 0);
    EXPECT_EQ(tips->getParent(), nullptr);
}

TEST_F(MenuReplacePlayerTest, AComparedSkillTapReadsItsOwnPanelsPlayer) {
    ks::Player candidate = baseCard();
    candidate.__set_PlayerId(1);
    // The candidate has a single active skill, so its second skill place is empty and a tap there
    // has to explain why.
    candidate.__set_ActiveSkills({squadtest::skill(squadtest::kActiveA, 0)});
    ks::Player current = baseCard();
    current.__set_PlayerId(2);
    data->setNewPlayer(candidate);
    data->setCurPlayer(current);
    MenuPalyerCompare* compare = MenuPalyerCompare::create();
    ASSERT_NE(compare, nullptr);
    // The comparison is pushed without a player list beneath it, which the last step of this test
    // relies on.
    push(compare);
    frames.step(2);
    QuorvelLib::Actor* tips = compare->getTipsPopup();
    struct Row {
        const char* panel;
        int rankMax;
        std::string upto;
    };
    // For the candidate's empty place the text depends on RankMax: 6 gives T348 and 1 gives T347.
    // The current player has a skill there, so no opening text appears.
    const Row rows[] = {{"newPlayer", 6, "T348"}, {"newPlayer", 1, "T347"}, {"curPlayer", 6, ""}};
    for (const Row& c : rows) {
        SCOPED_TRACE(std::string(c.panel) + std::to_string(c.rankMax));
        // The limit changes after the screen was built, so the expected text only appears if the
        // tap reads the shared record at that moment.
        data->getNewPlayer().__set_RankMax(static_cast<int16_t>(c.rankMax));
        ferv::ui::setLabelText(tips, "upto", "");
        engine::Node* holder = compare->getControlByName(c.panel);
        ASSERT_FALSE(holder->getChildren().empty());
        auto* panel = dynamic_cast<QuorvelLib::ZelkItem*>(holder->getChildren()[0]);
        ASSERT_NE(panel, nullptr);
        // The button is taken from inside its panel, as the handler has to tell from it which of
        // the two players is meant.
        compare->onSkill(panel->getControlByName("skill2"), 0);
        EXPECT_EQ(labelOf(tips, "upto"), c.upto);
        EXPECT_EQ(tips->getParent(), compare);
    }
    // The last tap in the loop was on the current player's panel, so the label now holds that
    // player's second skill.
    EXPECT_EQ(labelOf(tips, "string"), ferv::MenuUpdateSkill::getSkillEffectString(
                                           current, 2, squadtest::kActiveB, 0, nullptr));
    // Confirming without the player list below does nothing.
    compare->onReplace(nullptr);
    EXPECT_EQ(top(), compare);
    compare->onHide(nullptr, 0);
    EXPECT_EQ(tips->getParent(), nullptr);
}

TEST_F(MenuReplacePlayerTest, TheCaptainsLeadSkillIsNamedOnlyWhenTheCatalogueKnowsIt) {
    ks::Player known = baseCard();
    known.__set_PlayerId(1);
    add(known);
    ks::Player unknown = baseCard();
    unknown.__set_PlayerId(2);
    // Id 99 is not in the catalogue, so this captain has a lead skill without a name to show.
    unknown.__set_LeadSkills({squadtest::skill(99, 0)});
    add(unknown);
    ks::TeamFormation formation = lineUp(1, {10, 20}, {1, 2}, 1);
    const std::string name = ferv::MenuUpdateSkill::getSkillInfo(team().Players[1], 3)["namelevel"];
    // The name must not be empty, or the known and the unknown captain would expect the same
    // label.
    ASSERT_NE(name, "");
    struct Row {
        int32_t captain;
        std::string label;
    };
    for (const Row& c : {Row{1, name}, Row{2, ""}}) {
        SCOPED_TRACE(c.captain);
        formation.__set_Captain(c.captain);
        MenuReplacePlayer* list = show(formation, slot(c.captain), 0, true);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(visible(list, "btnLeadSkill"));
        // The button's tag holds the captain's id, from which a tap finds the player for the tip.
        // It is set even when the name is unknown.
        EXPECT_EQ(list->getControlByName("btnLeadSkill")->getTag(), c.captain);
        EXPECT_EQ(labelOf(list, "leadSkill"), c.label);
        list->onBack(nullptr);
        frames.step(3);
    }
}

// A lead skill id past 127 is looked up as the catalogue keys it (its low
// byte, sign-extended), as its name is.
TEST_F(MenuReplacePlayerTest, TheCaptainsLeadSkillWithAHighIdIsNamed) {
    ks::SkillSystem skills = data->getSkillSystem();
    // As a signed byte 200 becomes 200 - 256 = -56, so the entry is stored under that key while
    // the card below carries 200.
    ks::PassiveSkillInfo& far = skills.PassiveSkills[-56];
    far.__set_ID(-56);
    far.__set_Name("Far");
    far.__set_Description("far $a");
    data->setSkillSystem(skills);
    ks::Player captain = baseCard();
    captain.__set_PlayerId(1);
    captain.__set_LeadSkills({squadtest::skill(200, 0)});
    captain.__set_MaxLeadSkills({squadtest::skill(200, 0)});
    add(captain);
    ks::TeamFormation formation = lineUp(1, {10}, {1}, 1);
    MenuReplacePlayer* list = show(formation, slot(1), 0, true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(labelOf(list, "leadSkill"), "Far Lv.1");
}

TEST_F(MenuReplacePlayerTest, TheSlotPlayersDetailOpensWithEveryFunction) {
    add(card(1, {"DC"}));
    add(card(2, {"DC"}));
    ks::TeamFormation formation = lineUp(1, {30}, {1}, -1);
    MenuReplacePlayer* list = show(formation, slot(1), 30);
    ASSERT_NE(list, nullptr);
    // The mode is static and could still hold a value from an earlier opening, so it is reset to
    // make the 2 below come from this call.
    ferv::MenuPlayerDetail::s_openMode = 0;
    list->onPlayerDetail(nullptr, 32);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuPlayerDetail>());
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 2);
    EXPECT_EQ(data->getCurPlayer().PlayerId, 1);
}

TEST_F(MenuReplacePlayerTest, TheGrowthButtonOpensTheSlotPlayersGrowthPastTheLevelGate) {
    add(card(1, {"DC"}));
    ks::TeamFormation formation = lineUp(1, {30}, {1}, -1);
    struct Row {
        int level;
        bool opens;
    };
    // Level 1 lies below the gate and level 30 past it.
    for (const Row& c : {Row{1, false}, Row{30, true}}) {
        SCOPED_TRACE(c.level);
        user().__set_Level(static_cast<int16_t>(c.level));
        MenuReplacePlayer* list = show(formation, slot(1), 30);
        ASSERT_NE(list, nullptr);
        list->onUpdate(nullptr);
        frames.step(2);
        auto* growth = dynamic_cast<ferv::MenuPlayerUpdate*>(top());
        EXPECT_EQ(growth != nullptr, c.opens);
        if (growth != nullptr) {
            EXPECT_EQ(growth->getPlayerId(), 1);
        }
        if (!c.opens) {
            // A refusal is not silent: the list puts up a message box and no growth screen opens.
            EXPECT_NE(list->getMessageBox(), nullptr);
        }
        // The number of open scenes differs between the two cases, so everything above the
        // recorded depth is removed, whatever it is.
        QuorvelLib::Director::popSceneWithCount(
            static_cast<int>(QuorvelLib::Director::s_sceneStack.size() - depth));
        frames.step(3);
    }
    // Without a player in the slot the button does nothing.
    MenuReplacePlayer* empty = show(formation, nullptr, 30);
    ASSERT_NE(empty, nullptr);
    empty->onUpdate(nullptr);
    empty->onPlayerDetail(nullptr, 32);
    frames.step(2);
    EXPECT_EQ(top(), empty);
}

}  // namespace
