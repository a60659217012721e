// A full-screen showing of a raised card over the screen below; it leaves by
// itself when its timeline ends.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class menuRankUpEffecrt : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(menuRankUpEffecrt)
    static constexpr const char* kLayoutFile = "res/uis/ccbRankUpEffect.ccbi";

    virtual void onEnd(engine::Node* sender);

    bool onInit() override;
    void registerCallBackFuncs() override;

protected:
    menuRankUpEffecrt() = default;
};

}  // namespace ferv
