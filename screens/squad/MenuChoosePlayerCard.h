// The card chooser of a training room, drawn over the rooms screen: the cards
// of the user's team in two grids (those in a line-up and the others), one
// of which, not already in a training room, is chosen and handed back
// through the callback registered as "selectplayer". It sends no call.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class ZelkItemData;
}

namespace ferv {

class MenuChoosePlayerCard : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChoosePlayerCard)
    static constexpr const char* kLayoutFile = "res/uis/ccbChoosePlayerCard.ccbi";
    static constexpr const char* kRowFile = "res/uis/card/CardPlayerSelect.ccbi";
    using Callback = std::function<void(MenuChoosePlayerCard*)>;

    // ---- Own operations, in slot order ---------------------------------------
    virtual int getSelectPlayerId() const { return selectPlayerId_; }
    virtual void setSelectPlayerId(int id) { selectPlayerId_ = id; }
    virtual void onStore(engine::Ref*) {}
    virtual void onFirstTeam(engine::Ref*) {}
    virtual void onListDataBind(engine::Ref*) {}
    virtual void onCardDetail(engine::Ref* sender);
    virtual void onCardPlayer(engine::Ref* sender, unsigned event);
    virtual void onOk(engine::Ref* sender);

    bool onInit() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce*) override {}
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    // The opener's answer to a choice, under its name.
    void setCallback(const std::string& name, Callback callback);
    QuorvelLib::ZelkItemData* getSelectedRow() const { return selected_; }

protected:
    MenuChoosePlayerCard() = default;

private:
    int selectPlayerId_ = -1;
    // Owned by its grid.
    QuorvelLib::ZelkItemData* selected_ = nullptr;
    std::map<std::string, Callback> callbacks_;
};

}  // namespace ferv
