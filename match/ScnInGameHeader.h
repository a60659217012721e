// The base of the in-match scenes: the battle replay and the older card
// battle. It adds the animation switch callback, which the in-match scenes
// keep as a no-op, and an empty state hook; it binds no callbacks itself.
#pragma once

#include "quorvel/scene/Scene.h"

namespace ferv {

class ScnInGameHeader : public QuorvelLib::Scene {
public:
    ~ScnInGameHeader() override;

    virtual void onAnimOnOff(engine::Ref* sender);
    virtual void initState();

protected:
    ScnInGameHeader() = default;
};

}  // namespace ferv
