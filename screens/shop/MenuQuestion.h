// One question of the sheet in the client state (the one-time survey or the
// daily quiz), opened at its index: the options, the quiz's ten seconds, the
// answer and its verdict, then on to the next question or the result.
#pragma once

#include <cstdint>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuQuestion : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuQuestion)
    static constexpr const char* kLayoutFile = "res/uis/ccbSoccerQuestion.ccbi";
    static constexpr const char* kOptionFile = "res/uis/ctrls/CtrlOption.ccbi";
    static constexpr int kAnswerQuestion = 15001;
    static constexpr double kQuizSeconds = 10.0;
    // The answer of a quiz question whose time ran out.
    static constexpr int kTimeOut = -1;
    static constexpr float kSlideSeconds = 0.3f;

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;

    // An index into the client state's sheet.
    virtual int32_t getQuestionIndex() const { return questionIndex_; }
    virtual void setQuestionIndex(int32_t index) { questionIndex_ = index; }
    virtual double getTimeLimit() const { return timeLimit_; }
    virtual void setTimeLimit(double seconds) { timeLimit_ = seconds; }
    virtual void onSelect(engine::Ref* sender, unsigned event);
    virtual void onClose(engine::Node* sender);

    bool isTimerRunning() const { return timerRunning_; }

protected:
    MenuQuestion() = default;

private:
    bool isSurvey() const;
    void answer(int answerId);
    void onAnswered(HttpResponce* record);
    void showTime();

    int32_t questionIndex_ = 0;
    double timeLimit_ = 0.0;
    bool timerRunning_ = true;
};

// The counts of a sheet the question and result screens show.
struct SheetCounts {
    // Questions answered at the head of the list, up to the first that is not.
    static int answered(const kickvale::structs::structSheet& sheet);
    // Questions with an answer both selected and correct.
    static int correct(const kickvale::structs::structSheet& sheet);
};

}  // namespace ferv
