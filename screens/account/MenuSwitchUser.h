// The users of the account on one server, after a cell for a new user:
// logging one in switches to it; the new cell makes a user on that server.
// Openers create it without initialisation, set the server, then initialise.
#pragma once

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class ZelkItem;
}

namespace ferv {

class MenuSwitchUser : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuSwitchUser)
    static constexpr const char* kLayoutFile = "res/uis/ccbSwitchUser.ccbi";
    static constexpr const char* kCellFile = "res/uis/ctrls/CtrlUserItem2.ccbi";
    static constexpr int kColumns = 2;
    // The id of the "new" cell; user ids are never negative.
    static constexpr int kNewCellId = -1;
    static constexpr int kActiveUserTitle = 110;
    static constexpr int kActiveUserText = 445;

    // ---- Virtual operations, in slot order -------------------------------
    virtual int getServerId() const { return ServerId_; }
    virtual void setServerId(int id) { ServerId_ = id; }
    virtual void onSelectUser(engine::Ref* sender, unsigned event);
    virtual void onCreateNewUser(engine::Ref* sender, unsigned event);
    virtual void onLogin(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void onBack(engine::Ref* sender) override;
    void registerCallBackFuncs() override;

    void initUserList();

protected:
    MenuSwitchUser() = default;

private:
    int ServerId_ = 0;
    QuorvelLib::ZelkItem* selected_ = nullptr;
};

}  // namespace ferv
