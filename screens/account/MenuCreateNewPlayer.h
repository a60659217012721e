// The new-player screen: the user picks a free avatar and a server, and one
// quick start makes the game user on the login server. When the screen knows
// an account to attach the user to, a binding follows; then the new user is
// logged in, which starts the login flow.
#pragma once

#include <cstdint>
#include <string>

#include "Account_types.h"
#include "core/base/MenuCommon.h"

namespace ferv {

class MenuCreateNewPlayer : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCreateNewPlayer)
    static constexpr const char* kLayoutFile = "res/uis/ccbCreateNewPlayer.ccbi";
    static constexpr const char* kCellFile = "res/uis/ctrls/CtrlFreeAvatarItem.ccbi";
    static constexpr const char* kMusic = "res/sounds/op.mp3";
    static constexpr int kQuickStart = 3001;
    static constexpr int kBindUser = 2002;
    static constexpr int kColumns = 4;

    // ---- Virtual operations, in slot order -------------------------------
    virtual int getCrtSelectId() const { return CrtSelectId_; }
    virtual void setCrtSelectId(int id) { CrtSelectId_ = id; }
    virtual std::string getCrtAccountId() const { return CrtAccountId_; }
    virtual void setCrtAccountId(std::string id) { CrtAccountId_ = std::move(id); }
    virtual int32_t getCrtAccountType() const { return CrtAccountType_; }
    virtual void setCrtAccountType(int32_t type) { CrtAccountType_ = type; }
    virtual void onInitAvatars(engine::Node* sender);
    virtual void onSelect(engine::Ref* sender, unsigned event);
    virtual void onChooseServer(engine::Ref* sender);
    virtual void onQuickStart(engine::Ref* sender);
    virtual void onOther(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;

    void initAvatars();
    void selectByGuid(int id);

    // The user the quick start made; UserId -1 before it.
    const GlobalData::LoginInfo& getNewUser() const { return newUser_; }

protected:
    MenuCreateNewPlayer() = default;

private:
    void onQuickStarted(HttpResponce* record);
    void onBound(HttpResponce* record);
    void sendBind();

    int CrtSelectId_ = -1;
    std::string CrtAccountId_;
    int32_t CrtAccountType_ = kickvale::Account::GuidType::GT_VRX;
    GlobalData::LoginInfo newUser_;
};

}  // namespace ferv
