// The penalty shoot-out screen that follows a match with a penalty score. This form holds its layout and the way back.
#pragma once

#include "quorvel/scene/Scene.h"

namespace ferv {

class ScnPenaltyKick : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(ScnPenaltyKick)
    static constexpr const char* kLayoutFile = "res/ingames/ccbPenaltyKick.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender);

protected:
    ScnPenaltyKick() = default;
};

}  // namespace ferv
