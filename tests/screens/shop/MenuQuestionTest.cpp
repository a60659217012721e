// The daily quiz and the survey: the entry's choice between the next question
// and the result, a question's options, countdown and answer, the way on to
// the next question or the result, and the result's counts.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "answerWinningQuestions_types.h"
#include "getWinningQuestions_types.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuKnowledgeChallenge.h"
#include "screens/shop/MenuQAResult.h"
#include "screens/shop/MenuQuestion.h"
#include "screens/shop/MenuResearchResult.h"
#include "screens/shop/TaskScreensFixture.h"
#include "support/LogCapture.h"
#include "tools/testserver/QuizServices.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuQuestion;
using Strings = std::vector<std::string>;

constexpr int kQuiz = ks::SHEET_TYPE::ST_DAILY;
constexpr int kSurvey = ks::SHEET_TYPE::ST_ONCE;

// n questions with the answers 1 "yes" (right) and 2 "no"; the first
// `answered` are answered, the first `right` of those with the right answer.
ks::structSheet sheet(int type, int n, int answered, int right) {
    ks::structSheet s;
    s.__set_sheetId(7 + type);
    s.__set_SheetType(static_cast<ks::SHEET_TYPE::type>(type));
    for (int i = 0; i < n; ++i) {
        ks::structQuestion q;
        // Ids start at 100 so that an id cannot be taken for an index: the question at index 2 has
        // id 102.
        q.__set_questionId(100 + i);
        q.__set_title("question " + std::to_string(i));
        ks::structAnswer yes;
        yes.__set_option("yes");
        ks::structAnswer no;
        no.__set_option("no");
        // sheet(kQuiz, 5, 3, 2) gives questions 0 and 1 a selected "yes" marked correct, question
        // 2 a selected "no", and leaves 3 and 4 untouched. A question answered wrong has no answer
        // marked correct, and an open one does not give its right answer away.
        if (i < answered) {
            q.__set_isAnswered(true);
            (i < right ? yes : no).__set_selected(true);
            yes.__set_isCorrect(i < right);
        }
        // The map takes copies, so the flags have to be set before this.
        q.AnswerMap[1] = yes;
        q.AnswerMap[2] = no;
        s.QuestionList.push_back(q);
    }
    return s;
}

// Maps question id to right answer id for the server: rightAnswers(3) is {100: 1, 101: 1, 102: 1}.
// The held sheet does not name the right answer of an open question, so the verdict has to come
// with the server's reply.
std::map<int32_t, int8_t> rightAnswers(int n) {
    std::map<int32_t, int8_t> out;
    for (int i = 0; i < n; ++i) out[100 + i] = 1;
    return out;
}

// There are two sheets: the server's, set through quiz, and the client's, held in data(). Tests
// that begin at the entry fill the server's and let the screen fetch it. Tests that open a
// question directly must set the held one first, and give the server a matching one when an answer
// is to be judged.
class MenuQuestionTest : public shoptest::TaskScreensFixture {
protected:
    MenuQuestionTest() : quiz(world) {}

    void SetUp() override {
        TaskScreensFixture::SetUp();
        // Each format prints its own id and its arguments, so a label such as "T380(5,20)" shows
        // which text was chosen and with what numbers.
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        const std::vector<std::pair<int, const char*>> formats = {
            {375, "T375(%d)"}, {376, "T376"},        {377, "T377(%d)"},
            {378, "T378(%d)"}, {373, "T373(%d)"},    {374, "T374(%d)"},
            {379, "T379(%d)"}, {380, "T380(%d,%d)"}, {160, "T160"},
        };
        for (const auto& format : formats)
            texts.m_id2String[format.first].m_langString = {format.second};
        // Client and server each hold the rewards, 5 for an answer and 20 for the full set; the
        // two pairs must be kept equal.
        values().waRewardOnce.__set_HardMoney(5);
        values().waRewardAll.__set_HardMoney(20);
        quiz.setRewards(5, 20);
        // The held sheet outlives a test, so it is emptied here and again in TearDown.
        data()->setSheet(ks::structSheet());
    }
    void TearDown() override {
        TaskScreensFixture::TearDown();
        data()->setSheet(ks::structSheet());
    }
    // The question at that index of the held sheet, run as the first screen.
    MenuQuestion* question(int index) {
        // The index has to be set between the two calls: doinit() checks it against the held sheet
        // and returns null when it lies past the end.
        MenuQuestion* screen = MenuQuestion::create_noinit();
        screen->setQuestionIndex(index);
        EXPECT_NE(screen->doinit(), nullptr);
        return start(screen);
    }
    // Null when the id has no row, or when its row has no item linked to it. onSelect() sends
    // nothing for a null node.
    static engine::Node* option(MenuQuestion* screen, int id) {
        auto* grid = screen->getControlByName<QuorvelLib::ZelkGrid>("grdOptions");
        QuorvelLib::ZelkItemData* row = grid->getItemDataByGuid(id);
        if (row == nullptr || row->getLinkItem() == nullptr) return nullptr;
        return row->getLinkItem()->getControlByName("btnOption");
    }
    // Holds the whole test's requests, earlier table cases included, so the loops use back() or
    // compare with a count taken before.
    std::vector<tr::answerWinningQuestions::Request> answers() const {
        return world.requests<tr::answerWinningQuestions::Request>(MenuQuestion::kAnswerQuestion);
    }
    // operator[] adds a blank answer for an id the question lacks, such as -1 before a timeout, so
    // check its selected flag and not mere presence.
    static const ks::structAnswer& answerOf(int question, int id) {
        return data()->getSheet().QuestionList[question].AnswerMap[id];
    }

    testserver::QuizServices quiz;
};

TEST_F(MenuQuestionTest, TheEntryOffersTheNextQuestionOrTheResult) {
    struct Case {
        const char* name;
        int n;
        int answered;
        bool challenge;
        bool result;
        const char* riseUp;
    };
    // The challenge needs at least two open questions: 5 - 3 = 2 offers it, while 5 - 4 = 1
    // already leads to the result. An empty sheet offers neither and raises text 160.
    const Case cases[] = {
        {"two left", 5, 3, true, false, ""},
        {"one left", 5, 4, false, true, ""},
        {"all answered", 5, 5, false, true, ""},
        {"no questions", 0, 0, false, false, "T160"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quiz.setSheet(sheet(kQuiz, c.n, c.answered, c.answered), {});
        // The sheet asked for on entry must still be out at the first look,
        // however soon the loopback server could answer.
        world.holdNextAnswer(15000, 1000);
        auto* entry = start(ferv::MenuKnowledgeChallenge::create());
        EXPECT_FALSE(visible(entry, "btnChallenge"));
        ASSERT_TRUE(pumpUntil([&] { return entry->getWebLockCount() == 0; }));
        frames.step(2);
        EXPECT_EQ(entry->getAnsweredCount(), c.answered);
        EXPECT_EQ(visible(entry, "btnChallenge"), c.challenge);
        EXPECT_EQ(visible(entry, "btnCheckResult"), c.result);
        EXPECT_EQ(riseUpText(entry), c.riseUp);
        EXPECT_EQ(world.requests<tr::getWinningQuestions::Request>(15000).back().SheetType, kQuiz);
        resetStack();
        drain();
    }
}

TEST_F(MenuQuestionTest, ARefusedSheetLeavesBothButtonsHidden) {
    world.scriptResult(15000, -2, "closed");
    auto* entry = start(ferv::MenuKnowledgeChallenge::create());
    ASSERT_TRUE(pumpUntil([] { return confirmDialog() != nullptr || messageBox() != nullptr; }));
    EXPECT_FALSE(visible(entry, "btnChallenge"));
    EXPECT_FALSE(visible(entry, "btnCheckResult"));
}

TEST_F(MenuQuestionTest, TheChallengeOpensTheFirstUnansweredQuestionInPlaceOfTheEntry) {
    quiz.setSheet(sheet(kQuiz, 5, 3, 3), {});
    start(ferv::MenuFragResult::create());
    auto* entry = push(ferv::MenuKnowledgeChallenge::create());
    ASSERT_TRUE(pumpUntil([&] { return visible(entry, "btnChallenge"); }));
    const size_t depth = QuorvelLib::Director::s_sceneStack.size();
    entry->onChallenge(nullptr);
    frames.advanceTime(0.5);
    auto* screen = dynamic_cast<MenuQuestion*>(top());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), depth);
    EXPECT_EQ(screen->getQuestionIndex(), 3);
    // The label counts from 1, so index 3 reads 4. Three of five questions are answered, which
    // leaves the 2 in lbl2; the bonus is the 5 for one answer, not 15 for three.
    EXPECT_EQ(screen->getControlByName<QuorvelLib::ZelkBMLabel>("num")->getString(), "T375(4)");
    EXPECT_EQ(labelOf(screen, "question"), "question 3");
    EXPECT_EQ(columnIn(screen, "grdOptions", "index.String"), (Strings{"A", "B"}));
    EXPECT_EQ(columnIn(screen, "grdOptions", "title.String"), (Strings{"yes", "no"}));
    // Every earlier answer was right: the questions left are shown.
    EXPECT_EQ(labelOf(screen, "lbl2"), "T378(2)");
    EXPECT_TRUE(visible(screen, "lbl2"));
    EXPECT_EQ(labelOf(screen, "correctCount"), "T373(3)");
    EXPECT_EQ(labelOf(screen, "bonusCount"), "T374(5)");
}

TEST_F(MenuQuestionTest, TheResultButtonShowsTheResultInPlaceOfTheEntry) {
    quiz.setSheet(sheet(kQuiz, 4, 4, 3), {});
    auto* opener = start(ferv::MenuFragResult::create());
    auto* entry = push(ferv::MenuKnowledgeChallenge::create());
    ASSERT_TRUE(pumpUntil([&] { return visible(entry, "btnCheckResult"); }));
    frames.step(2);
    taps.tapNode(entry->getControlByName("btnCheckResult"));
    frames.advanceTime(0.5);
    auto* result = dynamic_cast<ferv::MenuQAResult*>(top());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(labelOf(result, "lblCorrect"), "T373(3)");
    EXPECT_EQ(labelOf(result, "lblWrong"), "T373(1)");
    // The entry was replaced: backing out of the result returns below it.
    ASSERT_TRUE(pumpUntil([] { return touchEnabled(); }));
    taps.tapNode(result->getControlByName("btnBack"));
    frames.advanceTime(0.5);
    EXPECT_EQ(top(), opener);
}

TEST_F(MenuQuestionTest, AWrongEarlierAnswerHidesTheQuestionsLeft) {
    data()->setSheet(sheet(kQuiz, 5, 3, 2));
    auto* screen = question(3);
    EXPECT_FALSE(visible(screen, "lbl2"));
    EXPECT_TRUE(visible(screen, "timeNode"));
}

TEST_F(MenuQuestionTest, AQuizQuestionTimesOutOnceAndTheSurveyNever) {
    struct Case {
        const char* name;
        int type;
        size_t calls;
    };
    const Case cases[] = {{"quiz", kQuiz, 1}, {"survey", kSurvey, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quiz.setSheet(sheet(c.type, 3, 0, 0), rightAnswers(3));
        data()->setSheet(sheet(c.type, 3, 0, 0));
        const size_t before = answers().size();
        auto* screen = question(0);
        // The limit falls between the two steps: nothing is sent after 9 seconds, and by 10.5 the
        // time reads 0. In the survey the same label reads 0 too, but its node is hidden and no
        // answer goes out.
        frames.advanceTime(9.0);
        EXPECT_EQ(answers().size(), before);
        frames.advanceTime(1.5);
        EXPECT_EQ(labelOf(screen, "time"), "0");
        EXPECT_EQ(visible(screen, "timeNode"), c.type == kQuiz);
        if (c.type == kSurvey) {
            EXPECT_EQ(labelOf(screen, "lbl1"), "T376");
            EXPECT_EQ(labelOf(screen, "lbl2"), "T377(3)");
        }
        if (c.calls > 0) {
            ASSERT_TRUE(pumpUntil([&] { return visible(screen, "nodeTimeOut"); }));
        }
        // Long enough to catch a second send, yet shorter than the limit of a next question, so a
        // timeout there cannot add to the count.
        frames.advanceTime(3.0);
        drain();
        ASSERT_EQ(answers().size(), before + c.calls);
        if (c.calls > 0) {
            EXPECT_EQ(answers().back().answerId, -1);
            EXPECT_TRUE(answerOf(0, -1).selected);
            EXPECT_FALSE(answerOf(0, -1).isCorrect);
        }
        resetStack();
        drain();
    }
}

TEST_F(MenuQuestionTest, ARefusedAnswerLeavesTheQuestionAnswerable) {
    quiz.setSheet(sheet(kQuiz, 3, 0, 0), rightAnswers(3));
    data()->setSheet(sheet(kQuiz, 3, 0, 0));
    world.scriptResult(MenuQuestion::kAnswerQuestion, -5, "closed");
    auto* screen = question(0);
    screen->onSelect(option(screen, 1), 0);
    ASSERT_TRUE(pumpUntil([] { return confirmDialog() != nullptr || messageBox() != nullptr; }));
    EXPECT_FALSE(answerOf(0, 1).selected);
    EXPECT_FALSE(screen->isTimerRunning());
    resetStack();
    // Twelve seconds go past the question's limit. A timer that outlived the refusal or the closed
    // screen would send a second answer in that time.
    frames.advanceTime(12.0);
    drain();
    EXPECT_EQ(answers().size(), 1u);
}

TEST_F(MenuQuestionTest, AnAnswerShowsItsVerdictAndLeadsOn) {
    struct Case {
        const char* name;
        int type;
        int n;
        int index;
        int answer;
        const char* node;
        const char* riseUp;
        int diamonds;
        bool next;
    };
    // The cases at index 2 finish the sheet: 5 for the answer plus 20 for the set, raised as one
    // sum of 25 in the quiz and as two numbers in the survey. The survey adds the diamonds to the
    // held user at once; in the quiz the user stays at 0 here. A wrong answer raises no text.
    const Case cases[] = {
        {"quiz right", kQuiz, 3, 0, 1, "nodeCorrect", "T379(5)", 0, true},
        {"quiz wrong", kQuiz, 3, 0, 2, "nodeWrong", "", 0, true},
        {"quiz right on the last", kQuiz, 3, 2, 1, "nodeCorrect", "T379(25)", 0, false},
        {"survey", kSurvey, 3, 0, 1, nullptr, "T379(5)", 5, true},
        {"survey completed", kSurvey, 3, 2, 1, nullptr, "T380(5,20)", 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index serves as both the answered and the right count, so the question opened is the
        // first open one and those before it are right.
        ks::structSheet held = sheet(c.type, c.n, c.index, c.index);
        quiz.setSheet(held, rightAnswers(c.n));
        data()->setSheet(held);
        user().__set_HardMoney(0);
        auto* screen = question(c.index);
        screen->onSelect(option(screen, c.answer), 0);
        // The held sheet is marked once the server's reply is handled, so wait for that first. The
        // verdict and text are then read before time moves on, since a second later another screen
        // is up.
        ASSERT_TRUE(pumpUntil([&] { return answerOf(c.index, c.answer).selected; }));
        EXPECT_EQ(answers().back().sheetId, 7 + c.type);
        EXPECT_EQ(answers().back().questionId, 100 + c.index);
        EXPECT_EQ(answers().back().answerId, c.answer);
        EXPECT_EQ(answerOf(c.index, c.answer).isCorrect, c.answer == 1);
        if (c.node != nullptr) {
            EXPECT_TRUE(visible(screen, c.node));
        }
        EXPECT_EQ(riseUpText(screen), c.riseUp);
        EXPECT_EQ(user().HardMoney, c.diamonds);
        frames.advanceTime(1.0);
        if (c.next) {
            auto* next = dynamic_cast<MenuQuestion*>(top());
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->getQuestionIndex(), c.index + 1);
        } else if (c.type == kSurvey) {
            EXPECT_TRUE(topIs<ferv::MenuResearchResult>());
        } else {
            EXPECT_TRUE(topIs<ferv::MenuQAResult>());
        }
        resetStack();
        drain();
    }
}

TEST_F(MenuQuestionTest, AnAnswerIdBeyondAByteIsNotSent) {
    ks::structSheet held = sheet(kQuiz, 1, 0, 0);
    // 300 does not fit the signed byte of an answer id, whose top is 127; cast down it would
    // become 44, a different id.
    held.QuestionList[0].AnswerMap[300].__set_option("far");
    data()->setSheet(held);
    auto* screen = question(0);
    testsupport::LogCapture log;
    screen->onSelect(option(screen, 300), 0);
    screen->onSelect(nullptr, 0);
    drain();
    EXPECT_TRUE(answers().empty());
    EXPECT_FALSE(log.lines().empty());
    EXPECT_TRUE(screen->isTimerRunning());
}

TEST_F(MenuQuestionTest, AQuestionPastTheSheetIsNotOpened) {
    data()->setSheet(sheet(kQuiz, 2, 0, 0));
    // Built by hand because question() expects doinit() to succeed. With two questions, 0 and 1
    // are the valid indexes, so 2 is the first one refused.
    MenuQuestion* screen = MenuQuestion::create_noinit();
    screen->setQuestionIndex(2);
    EXPECT_EQ(screen->doinit(), nullptr);
}

TEST_F(MenuQuestionTest, TheResultCountsTheRightAnswersAndTheirDiamonds) {
    struct Case {
        const char* name;
        int n;
        int right;
        const char* percent;
        const char* bonus;
    };
    // 2 of 3 is 66.67 percent, shown with one decimal, and pays 2 * 5 = 10. All three pay 3 * 5 +
    // 20 = 35. An empty sheet has no wrong answer, yet gets no 20 for the set, and its share shows
    // as 0.0 instead of coming from 0 / 0.
    const Case cases[] = {
        {"two of three", 3, 2, "66.7 %", "T374(10)"},
        {"all three", 3, 3, "100.0 %", "T374(35)"},
        {"an empty sheet", 0, 0, "0.0 %", "T374(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data()->setSheet(sheet(kQuiz, c.n, c.n, c.right));
        auto* screen = start(ferv::MenuQAResult::create());
        EXPECT_EQ(labelOf(screen, "lblCorrect"), "T373(" + std::to_string(c.right) + ")");
        EXPECT_EQ(labelOf(screen, "lblWrong"), "T373(" + std::to_string(c.n - c.right) + ")");
        EXPECT_EQ(labelOf(screen, "lblCorrectPercent"), c.percent);
        EXPECT_EQ(labelOf(screen, "lblBonus"), c.bonus);
        resetStack();
    }
}

}  // namespace
