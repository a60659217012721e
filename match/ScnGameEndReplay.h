// The end screen of a replayed match: both clubs, the score and the goals;
// it goes back to the settlement screen the replay was started from, or to
// the return loading screen.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class ScnGameEndReplay : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(ScnGameEndReplay)
    static constexpr const char* kLayoutFile = "res/ingames/ccbGameEndReplay.ccbi";

    ~ScnGameEndReplay() override;

    bool onInit() override;
    void onEnterTransitionDidFinish() override;
    void registerCallBackFuncs() override;
    void onShowDetail(engine::Node* sender);
    void onNext(engine::Ref* sender);
    void onAnalysis(engine::Ref* sender);

protected:
    ScnGameEndReplay() = default;

private:
    bool entered_ = false;
};

}  // namespace ferv
