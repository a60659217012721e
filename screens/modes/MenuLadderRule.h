// The popularity paid by ladder rank, as a popup over the ladder.
#pragma once

#include "screens/modes/MenuLadderHistory.h"

namespace ferv {

class MenuLadderRule : public MenuLadderHistory {
public:
    QUORVEL_SCENE_CREATE(MenuLadderRule)
    static constexpr const char* kLayoutFile = "res/uis/ccbLadderRule.ccbi";
    static constexpr const char* kHeaderFile = "res/uis/ctrls/CtrlLadderRule.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlLadderRuleItem.ccbi";

    bool onInit() override;
    void initRule();
    // The reply's matches are not shown here.
    void refreshLadderHistory(
        std::vector<kickvale::transport::getReputationHistory::MatchLog>&) override {}

protected:
    MenuLadderRule() = default;
    const char* layoutFile() const override { return kLayoutFile; }
};

}  // namespace ferv
