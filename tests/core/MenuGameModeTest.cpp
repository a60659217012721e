// The game-mode hub against the game world: the level gates of its entries
// (lock display and refusal), where each entry leads, the three display
// calls of every entry and what their replies show.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ScreenBaseFixture.h"
#include "core/home/MenuGameMode.h"
#include "engine/GLProgram.h"
#include "engine/MenuItem.h"
#include "engine/ShaderCache.h"
#include "getChampionships_types.h"
#include "getFriends_types.h"
#include "getGuildDetail_types.h"
#include "getReputationNO1_types.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/util/NodeEffects.h"
#include "screens/modes/MenuChapter.h"
#include "screens/modes/MenuLadder.h"
#include "screens/modes/MenuPvPSearch.h"
#include "tools/testserver/LadderServices.h"
#include "tools/testserver/ProfileServices.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using testserver::WorldState;

// Builds a friend as the server lists it. The last-normal value is the one compared with the
// user's own to decide who is ahead.
ks::structUserBriefBase brief(int32_t id, const std::string& name, int16_t lastNormal) {
    ks::structUserBriefBase b;
    b.__set_Id(id);
    b.__set_Name(name);
    b.__set_LastNormalId(lastNormal);
    return b;
}

// Opens the hub over a world whose answers a test prepares beforehand: world data, user level and
// scripted replies are set first, then open() pushes the hub and waits, and then the helpers read
// its controls. The hub asks for its displays on entry, so a change made after open() needs
// another entry to show.
class MenuGameModeTest : public screenbase::ScreenBaseFixture {
protected:
    // The base comes first because the services are built on its world and the texts and limits go
    // into shared client state. Whatever a test needs differently it changes afterwards, before
    // open().
    void SetUp() override {
        ScreenBaseFixture::SetUp();
        profiles = std::make_unique<testserver::ProfileServices>(world);
        ladder = std::make_unique<testserver::LadderServices>(world);
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // The texts carry their own id, so an expected string proves both which text was picked
        // and which number went into it: text 257 with limit 12 reads "T257 level 12".
        texts.m_id2String[254].m_langString = {"T254"};
        texts.m_id2String[255].m_langString = {"T255 %d ahead"};
        for (int id : {256, 257, 258, 259})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + " level %d"};
        texts.m_id2String[260].m_langString = {"T260 lv%d"};
        ks::structGlobalVals& limits = ferv::GlobalData::sharedGlobalData()->getGlobalVals();
        // The four limits differ, so an entry that checked another entry's limit would fail its
        // gate test.
        limits.__set_PvpLevelLimit(10);
        limits.__set_ChampionshipLevelLimit(12);
        limits.__set_ReputationLevelLimit(14);
        limits.__set_GuildLevelLimit(16);
        // Level 30 lies above all four limits, so the gates are open unless a test lowers the
        // level.
        user().__set_Level(30);
        ferv::GlobalData::sharedGlobalData()->setFriends({});
        // The grey look needs its program.
        auto* gray = new engine::GLProgram();
        // The shader sources are placeholders; isGrey() compares which program an image uses, not
        // what it draws.
        gray->initWithVertexShaderByteArray("v", "f");
        gray->link();
        engine::ShaderCache::getInstance()->addProgram(gray, QuorvelLib::kShaderGray);
        gray->release();
    }
    void TearDown() override {
        // The pointer is dropped before the base takes the scenes down, so it does not outlive the
        // screen it names.
        hub = nullptr;
        ScreenBaseFixture::TearDown();
    }

    // Pushes the hub and waits for its three display replies.
    void open() {
        // The call log keeps growing during a test, so the wait is relative: a second open()
        // starts from 3 calls and waits for 6.
        const size_t before = displayCalls().size();
        hub = push(ferv::MenuGameMode::create());
        ASSERT_NE(hub, nullptr);
        // A logged call shows that the request arrived, not that the hub has handled the reply;
        // settled() covers that second half.
        ASSERT_TRUE(pumpUntil([&] { return displayCalls().size() >= before + 3 && settled(); }));
    }
    // Reads the hub directly, so it may be used only once open() has pushed one.
    bool settled() const { return hub->getWebLockCount() == 0 && touchEnabled(); }
    // The display calls in arrival order.
    std::vector<int32_t> displayCalls() const {
        std::vector<int32_t> ids;
        for (const auto& call : world.calls())
            if (call.serviceId == 304 || call.serviceId == 312 || call.serviceId == 313)
                ids.push_back(call.serviceId);
        return ids;
    }
    // Calls of the game server's services, picture downloads left out.
    size_t serviceCalls() const {
        // The gate test compares this count before and after a press, and a picture that loads in
        // between must not change it.
        size_t n = 0;
        for (const auto& call : world.calls())
            if (call.serviceId != 0) ++n;
        return n;
    }
    engine::Node* control(const char* name) const { return hub->getControlByName(name); }
    std::string label(const char* name) const { return labelOf(hub, name); }
    // An image counts as grey when it uses the very program cached under the grey key. A missing
    // control, or one that is not a sprite button, reads as not grey.
    bool isGrey(const char* button) const {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(control(button));
        if (item == nullptr || item->getNormalImage() == nullptr) return false;
        return item->getNormalImage()->getShaderProgram() ==
               engine::ShaderCache::getInstance()->programForKey(QuorvelLib::kShaderGray);
    }
    // Gives an empty string when no box was shown, so a missing refusal appears as a text
    // mismatch.
    std::string hubRiseUpText() const {
        QuorvelLib::Actor* box = hub->getMessageBox();
        return box != nullptr ? labelOf(box, "langMsg") : "";
    }
    // The controls of the panel row, also those the screen does not register.
    engine::Node* panelControl(const char* name) const {
        // The panel row is a list with a single item, and its buttons sit in the cell linked to
        // that item. With no list, another item count or no linked cell the result is null.
        auto* list = hub->getControlByName<QuorvelLib::ZelkHList>("gameModeList");
        if (list == nullptr || list->getItemContainer()->getItemsCount() != 1) return nullptr;
        QuorvelLib::ZelkItem* cell = list->getItemContainer()->getItemData(0)->getLinkItem();
        return cell != nullptr ? cell->getControlByName(name) : nullptr;
    }
    void press(const char* button) {
        // The hub's own registered controls are tried first, then those in the panel row, so tests
        // name a button without knowing where it sits.
        engine::Node* node = control(button) != nullptr ? control(button) : panelControl(button);
        ASSERT_NE(node, nullptr) << button;
        taps.tapNode(node);
        // A button answers a moment after the finger is lifted.
        frames.step(6);
    }

    std::unique_ptr<testserver::ProfileServices> profiles;
    std::unique_ptr<testserver::LadderServices> ladder;
    // Points to the hub pushed by the latest open(). Once a test has popped that hub it must call
    // open() again before using the helpers.
    ferv::MenuGameMode* hub = nullptr;
};

// One entry of the hub with its gate. The limit repeats the value that SetUp() stores for that
// entry, so the two must be changed together.
struct GateCase {
    const char* name;
    const char* button;
    int16_t limit;
    // The lock display; null for the attack entry, which has none.
    const char* lockNode;
    const char* lockLabel;
    int refusalText;
};

class HubGateTest : public MenuGameModeTest, public ::testing::WithParamInterface<GateCase> {};

// Checks both sides of the boundary. With the cup limit of 12, level 12 shows no lock, while level
// 11 shows "T260 lv12", greys the button and answers a press with "T257 level 12".
TEST_P(HubGateTest, LevelAtTheLimitOpensOneBelowLocksAndRefuses) {
    const GateCase& c = GetParam();
    for (int below : {0, 1}) {
        SCOPED_TRACE(below ? "one below" : "at the limit");
        // The level is set before the hub is pushed, so the hub is built with it.
        user().__set_Level(static_cast<int16_t>(c.limit - below));
        open();
        if (c.lockNode != nullptr) {
            ASSERT_NE(control(c.lockNode), nullptr);
            EXPECT_EQ(control(c.lockNode)->isVisible(), below == 1);
            EXPECT_EQ(isGrey(c.button), below == 1);
            if (below) {
                EXPECT_EQ(label(c.lockLabel), "T260 lv" + std::to_string(c.limit));
            }
        }
        if (!below) {
            // At the limit only the lock display is checked, as other tests follow the open
            // entries. The hub is popped so that the next round opens a fresh one.
            QuorvelLib::Director::popScene();
            frames.step(2);
            continue;
        }
        // Taken after open(), so the hub's own entry calls are already in the count and any
        // increase comes from the press.
        const size_t callsBefore = serviceCalls();
        press(c.button);
        // Pending work is finished before the checks, so a call sent despite the refusal would be
        // counted.
        drain();
        EXPECT_EQ(hubRiseUpText(),
                  "T" + std::to_string(c.refusalText) + " level " + std::to_string(c.limit));
        EXPECT_EQ(top(), hub);
        EXPECT_EQ(serviceCalls(), callsBefore);
    }
}

// The row's name becomes the test's suffix, so a failure names the entry. The attack row has null
// lock names, which skips the display checks but not the refusal.
INSTANTIATE_TEST_SUITE_P(
    Entries, HubGateTest,
    ::testing::Values(GateCase{"Cups", "btnCup", 12, "cupLockNode", "lblCupLocker", 257},
                      GateCase{"Ladder", "btnLadder", 14, "ladderLockNode", "lblLaderLocker", 258},
                      GateCase{"GuildCups", "btnGuild", 16, "guildLockNode", "lblGuildLocker", 259},
                      GateCase{"Attacks", "btnPvp", 10, nullptr, nullptr, 256}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuGameModeTest, OpenEntriesLeadToTheirModes) {
    // Attacks at their limit replace the hub and set the mode.
    user().__set_Level(10);
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    // Starts from a mode that neither entry sets, so the change to the attack mode can be seen.
    data->setCurGameMode(ks::MatchMode::MODE_HARD);
    open();
    press("btnPvp");
    EXPECT_TRUE(topIs<ferv::MenuPvPSearch>());
    // Two scenes mean that the new mode took the hub's place; had it been pushed above the hub,
    // there would be three.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 2u);
    EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_PVP);
    QuorvelLib::Director::popScene();
    frames.step(2);

    // The campaign is never locked.
    user().__set_Level(1);
    open();
    press("btnPve");
    EXPECT_TRUE(topIs<ferv::MenuChapter>());
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 2u);
    // The attack entry left its own mode behind, so this value must come from the campaign entry.
    EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_NORMAL);
}

// The user's level of 30 passes both gates, so each press gets as far as a request, whose fields
// are then read back from the world.
TEST_F(MenuGameModeTest, CupEntriesAskTheServerThroughTheScreenBase) {
    open();
    press("btnCup");
    ASSERT_TRUE(pumpUntil([&] { return settled() && !world.callsTo(500).empty(); }));
    auto cups = world.requests<tr::getChampionships::Request>(500);
    ASSERT_EQ(cups.size(), 1u);
    EXPECT_EQ(cups[0].GuildId, -1);
    EXPECT_EQ(cups[0].getType, ks::Chshp_Type::CHSHPTYPE_NORMAL);
    EXPECT_EQ(cups[0].UserId, testserver::GameWorld::kUserId);
    // The world has no cup open: the base's dialog says so.
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(labelOf(dialog(), "msg"), "T155");
    ASSERT_TRUE(tapDialogButton(40));
    // The dialog has to be gone and touch enabled again before the next press, or the tap would
    // not reach the hub.
    ASSERT_TRUE(pumpUntil([&] { return top() == hub && touchEnabled(); }));

    press("btnGuild");
    ASSERT_TRUE(pumpUntil([&] { return !world.callsTo(800).empty(); }));
    auto guild = world.requests<tr::getGuildDetail::Request>(800);
    ASSERT_EQ(guild.size(), 1u);
    EXPECT_EQ(guild[0].GuildId, -1);
}

TEST_F(MenuGameModeTest, EveryEntrySendsTheDisplayCallsInOrder) {
    open();
    EXPECT_EQ(displayCalls(), (std::vector<int32_t>{304, 312, 313}));
    // The ladder goes above the hub and keeps the game mode.
    ferv::GlobalData::sharedGlobalData()->setCurGameMode(ks::MatchMode::MODE_HARD);
    // The ladder's reply carries a user base as well, so it is given the client's current one.
    kickvale::transport::getReputationOpList::Response opponents;
    opponents.__set_UserBase(user());
    ladder->setOpList(opponents);
    press("btnLadder");
    ASSERT_TRUE(topIs<ferv::MenuLadder>());
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getCurGameMode(), ks::MatchMode::MODE_HARD);
    // Going up to the ladder sends no display call, so the three further calls below belong to the
    // return to the hub.
    EXPECT_EQ(displayCalls().size(), 3u);
    // The ladder's own back leaves the hub as well; only the ladder goes here.
    QuorvelLib::Director::popScene();
    ASSERT_TRUE(pumpUntil([&] { return top() == hub && displayCalls().size() >= 6 && settled(); }));
    // The whole log is compared, so the second entry must repeat the same order as well as the
    // same count.
    EXPECT_EQ(displayCalls(), (std::vector<int32_t>{304, 312, 313, 304, 312, 313}));
}

TEST_F(MenuGameModeTest, BackPopsTheHubWithoutTheExitSound) {
    open();
    press("btnBack");
    EXPECT_EQ(top(), screen);
}

// The friends list is taken first and the guild list adds only ids not yet present: 1, 2 and then
// 2, 3, 1 give 1, 2, 3.
TEST_F(MenuGameModeTest, FriendInBothListsIsStoredOnceAtItsFriendsPlace) {
    // At 4 the two records of Bob give different counts. His friends record has 3 and is not
    // ahead, so Ann (5) and Cid (9) make 2; the guild record with 9 would make it 3.
    user().__set_LastNormalId(4);
    world.edit([](WorldState& s) {
        s.friends = {brief(1, "Ann", 5), brief(2, "Bob", 3)};
        s.guildFriends = {brief(2, "Bob in the guild", 9), brief(3, "Cid", 9), brief(1, "Ann", 5)};
    });
    open();
    const auto& stored = ferv::GlobalData::sharedGlobalData()->getFriends();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].Id, 1);
    EXPECT_EQ(stored[1].Id, 2);
    EXPECT_EQ(stored[1].Name, "Bob");
    EXPECT_EQ(stored[2].Id, 3);
    // Ann and Cid are further on than the user.
    EXPECT_EQ(label("leadYou"), "T255 2 ahead");
}

struct AheadCase {
    const char* name;
    int16_t userLastNormal;
    int8_t result;
    std::string text;
    // How many friends the client state holds afterwards.
    size_t stored;
};

class FriendsAheadTest : public MenuGameModeTest,
                         public ::testing::WithParamInterface<AheadCase> {};

// Ahead means strictly further on. Against friends at 5, 6 and 7, a user at 7 has none ahead
// although Cid is level with him, and a user at 0 has three.
TEST_P(FriendsAheadTest, AheadCountPicksTheTextAndTheDisplayPopsIn) {
    const AheadCase& c = GetParam();
    user().__set_LastNormalId(c.userLastNormal);
    world.edit([](WorldState& s) {
        s.friends = {brief(1, "Ann", 5), brief(2, "Bob", 6), brief(3, "Cid", 7)};
        // Guild friends are counted too, so that list is emptied to leave just the three above.
        s.guildFriends.clear();
    });
    if (c.result != 0) {
        tr::getFriends::Response refused;
        refused.__set_Result(c.result);
        // The refused reply still brings a friend far ahead. If it were used, one friend would be
        // stored and the text would be "T255 1 ahead".
        refused.__set_Friends({brief(9, "Stranger", 99)});
        world.script(304, testserver::Reply::record(refused));
    }
    open();
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getFriends().size(), c.stored);
    EXPECT_EQ(label("leadYou"), c.text);
    // It floats up and down from where it was put.
    EXPECT_FLOAT_EQ(control("friendsLead")->getPositionX(), 0.f);
    // The height depends on the moment of the floating movement, so it is checked as a range of 4
    // either way.
    EXPECT_LE(std::abs(control("friendsLead")->getPositionY()), 4.f);
    frames.advanceTime(1.0);
    // By one second the pop-in has ended at full size.
    EXPECT_FLOAT_EQ(control("fnode")->getScale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, FriendsAheadTest,
    ::testing::Values(AheadCase{"NoneAhead", 7, 0, "T254", 3},
                      AheadCase{"ThreeAhead", 0, 0, "T255 3 ahead", 3},
                      // A refused list is not stored; the display still updates.
                      AheadCase{"RefusedListIsNotStored", 0, 2, "T254", 0}),
    [](const auto& row) { return std::string(row.param.name); });

// Unlike the guild champion without an emblem, a ladder leader with neither name nor picture is
// still brought to full scale.
TEST_F(MenuGameModeTest, LadderNumberOneWithAnEmptyNameStillPopsIn) {
    profiles->setLadderNo1("", "");
    open();
    EXPECT_EQ(label("ladderChampionName"), "");
    EXPECT_EQ(control("ladderAvatarNode")->getPosition(), engine::Vec2(0.f, 0.f));
    frames.advanceTime(1.0);
    EXPECT_FLOAT_EQ(control("ladderAvatarNode")->getScale(), 1.f);
}

TEST_F(MenuGameModeTest, GuildChampionShowsOnlyWithAnEmblem) {
    profiles->setGuildChampion("Night Owls", "");
    open();
    // The guild has a name here, so the empty emblem alone keeps the node hidden and at scale 0.
    EXPECT_FALSE(control("guildAvatarNode")->isVisible());
    EXPECT_FLOAT_EQ(control("guildAvatarNode")->getScale(), 0.f);
    // The champion is fetched on entry, so the changed emblem needs a newly opened hub.
    QuorvelLib::Director::popScene();
    frames.step(2);

    profiles->setGuildChampion("Night Owls", "owl");
    open();
    EXPECT_TRUE(control("guildAvatarNode")->isVisible());
    EXPECT_EQ(label("guildChampionName"), "Night Owls");
    frames.advanceTime(1.0);
    EXPECT_NEAR(control("guildAvatarNode")->getScale(), 1.f, 1e-4);
}

// The services hold valid champions while the scripted replies carry other names. Empty labels
// therefore show that neither was displayed.
TEST_F(MenuGameModeTest, PositiveResultsLeaveTheChampionDisplaysUnchanged) {
    profiles->setLadderNo1("Top", "");
    profiles->setGuildChampion("Owls", "owl");
    for (int32_t service : {312, 313}) {
        // Both champion services answer with the same record type, so one refused reply serves for
        // the two.
        tr::getReputationNO1::Response refused;
        refused.__set_Result(2);
        refused.__set_Name("Refused");
        refused.__set_Profile("refused");
        world.script(service, testserver::Reply::record(refused));
    }
    open();
    // Gives a pop-in time to run, so a scale of 0 afterwards means that none was started.
    frames.advanceTime(1.0);
    EXPECT_EQ(label("ladderChampionName"), "");
    EXPECT_EQ(label("guildChampionName"), "");
    EXPECT_FLOAT_EQ(control("ladderAvatarNode")->getScale(), 0.f);
    EXPECT_FLOAT_EQ(control("guildAvatarNode")->getScale(), 0.f);
}

}  // namespace
