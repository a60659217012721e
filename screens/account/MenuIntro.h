// The intro screen: the first screen of a normal start, and where the client
// returns when a login ends. On the first start of the process it loads the
// static data, probes the login host, gets the device id, the avatar
// catalogue and the server list; then it routes the user to the login flow,
// the account entry or the new-player screen, or, in builds with partner
// accounts, logs in through the partner's service first.
//
// All of it is one numbered state machine stepped once per frame: a request
// sent in a state is answered while the machine waits in the next one, and
// the dialog of a failure switches back to the state that sent it, so the
// request goes again on the next frame.
//
// Openers that return to it create it without initialisation, set its
// flags, then initialise it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/base/MenuCommon.h"
#include "platform/AccountOperateListener.h"
#include "quorvel/scene/StateMachine.h"

namespace ferv {

class MenuIntro : public MenuCommon,
                  public AccountOperateListener,
                  public QuorvelLib::StateMachine {
public:
    QUORVEL_SCENE_CREATE(MenuIntro)
    static constexpr const char* kLayoutFile = "res/uis/ccbIntro.ccbi";
    static constexpr const char* kMusic = "res/sounds/op.mp3";
    // The save file of the device id the login server issued.
    static constexpr const char* kUdidFile = "udid";
    // The longest device id taken from that file.
    static constexpr std::size_t kMaxUdidBytes = 128;
    // The dialog of a failed request; its button sends the request again.
    static constexpr int kRetryDialogGuid = 0;
    static constexpr int kRetryButton = 10;
    static constexpr int kNetworkFailText = 1453;
    static constexpr float kFadeSeconds = 0.8f;
    // The intro hands over to the login no sooner than this after it entered.
    static constexpr float kUpdateHoldSeconds = 2.0f;
    static constexpr const char* kHotFixKey = "hotfix";
    static constexpr const char* kHotFixNameKey = "hotfixname";

    enum IntroState : int {
        ILF_IDLE = 0,
        ILF_CHECKHOST = 10,
        ILF_CHECKHOST_WAITING = 11,
        ILF_GET_UDID = 15,
        ILF_GET_UDID_WAITING = 16,
        ILF_LOADAVATAR = 20,
        ILF_LOADAVATAR_WAITING = 21,
        ILF_GET_SERVER_LIST = 30,
        ILF_GET_SERVER_LIST_WAITING = 31,
        ILF_GET_HOTFIXPACKAGE = 40,
        ILF_GET_HOTFIXPACKAGE_WAITING = 41,
        ILF_GET_UPDATEPACK = 60,
        ILF_GET_UPDATEPACK_WAITING = 61,
        ILF_DO_UPDATEPACK = 70,
        ILF_DO_UPDATEPACK_WAITING = 71,
        ILF_VRX_LOGIN = 80,
        ILF_VRX_LOGIN_WAITING = 81,
        ILF_3RD_LOGIN = 90,
        ILF_3RD_LOGIN_WAITING = 91,
        ILF_3RD_DO_LOGIN = 100,
        ILF_3RD_DO_LOGIN_WAITING = 101,
        ILF_WAITING_3RD_PREPARE = 110,
        ILF_WAITING_3RD_PREPARE_WAITING = 111,
        ILF_JUST_WAITING = 1000,
    };

    // Set when the machine first passed the boot steps; later intro screens
    // of the process load nothing and skip them.
    static bool s_initialDataLoaded;

    ~MenuIntro() override;

    // ---- Virtual operations, in slot order -------------------------------
    // Every opener sets it to false; the screen never reads it.
    virtual bool getFirstLunch() const { return firstLunch_; }
    virtual void setFirstLunch(bool value) { firstLunch_ = value; }
    // Set by the screens that log the user out before they open the intro.
    virtual bool getFromLogout() const { return fromLogout_; }
    virtual void setFromLogout(bool value) { fromLogout_ = value; }
    void registerStateSolvers() override;
    void initMachine() override;
    // The partner service's answer to a login this screen started.
    void onOperateResult(int operateType, int resultCode,
                         std::map<std::string, std::string>* info) override;
    // The "btnLogin" callback: a partner login.
    virtual void onLogin(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void confirmWebResponceFail(const std::string& message, int result,
                                HttpResponce* record) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

    int32_t getNewestUserId() const { return newestUserId_; }
    int32_t getNewestLoginTime() const { return newestLoginTime_; }

protected:
    MenuIntro() = default;

private:
    void solver_update_ILF_IDLE();
    void solver_update_ILF_CHECKHOST();
    void solver_update_ILF_CHECKHOST_WAITING();
    void solver_update_ILF_GET_UDID();
    void solver_update_ILF_LOADAVATAR();
    void solver_update_ILF_GET_SERVER_LIST();
    // The hot-fix package and the update packs (MenuIntroUpdates.cpp).
    void solver_update_ILF_GET_HOTFIXPACKAGE();
    void solver_update_ILF_GET_UPDATEPACK();
    void solver_update_ILF_DO_UPDATEPACK();
    void solver_update_ILF_DO_UPDATEPACK_WAITING();
    void sendUpdatePackQuery(bool hotFix);
    void onUpdatePacksReply(HttpResponce* record);
    bool isHotFixDownload(HttpResponce* record);
    void onHotFixDownloaded();
    void onHotFixInstalled(bool installed, bool fixScript, int32_t time);
    static std::string hotFixPath();
    void solver_update_ILF_VRX_LOGIN();
    void solver_update_ILF_3RD_LOGIN();
    void solver_update_ILF_3RD_DO_LOGIN();
    void solver_update_ILF_WAITING_3RD_PREPARE();
    void solver_update_ILF_WAITING_3RD_PREPARE_WAITING();
    void solver_update_ILF_NOTHING();

    void loadInitialData();
    void installScriptsAndTutorial();
    // Own exit, touch off, cancel flag cleared, partner login with this
    // screen as listener.
    void startPartnerLogin();
    void showLoginButton();
    void onPartnerLoggedIn(const std::string& userId, const std::string& token,
                           const std::string& nickName);
    void onPartnerLoginFailed();
    void onAvatarsReply(HttpResponce* record);
    void onUdidReply(HttpResponce* record);
    void onServerListReply(HttpResponce* record);
    void onAccountUserListReply(HttpResponce* record);
    // The routing after the boot steps: partner login or own account.
    int routeState() const;

    bool firstLunch_ = false;
    bool fromLogout_ = false;
    int32_t newestUserId_ = -1;
    int32_t newestLoginTime_ = 0;
    // The offered hot-fix package, kept for its check and for HotFixTime.
    int32_t hotFixSize_ = 0;
    int32_t hotFixTime_ = 0;
};

}  // namespace ferv
