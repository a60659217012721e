// The end of the daily quiz: right and wrong answers, the share of right
// ones and the diamonds they earned.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuQAResult : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuQAResult)
    static constexpr const char* kLayoutFile = "res/uis/ccbKnowledgeResult.ccbi";

    bool onInit() override;

protected:
    MenuQAResult() = default;
};

}  // namespace ferv
