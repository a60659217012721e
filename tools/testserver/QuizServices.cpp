/*
 * Serves question sheets and marks the answers given to them. Sheets are stored by type, while an
 * answer names its sheet by sheet id, so the answer handler searches the stored sheets. It marks
 * the stored question itself, and a later request for the sheet shows the progress. Rewards are
 * written to the reply only; the world's user does not change.
 */
#include "tools/testserver/QuizServices.h"

#include <algorithm>
#include <mutex>

#include "answerWinningQuestions_types.h"
#include "getWinningQuestions_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

constexpr int8_t kUnknownQuestion = 1;

}  // namespace

struct QuizServices::State {
    std::mutex mutex;
    std::map<int32_t, ks::structSheet> sheets;
    // Keyed by question id alone, across all sheets, so question ids must differ between sheets
    // that have different right answers.
    std::map<int32_t, int8_t> rightAnswers;
    int32_t perQuestion = 0;
    int32_t perSheet = 0;
};

QuizServices::QuizServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::getWinningQuestions::Request, tr::getWinningQuestions::Response>(
        15000, [state](const auto& request, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto sheet = state->sheets.find(request.SheetType);
            if (sheet != state->sheets.end()) {
                response.__set_Sheet(sheet->second);
                return;
            }
            // A type with no sheet is not an error: the reply is a sheet without questions that
            // repeats the requested type.
            ks::structSheet empty;
            empty.__set_SheetType(request.SheetType);
            response.__set_Sheet(empty);
        });
    world.answer<tr::answerWinningQuestions::Request, tr::answerWinningQuestions::Response>(
        15001, [state](const auto& request, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            for (auto& entry : state->sheets) {
                ks::structSheet& sheet = entry.second;
                if (sheet.sheetId != request.sheetId) continue;
                auto& questions = sheet.QuestionList;
                auto question = std::find_if(questions.begin(), questions.end(), [&](auto& q) {
                    return q.questionId == request.questionId;
                });
                // The sheet is known but the question is not; this falls through to the same
                // refusal as an unknown sheet.
                if (question == questions.end()) break;
                // Marked whether right or wrong, and before the completion test below, which has
                // to count this question.
                question->__set_isAnswered(true);
                // A question without a stored right answer accepts any answer but is never
                // correct, so it earns no question reward.
                auto right = state->rightAnswers.find(request.questionId);
                const bool correct =
                    right != state->rightAnswers.end() && right->second == request.answerId;
                response.__set_isCorrect(correct);
                if (correct) response.QuestionReward.__set_HardMoney(state->perQuestion);
                // Completion does not depend on being right. With two of three questions answered,
                // a wrong third answer still earns the sheet's reward, without the question's.
                const bool done = std::all_of(questions.begin(), questions.end(),
                                              [](const auto& q) { return q.isAnswered; });
                if (done) response.SheetReward.__set_HardMoney(state->perSheet);
                return;
            }
            response.__set_Result(kUnknownQuestion);
            response.__set_Message("no such question");
        });
}

// Replaces the sheet of the same type, with its answered flags, but merges the right answers: ids
// missing from the new map keep their old answer.
void QuizServices::setSheet(const ks::structSheet& sheet,
                            const std::map<int32_t, int8_t>& rightAnswers) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->sheets[sheet.SheetType] = sheet;
    for (const auto& answer : rightAnswers) state_->rightAnswers[answer.first] = answer.second;
}

void QuizServices::setRewards(int32_t perQuestion, int32_t perSheet) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->perQuestion = perQuestion;
    state_->perSheet = perSheet;
}

}  // namespace testserver
