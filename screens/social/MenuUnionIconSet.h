// The guild emblem picker over the guild form: one cell per emblem of the
// catalogue; a pick hands the emblem id back to the guild screen below and
// closes the picker. It sends no call.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuUnionIconSet : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUnionIconSet)
    static constexpr const char* kLayoutFile = "res/uis/ccbUnionIconSet.ccbi";
    static constexpr const char* kIconRowFile = "res/uis/ctrls/CtrlEmblemItem.ccbi";
    static constexpr int kColumns = 3;
    static constexpr float kRowInterval = 3.0f;

    // ---- Own virtual operations, in slot order ------------------------------
    virtual void onSelect(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

    void setIconGrid();

protected:
    MenuUnionIconSet() = default;
};

}  // namespace ferv
