// The schedule popup of a cup: one line per step, as its opener hands them.
// The rows come with the guild cup screens.
#pragma once

#include <string>
#include <vector>

#include "core/MenuCommon.h"

namespace ferv {

class MenuSchedule : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuSchedule)
    static constexpr const char* kLayoutFile = "res/uis/ccbSchedule.ccbi";

    virtual const std::vector<std::string>& getScheduleText() const { return schedule_; }
    virtual void setScheduleText(const std::vector<std::string>& lines) { schedule_ = lines; }

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;

protected:
    MenuSchedule() = default;

private:
    std::vector<std::string> schedule_;
};

}  // namespace ferv
