// The penalty shoot-out screen that follows a match with a penalty score:
// both sides' pictures, names and shoot-out scores over the layout's
// animation; it hands on to the end screen.
#pragma once

#include "quorvel/scene/Scene.h"

namespace ferv {

class ScnPenaltyKick : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(ScnPenaltyKick)
    static constexpr const char* kLayoutFile = "res/ingames/ccbPenaltyKick.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onNext(engine::Ref* sender);

protected:
    ScnPenaltyKick() = default;
};

}  // namespace ferv
