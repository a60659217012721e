// The way into a cup or guild cup and the one-time survey, driven through
// the screen base against the game world: the guild detail decides between
// the guild offer, the level hint and the guild cups; the cup with the
// smallest key is asked for its phase, which picks the screen; the survey
// opens the first question still to answer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/TransitionScene.h"
#include "getChampionshipStateTime_types.h"
#include "getChampionships_types.h"
#include "screens/modes/MenuChampionships.h"
#include "screens/modes/MenuGuildChampionship.h"
#include "screens/modes/MenuGuildChampionshipFlow.h"
#include "screens/shop/MenuQuestion.h"
#include "screens/social/MenuUnion.h"
#include "tests/core/ScreenBaseFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using testserver::WorldState;

// Each test scripts the game world, calls a handler of the screen as a touch would, and pumps
// until a reply or a dialog has arrived. The result is then read from three places: the requests
// the world recorded, the scene or dialog on top, and the client state in GlobalData. A guild cup
// passes through a chain of services, 800 for the guild detail, 500 for the cup list and 501 for
// the phase, so a test scripts the world before the first call. The survey tests use the same base
// with a question sheet in place of cups.
constexpr int32_t kGuildId = 77;

ks::Championship cup(int32_t id, const std::string& name) {
    ks::Championship c;
    c.__set_Id(id);
    c.__set_Name(name);
    return c;
}

class CupFlowTest : public screenbase::ScreenBaseFixture {
protected:
    void SetUp() override {
        ScreenBaseFixture::SetUp();
        // The keys go in out of order and each id is ten times its key. Picking the first inserted
        // cup would ask for 70 and sending the key would ask for 3, so the expected 30 proves both
        // the order and the use of the id.
        world.edit([](WorldState& s) {
            s.guild.GuildBase.__set_Id(kGuildId);
            s.guild.GuildBase.__set_Name("Night Owls");
            s.guildCups[7] = cup(70, "Seven");
            s.guildCups[3] = cup(30, "Three");
            s.guildCups[9] = cup(90, "Nine");
        });
    }
    // Changes what the world will answer, not what the client believes; GlobalData learns of it
    // from the reply to service 800.
    void joinGuild(bool member) {
        world.edit([member](WorldState& s) { s.inGuild = member; });
    }
    // The phase is filed under 30, the id of the cup at key 3, since the phase request carries the
    // id. The cast lets a row send numbers without a screen of their own, such as 13, 99 or -1.
    // The three times differ so that a mix-up between them shows.
    void setPhase(int state) {
        world.edit([state](WorldState& s) {
            WorldState::CupPhase phase;
            phase.state = static_cast<ks::Chshp_State::type>(state);
            phase.startTime = 1000;
            phase.endTime = 2000;
            phase.serverTime = 1500;
            s.cupPhases[30] = phase;
        });
    }
    // The replies the screen handled, by name key.
    size_t handled(int serviceId) const {
        // Counts over the whole test, so waiting for 1 means the first reply of that service has
        // been handled, not merely sent.
        size_t n = 0;
        for (const auto& seen : screen->replies)
            if (seen.nameKey == "service " + std::to_string(serviceId)) ++n;
        return n;
    }
};

// One row scripts the guild reply and the user's level and states what must follow. Dialog texts
// are written as T and the text id, so T159 is text 159.
struct GuildCase {
    const char* name;
    // The guild detail's result: 1 no guild, 0 a member, others scripted.
    int8_t result;
    // The rows at 15 and 14 sit on both sides of the limit: 15 gets the guild offer, 14 the level
    // hint.
    int16_t level;
    // Empty when the guild reply itself must raise no dialog. The member row leaves it empty too,
    // though the later cup reply does raise one, which is checked apart.
    std::string title;
    std::string message;
    std::vector<int> buttons;
    // True when the screen must be the dialog's delegate, as the offer needs it to act on button
    // 50. The hint has a single button and no delegate.
    bool delegated;
    // Whether the guild cups are asked for next.
    bool asksCups;
};

class GuildDetailTest : public CupFlowTest, public ::testing::WithParamInterface<GuildCase> {};

TEST_P(GuildDetailTest, GuildDetailDecidesTheNextStep) {
    const GuildCase& c = GetParam();
    // The level is read from the client's user, so it has to be set before the handler runs.
    user().__set_Level(c.level);
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    // A refusal other than "no guild" leaves what was known.
    data->setIsInGuild(true);
    data->getMyGuild().GuildBase.__set_Id(5);
    // Without a script the world answers 0 for a member and 1 for no guild. Results 2 and 65
    // cannot come from this flag and are scripted below, overriding it.
    joinGuild(c.result == 0);
    if (c.result > 1) world.scriptResult(800, c.result, "busy");
    // The guild has no cup open.
    world.edit([](WorldState& s) { s.guildCups.clear(); });

    screen->onGotoGuildChampionship(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return handled(800) == 1; }));
    if (c.asksCups) {
        ASSERT_TRUE(pumpUntil([&] { return handled(500) == 1; }));
    }
    // Several rows expect that nothing happens, so a late dialog or request gets the chance to
    // turn up before the checks.
    frames.step(2);
    drain();

    ferv::ConfirmDialog* shown = dialog();
    if (!c.title.empty()) {
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(labelOf(shown, "title"), c.title);
        EXPECT_EQ(labelOf(shown, "msg"), c.message);
        EXPECT_EQ(shown->getButtonCodes(), c.buttons);
        EXPECT_EQ(shown->getDelegate(), c.delegated ? screen : nullptr);
        EXPECT_EQ(shown->getGuid(), 0);
    }
    auto cups = world.requests<tr::getChampionships::Request>(500);
    // The count is checked in every row, so a refusal that still went on to ask for cups fails
    // here. The assertion also guards the access to the first element below.
    ASSERT_EQ(cups.size(), c.asksCups ? 1u : 0u);
    if (c.asksCups) {
        EXPECT_EQ(cups[0].GuildId, kGuildId);
        EXPECT_EQ(cups[0].getType, ks::Chshp_Type::CHSHPTYPE_GUILD);
        // The extra sent with the request comes back with the reply, and 1 marks the list as the
        // guild's. The last reply is the cup list because the guild has no cup whose phase could
        // be asked for.
        EXPECT_EQ(screen->replies.back().exid, "1");
        EXPECT_TRUE(data->getIsInGuild());
        EXPECT_EQ(data->getMyGuild().GuildBase.Name, "Night Owls");
        // No guild cup: its own dialog.
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(labelOf(shown, "title"), "T153");
        EXPECT_EQ(labelOf(shown, "msg"), "T154");
        EXPECT_EQ(shown->getButtonCodes(), std::vector<int>{40});
    } else if ((c.result & ~0x40) == 1) {
        // Clearing bit 0x40 turns 65 into 1, so the row with the bit set shares this branch with
        // plain no guild. The flag was set to true before the call, hence false proves that the
        // reply was taken over.
        EXPECT_FALSE(data->getIsInGuild());
    } else {
        // Stopped: nothing asked, nothing shown, nothing changed.
        EXPECT_EQ(shown, nullptr);
        EXPECT_TRUE(data->getIsInGuild());
        // The 5 was planted before the call; taking over the world's guild would have left 77
        // here.
        EXPECT_EQ(data->getMyGuild().GuildBase.Id, 5);
    }
    // Holds for each outcome, including the refusals: a lock left behind would keep the count
    // above zero.
    EXPECT_EQ(screen->getWebLockCount(), 0);
}

// Only result and level vary the path. Row 65 at level 20 must match row 1 at level 15, while
// result 2 at level 20 must not be mistaken for having no guild.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuildDetailTest,
    ::testing::Values(
        GuildCase{"NoGuildAtLevel15IsOfferedTheGuild", 1, 15, "T159", "T158", {0, 50}, true, false},
        GuildCase{
            "NoGuildAtLevel14IsToldTheLevel", 1, 14, "T157", "T156 level 15", {40}, false, false},
        GuildCase{"MemberAsksForTheGuildCups", 0, 3, "", "", {}, false, true},
        GuildCase{"OtherRefusalStops", 2, 20, "", "", {}, false, false},
        GuildCase{"AchievementBitOnNoGuild", 65, 20, "T159", "T158", {0, 50}, true, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Follows the offer one step past the dialog: button 50, the second of its codes 0 and 50, leads
// to the guild screen. Level 20 is above the limit of 15, so the offer appears and not the hint.
TEST_F(CupFlowTest, GuildOfferOpensTheGuildScreen) {
    user().__set_Level(20);
    joinGuild(false);
    screen->onGotoGuildChampionship(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    // The dialog takes touches once it has entered.
    frames.step(3);
    ASSERT_TRUE(tapDialogButton(50));
    EXPECT_TRUE(topIs<ferv::MenuUnion>());
    EXPECT_FALSE(ferv::GlobalData::sharedGlobalData()->getIsInGuild());
}

TEST_F(CupFlowTest, LevelHintTakesNoFormatFromTheTextTable) {
    // The text carries printf directives on purpose. Used as a format, %s would read an argument
    // of the wrong type or none, and %n would write to memory. The label must show the text
    // character for character.
    QuorvelLib::TextManager::sharedTextManager()->getTexts().m_id2String[156].m_langString = {
        "need %s%n"};
    // Any level below 15 leads to the hint that uses text 156.
    user().__set_Level(1);
    joinGuild(false);
    screen->onGotoGuildChampionship(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(labelOf(dialog(), "msg"), "need %s%n");
}

// Pairs a phase number with the kind of result, so the test body can share its checks between
// rows.
struct StateCase {
    const char* name;
    int state;
    // SignUp and Progress replace the screen with one of two cup screens, Dialog keeps it and
    // shows a message, and Nothing keeps it as it was.
    enum { SignUp, Progress, Dialog, Nothing } outcome;
};

class CupStateTest : public CupFlowTest, public ::testing::WithParamInterface<StateCase> {};

// Runs the full chain for a member: guild detail, guild cups, then the phase of cup 30. The world
// holds three cups, yet exactly one phase request may go out.
TEST_P(CupStateTest, PhaseOfTheCupWithTheSmallestKeyPicksTheScreen) {
    const StateCase& c = GetParam();
    joinGuild(true);
    setPhase(c.state);
    screen->onGotoGuildChampionship(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return handled(501) == 1; }));
    frames.step(2);

    auto asked = world.requests<tr::getChampionshipStateTime::Request>(501);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].ChampionshipInstanceId, 30);

    // Null when the top scene is not a cup screen. The cast is made once here, and the checks
    // after the switch use it both for the rows that open one and for those that must not.
    auto* shown = dynamic_cast<ferv::MenuChampionshipBase*>(top());
    switch (c.outcome) {
        case StateCase::SignUp:
            EXPECT_TRUE(topIs<ferv::MenuGuildChampionship>());
            break;
        case StateCase::Progress:
            EXPECT_TRUE(topIs<ferv::MenuGuildChampionshipFlow>());
            break;
        case StateCase::Dialog:
            ASSERT_NE(dialog(), nullptr);
            EXPECT_EQ(labelOf(dialog(), "title"), "T99");
            EXPECT_EQ(labelOf(dialog(), "msg"), "T98");
            EXPECT_EQ(dialog()->getButtonCodes(), std::vector<int>{0});
            break;
        case StateCase::Nothing:
            // An unhandled phase must leave the very same screen object on top, not a new one of
            // its type.
            EXPECT_EQ(top(), screen);
            break;
    }
    // Both cup screens share a base, so what was handed over is checked once for the two: the cup
    // from the list reply, the phase and times from the phase reply.
    if (c.outcome == StateCase::SignUp || c.outcome == StateCase::Progress) {
        ASSERT_NE(shown, nullptr);
        // It took the screen's place.
        EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
        EXPECT_EQ(shown->getChampionship().Id, 30);
        EXPECT_EQ(shown->getChampionship().Name, "Three");
        EXPECT_EQ(shown->getChampionshipState(), c.state);
        EXPECT_EQ(shown->getStartTime(), 1000);
        EXPECT_EQ(shown->getEndTime(), 2000);
        EXPECT_EQ(shown->getServerTime(), 1500);
    } else {
        EXPECT_EQ(shown, nullptr);
    }
}

// 1 and 12 are the tested ends of the range that opens the progress screen. 13, just past it, does
// nothing while 14 shows the dialog, so the numbers above 12 cannot be treated as one group.
INSTANTIATE_TEST_SUITE_P(States, CupStateTest,
                         ::testing::Values(StateCase{"SignUp", 0, StateCase::SignUp},
                                           StateCase{"Qualifier", 1, StateCase::Progress},
                                           StateCase{"RoundOf16", 5, StateCase::Progress},
                                           StateCase{"Closed", 12, StateCase::Progress},
                                           StateCase{"Undefined13", 13, StateCase::Nothing},
                                           StateCase{"Invalid", 14, StateCase::Dialog},
                                           StateCase{"Unknown", 99, StateCase::Nothing},
                                           StateCase{"Negative", -1, StateCase::Nothing}),
                         [](const auto& row) { return std::string(row.param.name); });

// The ordinary cups come from their own map in the world and end in a list, where the guild path
// goes straight to one cup.
TEST_F(CupFlowTest, CupButtonOpensTheCupListInPlaceOfTheScreen) {
    world.edit([](WorldState& s) {
        s.cups[12] = cup(120, "Spring");
        s.cups[4] = cup(40, "Winter");
    });
    screen->onGotoChampionship(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChampionships>(); }));
    auto* list = dynamic_cast<ferv::MenuChampionships*>(top());
    EXPECT_EQ(list->getChampionships().size(), 2u);
    EXPECT_EQ(list->getChampionships()[4].Name, "Winter");
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
    // Extra 0 marks the ordinary list. It is what keeps this reply from being followed by a phase
    // request, as the next check confirms.
    EXPECT_EQ(screen->replies.back().exid, "0");
    EXPECT_TRUE(world.requests<tr::getChampionshipStateTime::Request>(501).empty());
}

// SetUp fills the guild cups only, so the ordinary list is empty here. The title and button match
// the guild's empty case, but the message is T155 where the guild gets T154.
TEST_F(CupFlowTest, NoOpenCupIsSaid) {
    screen->onGotoChampionship(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(labelOf(dialog(), "title"), "T153");
    EXPECT_EQ(labelOf(dialog(), "msg"), "T155");
    EXPECT_EQ(dialog()->getButtonCodes(), std::vector<int>{40});
}

struct ExidCase {
    const char* name;
    // Null: no extra at all.
    const char* exid;
    // Whether the reply must be treated as the guild's. It also shapes the request, so that the
    // world returns the kind of cups the row expects to see handled.
    bool guild;
};

class CupExidTest : public CupFlowTest, public ::testing::WithParamInterface<ExidCase> {};

// The caller extra tells the two kinds of reply apart; anything but a whole
// number 1 is the ordinary list.
TEST_P(CupExidTest, CupReplyIsTheGuildsOnlyForAWholeOne) {
    const ExidCase& c = GetParam();
    world.edit([](WorldState& s) { s.cups[1] = cup(10, "Open"); });
    joinGuild(true);
    // A phase that opens nothing keeps the screen.
    setPhase(13);
    // The request is built by hand because the screen's own handlers send just 0 or 1 as the
    // extra, and the rows need other strings.
    tr::getChampionships::Request request;
    ferv::MenuCommon::fillEnvelope(request);
    if (c.guild) {
        request.__set_GuildId(kGuildId);
        request.__set_getType(ks::Chshp_Type::CHSHPTYPE_GUILD);
    }
    ferv::MenuCommon::Params extras;
    // A null row leaves the map without the key, which is a different case from a key with an
    // empty value. The map itself is passed in both.
    if (c.exid != nullptr) extras["exid"] = c.exid;
    screen->sendStandardCall(500, request, &extras);
    ASSERT_TRUE(pumpUntil([&] { return handled(500) == 1; }));
    frames.step(2);
    drain();
    EXPECT_EQ(topIs<ferv::MenuChampionships>(), !c.guild);
    // One phase request proves the guild path was taken, since that path leaves the screen
    // unchanged with phase 13.
    EXPECT_EQ(world.requests<tr::getChampionshipStateTime::Request>(501).size(), c.guild ? 1u : 0u);
}

// The extra is compared as a number, so 01 counts as 1. Text before or after the digits, as in a
// leading blank or 1x, disqualifies it, and a number too large for an integer must not wrap or
// clamp into a match.
INSTANTIATE_TEST_SUITE_P(
    Extras, CupExidTest,
    ::testing::Values(ExidCase{"Missing", nullptr, false}, ExidCase{"Empty", "", false},
                      ExidCase{"Word", "x", false}, ExidCase{"Trailing", "1x", false},
                      ExidCase{"LeadingBlank", " 1", false},
                      ExidCase{"Huge", "99999999999999999999", false}, ExidCase{"Zero", "0", false},
                      ExidCase{"LeadingZero", "01", true}, ExidCase{"One", "1", true}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Survey ----------------------------------------------------------------------------------

struct SurveyCase {
    // Names the row in the test output, where the letters of the sheet alone would say little.
    const char* name;
    // One letter a question: A answered, O open.
    const char* questions;
    // The question opened; -1 for text 160.
    int opened;
};

class SurveyTest : public screenbase::ScreenBaseFixture,
                   public ::testing::WithParamInterface<SurveyCase> {};

// The index opened equals the number of answers before the first open question, provided it is
// below the last index. AAAOO gives 3 of 0 to 4 and opens; AAAAO gives 4, the last, and shows the
// text instead.
TEST_P(SurveyTest, SurveyOpensTheFirstOpenQuestionBeforeTheLast) {
    const SurveyCase& c = GetParam();
    world.edit([&](WorldState& s) {
        // Starts from a blank sheet so that the list holds exactly the questions of the row.
        s.survey = ks::structSheet();
        s.survey.__set_sheetId(8);
        s.survey.__set_SheetType(ks::SHEET_TYPE::ST_ONCE);
        for (const char* q = c.questions; *q != '\0'; ++q) {
            ks::structQuestion question;
            // Ids start at 100 while positions start at 0, so opening by id instead of by position
            // would fail the index check.
            question.__set_questionId(static_cast<int32_t>(q - c.questions) + 100);
            question.__set_isAnswered(*q == 'A');
            s.survey.QuestionList.push_back(question);
        }
    });
    screen->onSurvey(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !screen->replies.empty(); }));

    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    // The sheet is stored in each row, also when no question is opened.
    EXPECT_EQ(data->getSheet().sheetId, 8);
    EXPECT_EQ(data->getSheet().QuestionList.size(), std::string(c.questions).size());
    engine::Director* director = engine::Director::getInstance();
    if (c.opened >= 0) {
        ASSERT_TRUE(topIs<ferv::MenuQuestion>());
        EXPECT_EQ(dynamic_cast<ferv::MenuQuestion*>(top())->getQuestionIndex(), c.opened);
        // The opener turns the depth test on; the question turns it off as it is made.
        EXPECT_FALSE(director->isDepthTest());
        // The transition becomes the running scene only with the next frame; before that the slide
        // could not be found.
        frames.step();
        auto* slide = dynamic_cast<engine::TransitionSlideInR*>(director->getRunningScene());
        ASSERT_NE(slide, nullptr);
        EXPECT_FLOAT_EQ(slide->getDuration(), 0.3f);
        EXPECT_EQ(riseUpText(), "");
    } else {
        // Without a question to open the depth test must be off as well, so it may not be switched
        // on before the decision.
        EXPECT_EQ(top(), screen);
        EXPECT_FALSE(director->isDepthTest());
        EXPECT_EQ(riseUpText(), "T160");
    }
    EXPECT_EQ(screen->getWebLockCount(), 0);
}

// AOAAO has three answers but opens 1, which rules out counting all of them. A single open
// question is also the last one, and an empty sheet has no index at all, so both end in the text.
INSTANTIATE_TEST_SUITE_P(Sheets, SurveyTest,
                         ::testing::Values(SurveyCase{"ThreeOfFiveAnswered", "AAAOO", 3},
                                           SurveyCase{"NoneAnswered", "OOOOO", 0},
                                           SurveyCase{"OnlyLeadingAnswersCount", "AOAAO", 1},
                                           SurveyCase{"FourOfFiveAnswered", "AAAAO", -1},
                                           SurveyCase{"AllAnswered", "AAAAA", -1},
                                           SurveyCase{"OneOpenQuestionAlone", "O", -1},
                                           SurveyCase{"NoQuestions", "", -1}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
