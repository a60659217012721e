// The server picker over the new-player screen: the servers that have a
// host, two to a row; a tap makes one the selected server.
#pragma once

#include "core/base/MenuCommon.h"
#include "screens/account/ServerGrid.h"

namespace ferv {

class MenuCleanServerList : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCleanServerList)
    static constexpr const char* kLayoutFile = "res/uis/ccbCleanServerList.ccbi";
    static constexpr const char* kCellFile = servergrid::kCellFile;
    static constexpr int kColumns = servergrid::kColumns;

    // ---- Virtual operations, in slot order -------------------------------
    virtual void onSelect(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onUpdate(float) override {}
    void onBack(engine::Ref* sender) override;
    void registerCallBackFuncs() override;

    void initServerList();
    void selectServer(int id);

protected:
    MenuCleanServerList() = default;
};

}  // namespace ferv
