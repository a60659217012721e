/*
 * Builds its rows once, in onInit, from the history_ copy that setHistory stores, and sends no
 * call of its own. The opener therefore has to call setHistory before onInit runs. Either close
 * handler starts the fade, and onPopScene leaves the screen.
 */
#include "screens/modes/MenuMyHistory.h"

#include <memory>
#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "engine/Director.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuMyHistory::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "cup history")) return false;
    setShouldRenderParent(true);
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (size_t i = 0; i < history_.size(); ++i) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        // The position serves as the row's id, so two entries with the same Name and Stage stay
        // distinct.
        row->setGUID(static_cast<int>(i));
        const std::string line = history_[i].Name + history_[i].Stage;
        row->append("line.String", line.c_str());
        rows.push_back(row);
    }
    if (engine::Node* noData = getControlByName("noData")) noData->setVisible(rows.empty());
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstHistory");
    // Returning true keeps the popup open without its list; "noData" has been set by then.
    if (list == nullptr || list->getItemContainer() == nullptr) return true;
    ui::fillList(list, this, rows, ui::ListSetup().clear().withClip(true).animation(-1));
    return true;
}

void MenuMyHistory::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    // Two handlers do the same job because menu events and control events are registered with
    // different signatures.
    registerMenuEventHandle("onClose", &MenuMyHistory::onClose);
    registerControlEventHandle("onClose2", &MenuMyHistory::onClose2);
    registerCallFuncHandle("onPopScene", &MenuMyHistory::onPopScene);
}

void MenuMyHistory::onClose(engine::Ref*) { playActionWithTimes("fadeout", 1); }

void MenuMyHistory::onClose2(engine::Ref*, unsigned) { playActionWithTimes("fadeout", 1); }

void MenuMyHistory::onPopScene(engine::Node*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
