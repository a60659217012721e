// The settings screen, drawn over the screen that opened it: music and sound
// switches, the client version, the diamonds granted for binding, and the
// ways to the account screens, the about screen, the collection and the
// avatar chooser. With partner accounts the log-out and the user centre go
// through the partner service, whose results this screen receives while it
// lives.
#pragma once

#include <map>
#include <string>

#include "core/base/MenuCommon.h"
#include "platform/AccountOperateListener.h"

namespace ferv {

class MenuConfig : public MenuCommon, public AccountOperateListener {
public:
    QUORVEL_SCENE_CREATE(MenuConfig)
    static constexpr const char* kLayoutFile = "res/uis/ccbConfig.ccbi";
    static constexpr const char* kMusic = "res/sounds/mainmenu.mp3";
    static constexpr const char* kClickSound = "res/sounds/Menu_click.mp3";
    static constexpr const char* kVersion = "1.0.6";
    static constexpr int kAccountUserListService = 3003;
    static constexpr int kVersionText = 45;
    static constexpr int kLogoutMessageText = 166;
    static constexpr int kNotBoundText = 167;
    static constexpr int kLogoutTitleText = 168;
    static constexpr int kLogoutDialogGuid = 0;
    static constexpr int kLogoutButton = 10;
    // The scene value that names the account whose users were asked for.
    static constexpr const char* kAccountIdKey = "accountid";
    static constexpr float kCreatePlayerFadeSeconds = 0.8f;
    // The x of the button group that does not apply.
    static constexpr float kOutOfSight = -10240.f;

    ~MenuConfig() override;

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void onHelp(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

    // Own operations, in slot order.
    virtual void onBind(engine::Ref* sender);
    virtual void onNewAccount(engine::Ref* sender);
    virtual void onLogout(engine::Ref* sender);
    virtual void onSwitchUser(engine::Ref* sender);
    virtual void onChangePassword(engine::Ref* sender);
    virtual void onEmail(engine::Ref* sender);
    virtual void onMusic(engine::Ref* sender);
    virtual void onSound(engine::Ref* sender);
    virtual void onAbout(engine::Ref* sender);
    virtual void onCollection(engine::Ref* sender);
    virtual void onFake(engine::Ref* sender, unsigned event);
    virtual void onChangeAvatar2(engine::Ref* sender, unsigned event);
    void onOperateResult(int operateType, int resultCode,
                         std::map<std::string, std::string>* info) override;

    void initButtons();

protected:
    MenuConfig() = default;

private:
    void partnerLoggedIn(const std::string& userId, const std::string& token,
                         const std::string& nickName);
    void onAccountUserList(HttpResponce* record);
    // The script text of the control, opened when it is a web address.
    void openScriptUrl(const char* control);
};

}  // namespace ferv
