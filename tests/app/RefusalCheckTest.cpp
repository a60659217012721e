// The check that a refusal leaves the client state as it was: the snapshot
// names exactly the fields that changed, and the check counts what the
// refused reply's hook (or anything outside another reply's hook) changed
// between the reply and the next step, or until the client carries on with a
// call of its own.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/RefusalCheck.h"
#include "app/StateSnapshot.h"
#include "core/state/GlobalData.h"
#include "screens/social/ChatManager.h"

namespace {

using kickvale::RefusalCheck;
using kickvale::StateSnapshot;
using Names = std::vector<std::string>;

TEST(StateSnapshotTest, NamesTheFieldsThatChangedInTheOrderOfTheRows) {
    ferv::GlobalData data;
    data.getUserTeam().Players[100].Attack = 60;
    const StateSnapshot before = StateSnapshot::of(data, nullptr);
    EXPECT_EQ(StateSnapshot::of(data, nullptr).changedSince(before), Names{});

    // The same values stored again are no change.
    const kickvale::structs::Userteam team = data.getUserTeam();
    data.setUserTeam(team);
    data.setIsInGuild(false);
    EXPECT_EQ(StateSnapshot::of(data, nullptr).changedSince(before), Names{});

    data.setIsInGuild(true);
    data.getBag()[7].Id = 7;
    data.getUserTeam().Players[100].Attack = 61;
    data.getUserbase().SoftMoney += 10;
    EXPECT_EQ(StateSnapshot::of(data, nullptr).changedSince(before),
              (Names{"Userbase", "UserTeam", "Bag", "IsInGuild"}));
}

TEST(StateSnapshotTest, CountsTheChatsHeldMessages) {
    ferv::GlobalData data;
    ferv::ChatManager* chat = ferv::ChatManager::sharedChatManager();
    const ferv::ChatManager::MessageList held = chat->getUnionMsgList();
    const StateSnapshot before = StateSnapshot::of(data, chat);
    kickvale::structs::AMessage message;
    message.Message = "hello";
    chat->getUnionMsgList().push_back(message);
    EXPECT_EQ(StateSnapshot::of(data, chat).changedSince(before), Names{"UnionMsgList"});
    chat->setUnionMsgList(held);
}

class RefusalCheckTest : public ::testing::Test {
protected:
    RefusalCheck check(const std::vector<RefusalCheck::Scripted>& scripted) {
        return RefusalCheck(scripted, [this] { return StateSnapshot::of(data, nullptr); });
    }
    // A reply handed over and its hook run.
    template <class Hook>
    void reply(RefusalCheck& refusals, long long id, int32_t service, int result, Hook hook) {
        refusals.replyHandedOver(id, service, true, result);
        hook();
        refusals.replyHandled(id);
    }

    ferv::GlobalData data;
};

TEST_F(RefusalCheckTest, SaysWhetherTheRefusedRepliesHookChangedTheState) {
    struct Case {
        const char* what;
        void (*hook)(ferv::GlobalData&);
        Names lines;
    };
    const std::vector<Case> cases = {
        {"a hook that only shows its box",
         [](ferv::GlobalData&) {},
         {"state unchanged after refused 200"}},
        {"a hook that takes the empty payload",
         [](ferv::GlobalData& d) {
             d.getUserbase().SoftMoney = 0;
             d.getUserTeam().Players.clear();
         },
         {"state changed after refused 200: Userbase, UserTeam"}},
    };
    for (const Case& c : cases) {
        data.getUserbase().SoftMoney = 5000;
        data.getUserTeam().Players[100].PlayerId = 100;
        RefusalCheck refusals = check({{200, 1}});
        reply(refusals, 1, 200, 1, [&] { c.hook(data); });
        EXPECT_EQ(refusals.close(), c.lines) << c.what;
        EXPECT_EQ(refusals.close(), Names{}) << c.what;
    }
}

TEST_F(RefusalCheckTest, CountsNothingAnotherRepliesHookChangedButWhatChangedBetween) {
    RefusalCheck refusals = check({{804, 2}});
    reply(refusals, 1, 804, 2, [] {});
    // The heartbeat's hook stores the fresh base: its own doing.
    reply(refusals, 2, 1500, 0, [&] { data.getUserbase().Energy = 9; });
    EXPECT_EQ(refusals.close(), Names{"state unchanged after refused 804"});

    refusals = check({{804, 2}});
    reply(refusals, 3, 804, 2, [] {});
    // A screen entered after the box, outside any hook.
    data.setIsInGuild(true);
    reply(refusals, 4, 1500, 0, [&] { data.getUserbase().Energy = 10; });
    data.setCurGuildId(77);
    EXPECT_EQ(refusals.close(), Names{"state changed after refused 804: IsInGuild, CurGuildId"});
}

// A chat frame that comes in after the refusal (the register reply of a
// socket the refused screen's successor opened) stores its own messages.
TEST_F(RefusalCheckTest, CountsNothingASocketFrameChangedButWhatChangedAroundIt) {
    RefusalCheck refusals = check({{4000, -5}});
    reply(refusals, 1, 4000, -5, [] {});
    refusals.frameArriving();
    data.getUserbase().Energy = 9;
    refusals.frameHandled();
    EXPECT_EQ(refusals.close(), Names{"state unchanged after refused 4000"});

    refusals = check({{4000, -5}});
    reply(refusals, 2, 4000, -5, [&] { data.setIsInGuild(true); });
    refusals.frameArriving();
    data.getUserbase().Energy = 10;
    refusals.frameHandled();
    data.setCurGuildId(77);
    EXPECT_EQ(refusals.close(), Names{"state changed after refused 4000: IsInGuild, CurGuildId"});
}

TEST_F(RefusalCheckTest, OpensOnlyForTheScriptedRefusalsInTheirOrder) {
    // The world's own answers carry other results; a scripted success is no
    // refusal; a failed transfer takes no scripted reply.
    RefusalCheck refusals = check({{800, 0}, {800, 1}, {804, 2}});
    reply(refusals, 1, 804, 0, [] {});
    reply(refusals, 2, 800, 1, [] {});
    EXPECT_EQ(refusals.close(), Names{});
    reply(refusals, 3, 800, 0, [] {});
    EXPECT_EQ(refusals.close(), Names{});
    refusals.replyHandedOver(4, 804, false, 0);
    refusals.replyHandled(4);
    EXPECT_EQ(refusals.close(), Names{});
    reply(refusals, 5, 800, 1, [] {});
    // The second refusal's hook is its own doing, not the first's.
    reply(refusals, 6, 804, 2, [&] { data.setIsInGuild(true); });
    EXPECT_EQ(refusals.close(), (Names{"state unchanged after refused 800",
                                       "state changed after refused 804: IsInGuild"}));
    // Used up: the same results now come from the world's own answers.
    reply(refusals, 7, 800, 1, [] {});
    reply(refusals, 8, 804, 2, [] {});
    EXPECT_EQ(refusals.close(), Names{});
}

// A chain that skips a refused step and carries on with its next call: what
// it changes from then on (the login flow storing the account list on its
// way home) is not the refusal's doing; what came before still is.
TEST_F(RefusalCheckTest, StopsComparingOnceTheClientCarriesOnWithACallOfItsOwn) {
    struct Case {
        const char* what;
        void (*steps)(RefusalCheck&, ferv::GlobalData&);
        Names lines;
    };
    const std::vector<Case> cases = {
        {"the chain's next call, then a change outside any hook",
         [](RefusalCheck& r, ferv::GlobalData& d) {
             r.replyHandedOver(1, 22000, true, -5);
             r.replyHandled(1);
             r.callSent();
             d.setIsInGuild(true);
         },
         {"state unchanged after refused 22000"}},
        {"a change outside any hook before the next call",
         [](RefusalCheck& r, ferv::GlobalData& d) {
             r.replyHandedOver(1, 22000, true, -5);
             r.replyHandled(1);
             d.setIsInGuild(true);
             r.callSent();
         },
         {"state changed after refused 22000: IsInGuild"}},
        {"the refused reply's own hook sends on, then takes the payload",
         [](RefusalCheck& r, ferv::GlobalData& d) {
             r.replyHandedOver(1, 22000, true, -5);
             r.callSent();
             d.getUserbase().SoftMoney = 0;
             r.replyHandled(1);
         },
         {"state changed after refused 22000: Userbase"}},
        {"another reply's hook changes the state, then sends on",
         [](RefusalCheck& r, ferv::GlobalData& d) {
             r.replyHandedOver(1, 22000, true, -5);
             r.replyHandled(1);
             r.replyHandedOver(2, 8006, true, 0);
             d.getUserbase().SoftMoney = 0;
             r.callSent();
             r.replyHandled(2);
             d.setIsInGuild(true);
         },
         {"state unchanged after refused 22000"}},
    };
    for (const Case& c : cases) {
        data.getUserbase().SoftMoney = 5000;
        data.setIsInGuild(false);
        RefusalCheck refusals = check({{22000, -5}});
        c.steps(refusals, data);
        EXPECT_EQ(refusals.close(), c.lines) << c.what;
    }
}

TEST_F(RefusalCheckTest, ChecksAPressTheClientTurnsDown) {
    RefusalCheck refusals = check({});
    refusals.refusedPress("onSend");
    EXPECT_EQ(refusals.close(), Names{"state unchanged after refused press onSend"});
    refusals.refusedPress("onSend");
    data.getUserbase().Name = "Changed";
    EXPECT_EQ(refusals.close(), Names{"state changed after refused press onSend: Userbase"});
}

}  // namespace
