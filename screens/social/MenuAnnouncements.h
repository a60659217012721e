// The popup of the current announcements over the home screen while there
// are new ones: the announcement pages with their buttons, and a way on to a
// fresh home screen that clears the new-announcement flag.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuAnnouncements : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuAnnouncements)
    static constexpr const char* kLayoutFile = "res/uis/ccbAnnouncements.ccbi";

    // ---- Own virtual operations, in slot order --------------------------------
    virtual void onNext(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void afterAnnouncementAction() override;
    void initAnnouncements() override;

protected:
    MenuAnnouncements() = default;
};

}  // namespace ferv
