// The guild screen's creation and update form.
#include "tests/screens/social/MenuUnionFixture.h"

namespace uniontest {

// Calls the form's handlers directly and compares the fields, the labels, the requests that
// reached the test server and the guild stored in data. SetUp fixes a price of 500, a range of 1
// to 3 for the limit per user and the replies to services 802 and 803. openCreate reaches the
// creation form through its tab; openUpdate stores a guild first and then reaches the update form
// through onManage. After a send, drain() has to run before the requests or the stored guild are
// read.
class MenuUnionFormTest : public MenuUnionTest {
protected:
    void SetUp() override {
        MenuUnionTest::SetUp();
        ks::structGlobalVals globals;
        globals.__set_CreateGuildSoftCost(500);
        globals.__set_UnionRecommendMax(3);
        globals.__set_UnionRecommendMin(1);
        data->setGlobalVals(globals);
        // 1000 covers the price of 500, so a test that does not set the coins itself gets past the
        // coin check.
        data->getUserbase().__set_SoftMoney(1000);
        world.answer<tr::createGuild::Request, tr::createGuild::Response>(
            802, [](const auto& request, auto& reply, testserver::WorldState&) {
                // The reply returns the base it was sent, so the name stored after a creation
                // shows what the request held.
                reply.GuildDetail.__set_GuildBase(request.NewGuildBase);
                ks::structGuildMember owner;
                owner.GuildUserBase.__set_Id(kMe);
                owner.__set_Role(ks::GUILD_ROLE::GR_OWNER);
                owner.__set_Confirmed(1);
                reply.GuildDetail.GuildMembers.push_back(owner);
            });
        // The reply stays empty: a new name in the stored guild after an update can come only from
        // the client.
        world.answer<tr::updateGuildBase::Request, tr::updateGuildBase::Response>(
            803, [](const auto&, auto&, testserver::WorldState&) {});
    }
    MenuUnion* openCreate() {
        MenuUnion* screen = open();
        tab(screen, "tabCreate");
        return screen;
    }
    MenuUnion* openUpdate(int minFans) {
        ks::structGuildDetail guild = guildOf({{kMe, 2, true}});
        guild.GuildBase.__set_MinFans(minFans);
        guild.GuildBase.__set_Brief("brief");
        data->setIsInGuild(true);
        data->setMyGuild(guild);
        MenuUnion* screen = open();
        screen->onManage(nullptr);
        return screen;
    }
};

TEST_F(MenuUnionFormTest, TheStepsWrapAndStayInTheirBounds) {
    MenuUnion* screen = openCreate();
    screen->onNextMode(nullptr);
    screen->onNextMode(nullptr);
    EXPECT_EQ(screen->getJoinMode(), 2);
    screen->onNextMode(nullptr);
    EXPECT_EQ(screen->getJoinMode(), 0);
    screen->onPrevMode(nullptr);
    EXPECT_EQ(screen->getJoinMode(), 2);
    EXPECT_EQ(labelOf(screen->getTabContent(), "curMode"), "T473");

    screen->onDecFans(nullptr);
    EXPECT_EQ(screen->getMinFans(), 0);

    // 7 and 0 start outside the range of 1 to 3 and have to come back into it: 7 up gives 3 and
    // not 8, 0 down gives 1 and not -1.
    struct Case {
        int start;
        bool up;
        int after;
    } cases[] = {{2, true, 3}, {3, true, 3}, {1, false, 1}, {7, true, 3}, {0, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        screen->setPlayersPerUser(c.start);
        if (c.up)
            screen->onIncLimit(nullptr);
        else
            screen->onDecLimit(nullptr);
        EXPECT_EQ(screen->getPlayersPerUser(), c.after);
        EXPECT_EQ(labelOf(screen->getTabContent(), "limitPlayer"), std::to_string(c.after));
    }
    MenuUnion* update = openUpdate(50);
    EXPECT_EQ(update->getMinFans(), 50);
    // One step is 100, as the creation test shows, so 50 minus a step would be -50; the result is
    // held at 0.
    update->onDecFans(nullptr);
    EXPECT_EQ(update->getMinFans(), 0);
    EXPECT_EQ(labelOf(update->getTabContent(), "minFans"), "0");
}

TEST_F(MenuUnionFormTest, CreatingChecksCoinsFirstAndSendsTheNameAsTyped) {
    data->getUserbase().__set_SoftMoney(499);
    MenuUnion* screen = openCreate();
    screen->onCreateUion(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::ConfirmDialog>() || topIs<ferv::MessageBox>());
    // T475 is the answer to a blank name. No name has been typed here either, so its absence shows
    // that the coins are checked first.
    EXPECT_NE(topMessage(), "T475");
    drain();
    EXPECT_TRUE(world.callsTo(MenuUnion::kCreateGuild).empty());

    data->getUserbase().__set_SoftMoney(500);
    screen = openCreate();
    type(screen, "edtName", "   ");
    screen->onCreateUion(nullptr);
    frames.step();
    EXPECT_EQ(topMessage(), "T475");

    screen = openCreate();
    type(screen, "edtName", " lions ");
    type(screen, "edtDesc", " we roar ");
    // One step each: the join mode goes from 0 to 1 and the fans from 0 to 100. The limit is not
    // touched, so the request carries the form's own 2.
    screen->onNextMode(nullptr);
    screen->onIncFans(nullptr);
    screen->setTempUnionSymbol(321);
    screen->onCreateUion(nullptr);
    drain();
    auto sent = world.requests<tr::createGuild::Request>(MenuUnion::kCreateGuild);
    // One request in the whole test, so the round with the blank name sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].NewGuildBase.Name, " lions ");
    EXPECT_EQ(sent[0].NewGuildBase.Brief, " we roar ");
    EXPECT_EQ(sent[0].NewGuildBase.Symbol, 321);
    EXPECT_EQ(sent[0].NewGuildBase.ConfirmMethod, 1);
    EXPECT_EQ(sent[0].NewGuildBase.MinFans, 100);
    EXPECT_EQ(sent[0].NewGuildBase.MaxPlayersPerUser, 2);
    EXPECT_EQ(sent[0].NewGuildBase.MaxMembers, 30);
    EXPECT_TRUE(data->getIsInGuild());
    EXPECT_EQ(data->getMyGuild().GuildBase.Name, " lions ");
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kMyUnionTab);
    // The server takes the coins; the client leaves its count.
    EXPECT_EQ(data->getUserbase().SoftMoney, 500);
}

TEST_F(MenuUnionFormTest, RefusalsShowTheMessageAndKeepTheForm) {
    MenuUnion* screen = openCreate();
    type(screen, "edtName", "lions");
    world.scriptResult(MenuUnion::kCreateGuild, 2, "name taken");
    screen->onCreateUion(nullptr);
    drain();
    frames.step();
    EXPECT_EQ(topMessage(), "name taken");
    EXPECT_FALSE(data->getIsInGuild());
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kCreateTab);
    auto* name = screen->getTabContent()->getControlByName<QuorvelLib::ZelkTextEditBox>("edtName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getText(), "lions");

    screen = openUpdate(0);
    type(screen, "edtName", "new name");
    world.scriptResult(MenuUnion::kUpdateGuildBase, 2, "not allowed");
    screen->onUpdateUion(nullptr);
    drain();
    frames.step();
    EXPECT_EQ(topMessage(), "not allowed");
    // The old name stays in the stored guild while the box keeps the new one: a refused update
    // must not reach the client's own data.
    EXPECT_EQ(data->getMyGuild().GuildBase.Name, "the guild");
    name = screen->getTabContent()->getControlByName<QuorvelLib::ZelkTextEditBox>("edtName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getText(), "new name");
}

TEST_F(MenuUnionFormTest, UpdatingTrimsAndAnUnchangedGuildSendsNothing) {
    MenuUnion* screen = openUpdate(0);
    // Nothing was edited, so no request goes out, yet the form still closes and the member list
    // comes back.
    screen->onUpdateUion(nullptr);
    drain();
    EXPECT_TRUE(world.callsTo(MenuUnion::kUpdateGuildBase).empty());
    EXPECT_NE(screen->getTabContent()->getControlByName("memberGrid"), nullptr);
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kMyUnionTab);

    screen->onManage(nullptr);
    type(screen, "edtName", "  new name ");
    screen->onUpdateUion(nullptr);
    drain();
    auto sent = world.requests<tr::updateGuildBase::Request>(MenuUnion::kUpdateGuildBase);
    ASSERT_EQ(sent.size(), 1u);
    // An update trims the name, where a creation sends the spaces along.
    EXPECT_EQ(sent[0].GuildBase.Name, "new name");
    EXPECT_EQ(sent[0].GuildBase.Brief, "brief");
    EXPECT_EQ(sent[0].GuildBase.Id, 77);
    EXPECT_EQ(data->getMyGuild().GuildBase.Name, "new name");
    EXPECT_NE(screen->getTabContent()->getControlByName("memberGrid"), nullptr);
}

}  // namespace uniontest
