// The battle scene that plays back a match the server computed, round by
// round. This form holds what the overlay's in-match bar reaches: the running
// battle, its round index and the jump to the end of the match.
#pragma once

#include "quorvel/scene/Scene.h"

namespace ferv {

class ScnAmazingBattle : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(ScnAmazingBattle)
    static constexpr const char* kLayoutFile = "res/ingames/ccbBattle.ccbi";

    ~ScnAmazingBattle() override;

    virtual int getRoundIndex() const { return roundIndex_; }
    virtual void setRoundIndex(int index) { roundIndex_ = index; }

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender);

    // Jumps the match to its end.
    void skip();
    bool getSkipped() const { return skipped_; }

    // The battle being played, or null.
    static ScnAmazingBattle* s_currentAmazingBattle;

protected:
    ScnAmazingBattle() = default;

private:
    int roundIndex_ = 0;
    bool skipped_ = false;
};

}  // namespace ferv
