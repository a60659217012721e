// The loading screen between the choice of a game user and the first game
// screen. It logs the user in to the login server, points the endpoint
// table at the user's game server, then asks the game server for the user's
// state in a fixed chain of calls, each sent from the reply of the one
// before, while the home screen's pictures are preloaded. Openers create it
// without initialisation, set its start state, then initialise it.
//
// A failed call stops the chain: its dialog leads back to the account
// screens. A user the server keeps out for a moment waits on the login
// block countdown, after which the game data are asked for again.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/MenuCommon.h"
#include "quorvel/scene/StateMachine.h"

namespace ferv {

class MenuLoginFlow : public MenuCommon, public QuorvelLib::StateMachine {
public:
    QUORVEL_SCENE_CREATE(MenuLoginFlow)
    static constexpr const char* kLayoutFile = "res/uis/ccbLoginFlow.ccbi";
    static constexpr const char* kPreloadFile = "res/uis/ccbPreloadMainMenu.ccbi";
    // Save files: the raw body of the last new global values, and the
    // announcement ids already held.
    static constexpr const char* kGlobalValsFile = "glvalue";
    // The state every opener starts it in: the automatic login.
    static constexpr int kAutoLoginState = 512;
    // Dialog ids: an error result, a failed transfer.
    static constexpr int kErrorDialogGuid = 0;
    static constexpr int kNetworkDialogGuid = 1;
    static constexpr int kDialogButton = 10;
    static constexpr float kFadeSeconds = 0.8f;
    static constexpr float kBarHeight = 40.f;

    enum LoginFlowState : int {
        LF_IDLE = 0,
        LF_AUTO_LOGIN = 512,
        LF_WAIT_AUTO_LOGIN = 513,
        LF_GETGAMEDATA = 1000,
        LF_WAIT_GETGAMEDATA = 1001,
        LF_WAIT_BLOCK = 2000,
    };

    // ---- Virtual operations, in slot order -------------------------------
    virtual int getStartState() const { return startState_; }
    virtual void setStartState(int value) { startState_ = value; }
    void registerStateSolvers() override;
    void initMachine() override;

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void confirmWebResponceFail(const std::string& message, int result,
                                HttpResponce* record) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

    // Logs the active game user out of the client state; the caller's
    // screen stays.
    static void logout();

    int getPercent() const { return percent_; }
    bool getChainDone() const { return chainDone_; }

    // The save paths; empty without a save folder.
    static std::string globalValsPath();
    static std::string existIdsPath();

protected:
    MenuLoginFlow() = default;

private:
    void solver_update_LF_IDLE();
    void solver_update_LF_AUTO_LOGIN();
    void solver_update_LF_GETGAMEDATA();
    void solver_update_LF_WAIT_BLOCK();
    void solver_update_LF_NOTHING();

    template <class Request>
    void sendChainCall(int serviceId, Request& request);
    void sendGlobalVals(bool withStoredDigest);
    void sendAnnouncements();

    void onAutoLogin(HttpResponce* record);
    void onGlobalVals(HttpResponce* record);
    void onUserGameData(HttpResponce* record);
    void onAnnouncementsReply(HttpResponce* record);
    void onGuild(HttpResponce* record);
    // Data after the user game data; false when the reply stopped the chain.
    bool onChainReply(HttpResponce* record, int serviceId);

    // The dialog of an error result: its button leads back to the account
    // screens.
    void showErrorDialog(int titleText, const std::string& message);
    void handOver();
    void layoutBar();

    int startState_ = 0;
    int percent_ = 10;
    bool chainDone_ = false;
    bool handedOver_ = false;
    // The stored global values were asked for without a digest once already.
    bool globalValsRetried_ = false;
};

}  // namespace ferv
