// One question of the sheet in the client state (the survey or the daily
// quiz), opened at the index of the first question to answer.
#pragma once

#include <cstdint>

#include "core/MenuCommon.h"

namespace ferv {

class MenuQuestion : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuQuestion)
    static constexpr const char* kLayoutFile = "res/uis/ccbSoccerQuestion.ccbi";

    // An index into the client state's sheet.
    virtual int32_t getQuestionIndex() const { return questionIndex_; }
    virtual void setQuestionIndex(int32_t index) { questionIndex_ = index; }

    bool onInit() override;

protected:
    MenuQuestion() = default;

private:
    int32_t questionIndex_ = 0;
};

}  // namespace ferv
