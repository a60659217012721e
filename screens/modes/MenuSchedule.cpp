/*
 * Shows the lines of schedule_ as list rows, each split into a step and a time. The rows are made
 * only in onInit, so schedule_ must be filled before that runs. Closing takes two steps: onBack
 * starts the fade-out, and the onPopScene callback then removes the scene.
 */
#include "screens/modes/MenuSchedule.h"

#include <memory>

#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "engine/Director.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"

namespace ferv {

// Only the first bar splits: "Final|20:00|B" gives "Final" and "20:00|B". A line without a bar
// becomes the step, with an empty time.
std::pair<std::string, std::string> MenuSchedule::splitLine(const std::string& line) {
    const size_t bar = line.find('|');
    if (bar == std::string::npos) return {line, ""};
    return {line.substr(0, bar), line.substr(bar + 1)};
}

bool MenuSchedule::onInit() {
    // A layout that fails to load makes the whole initialisation fail, before any control is
    // looked up.
    if (!loadScreenLayout(this, kLayoutFile, "cup schedule")) return false;
    setShouldRenderParent(true);
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (size_t i = 0; i < schedule_.size(); ++i) {
        const std::pair<std::string, std::string> parts = splitLine(schedule_[i]);
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(static_cast<int>(i));
        row->append("step.String", parts.first.c_str());
        row->append("time.String", parts.second.c_str());
        rows.push_back(row);
    }
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstSchedule");
    // A missing list still counts as success, so the screen opens without rows.
    if (list == nullptr || list->getItemContainer() == nullptr) return true;
    ui::fillList(list, this, rows, ui::ListSetup().clear().withClip(true).animation(2));
    return true;
}

void MenuSchedule::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerControlEventHandle("onBack", &MenuSchedule::onBack);
    registerCallFuncHandle("onPopScene", &MenuSchedule::onPopScene);
}

// The scene is not popped here, as that would cut the animation off.
void MenuSchedule::onBack(engine::Ref*, unsigned) { playActionWithTimes("fadeout", 1); }

void MenuSchedule::onPopScene(engine::Node*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
