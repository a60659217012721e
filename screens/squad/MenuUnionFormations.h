// The formation catalogue: the formations the user owns, then the others with
// their price in diamonds. The user previews one, switches to an owned one or
// buys one; the choice goes back to the screen below, the formation editor
// (a switch) or the guild formation screen (a vote).
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuUnionFormations : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUnionFormations)
    static constexpr const char* kLayoutFile = "res/uis/ccbUnionFormations.ccbi";
    static constexpr const char* kRowFile = "res/uis/ccbFormationTag.ccbi";
    static constexpr const char* kPreviewFile = "res/uis/ccbFormationPreviews.ccbi";
    static constexpr int kBuyFormation = 93;
    static constexpr int kVoteGuildFormation = 808;
    static constexpr int kBuyTitleText = 482;
    static constexpr int kBuyMessageText = 483;
    static constexpr int kShortMessageText = 484;
    static constexpr int kPreviewTag = 1;
    static constexpr int kColumns = 3;
    static constexpr float kRowInterval = 35.f;

    // The formation the catalogue opens on and marks as in use.
    static void setCurrentFormation(int id) { s_curFormationId = id; }
    static int getCurrentFormation() { return s_curFormationId; }

    // ---- Own virtual operations, in slot order ----------------------------------
    virtual void onSelectFormation(engine::Ref* sender, unsigned event);
    virtual void onBuyFormation(engine::Ref* sender);
    virtual void onListDataBind(engine::Ref* sender);
    virtual void onChange(engine::Ref* sender);
    virtual void onBuy(engine::Ref* sender);

    bool onInit() override;
    void onBack(engine::Ref* sender) override;
    void onGotoShop(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    void updateFormationInfo(int id);
    void initFormationList();
    void doCustomCallback();

    int getSelectedId() const { return selectedId_; }
    // The same as tapping the row of that formation.
    void selectFormation(int id);

protected:
    MenuUnionFormations() = default;

private:
    static int s_curFormationId;

    bool ownsSelected() const;
    void onBought(HttpResponce* record);
    void onVoted(HttpResponce* record);

    int selectedId_ = -1;
};

}  // namespace ferv
