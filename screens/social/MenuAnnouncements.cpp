#include "screens/social/MenuAnnouncements.h"

#include <vector>

#include "core/home/MenuMain.h"
#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "screens/social/AnnouncementRows.h"

namespace ferv {

bool MenuAnnouncements::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    initAnnouncements();
    // Releases only a lock this screen holds, so the count stays at 0 or
    // above and touch comes back when none is left.
    hideWebHint();
    return true;
}

void MenuAnnouncements::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onNext", &MenuAnnouncements::onNext);
}

void MenuAnnouncements::initAnnouncements() {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows = AnnouncementRows::build<CompAm>(
        GlobalData::sharedGlobalData()->getAnnouncements(), AnnouncementRows::ButtonRule::Popup);
    AnnouncementRows::fill(getControlByName<QuorvelLib::ZelkList>("lstAM"), rows, this);
}

void MenuAnnouncements::afterAnnouncementAction() { getAnnouncement(); }

void MenuAnnouncements::onNext(engine::Ref*) {
    GlobalData::sharedGlobalData()->setHasNewAnnouncement(false);
    QuorvelLib::Director::popAllAndRunWithScene(MenuMain::create());
}

}  // namespace ferv
