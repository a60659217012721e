// The end screen of a match: both clubs, the score and the goals, the result
// timeline and music, and the decision whether the settlement screen follows.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class ScnGameEnd : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(ScnGameEnd)
    static constexpr const char* kLayoutFile = "res/ingames/ccbGameEnd.ccbi";
    static constexpr const char* kWinMusic = "res/sounds/win.mp3";
    static constexpr const char* kLoseMusic = "res/sounds/lose.mp3";

    ~ScnGameEnd() override;

    // True when the settlement screen follows the client state's match; the
    // regular scores decide, penalties do not.
    static bool settlementFollows();
    // The result timeline of the client state's match, penalties counted.
    static std::string resultTimeline();

    bool onInit() override;
    void onEnterTransitionDidFinish() override;
    void registerCallBackFuncs() override;
    void onShowDetail(engine::Node* sender);
    void onNext(engine::Ref* sender);
    void onDetail(engine::Ref* sender);
    void onAnalysis(engine::Ref* sender);

protected:
    ScnGameEnd() = default;

private:
    bool entered_ = false;
};

}  // namespace ferv
