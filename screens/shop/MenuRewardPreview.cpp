/*
 * Turns the held reward into list rows in two steps, first to a brief and then to row data, and
 * shows them over the screen below. The rewards must be set before onInit, since initRewards reads
 * them there and setRewards does not rebuild the list.
 */
#include "screens/shop/MenuRewardPreview.h"

#include <memory>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuRewardPreview::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "reward preview")) return false;
    setShouldRenderParent(true);
    initRewards();
    return true;
}

void MenuRewardPreview::initRewards() {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("rewardList");
    // Without the list or its container the screen still opens, only with no rows.
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    // The reward is already in the client state: only its rows are shown.
    kickvale::structs::structRewards copy = rewards_;
    // The conversion is given the copy, so rewards_ stays as it was set whatever happens to the
    // argument.
    kickvale::structs::structRewardBrief brief = data->convertReward(copy);
    std::vector<std::shared_ptr<QuorvelLib::ZelkItemData>> rows;
    data->setRewardList(nullptr, brief, &rows);
    ui::fillList(
        list, this, rows,
        ui::ListSetup().clear(ui::ListClear::KeepCells).animation(-1).scrolled(ui::ListTop::None));
}

void MenuRewardPreview::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuRewardPreview::onBack);
}

void MenuRewardPreview::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
