// The show-girl vote: the entry page, the list rows, the vote state and
// rule, the cost of one and ten votes, the vote and its reply, the hourly
// refetch, and the profile page.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/state/Server.h"
#include "engine/Random.h"
#include "getShowGirlList_types.h"
#include "getVoteGirlInfo_types.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuGirlDetail.h"
#include "screens/shop/MenuShowGirlList.h"
#include "screens/shop/MenuShowGirlVote.h"
#include "screens/shop/TaskScreensFixture.h"
#include "support/LogCapture.h"
#include "voteGirl_types.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuShowGirlList;
using Girl = kickvale::ShowGirl::ShowGirl;
using Strings = std::vector<std::string>;
using VoteState = testserver::TaskServices::VoteState;

// The team is derived from the name, so "Ann" plays for "Ann FC" and the row's group text can be
// foretold.
Girl girl(int16_t id, const std::string& name, int32_t votes, const std::string& photo) {
    Girl g;
    g.__set_Id(id);
    g.__set_Name(name);
    g.__set_Vote(votes);
    g.__set_Photo(photo);
    g.__set_Team(name + " FC");
    return g;
}

// The free votes left are limit minus cast. The first entry in costs is the price of a paid vote,
// and an empty list means that no price is known.
VoteState votes(int16_t cast, int16_t limit, std::vector<int16_t> costs = {10},
                const std::string& rule = "") {
    VoteState v;
    v.crtVoteCount = cast;
    v.voteCountLimit = limit;
    v.voteCosts = std::move(costs);
    v.voteRule = rule;
    return v;
}

// Holds the starting state for the vote tests: a fixed server time, two girls, a reward of 5 soft
// money and 100 diamonds. Tests that need other values overwrite them before the step that reads
// them.
class MenuShowGirlListTest : public shoptest::TaskScreensFixture {
protected:
    void SetUp() override {
        TaskScreensFixture::SetUp();
        // In the middle of an hour, so only the test turns it.
        const double now = 1700000000.0;
        // 1700000000 is 800 seconds into its hour. Taking those off and adding 600 gives
        // 1699999800, ten minutes past the hour, with fifty minutes to go before the next turn.
        overlay->setServerTime(now - static_cast<long long>(now) % 3600 + 600);
        // The second photo name contains "../" on purpose, for the check that such a name yields
        // neither an address nor a local path.
        tasks.setGirls({girl(1, "Ann", 10, "ann.png"), girl(2, "Bea", 20, "../bea.png")});
        ks::structRewards reward;
        reward.__set_SoftMoney(5);
        voteReward = reward;
        user().__set_HardMoney(100);
    }
    // The list with the girls and the vote state shown.
    MenuShowGirlList* open(const VoteState& state) {
        // The vote state must be on the test server before the screen is created, because opening
        // the screen asks for it. Both conditions are awaited: remainCount stays hidden until the
        // vote state arrives, and the lock count must have dropped to zero. The wait uses EXPECT
        // because gtest's ASSERT cannot be used in a function that returns a value.
        tasks.setVoteState(state, voteReward);
        start(ferv::MenuFragResult::create());
        auto* screen = push(MenuShowGirlList::create());
        EXPECT_TRUE(pumpUntil(
            [&] { return screen->getWebLockCount() == 0 && visible(screen, "remainCount"); }));
        return screen;
    }
    // Finds the row by girl id, which is also the row's GUID, and then the button inside the item
    // linked to that row. Returns null when there is no such row or no item is linked to it. The
    // handlers are given this button to tell which girl was pressed, so a button from the wrong
    // row would vote for someone else.
    static engine::Node* buttonOf(MenuShowGirlList* screen, int girlId, const char* name) {
        auto* list = screen->getControlByName<QuorvelLib::ZelkHList>("lstGirls");
        QuorvelLib::ZelkItemData* row = list->getItemDataByGuid(girlId);
        if (row == nullptr || row->getLinkItem() == nullptr) return nullptr;
        return row->getLinkItem()->getControlByName(name);
    }
    // Returns the vote requests recorded so far, failed ones included. The record keeps growing
    // within a test, so a loop has to compare with the count it took before its own vote.
    std::vector<tr::voteGirl::Request> voteCalls() const {
        return world.requests<tr::voteGirl::Request>(MenuShowGirlList::kVoteGirl);
    }

    // Kept as a member because it is both handed to the server with the vote state and put into a
    // vote reply scripted by hand.
    ks::structRewards voteReward;
};

TEST_F(MenuShowGirlListTest, TheEntryPageGivesWayToTheList) {
    start(ferv::MenuFragResult::create());
    auto* entry = push(ferv::MenuShowGirlVote::create());
    // Read with the entry page on top, so an equal depth afterwards means that the list took its
    // place and was not pushed over it.
    const size_t depth = QuorvelLib::Director::s_sceneStack.size();
    entry->onVote(nullptr);
    frames.step(2);
    EXPECT_TRUE(topIs<MenuShowGirlList>());
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), depth);
}

TEST_F(MenuShowGirlListTest, RowsShowTheGirlsAndTheVoteStateFollowsItsReply) {
    // The 300 delay leaves time to see the screen before the vote state arrives, when remainCount
    // is still hidden. An immediate reply could make that check depend on timing.
    world.script(MenuShowGirlList::kGetVoteGirlInfo, testserver::Reply::record([] {
                                                         tr::getVoteGirlInfo::Response r;
                                                         r.__set_CrtVoteCount(3);
                                                         r.__set_VoteCountLimit(5);
                                                         r.__set_VoteCosts({10});
                                                         return r;
                                                     }())
                                                         .delayed(300));
    start(ferv::MenuFragResult::create());
    auto* screen = push(MenuShowGirlList::create());
    EXPECT_FALSE(visible(screen, "remainCount"));
    EXPECT_EQ(screen->getControlByName("nodeRule")->getScale(), 0.f);
    ASSERT_TRUE(pumpUntil([&] { return visible(screen, "remainCount"); }));
    // Three of five votes are cast, so the label gets 5 - 3 = 2 left and then the 3 cast.
    EXPECT_EQ(labelOf(screen, "remainCount"), "T1110(2,3)");
    ASSERT_TRUE(pumpUntil([&] { return rowsIn(screen, "lstGirls").size() == 2; }));
    EXPECT_EQ(columnIn(screen, "lstGirls", "name.String"), (Strings{"Ann", "Bea"}));
    EXPECT_EQ(columnIn(screen, "lstGirls", "vote.String"), (Strings{"T1417(10)", "T1417(20)"}));
    EXPECT_EQ(columnIn(screen, "lstGirls", "group.String"),
              (Strings{"T1529(Ann FC)", "T1529(Bea FC)"}));
    const auto rows = rowsIn(screen, "lstGirls");
    EXPECT_EQ(rows[0]->getGUID(), 1);
    // The row keeps the vote count twice, as a number under "vote" and as the shown text under
    // "vote.String". Code that changes one must change the other.
    EXPECT_EQ(rows[0]->getValue("vote")->getIntValue(), 10);
    EXPECT_EQ(rowText(rows[0], "photo.Url"),
              ferv::Server::sharedServer()->getLoginHostIp() + "/ferv/showgirls/ann.png");
    const std::string local = rowText(rows[0], "photo.LocalFilePath");
    EXPECT_NE(local.find("datas/res/images/showgirl/ann.png"), std::string::npos) << local;
    // A photo name that climbs out of the cache folder gets no picture at all.
    EXPECT_EQ(rowText(rows[1], "photo.Url"), "<none>");
    EXPECT_EQ(rowText(rows[1], "photo.LocalFilePath"), "<none>");
    const auto fetches = world.callsTo(MenuShowGirlList::kGetShowGirlList);
    EXPECT_EQ(fetches.size(), 1u);
}

// Opens the same rule twice with the same seed. The lines may come in any order, but both runs
// must give the same one.
TEST_F(MenuShowGirlListTest, TheRuleBreaksIntoLinesShownInASeededOrder) {
    std::vector<Strings> orders;
    for (int run = 0; run < 2; ++run) {
        // The seed is set again before each opening, because the order is drawn while the screen
        // is being built. Seeding once would let the second run continue the sequence and perhaps
        // give another order.
        engine::Random::seed(7);
        auto* screen = open(votes(0, 5, {10}, "a|b|c"));
        auto* memo = screen->getControlByName<QuorvelLib::ZelkMemo>("lblRule");
        ASSERT_NE(memo, nullptr);
        // Each "|" in the server's rule becomes a line break, and the text keeps the server's
        // order. Only the broadcast strings are shuffled.
        EXPECT_EQ(screen->getVoteRule(), "a\nb\nc");
        Strings lines =
            screen->getControlByName<QuorvelLib::ZelkStringLantern>("broadcast")->getStrings();
        // Stored before the sort below, which would wipe out the order that the two runs are
        // compared by.
        orders.push_back(lines);
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, (Strings{"a", "b", "c"}));
        screen->onRule(nullptr);
        // The rule panel is shown and hidden through its scale, 1 for open and 0 for closed, so
        // checking its visible flag would not tell the two apart.
        EXPECT_EQ(screen->getControlByName("nodeRule")->getScale(), 1.f);
        screen->onHide(nullptr, 0);
        EXPECT_EQ(screen->getControlByName("nodeRule")->getScale(), 0.f);
        resetStack();
        drain();
    }
    EXPECT_EQ(orders[0], orders[1]);
}

// Each pass goes through the whole exchange: press, question, request, reply, result box and
// reward screen. The price in the question must be exactly what the reply then takes from the
// diamonds.
TEST_F(MenuShowGirlListTest, AVoteCostsWhatTheFreeVotesLeaveAndTheReplyTakesExactlyThat) {
    struct Case {
        const char* name;
        VoteState state;
        bool ten;
        const char* message;
        int diamondsAfter;
        const char* remainAfter;
    };
    // Free votes go first and only the rest is paid. With 2 of 5 cast, ten votes use 3 free ones
    // and pay for 7, so 7 * 10 = 70 and 100 - 70 = 30 diamonds remain. With 2 of 15 cast, all ten
    // are free and 3 are left with 12 cast. Once no free vote remains, the label switches from
    // T1110 with the counts to T1528 with the price.
    const Case cases[] = {
        {"ten with three free", votes(2, 5), true, "T1427(Ann,10,70)", 30, "T1528(10)"},
        {"ten all free", votes(2, 15), true, "T1426(Ann,10)", 100, "T1110(3,12)"},
        {"one free", votes(4, 5), false, "T1426(Ann,1)", 100, "T1528(10)"},
        {"one paid", votes(5, 5), false, "T1427(Ann,1,10)", 90, "T1528(10)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have spent diamonds, so every pass starts from 100 again.
        user().__set_HardMoney(100);
        auto* screen = open(c.state);
        const size_t before = voteCalls().size();
        engine::Node* button = buttonOf(screen, 1, c.ten ? "btnVote10" : "btnVote");
        ASSERT_NE(button, nullptr);
        if (c.ten) {
            screen->onVote10(button);
        } else {
            screen->onVote(button);
        }
        frames.step(2);
        ferv::ConfirmDialog* dialog = confirmDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(labelOf(dialog, "msg"), c.message);
        // Code 10 confirms and sends the vote. Guid 0 marks this question, while the result box
        // further down has guid 1, which keeps their answers apart.
        EXPECT_EQ(dialog->getButtonCodes(), (std::vector<int>{0, 10}));
        EXPECT_EQ(dialog->getGuid(), 0);
        ASSERT_TRUE(tapDialogButton(10));
        const int count = c.ten ? 10 : 1;
        // Waits for the pending mark to clear and for a dialog to be up, since the checks below
        // read both the booked vote and the result box.
        ASSERT_TRUE(pumpUntil([&] { return !screen->isVotePending() && confirmDialog(); }));
        const auto calls = voteCalls();
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.back().GirlId, 1);
        EXPECT_EQ(calls.back().VoteCount, count);
        dialog = confirmDialog();
        EXPECT_EQ(labelOf(dialog, "msg"), "T1428(Ann," + std::to_string(count) + ")");
        EXPECT_EQ(dialog->getButtonCodes(), (std::vector<int>{10}));
        EXPECT_EQ(dialog->getGuid(), 1);
        EXPECT_EQ(user().HardMoney, c.diamondsAfter);
        // The reward is 5 soft money, so this holds only if the pass began at 0, which the reset
        // at the end of the loop provides.
        EXPECT_EQ(user().SoftMoney, 5);
        // The screen's own count grows by the votes sent, even past the limit: 2 + 10 = 12 with a
        // limit of 5.
        EXPECT_EQ(screen->getCrtVoteCount(), c.state.crtVoteCount + count);
        EXPECT_EQ(labelOf(screen, "remainCount"), c.remainAfter);
        QuorvelLib::ZelkItemData* row =
            screen->getControlByName<QuorvelLib::ZelkHList>("lstGirls")->getItemDataByGuid(1);
        EXPECT_EQ(row->getValue("vote")->getIntValue(), 10 + count);
        EXPECT_EQ(std::string(row->getValue("vote.String")->getStringValue()),
                  "T1417(" + std::to_string(10 + count) + ")");
        // The result box gives way to the reward screen.
        const size_t depth = QuorvelLib::Director::s_sceneStack.size();
        // The box answers once it has entered.
        frames.step(2);
        ASSERT_TRUE(tapDialogButton(10));
        frames.step(2);
        EXPECT_TRUE(topIs<ferv::MenuFragResult>());
        EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), depth);
        resetStack();
        drain();
        // Puts Ann back to 10 votes, as the next pass expects 10 + count again. Bea can be left
        // out because the cases vote only for girl 1.
        tasks.setGirls({girl(1, "Ann", 10, "ann.png")});
        user().__set_SoftMoney(0);
    }
}

// With 5 diamonds and a price of 10 the vote cannot be paid, so nothing may be sent to the server.
TEST_F(MenuShowGirlListTest, WithoutFreeVotesOrDiamondsTheDiamondDialogOpensInstead) {
    user().__set_HardMoney(5);
    auto* screen = open(votes(5, 5));
    screen->onVote(buttonOf(screen, 1, "btnVote"));
    frames.step(2);
    ferv::ConfirmDialog* dialog = confirmDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog does not answer to the list screen, so its buttons cannot confirm a vote. Its
    // codes are 0 and 30 rather than the question's 0 and 10.
    EXPECT_NE(dialog->getDelegate(), screen);
    EXPECT_EQ(dialog->getButtonCodes(), (std::vector<int>{0, 30}));
    resetStack();
    drain();
    EXPECT_TRUE(voteCalls().empty());
}

// An empty price list must not be read as a price of zero. Votes that would have to be paid are
// refused with a log line, while those covered by free votes need no price.
TEST_F(MenuShowGirlListTest, WithoutAPricePaidVotesAreRefusedAndFreeOnesStillGo) {
    user().__set_HardMoney(100);
    auto* screen = open(votes(5, 5, {}));
    // No free vote is left, but without a price the label keeps the T1110 form with 0 left and 5
    // cast.
    EXPECT_EQ(labelOf(screen, "remainCount"), "T1110(0,5)");
    // Created after the screen has opened, so that only what the two presses log is counted.
    testsupport::LogCapture log;
    screen->onVote(buttonOf(screen, 1, "btnVote"));
    screen->onVote10(buttonOf(screen, 1, "btnVote10"));
    frames.step(2);
    EXPECT_EQ(top(), screen);
    EXPECT_FALSE(log.lines().empty());
    resetStack();
    drain();
    // Twenty free votes cover all ten, so the question opens in its free form, T1426, although no
    // price is known.
    screen = open(votes(0, 20, {}));
    screen->onVote10(buttonOf(screen, 1, "btnVote10"));
    frames.step(2);
    ASSERT_NE(confirmDialog(), nullptr);
    EXPECT_EQ(labelOf(confirmDialog(), "msg"), "T1426(Ann,10)");
}

TEST_F(MenuShowGirlListTest, OneVoteAtATimeAndTheHourTurnsOnlyAfterIt) {
    auto* screen = open(votes(0, 5));
    tr::voteGirl::Response taken;
    taken.__set_Reward(voteReward);
    // The delayed reply keeps the vote pending long enough for the second press and the turn of
    // the hour to fall inside the wait.
    world.script(MenuShowGirlList::kVoteGirl, testserver::Reply::record(taken).delayed(400));
    screen->onVote(buttonOf(screen, 1, "btnVote"));
    frames.step(2);
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(screen->isVotePending());
    // A second press while the first waits does nothing.
    screen->onVote(buttonOf(screen, 2, "btnVote"));
    screen->onVote10(buttonOf(screen, 1, "btnVote10"));
    frames.step(2);
    EXPECT_EQ(top(), screen);
    // A full hour ahead is sure to cross the turn. The refetch is held back while the vote is
    // pending, so the count stays at the one fetch made on opening.
    overlay->setServerTime(overlay->getServerTime() + 3600);
    frames.step(5);
    EXPECT_EQ(world.callsTo(MenuShowGirlList::kGetShowGirlList).size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return !screen->isVotePending(); }));
    // The turn is not lost while it is held back: the second fetch follows once the vote is done.
    ASSERT_TRUE(
        pumpUntil([&] { return world.callsTo(MenuShowGirlList::kGetShowGirlList).size() == 2; }));
    // Further frames show that one turn of the hour causes one refetch and not one per frame.
    drain();
    frames.step(5);
    EXPECT_EQ(world.callsTo(MenuShowGirlList::kGetShowGirlList).size(), 2u);
    EXPECT_EQ(voteCalls().size(), 1u);
}

TEST_F(MenuShowGirlListTest, AVoteTheServerDidNotTakeChangesNothing) {
    struct Case {
        const char* name;
        int8_t result;
        bool box;
    };
    // The sign of the result picks the dialog: 2 brings up the message box, while -3 brings up a
    // confirm dialog that must not be the vote's result box.
    const Case cases[] = {{"a positive refusal", 2, true}, {"a negative result", -3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user().__set_HardMoney(100);
        // All five free votes are used, so the vote costs 10 and a wrongly booked one would show
        // as 90 diamonds.
        auto* screen = open(votes(5, 5));
        world.scriptResult(MenuShowGirlList::kVoteGirl, c.result, "vote closed");
        screen->onVote(buttonOf(screen, 1, "btnVote"));
        frames.step(2);
        ASSERT_TRUE(tapDialogButton(10));
        ASSERT_TRUE(pumpUntil([&] { return !screen->isVotePending(); }));
        frames.step(2);
        if (c.box) {
            ASSERT_NE(messageBox(), nullptr);
        } else {
            ASSERT_NE(confirmDialog(), nullptr);
            EXPECT_NE(confirmDialog()->getGuid(), MenuShowGirlList::kResultDialog);
        }
        EXPECT_EQ(user().HardMoney, 100);
        EXPECT_EQ(screen->getCrtVoteCount(), 5);
        QuorvelLib::ZelkItemData* row =
            screen->getControlByName<QuorvelLib::ZelkHList>("lstGirls")->getItemDataByGuid(1);
        EXPECT_EQ(row->getValue("vote")->getIntValue(), 10);
        resetStack();
        drain();
    }
}

TEST_F(MenuShowGirlListTest, ALostVoteChangesNothingAndTheNextVoteGoesOut) {
    user().__set_HardMoney(100);
    auto* screen = open(votes(5, 5));
    world.script(MenuShowGirlList::kVoteGirl, testserver::Reply::withStatus(500));
    // Clears any earlier rising text, so that T151 can only come from the lost vote.
    clearRiseUp(overlay);
    screen->onVote(buttonOf(screen, 1, "btnVote"));
    frames.step(2);
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return !screen->isVotePending(); }));
    frames.step(2);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(riseUpText(overlay), "T151");
    EXPECT_EQ(user().HardMoney, 100);
    EXPECT_EQ(screen->getCrtVoteCount(), 5);
    QuorvelLib::ZelkItemData* row =
        screen->getControlByName<QuorvelLib::ZelkHList>("lstGirls")->getItemDataByGuid(1);
    EXPECT_EQ(row->getValue("vote")->getIntValue(), 10);
    // The lost vote holds nothing back.
    screen->onVote(buttonOf(screen, 1, "btnVote"));
    frames.step(2);
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return !screen->isVotePending() && confirmDialog(); }));
    EXPECT_EQ(voteCalls().size(), 2u);
    EXPECT_EQ(screen->getCrtVoteCount(), 6);
}

TEST_F(MenuShowGirlListTest, ALostGirlListIsAskedForAgainOnlyWhenTheHourTurns) {
    // Scripted before the screen opens, because opening it sends the list request. The vote state
    // has a reply of its own, so open() still completes.
    world.script(MenuShowGirlList::kGetShowGirlList, testserver::Reply::withStatus(500));
    auto* screen = open(votes(0, 5));
    drain();
    // Thirty quiet frames show that a failed fetch is not repeated by itself.
    frames.step(30);
    EXPECT_EQ(world.callsTo(MenuShowGirlList::kGetShowGirlList).size(), 1u);
    auto* list = screen->getControlByName<QuorvelLib::ZelkHList>("lstGirls");
    EXPECT_EQ(list->getItemDataByGuid(1), nullptr);
    // The clock goes from ten past one hour to ten past the next, and that turn is what sends the
    // second request.
    overlay->setServerTime(overlay->getServerTime() + 3600);
    ASSERT_TRUE(
        pumpUntil([&] { return world.callsTo(MenuShowGirlList::kGetShowGirlList).size() == 2; }));
    drain();
    frames.step(2);
    EXPECT_NE(list->getItemDataByGuid(1), nullptr);
}

TEST_F(MenuShowGirlListTest, TheProfilePageShowsThePressedGirl) {
    Girl ann = girl(1, "Ann", 10, "ann.png");
    ann.__set_Birthday("1 May");
    ann.__set_Height(168);
    ann.__set_BWH("88-60-88");
    ann.__set_BloodType("A");
    ann.__set_Constellation("Taurus");
    ann.__set_Job("singer");
    ann.__set_Hobbies("tennis");
    ann.__set_City("Porto");
    ann.__set_FansTeam("Reds");
    ann.__set_Food("rice");
    ann.__set_Color("blue");
    ann.__set_Vimbo("@ann");
    // The full record must be on the server before the list opens, as the profile page shows what
    // was fetched for the pressed girl.
    tasks.setGirls({ann});
    auto* screen = open(votes(0, 5));
    screen->onGirlDetail(buttonOf(screen, 1, "btnDetail"), 0);
    frames.step(2);
    auto* detail = dynamic_cast<ferv::MenuGirlDetail*>(top());
    ASSERT_NE(detail, nullptr);
    // Most of the page's labels have numbers for names, so this table is what ties each one to its
    // field, such as "14" to the birthday and "3" to the height.
    const std::vector<std::pair<const char*, const char*>> labels = {
        {"name", "Ann"}, {"14", "1 May"},  {"3", "168"},    {"5", "88-60-88"},
        {"6", "A"},      {"11", "Taurus"}, {"7", "singer"}, {"13", "tennis"},
        {"4", "Porto"},  {"2", "Reds"},    {"9", "rice"},   {"8", "blue"}};
    for (const auto& label : labels) EXPECT_EQ(labelOf(detail, label.first), label.second);
    auto* photo = detail->getControlByName<QuorvelLib::ZelkWebImage>("photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getUrl(),
              ferv::Server::sharedServer()->getLoginHostIp() + "/ferv/showgirls/ann.png");
}

}  // namespace
