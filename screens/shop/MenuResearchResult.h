// The end of the one-time survey: a thank-you page and the way back.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuResearchResult : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuResearchResult)
    static constexpr const char* kLayoutFile = "res/uis/ccbQAResult.ccbi";

    bool onInit() override;

protected:
    MenuResearchResult() = default;
};

}  // namespace ferv
