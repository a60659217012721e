// The guild screen's own guild: its members with their popup, the
// applicants, and the answers that change the list.
#include "tests/screens/social/MenuUnionFixture.h"

namespace uniontest {

// Opens the guild screen on a guild written as user, role and confirmed flag, acts on a row by its
// id and compares the request, the stored guild and the rows shown. press and tap hand a handler
// the control inside the row, from which it finds the member. The popup's handlers get no row:
// they act on the member selected by the last tap, so a tap has to come first. drain() lets the
// reply arrive before results are read, and a removed row is given further frames before the rows
// are compared.
class MenuUnionMembersTest : public MenuUnionTest {
protected:
    void press(MenuUnion* screen, int rowId, const char* control,
               void (MenuUnion::*handler)(engine::Ref*)) {
        engine::Node* sender = cellControl(screen, rowId, control);
        // ASSERT stops this helper before the handler gets a null sender, but the calling test
        // runs on.
        ASSERT_NE(sender, nullptr) << rowId;
        (screen->*handler)(sender);
    }
    void tap(MenuUnion* screen, int rowId) {
        engine::Node* sender = cellControl(screen, rowId, "btnDetail");
        ASSERT_NE(sender, nullptr) << rowId;
        screen->onDetail(sender, 0);
    }
    // Points into the stored list, so it is looked up again after a reply instead of being kept.
    // Null means that the user is not in the guild.
    ks::structGuildMember* member(int32_t user) {
        for (auto& entry : data->getMyGuild().GuildMembers)
            if (entry.GuildUserBase.Id == user) return &entry;
        return nullptr;
    }
};

TEST_F(MenuUnionMembersTest, ATapOpensThePopupOnlyOnLowerRoles) {
    // The popup needs a strictly higher own role: 2 on 1 opens it, while 1 on 1 and 1 on 2 go to
    // the profile. Its timeline depends on both roles, as 2 on 0 and 1 on 0 differ.
    struct Case {
        int own;
        int theirs;
        const char* popup;  // null: the profile opens
    } cases[] = {{2, 1, "unionOwner2"}, {2, 0, "unionOwner1"}, {1, 0, "manager"}, {2, 2, nullptr},
                 {1, 1, nullptr},       {1, 2, nullptr},       {0, 0, nullptr},   {0, 2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + " on " + std::to_string(c.theirs));
        MenuUnion* screen = openInGuild({{kMe, c.own, true}, {21, c.theirs, true}});
        tap(screen, 21);
        frames.step();
        if (c.popup != nullptr) {
            EXPECT_EQ(screen->getMemberPopup()->getParent(), screen);
            EXPECT_EQ(timelineOf(screen->getMemberPopup()), c.popup);
            EXPECT_FLOAT_EQ(screen->getMemberPopup()->getControlByName("menu")->getPositionX(),
                            MenuUnion::kPopupMenuX);
            screen->onHide(nullptr, 0);
            // Closing only detaches the popup from the screen; the object stays, so its parent
            // tells whether it is open.
            EXPECT_EQ(screen->getMemberPopup()->getParent(), nullptr);
        } else {
            frames.step();
            EXPECT_TRUE(topIs<ferv::MenuUserDetail>());
            EXPECT_EQ(data->getCurUserBrief().Id, 21);
        }
    }
}

TEST_F(MenuUnionMembersTest, ApplicantsAndTitlesFollowTheRole) {
    // Role 0 does not see applicant 11. Role 1 does, with a title above each group, and without
    // applicants both titles are left out even for role 2.
    struct Case {
        std::vector<Entry> entries;
        std::vector<int> rows;
    } cases[] = {
        {{{11, 0, false}, {kMe, 0, true}, {21, 0, true}}, {kMe, 21}},
        {{{11, 0, false}, {kMe, 1, true}, {21, 0, true}},
         {MenuUnion::kApplicantsTitleId, 11, MenuUnion::kMembersTitleId, kMe, 21}},
        {{{kMe, 2, true}, {21, 0, true}}, {kMe, 21}},
    };
    for (const Case& c : cases) {
        MenuUnion* screen = openInGuild(c.entries);
        EXPECT_EQ(idsOf(rowsOf(screen->getTabContent(), "memberGrid")), c.rows);
    }
}

TEST_F(MenuUnionMembersTest, RowsActOnTheirOwnApplicantAfterADeletion) {
    MenuUnion* screen =
        openInGuild({{11, 0, false}, {12, 0, false}, {13, 0, false}, {kMe, 2, true}});
    press(screen, 11, "btnReject", &MenuUnion::onReject);
    drain();
    EXPECT_EQ(member(11), nullptr);
    // The list was 11, 12, 13, own user; without 11, applicant 13 has moved from index 2 to 1. An
    // index kept from before would now point at the user's own entry.
    press(screen, 13, "btnAgree", &MenuUnion::onAgree);
    drain();
    auto sent = world.requests<tr::confirmJoinGuild::Request>(MenuUnion::kConfirmJoinGuild);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].UserIdConfirm, 11);
    EXPECT_EQ(sent[0].ConfirmResult, tr::confirmJoinGuild::CONFIRM_RESULT::REJECT);
    EXPECT_EQ(sent[1].UserIdConfirm, 13);
    EXPECT_EQ(sent[1].ConfirmResult, tr::confirmJoinGuild::CONFIRM_RESULT::ACCEPT);
    EXPECT_EQ(sent[1].GuildId, 77);
    ASSERT_NE(member(13), nullptr);
    EXPECT_EQ(member(13)->Confirmed, 1);
    ASSERT_NE(member(12), nullptr);
    EXPECT_EQ(member(12)->Confirmed, 0);
    // Three entries are left in the list, so this 9 is not its length: the base holds a member
    // count of its own.
    EXPECT_EQ(data->getMyGuild().GuildBase.CurMembers, 9);
    EXPECT_EQ(screen->getPendingApplicants(), 1);
}

TEST_F(MenuUnionMembersTest, RefusingTheLastApplicantDropsBothTitles) {
    MenuUnion* screen = openInGuild({{11, 0, false}, {kMe, 1, true}, {21, 0, true}});
    press(screen, 11, "btnReject", &MenuUnion::onReject);
    drain();
    // Gives the rows time to leave. The titles exist only while there is an applicant, so both go
    // with the last one.
    frames.step(30);
    EXPECT_EQ(idsOf(rowsOf(screen->getTabContent(), "memberGrid")), (std::vector<int>{kMe, 21}));
}

TEST_F(MenuUnionMembersTest, ARemovedMemberLeavesTheGuildTeam) {
    ks::structGuildDetail guild = guildOf({{kMe, 2, true}, {21, 0, true}, {22, 0, true}});
    ks::Player theirs;
    theirs.__set_UserId(21);
    ks::Player mine;
    mine.__set_UserId(kMe);
    // UserId ties a team player to a member: 500 belongs to user 21 and 501 to the own user, so
    // the removal may touch just the first.
    guild.GuildTeam.Players = {{500, theirs}, {501, mine}};
    guild.GuildTeam.__set_CurrentFormationId(1);
    guild.GuildTeam.Formations[1].TeamPositions.position2players = {{1, 500}, {2, 501}};
    data->setIsInGuild(true);
    data->setMyGuild(guild);
    MenuUnion* screen = showRows(open());
    tap(screen, 21);
    screen->onDeleteUser(nullptr);
    drain();
    // Removing someone uses the same service as leaving; UserIdQuit tells whose entry goes.
    auto sent = world.requests<tr::quitGuild::Request>(MenuUnion::kQuitGuild);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].UserIdQuit, 21);
    const ks::Userteam& team = data->getMyGuild().GuildTeam;
    EXPECT_EQ(team.Players.count(500), 0u);
    EXPECT_EQ(team.Players.count(501), 1u);
    const auto& places = team.Formations.at(1).TeamPositions.position2players;
    // The place is emptied with -1 and keeps its key; were it erased, at(1) would throw.
    EXPECT_EQ(places.at(1), -1);
    EXPECT_EQ(places.at(2), 501);
    EXPECT_EQ(member(21), nullptr);
    // The label shows 4 while the stored base says 3, so it is not drawn from the stored count.
    EXPECT_EQ(labelOf(screen->getTabContent(), "unionMember"), "4/30");
    EXPECT_EQ(labelOf(screen->getTabContent(), "unionFans"), "1234");
    // The stored base stays.
    EXPECT_EQ(data->getMyGuild().GuildBase.CurMembers, 3);
    frames.step(30);
    EXPECT_EQ(idsOf(rowsOf(screen->getTabContent(), "memberGrid")), (std::vector<int>{kMe, 22}));
    EXPECT_EQ(screen->getMemberPopup()->getParent(), nullptr);
}

TEST_F(MenuUnionMembersTest, LeavingIsSentAtOnceAndARefusalKeepsTheGuild) {
    MenuUnion* screen = openInGuild({{kMe, 0, true}, {21, 2, true}});
    // The scripted result holds for one call: the first try is refused, the second goes through.
    world.scriptResult(MenuUnion::kQuitGuild, 4, "owners stay");
    screen->onQuit(nullptr);
    drain();
    frames.step();
    EXPECT_EQ(topMessage(), "owners stay");
    EXPECT_TRUE(data->getIsInGuild());
    QuorvelLib::Director::popScene();
    frames.step(2);
    screen->onQuit(nullptr);
    drain();
    auto sent = world.requests<tr::quitGuild::Request>(MenuUnion::kQuitGuild);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].UserIdQuit, kMe);
    EXPECT_FALSE(data->getIsInGuild());
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kSearchTab);
}

TEST_F(MenuUnionMembersTest, PromotingTogglesByTheStoredRole) {
    // 1 goes to 0, while 0 and 2 both go to 1. The mark in the row is shown for role 1 and hidden
    // for role 0.
    struct Case {
        int before;
        int after;
        bool shownAfter;
    } cases[] = {{1, 0, false}, {0, 1, true}, {2, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // The popup opens on a lower role; the role read is the one stored at the reply.
        MenuUnion* screen = openInGuild({{kMe, 2, true}, {21, std::min(c.before, 1), true}});
        tap(screen, 21);
        // Written after the popup has opened and before the request: for 2 the screen opens with
        // min(2, 1) = 1, since a member of equal role gets no popup.
        member(21)->__set_Role(static_cast<ks::GUILD_ROLE::type>(c.before));
        screen->onSetManager(nullptr);
        drain();
        ASSERT_NE(member(21), nullptr);
        EXPECT_EQ(static_cast<int>(member(21)->Role), c.after);
        engine::Node* role = cellControl(screen, 21, "role");
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->isVisible(), c.shownAfter);
        EXPECT_EQ(screen->getSelectedMember(), -1);
        frames.step(2);
    }
    auto sent = world.requests<tr::promoteGuildManager::Request>(MenuUnion::kPromoteGuildManager);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].UserIdPromote, 21);
    // The first round ended in role 0 although its request says UPGRADE, so the new role follows
    // from the stored one and not from the request.
    EXPECT_EQ(sent[0].PromoteResult, tr::promoteGuildManager::PROMOTE_RESULT::UPGRADE);
}

TEST_F(MenuUnionMembersTest, ThePopupOpensTheProfileAndDemotesAManager) {
    MenuUnion* screen = openInGuild({{kMe, 2, true}, {21, 1, true}});
    tap(screen, 21);
    frames.step();
    ASSERT_EQ(screen->getMemberPopup()->getParent(), screen);
    // Goes through the event name and not the method, so the binding of the name is tested as
    // well.
    screen->callMenuEvent("onUserDetail", screen);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuUserDetail>());
    EXPECT_EQ(data->getCurUserBrief().Id, 21);
    EXPECT_EQ(screen->getMemberPopup()->getParent(), nullptr);
    drain();
    QuorvelLib::Director::popScene();
    frames.step(2);
    ASSERT_EQ(top(), screen);

    // Opening the profile closed the popup, so the member has to be tapped again.
    tap(screen, 21);
    frames.step();
    screen->callMenuEvent("onRemoveManager", screen);
    drain();
    auto sent = world.requests<tr::promoteGuildManager::Request>(MenuUnion::kPromoteGuildManager);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].UserIdPromote, 21);
    EXPECT_EQ(sent[0].GuildId, 77);
    EXPECT_EQ(sent[0].PromoteResult, tr::promoteGuildManager::PROMOTE_RESULT::DEGRADE);
    ASSERT_NE(member(21), nullptr);
    EXPECT_EQ(static_cast<int>(member(21)->Role), 0);
    // The popup goes a moment later.
    frames.step(12);
    EXPECT_EQ(screen->getMemberPopup()->getParent(), nullptr);
}

TEST_F(MenuUnionMembersTest, TheLineUpAndTheEmblemPickerOpenOverThePageAndTheFormCancels) {
    MenuUnion* screen = openInGuild({{kMe, 2, true}});
    screen->callMenuEvent("onFormation", screen);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuUnionFormation>());
    QuorvelLib::Director::popScene();
    frames.step(2);
    ASSERT_EQ(top(), screen);

    // The form shows in the page's place; the current tab stays the page.
    screen->callMenuEvent("onManage", screen);
    // The edtName box exists in the form and not on the page, so it tells which of the two is
    // shown.
    EXPECT_NE(screen->getTabContent()->getControlByName("edtName"), nullptr);
    screen->callMenuEvent("onIcon", screen);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuUnionIconSet>());
    drain();
    QuorvelLib::Director::popScene();
    frames.step(2);
    drain();
    ASSERT_EQ(top(), screen);
    EXPECT_NE(screen->getTabContent()->getControlByName("edtName"), nullptr);

    // A copy of the calls so far; the entries from its size on are those made since the cancel.
    const auto calls = world.calls();
    screen->callMenuEvent("onCancel", screen);
    drain();
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kMyUnionTab);
    EXPECT_EQ(screen->getTabContent()->getControlByName("edtName"), nullptr);
    const auto after = world.calls();
    // The page's emblem picture may be fetched again; no call is sent.
    for (size_t i = calls.size(); i < after.size(); ++i)
        EXPECT_EQ(after[i].serviceId, 0) << after[i].path;
    showRows(screen);
    EXPECT_EQ(idsOf(rowsOf(screen->getTabContent(), "memberGrid")), (std::vector<int>{kMe}));
}

TEST_F(MenuUnionMembersTest, RefusedAnswersShowTheMessageAndChangeNothing) {
    struct Case {
        const char* name;
        int service;
        std::function<void(MenuUnion*)> act;
    };
    const Case cases[] = {
        {"accepting an applicant", MenuUnion::kConfirmJoinGuild,
         [this](MenuUnion* screen) { press(screen, 11, "btnAgree", &MenuUnion::onAgree); }},
        {"promoting a member", MenuUnion::kPromoteGuildManager,
         [this](MenuUnion* screen) {
             tap(screen, 21);
             screen->onSetManager(nullptr);
         }},
        {"removing a member", MenuUnion::kQuitGuild,
         [this](MenuUnion* screen) {
             tap(screen, 21);
             screen->onDeleteUser(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuUnion* screen = openInGuild({{11, 0, false}, {kMe, 2, true}, {21, 0, true}});
        const std::vector<int> rows = idsOf(rowsOf(screen->getTabContent(), "memberGrid"));
        // Calls add up over the rounds, so a round compares with the count before its own action.
        const size_t sent = world.callsTo(c.service).size();
        world.scriptResult(c.service, 3, "not now");
        c.act(screen);
        drain();
        frames.step();
        EXPECT_EQ(world.callsTo(c.service).size(), sent + 1);
        EXPECT_EQ(topMessage(), "not now");
        ASSERT_NE(member(11), nullptr);
        EXPECT_EQ(member(11)->Confirmed, 0);
        ASSERT_NE(member(21), nullptr);
        EXPECT_EQ(static_cast<int>(member(21)->Role), 0);
        EXPECT_EQ(data->getMyGuild().GuildBase.CurMembers, 3);
        EXPECT_EQ(screen->getPendingApplicants(), 1);
        // A row wrongly removed would be gone after these frames, as in the tests where a removal
        // succeeds.
        frames.step(30);
        EXPECT_EQ(idsOf(rowsOf(screen->getTabContent(), "memberGrid")), rows);
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
}

TEST_F(MenuUnionMembersTest, TheCupVoteAsksForTheGuildCups) {
    MenuUnion* screen = openInGuild({{kMe, 0, true}});
    screen->onVote(nullptr);
    drain();
    auto sent = world.requests<tr::getChampionships::Request>(ferv::MenuCommon::kGetChampionships);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries both the guild id and the guild type, and role 0 is enough to send it.
    EXPECT_EQ(sent[0].GuildId, 77);
    EXPECT_EQ(sent[0].getType, ks::Chshp_Type::CHSHPTYPE_GUILD);
}

}  // namespace uniontest
