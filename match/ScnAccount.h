// The settlement screen after a won or decisive match: experience, money, stars and drops. This form holds its layout and the way back.
#pragma once

#include "quorvel/scene/Scene.h"

namespace ferv {

class ScnAccount : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(ScnAccount)
    static constexpr const char* kLayoutFile = "res/ingames/ccbAccount.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender);

protected:
    ScnAccount() = default;
};

}  // namespace ferv
