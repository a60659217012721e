/*
 * Shows one question of the sheet kept in GlobalData, sends the chosen option to the server and
 * moves on once the verdict is in. The index has to be set before onInit runs, so onClose makes
 * the next screen without initialising it, sets the index and only then calls doinit. A tap and a
 * timeout both go through answer, which keeps the id under kOption until onAnswered picks it up.
 * Verdicts are written into the shared sheet, and the next question counts them from there.
 */
#include "screens/shop/MenuQuestion.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "answerWinningQuestions_types.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/TransitionScene.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "screens/shop/MenuQAResult.h"
#include "screens/shop/MenuResearchResult.h"

namespace ferv {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

constexpr int kNumberText = 375;
constexpr int kSurveyText = 376;
constexpr int kSurveyLeftText = 377;
constexpr int kQuizLeftText = 378;
constexpr int kCorrectText = 373;
constexpr int kBonusText = 374;
constexpr int kRewardText = 379;
constexpr int kSheetRewardText = 380;
constexpr const char* kOption = "option";

// "A" for answer 1, "B" for 2 and so on; nothing past the alphabet.
std::string letterOf(int32_t id) {
    if (id < 1 || id > 26) return "";
    return std::string(1, static_cast<char>('A' + id - 1));
}

}  // namespace

int SheetCounts::answered(const ks::structSheet& sheet) {
    int count = 0;
    for (const ks::structQuestion& question : sheet.QuestionList) {
        // Counting ends at the first gap: flags of true, true, false, true give 2, not 3.
        if (!question.isAnswered) break;
        ++count;
    }
    return count;
}

int SheetCounts::correct(const ks::structSheet& sheet) {
    int count = 0;
    for (const ks::structQuestion& question : sheet.QuestionList) {
        for (const auto& entry : question.AnswerMap) {
            if (!entry.second.selected || !entry.second.isCorrect) continue;
            ++count;
            // One match settles the question, so it counts once even when several of its entries
            // are both selected and correct.
            break;
        }
    }
    return count;
}

// Every sheet type other than ST_DAILY is handled as a survey.
bool MenuQuestion::isSurvey() const {
    return GlobalData::sharedGlobalData()->getSheet().SheetType != ks::SHEET_TYPE::ST_DAILY;
}

bool MenuQuestion::onInit() {
    ks::structSheet& sheet = GlobalData::sharedGlobalData()->getSheet();
    const int n = static_cast<int>(sheet.QuestionList.size());
    // A question the sheet does not hold has nothing to show.
    if (questionIndex_ < 0 || questionIndex_ >= n) return false;
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    engine::Director::getInstance()->setDepthTest(false);
    ks::structQuestion& question = sheet.QuestionList[questionIndex_];
    if (auto* number = getControlByName<QuorvelLib::ZelkBMLabel>("num"))
        number->setString(ui::formatText(kNumberText, {questionIndex_ + 1}));
    ui::setLabel(this, "question", question.title);
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const auto& entry : question.AnswerMap) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kOptionFile);
        // The GUID holds the answer id. onSelect reads it back from the tapped row, so the row's
        // position in the grid does not matter.
        row->setGUID(entry.first);
        row->append("index.String", letterOf(entry.first).c_str());
        row->append("title.String", entry.second.option.c_str());
        rows.push_back(row);
    }
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grdOptions");
    if (grid != nullptr && grid->getItemContainer() != nullptr) {
        grid->setColsCount(1);
        ui::fillList(grid, this, rows, ui::ListSetup().clear().withClip(true).animation(-1));
    }
    // Surveys get the ten seconds too, but their time node is hidden below and onUpdate sends no
    // timeout for them.
    timeLimit_ = kQuizSeconds;
    showTime();
    const int correct = SheetCounts::correct(sheet);
    const ks::structGlobalVals& values = GlobalData::sharedGlobalData()->getGlobalVals();
    ui::setLabel(this, "correctCount", ui::formatText(kCorrectText, {correct}));
    ui::setLabel(this, "bonusCount", ui::formatText(kBonusText, {values.waRewardOnce.HardMoney}));
    if (isSurvey()) {
        ui::showControl(this, "timeNode", false);
        ui::setLabel(this, "lbl1", ui::formatText(kSurveyText, {}));
        // The survey counts down by answers marked correct: with 5 questions and 2 such answers
        // the label shows 3.
        ui::setLabel(this, "lbl2", ui::formatText(kSurveyLeftText, {n - correct}));
    } else if (correct == questionIndex_) {
        ui::setLabel(this, "lbl2", ui::formatText(kQuizLeftText, {n - questionIndex_}));
    } else {
        ui::showControl(this, "lbl2", false);
    }
    return true;
}

void MenuQuestion::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerControlEventHandle("onSelect", &MenuQuestion::onSelect);
    registerCallFuncHandle("onClose", &MenuQuestion::onClose);
}

void MenuQuestion::showTime() {
    ui::setLabel(this, "time", std::to_string(static_cast<int>(timeLimit_)));
}

void MenuQuestion::onUpdate(float dt) {
    MenuCommon::onUpdate(dt);
    if (timerRunning_) {
        timeLimit_ -= dt;
        // The clamp makes the comparison with 0.0 below exact: 0.05 seconds left and a dt of 0.1
        // would otherwise end at about -0.05 and never match.
        if (timeLimit_ <= 0.0) timeLimit_ = 0.0;
    }
    if (timerRunning_ && timeLimit_ == 0.0 && !isSurvey()) {
        // Stopped before the call goes out, so the next update cannot send the timeout a second
        // time, even when sending fails.
        timerRunning_ = false;
        answer(kTimeOut);
    }
    showTime();
}

void MenuQuestion::onSelect(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItemData* row =
        node != nullptr ? QuorvelLib::ZelkItem::findParentZelkItemData(node) : nullptr;
    // A sender that is not a node, or has no list row above it, selects nothing.
    if (row == nullptr) return;
    answer(row->getGUID());
}

void MenuQuestion::answer(int answerId) {
    // The answer travels as a byte; an id beyond it would name another answer.
    if (answerId < std::numeric_limits<int8_t>::min() ||
        answerId > std::numeric_limits<int8_t>::max()) {
        engine::log("question: an answer id outside the byte range was not sent");
        return;
    }
    ks::structSheet& sheet = GlobalData::sharedGlobalData()->getSheet();
    tr::answerWinningQuestions::Request request;
    fillEnvelope(request);
    request.__set_sheetId(sheet.sheetId);
    request.__set_questionId(sheet.QuestionList[questionIndex_].questionId);
    // The range check above keeps this cast exact. kTimeOut, which is -1, passes it like any
    // option id.
    request.__set_answerId(static_cast<int8_t>(answerId));
    // A negative return leaves the stored option and the timer as they were.
    if (sendStandardCall(kAnswerQuestion, request) < 0) return;
    getIntValues()[kOption] = answerId;
    timerRunning_ = false;
}

void MenuQuestion::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kAnswerQuestion)) {
        onAnswered(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuQuestion::onAnswered(HttpResponce* record) {
    tr::answerWinningQuestions::Response reply;
    // A refused answer changes nothing: the question can be answered again.
    if (!readReply(record, reply)) return;
    ui::setTouch(false);
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::structQuestion& question = data->getSheet().QuestionList[questionIndex_];
    // The id comes from answer, not from the reply, which supplies only the verdict and the
    // rewards.
    const int option = getIntValues()[kOption];
    // Indexing adds an entry when the id has none, so a timeout can be recorded under -1 as a
    // selected answer.
    ks::structAnswer& chosen = question.AnswerMap[option];
    chosen.__set_isCorrect(reply.isCorrect);
    chosen.__set_selected(true);
    const int questionReward = reply.QuestionReward.HardMoney;
    const int sheetReward = reply.SheetReward.HardMoney;
    // A survey pays at once, whatever the verdict: 50 diamonds with rewards of 5 and 20 become 75.
    // The message names the sheet reward only when it is not zero.
    if (isSurvey()) {
        ks::Userbase& user = data->getUserbase();
        user.__set_HardMoney(sumOf({user.HardMoney, questionReward, sheetReward}));
        showAutoReleseMsgBox(sheetReward != 0
                                 ? ui::formatText(kSheetRewardText, {questionReward, sheetReward})
                                 : ui::formatText(kRewardText, {questionReward}),
                             RiseUpMsgText);
    } else if (option == kTimeOut) {
        ui::showControl(this, "nodeTimeOut", true);
    } else if (reply.isCorrect) {
        // The quiz's diamonds come with the next user base from the server.
        showAutoReleseMsgBox(ui::formatText(kRewardText, {questionReward + sheetReward}),
                             RiseUpMsgText);
        ui::showControl(this, "nodeCorrect", true);
    } else {
        ui::showControl(this, "nodeWrong", true);
    }
    playActionWithTimes("result", 1, false);
}

void MenuQuestion::onClose(engine::Node*) {
    const int n = static_cast<int>(GlobalData::sharedGlobalData()->getSheet().QuestionList.size());
    QuorvelLib::Scene* next = nullptr;
    // With 5 questions, index 3 opens index 4, and index 4 goes on to the result screen.
    if (questionIndex_ < n - 1) {
        MenuQuestion* question = MenuQuestion::create_noinit();
        if (question == nullptr) return;
        question->setQuestionIndex(questionIndex_ + 1);
        // When the next question cannot be set up, this one stays on screen.
        if (question->doinit() == nullptr) return;
        next = question;
    } else if (isSurvey()) {
        next = MenuResearchResult::create();
    } else {
        next = MenuQAResult::create();
    }
    if (next == nullptr) return;
    // The scene is replaced, not pushed over, so finished questions do not pile up on the stack.
    QuorvelLib::Director::replaceScene(next,
                                       engine::TransitionSlideInR::create(kSlideSeconds, next));
}

}  // namespace ferv
