// What happened to the club while the user was away: the raids on it with
// the raider's name and level, how long ago, and the fans won or lost in all.
#pragma once

#include <string>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuPvPLogs : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuPvPLogs)
    static constexpr const char* kLayoutFile = "res/uis/ccbPvPLogs.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlPvPLog.ccbi";

    // How long ago, in the largest whole units: days, hours and minutes,
    // hours, minutes or seconds. A negative count is taken as 0.
    static std::string agoText(int seconds);
    // The fans in all: "+%d" from 0 up.
    static std::string fansText(int total);

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onOk(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;

    void initLogList();

protected:
    MenuPvPLogs() = default;
};

}  // namespace ferv
