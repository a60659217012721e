// The login flow's failures: the error results and their dialogs, a hostile
// token, refused and failed calls, the login block and the user's cancel.
#include "tests/screens/account/MenuLoginFlowFixture.h"

namespace loginflowtest {

// Result -5 has a dialog of its own and reports no failure step, while -3 and an undecodable reply
// share T293 and report step 140. In none of the cases does the flow go on to call 24.
TEST_F(MenuLoginFlowTest, LoginResultsPickTheirDialog) {
    struct Case {
        int8_t result;
        const char* title;
        bool failStep;
    } cases[] = {{-5, "T292", false}, {-3, "T293", true}, {-81, "T293", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        // The steps of earlier cases stay in the list, so the search for 140 starts at this mark.
        // Otherwise the 140 of the second case would also satisfy the third.
        const size_t before = steps().size();
        // Here -81 only selects the garbage reply; the server never sends it as a result.
        if (c.result == -81)
            world.script(3002, testserver::Reply::garbage());
        else
            world.scriptResult(3002, c.result, "refused");
        run();
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(label("title"), c.title);
        drain();
        const std::vector<int32_t> all = steps();
        const bool failStep = std::find(all.begin() + before, all.end(), 140) != all.end();
        EXPECT_EQ(failStep, c.failStep);
        EXPECT_TRUE(world.callsTo(24).empty());
        resetStack();
    }
}

TEST_F(MenuLoginFlowTest, HostileGameTokenIsAFailedLoginAndTheOldTokenStays) {
    tr::autoLogin::Response hostile;
    hostile.__set_ServerId(GameWorld::kServerId);
    // 1 << 20 makes a token of 1,048,576 characters. The server id is the world's own, so the
    // token is the reason for the refusal.
    hostile.__set_NewGameToken(std::string(1 << 20, 't'));
    world.script(3002, testserver::Reply::record(hostile));
    // Taken before the run, to show that a refused login does not move the game host either.
    const std::string gameHost = ferv::Server::sharedServer()->getHostIp();
    testsupport::LogCapture log;
    run();
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(label("title"), "T293");
    drain();
    EXPECT_TRUE(stepSent(140));
    EXPECT_TRUE(world.callsTo(24).empty());
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.GameToken, kToken);
    EXPECT_EQ(ferv::Server::sharedServer()->getHostIp(), gameHost);
    EXPECT_EQ(log.count("game token is longer than"), 1u);
    // The log names the excess length but must not copy the token itself.
    EXPECT_EQ(log.count("tttt"), 0u);
    resetStack();

    // The next login carries the token kept and takes the world's own.
    run();
    ASSERT_TRUE(handsOver());
    const auto logins = world.requests<tr::autoLogin::Request>(3002);
    // One login from each run. The second must send the old token, as the refused one was never
    // stored.
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins.back().ClientInfo.Token, kToken);
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.GameToken,
              testserver::LoginServices::kNewGameToken);
}

// A login reply naming a server that is not in the list ends like a failed login: T293, step 140
// and no call 24.
TEST_F(MenuLoginFlowTest, LoginOnAnUnlistedServerStops) {
    login.setLoginServer(42);
    run();
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(label("title"), "T293");
    drain();
    EXPECT_TRUE(stepSent(140));
    EXPECT_TRUE(world.callsTo(24).empty());
}

// A refused data call of the chain stops it on the data dialog with the
// server's text and reports its own failure step; the next call never goes.
TEST_F(MenuLoginFlowTest, RefusedDataCallStopsTheChainWithItsFailureStep) {
    // Up to 1301 each row's next is the service of the row below, so the table follows the chain
    // call by call. The last row starts at a later point, with 1001 followed by 1100.
    struct Case {
        int32_t service;  // as the world records it
        int32_t failStep;
        int32_t next;
    } cases[] = {{600, 210, 8000}, {8000, 230, 8001},  {8001, 250, 30},  {30, 270, 47},
                 {47, 290, 1301},  {1301, 310, 22000}, {1001, 330, 1100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        // The world and the step list keep growing over the cases, so both checks compare against
        // these marks.
        const size_t stepsBefore = steps().size();
        const size_t nextBefore = world.callsTo(c.next).size();
        world.scriptResult(c.service, -3, "refused here");
        run();
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(label("title"), "T294");
        EXPECT_EQ(label("msg"), "refused here");
        drain();
        const std::vector<int32_t> all = steps();
        EXPECT_NE(std::find(all.begin() + stepsBefore, all.end(), c.failStep), all.end());
        EXPECT_EQ(world.callsTo(c.next).size(), nextBefore);
        EXPECT_FALSE(topIs<ferv::MenuMain>());
        resetStack();
    }
}

// The broadcasts go through the screen base's reply pattern: a refusal
// shows the server's text, an undecodable reply is also reported, and
// either way the dialog leads back to the account screens.
TEST_F(MenuLoginFlowTest, RefusedBroadcastsLeadBackToTheAccountScreens) {
    // The refused case expects the server's own words. The undecodable one has none to show, so it
    // expects the client's fixed text and, in addition, step -2048.
    struct Case {
        const char* name;
        bool garbage;
        const char* message;
    } cases[] = {{"refused", false, "no broadcasts now"},
                 {"undecodable", true, "网络状况不佳,请稍后再试!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t stepsBefore = steps().size();
        const size_t guildBefore = world.callsTo(800).size();
        if (c.garbage)
            world.script(17000, testserver::Reply::garbage());
        else
            world.scriptResult(17000, -3, c.message);
        run();
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(label("msg"), c.message);
        drain();
        EXPECT_EQ(world.callsTo(800).size(), guildBefore);
        const std::vector<int32_t> all = steps();
        EXPECT_EQ(std::find(all.begin() + stepsBefore, all.end(), -2048) != all.end(), c.garbage);
        // The dialog can be up before touches are enabled again, and a tap sent too early would be
        // lost.
        EXPECT_TRUE(pumpUntil([] { return touchEnabled(); }));
        ASSERT_TRUE(tapDialogButton(MenuLoginFlow::kDialogButton));
        EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuAccountEnter>(); }));
        drain();
        resetStack();
    }
}

// The first call 20 is answered with a block of 3 seconds. The flow waits in LF_WAIT_BLOCK without
// asking again, and once the countdown is over it sends the second call, gets the world's normal
// answer and hands over.
TEST_F(MenuLoginFlowTest, BlockedUserWaitsForTheCountdownBeforeAskingAgain) {
    tr::getUserGameData::Response blocked;
    blocked.__set_Result(1);
    blocked.__set_BlockCountDown(3);
    world.script(20, testserver::Reply::record(blocked));
    run();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuLoginBlock>(); }));
    auto* block = dynamic_cast<ferv::MenuLoginBlock*>(top());
    frames.step();
    auto* time = block->getControlByName<QuorvelLib::ZelkLabel>("time");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getString(), "3s");
    EXPECT_EQ(flow->getState(), MenuLoginFlow::LF_WAIT_BLOCK);
    // Still one call while the block shows: the wait does not poll.
    EXPECT_EQ(world.callsTo(20).size(), 1u);
    EXPECT_EQ(flow->getPercent(), 20);
    ASSERT_TRUE(handsOver());
    EXPECT_EQ(world.callsTo(20).size(), 2u);
}

// Status 500 is a failure of the transfer, not a refusal by the service, so the dialog is T149
// instead of T294. Its button leads to the account screen if there are accounts, otherwise to the
// screen for a new player.
TEST_F(MenuLoginFlowTest, TransferFailureShowsTheNetworkDialogAndLeadsToTheAccountScreens) {
    struct Case {
        const char* name;
        bool accounts;
    } cases[] = {{"accounts", true}, {"no account", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.accounts) data()->getAccountSystem().Accounts.clear();
        world.script(47, testserver::Reply::withStatus(500));
        run();
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(label("title"), "T149");
        EXPECT_EQ(label("msg"), "T295");
        EXPECT_TRUE(pumpUntil([] { return touchEnabled(); })) << "the dialog takes touches";
        ASSERT_TRUE(tapDialogButton(MenuLoginFlow::kDialogButton));
        if (c.accounts) {
            EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuAccountEnter>(); }));
        } else {
            EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuCreateNewPlayer>(); }));
        }
        // A single scene means that the target replaced the flow instead of being pushed over it.
        EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 1u);
        drain();
        resetStack();
    }
}

// Whichever call fails, and whether it held the input itself or ran under
// the flow's hold, nothing turns over the failure dialog.
TEST_F(MenuLoginFlowTest, TransferFailureDialogShowsWithoutTheLoadingSpinner) {
    // The three services cover the login itself, a call in the middle of the chain and the
    // broadcasts, which go through the screen base's reply pattern.
    struct Case {
        const char* name;
        int32_t service;
    } cases[] = {{"login call", 3002}, {"chain call", 47}, {"broadcasts", 17000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.script(c.service, testserver::Reply::withStatus(500));
        run();
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(label("title"), "T149");
        EXPECT_FALSE(overlay->isWebLoadingShown());
        // A lock still counted here would mean that a failed call never gave back its hold on the
        // input.
        EXPECT_EQ(flow->getWebLockCount(), 0);
        EXPECT_TRUE(pumpUntil([] { return touchEnabled(); })) << "the dialog takes touches";
        ASSERT_TRUE(tapDialogButton(MenuLoginFlow::kDialogButton));
        EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuAccountEnter>(); }));
        drain();
        resetStack();
    }
}

TEST_F(MenuLoginFlowTest, CancelWhileACallPendsReturnsToTheIntro) {
    testserver::Reply slow = testserver::Reply::record(tr::getTasks::Response());
    // The delay keeps call 47 open, so the cancel arrives while the flow still waits for its
    // reply.
    slow.delayMs = 300;
    world.script(47, slow);
    run();
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(47).size() == 1; }));
    overlay->setUserCancelLogin(true);
    // One frame is enough: the flow does not wait for the slow reply before it leaves.
    frames.step();
    auto* intro = dynamic_cast<ferv::MenuIntro*>(top());
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->getFromLogout());
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.UserId, -1);
    // Put back so that the cancel does not reach into whatever uses the overlay next.
    overlay->setUserCancelLogin(false);
}

// With frames of one second, a start of 2.5 shows "2s", since the fraction is cut off and the
// label is set before the frame is taken away. It then runs 1.5, 0.5, -0.5 and pops on the third
// frame. A start of -5 counts as 5 and pops on the fifth, and 0 pops on the first.
TEST_F(MenuLoginFlowTest, BlockCountdownShowsWholeSecondsBeforeTheFrameAndPopsAtZero) {
    struct Case {
        float start;
        const char* firstLabel;
        int framesOnTop;
    } cases[] = {{0.f, "0s", 1}, {-5.f, "5s", 5}, {2.5f, "2s", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ferv::MenuCreateNewPlayer* below =
            runAlone([] { return ferv::MenuCreateNewPlayer::create(); });
        ASSERT_TRUE(pumpUntil([] { return !QuorvelLib::Director::isRunningTransitionScene(); }));
        // Set after the transition of the screen below has ended, so that the long frames count
        // for the block alone.
        frames.setDt(1.f);
        ferv::MenuLoginBlock* block = ferv::MenuLoginBlock::create();
        ASSERT_NE(block, nullptr);
        block->startTimer(c.start);
        push(block);
        auto* time = block->getControlByName<QuorvelLib::ZelkLabel>("time");
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->getString(), c.firstLabel);
        // Starts at 1 because push() already runs the block's first frame. The limit of 10 ends
        // the loop if the block never pops, and the comparison below then fails.
        int framesOnTop = 1;
        while (top() == block && framesOnTop < 10) {
            frames.step();
            ++framesOnTop;
        }
        EXPECT_EQ(framesOnTop, c.framesOnTop);
        EXPECT_EQ(top(), below);
        // Back to normal frames for the next case, which begins with a transition again.
        frames.setDt(1.f / 60.f);
    }
}

}  // namespace loginflowtest
