// The server and user switch of an account: the server screen lists the
// servers with the number of the account's game users on each; choosing one
// replaces it with the user screen, which lists those users and a cell for
// a new one. Both share one layout whose timelines show the matching half.
#pragma once

#include "core/base/MenuCommon.h"
#include "screens/account/ServerGrid.h"

namespace ferv {

class MenuSwitchServer : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuSwitchServer)
    static constexpr const char* kLayoutFile = "res/uis/ccbSwitchUser.ccbi";
    static constexpr const char* kCellFile = servergrid::kCellFile;
    static constexpr int kColumns = servergrid::kColumns;

    // ---- Virtual operations, in slot order -------------------------------
    virtual void onSelect(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onUpdate(float) override {}
    void onBack(engine::Ref* sender) override;
    void registerCallBackFuncs() override;

    void initServerList();
    // The current account's users on that server.
    int getUserNumInServer(int serverId);

protected:
    MenuSwitchServer() = default;
};

}  // namespace ferv
