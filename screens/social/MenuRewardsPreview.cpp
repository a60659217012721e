/*
 * Turns the reward brief it was given into grid cells once, during initialisation, and leaves the
 * scene on back, so a brief set later does not reach the grid.
 */
#include "screens/social/MenuRewardsPreview.h"

#include <memory>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/scene/Director.h"
#include "screens/social/FriendRows.h"

namespace ferv {

namespace {

constexpr int kColumns = 3;
constexpr float kRowInterval = 20.f;

}  // namespace

bool MenuRewardsPreview::onInit() {
    // Without the layout there is no grid to look up, so the initialisation fails here.
    if (!loadScreenLayout(this, kLayoutFile, "invitation rewards preview")) return false;
    setShouldRenderParent(true);
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    // Fills rows from rewards_; the grid below gets just these cells.
    GlobalData::sharedGlobalData()->setRewardList(nullptr, rewards_, &rows);
    friends::fillGrid(getControlByName<QuorvelLib::ZelkGrid>("grid"), rows, this, kColumns,
                      kRowInterval, -1, false);
    return true;
}

void MenuRewardsPreview::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuRewardsPreview::onBack);
}

void MenuRewardsPreview::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
