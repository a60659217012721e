// The loading screen between the choice of a game user and the first game
// screen: it logs the user in and fills the client state from a chain of
// requests. Openers create it without initialisation, set its start state,
// then initialise it.
#pragma once

#include "quorvel/scene/Scene.h"

namespace ferv {

class MenuLoginFlow : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(MenuLoginFlow)
    static constexpr const char* kLayoutFile = "res/uis/ccbLoginFlow.ccbi";
    // The state every opener starts it in: the automatic login.
    static constexpr int kAutoLoginState = 512;

    virtual int getStartState() const { return startState_; }
    virtual void setStartState(int state) { startState_ = state; }

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender);

    // Logs the active game user out of the client state; the caller's
    // screen stays.
    static void logout();

protected:
    MenuLoginFlow() = default;

private:
    int startState_ = 0;
};

}  // namespace ferv
