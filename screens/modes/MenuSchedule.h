// The schedule popup of a cup: one row per schedule line, its step and its
// time. It closes by fading out.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuSchedule : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuSchedule)
    static constexpr const char* kLayoutFile = "res/uis/ccbSchedule.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlScheduleItem.ccbi";

    // ---- Virtual operations, in slot order -----------------------------------
    virtual const std::vector<std::string>& getScheduleText() const { return schedule_; }
    virtual void setScheduleText(const std::vector<std::string>& lines) { schedule_ = lines; }
    using MenuCommon::onBack;
    // The popup's close button: fades out, and the timeline's end pops it.
    virtual void onBack(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onPopScene(engine::Node* sender) override;

    // The step before the first "|" and the time after it; a line without
    // one is all step.
    static std::pair<std::string, std::string> splitLine(const std::string& line);

protected:
    MenuSchedule() = default;

private:
    std::vector<std::string> schedule_;
};

}  // namespace ferv
