// Two popups over the ladder: the recent ladder matches one line each, and
// the popularity paid by ladder rank. Both wait for one call before showing
// their content and close by fading out.
#pragma once

#include <vector>

#include "core/base/MenuCommon.h"
#include "getReputationHistory_types.h"

namespace ferv {

class MenuLadderHistory : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLadderHistory)
    static constexpr const char* kLayoutFile = "res/uis/ccbLadderHistory.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlLadderHistoryItem.ccbi";
    static constexpr int kGetHistory = 1404;

    virtual void onClose(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;

    void getHistory();
    virtual void refreshLadderHistory(
        std::vector<kickvale::transport::getReputationHistory::MatchLog>& logs);

protected:
    MenuLadderHistory() = default;
    // The list the screen fills; the layout and the list differ per screen.
    virtual const char* layoutFile() const { return kLayoutFile; }
};

}  // namespace ferv
