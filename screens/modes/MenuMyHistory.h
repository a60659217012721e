// A popup of the user's past cup results, one line per cup season, from a
// history reply its opener hands over. It closes by fading out.
#pragma once

#include <vector>

#include "core/base/MenuCommon.h"
#include "getChampionshipHistory_types.h"

namespace ferv {

class MenuMyHistory : public MenuCommon {
public:
    using History = std::vector<kickvale::transport::getChampionshipHistory::ChampionshipHistory>;

    QUORVEL_SCENE_CREATE(MenuMyHistory)
    static constexpr const char* kLayoutFile = "res/uis/ccbMyHistory.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlMyHistoryItem.ccbi";

    // ---- Virtual operations, in slot order -----------------------------------
    virtual const History& getHistory() const { return history_; }
    virtual void setHistory(const History& history) { history_ = history; }
    virtual void onClose(engine::Ref* sender);
    virtual void onClose2(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onPopScene(engine::Node* sender) override;

protected:
    MenuMyHistory() = default;

private:
    History history_;
};

}  // namespace ferv
