// The screen on which a user who is not logged in picks a game user: the
// accounts known on this device, each with its game users, and a row for
// the game users of this device that belong to no account. From it a user
// logs in, goes to the new-player screen or adds an account.
//
// Opening asks the login server for the users of every account and of the
// device; the list is built once the opening timeline is ready and no
// request of the screen is pending, and rebuilt by later replies.
#pragma once

#include <map>
#include <string>

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class ZelkItem;
}

namespace ferv {

// Newest first: true when the first user logged in later.
bool compLoginTime(GlobalData::LoginInfo* first, GlobalData::LoginInfo* second);

class MenuAccountEnter : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuAccountEnter)
    static constexpr const char* kLayoutFile = "res/uis/ccbAccountEnter.ccbi";
    static constexpr const char* kAccountRowFile = "res/uis/ctrls/CtrlAccountItem.ccbi";
    static constexpr const char* kUserRowFile = "res/uis/ctrls/CtrlUserItem.ccbi";
    static constexpr const char* kMusic = "res/sounds/op.mp3";
    static constexpr int kAccountUserList = 3003;
    static constexpr int kRowBoundEvent = 10242;
    // A server status whose users show the "infix" marker.
    static constexpr int kFixingStatus = 9;

    // ---- Virtual operations, in slot order -------------------------------
    virtual void onNew(engine::Ref* sender);
    virtual void onInitAvatars(engine::Node* sender);
    virtual void onBindAccount(engine::Ref* sender);
    virtual void onSelect(engine::Ref* sender, unsigned event);
    virtual void onLogin(engine::Ref* sender);
    virtual void onAddAccount(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;

    void refreshAccountUsers();
    void initAccounts();
    // Fills the device row's users.
    void setFree(int rowId);

    const GlobalData::LoginInfoMap& getDeviceUsers() const { return deviceUsers_; }
    bool getAutoAddDone() const { return autoAddDone_; }

protected:
    MenuAccountEnter() = default;

private:
    void onUserList(HttpResponce* record);
    void fillUsers(QuorvelLib::ZelkItem* accountCell, GlobalData::LoginInfoMap& users,
                   bool fullInit);
    void runAutoAdd();

    QuorvelLib::ZelkItem* selectedUser_ = nullptr;
    bool autoAddDone_ = false;
    bool avatarsReady_ = false;
    GlobalData::LoginInfoMap deviceUsers_;
    // The row id of the device row; -1 while there is none.
    int deviceRowId_ = -1;
};

}  // namespace ferv
