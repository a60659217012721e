// The entry of the daily football quiz: it fetches the day's sheet and offers
// either the next question or, once the questions are done, the result.
#pragma once

#include <cstdint>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuKnowledgeChallenge : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuKnowledgeChallenge)
    static constexpr const char* kLayoutFile = "res/uis/ccbSoccerKnowledgeChallenge.ccbi";
    static constexpr float kSlideSeconds = 0.3f;

    bool onInit() override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;

    virtual void onChallenge(engine::Ref* sender);
    virtual void onCheckResult(engine::Ref* sender);

    int32_t getAnsweredCount() const { return AnsweredCount_; }

protected:
    MenuKnowledgeChallenge() = default;

private:
    void onSheet(HttpResponce* record);

    int32_t AnsweredCount_ = 0;
};

}  // namespace ferv
