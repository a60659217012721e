// The picker of one copy to offer for an advance, drawn over the advance
// screen: the other cards of the same footballer that are free and of the
// rank the step asks for, minus those already offered. The choice goes back
// through the callback registered as "selectplayer"; it sends no call.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class ZelkItemData;
}

namespace ferv {

class MenuChooseAdvancePlayer : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChooseAdvancePlayer)
    static constexpr const char* kLayoutFile = "res/uis/ccbChooseAdvanceCard.ccbi";
    static constexpr const char* kRowFile = "res/uis/card/CardPlayerSelect.ccbi";
    static constexpr const char* kSelectCallback = "selectplayer";

    // The card being advanced; set right before each picker is made.
    static int32_t s_targetPlayerId;

    // ---- Own operations, in slot order ---------------------------------------
    virtual int getSelectPlayerId() const { return selectPlayerId_; }
    virtual void setSelectPlayerId(int id) { selectPlayerId_ = id; }
    virtual const std::vector<int32_t>& getUsedPlayers() const { return usedPlayers_; }
    virtual void setUsedPlayers(const std::vector<int32_t>& ids) { usedPlayers_ = ids; }
    virtual void onListDataBind(engine::Ref*) {}
    virtual void onCardDetail(engine::Ref* sender);
    virtual void onCardPlayer(engine::Ref* sender, unsigned event);
    virtual void onOk(engine::Ref* sender);

    bool onInit() override;
    void onBack(engine::Ref* sender) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    QuorvelLib::ZelkItemData* getSelectedRow() const { return selectedRow_; }

protected:
    MenuChooseAdvancePlayer() = default;

private:
    void initPlayers();

    int selectPlayerId_ = -1;
    std::vector<int32_t> usedPlayers_;
    // Owned by the grid.
    QuorvelLib::ZelkItemData* selectedRow_ = nullptr;
};

}  // namespace ferv
