/*
 * Fetches the daily sheet, stores it in GlobalData and decides from its counts which of two
 * buttons the player gets. onInit sends the request, solveFinished picks out its reply and onSheet
 * reveals one button. onChallenge then starts MenuQuestion at AnsweredCount_, while onCheckResult
 * opens MenuQAResult, which reads the sheet from GlobalData; the sheet therefore has to be stored
 * before either button shows.
 */
#include "screens/shop/MenuKnowledgeChallenge.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/TransitionScene.h"
#include "getWinningQuestions_types.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/TextManager.h"
#include "screens/shop/MenuQAResult.h"
#include "screens/shop/MenuQuestion.h"

namespace ferv {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

constexpr int kNoQuestionsText = 160;

}  // namespace

bool MenuKnowledgeChallenge::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    tr::getWinningQuestions::Request request;
    fillEnvelope(request);
    request.__set_SheetType(ks::SHEET_TYPE::ST_DAILY);
    sendStandardCall(kGetWinningQuestions, request);
    // Both buttons stay hidden until onSheet has counts to choose by. An unreadable reply or an
    // empty sheet leaves them hidden.
    if (engine::Node* challenge = getControlByName("btnChallenge")) challenge->setVisible(false);
    if (engine::Node* result = getControlByName("btnCheckResult")) result->setVisible(false);
    return true;
}

void MenuKnowledgeChallenge::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onChallenge", &MenuKnowledgeChallenge::onChallenge);
    registerMenuEventHandle("onCheckResult", &MenuKnowledgeChallenge::onCheckResult);
}

void MenuKnowledgeChallenge::solveFinished(HttpResponce* record) {
    // The base answers this service for the survey; the quiz's sheet is ours.
    if (isReplyOf(record, kGetWinningQuestions)) {
        onSheet(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuKnowledgeChallenge::onSheet(HttpResponce* record) {
    tr::getWinningQuestions::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData::sharedGlobalData()->setSheet(reply.Sheet);
    AnsweredCount_ = SheetCounts::answered(reply.Sheet);
    const int n = static_cast<int>(reply.Sheet.QuestionList.size());
    if (n == 0) {
        // A day without questions has nothing to start and nothing to count.
        showAutoReleseMsgBox(ui::textOf(kNoQuestionsText), RiseUpMsgText);
        return;
    }
    // The last question is reached from the one before it, never from here.
    const char* shown = AnsweredCount_ < n - 1 ? "btnChallenge" : "btnCheckResult";
    if (engine::Node* button = getControlByName(shown)) button->setVisible(true);
}

void MenuKnowledgeChallenge::onChallenge(engine::Ref*) {
    engine::Director::getInstance()->setDepthTest(true);
    MenuQuestion* question = MenuQuestion::create_noinit();
    if (question == nullptr) return;
    // The index has to be set between create_noinit and doinit, so that it is there when the
    // screen initialises. The count doubles as the index: with 3 answered, index 3 is passed.
    question->setQuestionIndex(AnsweredCount_);
    // If the init fails, the current scene simply stays.
    if (question->doinit() == nullptr) return;
    QuorvelLib::Director::replaceScene(question,
                                       engine::TransitionSlideInR::create(kSlideSeconds, question));
}

void MenuKnowledgeChallenge::onCheckResult(engine::Ref*) {
    MenuQAResult* result = MenuQAResult::create();
    if (result == nullptr) return;
    QuorvelLib::Director::replaceScene(result,
                                       engine::TransitionSlideInR::create(kSlideSeconds, result));
}

}  // namespace ferv
